#include "desktop/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "desktop/gl/gl_program.h"
#include "desktop/gl/view_frustum.h"
#include "desktop/gl/world_shaders.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/trail_renderer.h"

namespace aero {

namespace detail {

// Seen straight down (the run) only the sea shows, so the clear colour is its distance haze.
constexpr float kSkyColor[3] = {0.47f, 0.71f, 0.90f};
// A perspective view (the menu) sees a warm sunny sky: haze at the horizon, blue overhead, and
// the fog fades distant islands into the haze.
constexpr float kHorizonColor[3] = {1.f, 0.86f, 0.68f};
constexpr float kZenithColor[3] = {0.36f, 0.62f, 0.93f};
// Deep blue rather than black, so the planet's night side still stands apart from it.
constexpr float kSpaceColor[3] = {0.03f, 0.05f, 0.13f};
// Where a perspective view's fog is full: about the rim of the island field's sea.
constexpr float kFieldHaze = 340.f;
constexpr int kMeshFloats = 10;
// How much of a ribbon's or sprite's radius stays solid before it fades to its edge. Glowing
// sprites fade from the centre; smoke and fire keep a body so that they do not turn to mud.
constexpr float kRibbonHardness = 0.4f;
constexpr float kAlphaSpriteHardness = 0.3f;
constexpr float kAdditiveSpriteHardness = 0.0f;
// Tracers are a few centimetres wide; zoomed out they would vanish below a pixel.
constexpr float kMinRibbonPixels = 2.5f;
// How far off the straight line a trail point may lie and still be left out of the ribbon: a
// small part of the narrowest ribbon's width. Software GL pays for every triangle it sets up.
constexpr float kStraightTolerance = 0.04f;

// Position, colour and normal.
// A mesh made without normals gets the area-weighted average of its faces at each vertex.
std::vector<Vector3> NormalsOf(const Mesh& mesh) {
    if (mesh.Normals().size() == mesh.Vertices().size()) {
        return mesh.Normals();
    }
    const auto& v = mesh.Vertices();
    const auto& t = mesh.Triangles();
    std::vector<Vector3> normals(v.size());
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        for (std::size_t k = 0; k < 3; ++k) {
            normals[t[i + k]] = normals[t[i + k]] + face;
        }
    }
    for (Vector3& n : normals) {
        n = n.Normalized();
    }
    return normals;
}

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

template <typename Uniforms>
unsigned LinkEffectProgram(const char* vertexShader, Uniforms& uniforms) {
    const unsigned program = LinkGlProgram(vertexShader, kEffectFragmentShader);
    uniforms = {glGetUniformLocation(program, "uViewProjection"),
                glGetUniformLocation(program, "uCameraPosition"),
                glGetUniformLocation(program, "uFogColor"),
                glGetUniformLocation(program, "uFogRange"),
                glGetUniformLocation(program, "uAdditive"),
                glGetUniformLocation(program, "uHardness"),
                glGetUniformLocation(program, "uRight"),
                glGetUniformLocation(program, "uUp")};
    return program;
}

/// Whether any of a trail's samples could show: a ball round their midpoint that holds them all.
bool MayBeSeen(const std::vector<TrailGeometry::Sample>& samples, const ViewFrustum& frustum) {
    if (samples.empty()) {
        return false;
    }
    Vector3 lo = samples[0].position;
    Vector3 hi = lo;
    float widest = 0.f;
    for (const TrailGeometry::Sample& s : samples) {
        lo = {std::min(lo.x, s.position.x), std::min(lo.y, s.position.y),
              std::min(lo.z, s.position.z)};
        hi = {std::max(hi.x, s.position.x), std::max(hi.y, s.position.y),
              std::max(hi.z, s.position.z)};
        widest = std::max(widest, s.width);
    }
    return frustum.Intersects((lo + hi) * 0.5f, Length(hi - lo) * 0.5f + widest);
}

/// Replaces the bound array buffer's store (so the driver need not wait for last frame's draws)
/// and fills it with `data` in one copy.
template <typename T>
void StreamInto(const std::vector<T>& data) {
    const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(T));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
}

bool IsAdditive(const std::shared_ptr<Material>& material) {
    return material && material->blendMode == Material::BlendMode::Additive;
}

/// The view's uniforms, which the mesh and the effect programs share by name; the program must be
/// in use.
template <typename Uniforms>
void SetViewUniforms(const Uniforms& uniforms, const Matrix4& viewProjection, Vector3 camera,
                     float fogNear, float fogFar, bool perspective) {
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(uniforms.cameraPosition, camera.x, camera.y, camera.z);
    glUniform3fv(uniforms.fogColor, 1, perspective ? kHorizonColor : kSkyColor);
    glUniform2f(uniforms.fogRange, fogNear, fogFar);
}

}  // namespace detail

GlRenderer::GlRenderer(MeshLookup lookup) : lookup_(std::move(lookup)) {
    program_ = LinkGlProgram(detail::kMeshVertexShader, detail::kMeshFragmentShader);
    try {
        trailProgram_ = detail::LinkEffectProgram(detail::kTrailVertexShader, trailUniforms_);
        particleProgram_ =
            detail::LinkEffectProgram(detail::kParticleVertexShader, particleUniforms_);
    } catch (...) {
        glDeleteProgram(trailProgram_);
        glDeleteProgram(program_);
        throw;
    }
    try {
        skyProgram_ = LinkGlProgram(detail::kSkyVertexShader, detail::kSkyFragmentShader);
    } catch (...) {
        glDeleteProgram(particleProgram_);
        glDeleteProgram(trailProgram_);
        glDeleteProgram(program_);
        throw;
    }
    skyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
    skyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    // The screen corner and its view ray.
    SetInterleavedFloatLayout({2, 3});
    meshUniforms_ = {glGetUniformLocation(program_, "uViewProjection"),
                     glGetUniformLocation(program_, "uModel"),
                     glGetUniformLocation(program_, "uTint"),
                     glGetUniformLocation(program_, "uCameraPosition"),
                     glGetUniformLocation(program_, "uFogColor"),
                     glGetUniformLocation(program_, "uFogRange"),
                     glGetUniformLocation(program_, "uSunDirection")};
    static_assert(sizeof(TrailGeometry::Vertex) == 8 * sizeof(float));
    glGenVertexArrays(1, &trailVao_);
    glGenBuffers(1, &trailVbo_);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
    // Position, colour and the distance across.
    SetInterleavedFloatLayout({3, 4, 1});
    static_assert(sizeof(Sprite) == 8 * sizeof(float));
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Centre and size, colour: one of each per instance.
    SetInterleavedFloatLayout({4, 4});
    glVertexAttribDivisor(0, 1);
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : meshes_) {
        gpu.Release();
    }
    glDeleteBuffers(1, &trailVbo_);
    glDeleteVertexArrays(1, &trailVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &skyVbo_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(particleProgram_);
    glDeleteProgram(trailProgram_);
    glDeleteProgram(program_);
}

GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(&mesh);
    GpuMesh& gpu = it->second;
    if (!fresh && gpu.version == mesh.Version()) {
        return gpu;
    }
    const auto& vertices = mesh.Vertices();
    const auto& colors = mesh.Colors();
    const std::vector<Vector3> normals = detail::NormalsOf(mesh);
    std::vector<float> data;
    data.reserve(vertices.size() * detail::kMeshFloats);
    Vector3 lo = vertices.empty() ? Vector3{} : vertices[0];
    Vector3 hi = lo;
    gpu.translucent = false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 v = vertices[i];
        const Color c = colors.empty() ? Color{} : colors[i];
        const Vector3 n = normals[i];
        data.insert(data.end(), {v.x, v.y, v.z, c.r, c.g, c.b, c.a, n.x, n.y, n.z});
        gpu.translucent = gpu.translucent || c.a < 0.999f;
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    gpu.center = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    gpu.radius = 0;
    for (const Vector3 v : vertices) {
        gpu.radius = std::max(gpu.radius, detail::Length(v - gpu.center));
    }
    gpu.Fill(data, mesh.Triangles(), {3, 4, 3});
    gpu.version = mesh.Version();
    return gpu;
}

void GlRenderer::DrawMeshes(std::span<const DrawItem> items, Color& lastTint, bool& lastMirrored) {
    GLuint boundVao = 0;
    for (const DrawItem& item : items) {
        if (item.tint != lastTint) {
            glUniform4f(meshUniforms_.tint, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
            lastTint = item.tint;
        }
        if (item.mirrored != lastMirrored) {
            glFrontFace(item.mirrored ? GL_CCW : GL_CW);
            lastMirrored = item.mirrored;
        }
        glUniformMatrix4fv(meshUniforms_.model, 1, GL_FALSE, item.model.m.data());
        if (item.mesh->vao != boundVao) {
            glBindVertexArray(item.mesh->vao);
            boundVao = item.mesh->vao;
        }
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

void GlRenderer::Render(Engine& engine, int width, int height) {
    glViewport(0, 0, width, height);
    const float* clear = backdrop_ == Backdrop::Space ? detail::kSpaceColor : detail::kSkyColor;
    glClearColor(clear[0], clear[1], clear[2], 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawn_ = 0;
    culled_ = 0;

    OutputCamera camera = CameraBrain::Current().Output();
    if (!camera.hasCamera) {
        // No live camera yet: look down at the origin from above and behind.
        camera.position = {0, 40, -30};
        camera.rotation = Quaternion::Euler(55, 0, 0);
    }
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    const Matrix4 viewProjection =
        Matrix4::Projection(camera.lens, aspect) * Matrix4::View(camera.position, camera.rotation);
    const ViewFrustum frustum(viewProjection);
    const Vector3 forward = camera.rotation * Vector3::Forward();
    const Vector3 right = camera.rotation * Vector3::Right();
    const Vector3 up = camera.rotation * Vector3::Up();
    // Looking across the island field, distant islands and the rim of its sea melt into the haze.
    const float fogNear = camera.lens.orthographic ? camera.lens.farClip * 0.35f : 60.f;
    const float fogFar = camera.lens.orthographic ? camera.lens.farClip : detail::kFieldHaze;

    if (!camera.lens.orthographic && backdrop_ == Backdrop::Sky) {
        DrawSky(camera.rotation, camera.lens.fieldOfView, aspect);
    }
    perspective_ = !camera.lens.orthographic;
    glUseProgram(program_);
    detail::SetViewUniforms(meshUniforms_, viewProjection, camera.position, fogNear, fogFar,
                            !camera.lens.orthographic);
    // The world is a planet, so "above" is towards the camera: the sun sits behind the viewer,
    // raised towards the top of the screen.
    const Vector3 sun = (camera.rotation * Vector3{0.25f, 0.5f, -0.83f}).Normalized();
    glUniform3f(meshUniforms_.sunDirection, sun.x, sun.y, sun.z);
    Color lastTint = Color::White();
    glUniform4f(meshUniforms_.tint, 1.f, 1.f, 1.f, 1.f);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The projection mirrors nothing, so the clockwise front faces stay clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    bool lastMirrored = false;
    glDisable(GL_BLEND);
    opaque_.clear();
    blended_.clear();
    planetPass_.Clear();
    for (MeshRenderer* renderer : engine.Service<RenderRegistry>().Enabled<MeshRenderer>()) {
        const auto* filter = renderer->gameObject().GetComponent<MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->Triangles().empty() ||
            !renderer->sharedMaterial) {
            continue;
        }
        if (renderer->sharedMaterial->shader == GlPlanetPass::kShaderName) {
            // The planet's mesh is rebuilt often and drawn by its own pass, which uploads it.
            const Transform& transform = renderer->transform();
            planetPass_.Add(*filter->mesh, *renderer->sharedMaterial,
                            Matrix4::FromAxes(transform.TransformVector(Vector3::Right()),
                                              transform.TransformVector(Vector3::Up()),
                                              transform.TransformVector(Vector3::Forward()),
                                              transform.Position()));
            continue;
        }
        AddDrawItem(renderer->transform(), renderer->sharedMaterial.get(), Upload(*filter->mesh),
                    frustum, camera.position, forward);
    }
    GatherLookedUp();
    for (std::size_t i = 0; i < lookedUp_.size();) {
        LookedUp& entry = lookedUp_[i];
        if (ObjectRegistry::Find(entry.id) != entry.object) {
            // Deleted: the last entry takes its place and is looked at next.
            entry = lookedUp_.back();
            lookedUp_.pop_back();
            continue;
        }
        ++i;
        if (!entry.object->ActiveInHierarchy() || entry.object->IsDestroyed()) {
            continue;
        }
        if (entry.gpu->version != entry.mesh->Version()) {
            entry.gpu = &Upload(*entry.mesh);
        }
        AddDrawItem(*entry.transform, nullptr, *entry.gpu, frustum, camera.position, forward);
    }
    DrawMeshes(opaque_, lastTint, lastMirrored);
    if (planetPass_.Draw(viewProjection, camera.position, sun)) {
        glUseProgram(program_);
        lastMirrored = false;
    }

    if (!blended_.empty()) {
        // Transparent first, far to near; additive last, in any order since adding commutes.
        std::stable_sort(blended_.begin(), blended_.end(),
                         [](const DrawItem& a, const DrawItem& b) {
                             if (a.pass != b.pass) {
                                 return a.pass == Pass::Transparent;
                             }
                             return a.depth > b.depth;
                         });
        const auto firstAdditive =
            std::find_if(blended_.begin(), blended_.end(),
                         [](const DrawItem& item) { return item.pass == Pass::Additive; });
        const std::span<const DrawItem> transparent(blended_.begin(), firstAdditive);
        const std::span<const DrawItem> additive(firstAdditive, blended_.end());
        glEnable(GL_BLEND);
        if (!transparent.empty()) {
            // Depth first, then colour only where each pixel's nearest see-through surface is,
            // so a cloud's overlapping puffs blend once instead of stacking into blotches.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            DrawMeshes(transparent, lastTint, lastMirrored);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            DrawMeshes(transparent, lastTint, lastMirrored);
            glDepthFunc(GL_LESS);
        }
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        DrawMeshes(additive, lastTint, lastMirrored);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    glBindVertexArray(0);
    // Sprites and ribbons face the camera but their winding follows the spine's direction.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    if (!effectsEnabled_) {
        return;
    }
    TrailGeometry::View view;
    view.position = camera.position;
    view.forward = forward;
    view.right = right;
    view.orthographic = camera.lens.orthographic;
    const float viewHeight = camera.lens.orthographic
                                 ? 2.f * camera.lens.orthographicSize
                                 : 2.f * std::tan(camera.lens.fieldOfView * 0.5f * Mathf::Deg2Rad);
    view.minWidth = detail::kMinRibbonPixels * viewHeight / static_cast<float>(std::max(height, 1));
    BuildTrails(engine, view, frustum);
    BuildParticles(engine, frustum);
    DrawEffects(viewProjection, camera.position, right, up, fogNear, fogFar);
}

void GlRenderer::DrawSky(Quaternion rotation, float fieldOfView, float aspect) {
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const Vector3 forward = rotation * Vector3::Forward();
    const Vector3 right = rotation * Vector3::Right() * (tanHalf * aspect);
    const Vector3 up = rotation * Vector3::Up() * tanHalf;
    float corners[4 * 5];
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) ? 1.f : -1.f;
        const float y = (i & 2) ? 1.f : -1.f;
        const Vector3 ray = forward + right * x + up * y;
        const float corner[5] = {x, y, ray.x, ray.y, ray.z};
        std::copy(corner, corner + 5, corners + i * 5);
    }
    glUseProgram(skyProgram_);
    glUniform3fv(skyHorizon_, 1, detail::kHorizonColor);
    glUniform3fv(skyZenith_, 1, detail::kZenithColor);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::GatherLookedUp() {
    if (!lookup_) {
        return;
    }
    // Each object is looked at once, in the first frame that finds it in its registry slot.
    const std::size_t slots = ObjectRegistry::SlotCount();
    seen_.resize(slots, 0);
    for (std::size_t slot = 1; slot < slots; ++slot) {
        const ObjectId id = ObjectRegistry::IdInSlot(slot);
        if (id == seen_[slot]) {
            continue;
        }
        seen_[slot] = id;
        auto* object = dynamic_cast<GameObject*>(ObjectRegistry::Find(id));
        // Objects with a renderer of their own come through the registry instead.
        if (!object ||
            (object->GetComponent<MeshRenderer>() && object->GetComponent<MeshFilter>())) {
            continue;
        }
        const Mesh* mesh = lookup_(*object);
        if (mesh && !mesh->Triangles().empty()) {
            lookedUp_.push_back({id, object, &object->transform(), mesh, &Upload(*mesh)});
        }
    }
}

void GlRenderer::AddDrawItem(const Transform& transform, const Material* material, GpuMesh& gpu,
                             const ViewFrustum& frustum, Vector3 cameraPosition, Vector3 forward) {
    DrawItem item;
    item.mesh = &gpu;
    const Vector3 axisX = transform.TransformVector(Vector3::Right());
    const Vector3 axisY = transform.TransformVector(Vector3::Up());
    const Vector3 axisZ = transform.TransformVector(Vector3::Forward());
    item.model = Matrix4::FromAxes(axisX, axisY, axisZ, transform.Position());
    const float largest =
        std::max({detail::Length(axisX), detail::Length(axisY), detail::Length(axisZ)});
    const Vector3 center = item.model.TransformPoint(gpu.center);
    if (!frustum.Intersects(center, gpu.radius * largest)) {
        ++culled_;
        return;
    }
    ++drawn_;
    item.mirrored = Vector3::Dot(Vector3::Cross(axisX, axisY), axisZ) < 0.f;
    item.tint =
        material && material->HasProperty("_Color") ? material->GetColor("_Color") : Color::White();
    const auto blend = material ? material->blendMode : Material::BlendMode::Opaque;
    if (blend == Material::BlendMode::Additive) {
        item.pass = Pass::Additive;
    } else if (blend == Material::BlendMode::Transparent || gpu.translucent) {
        item.pass = Pass::Transparent;
    }
    if (item.pass != Pass::Opaque) {
        item.depth = Vector3::Dot(center - cameraPosition, forward);
        blended_.push_back(item);
    } else {
        opaque_.push_back(item);
    }
}

void GlRenderer::BuildTrails(Engine& engine, const TrailGeometry::View& view,
                             const ViewFrustum& frustum) {
    const double clock = engine.Clock();
    ribbons_.clear();
    const auto& trails = engine.Service<RenderRegistry>().Enabled<TrailRenderer>();
    for (const bool additive : {false, true}) {
        const std::size_t batchStart = ribbons_.size();
        for (const TrailRenderer* trail : trails) {
            if (trail->PositionCount() == 0 ||
                detail::IsAdditive(trail->sharedMaterial) != additive) {
                continue;
            }
            TrailGeometry::SampleTrail(*trail, clock, samples_);
            if (!detail::MayBeSeen(samples_, frustum)) {
                continue;
            }
            TrailGeometry::DropStraightRuns(samples_, detail::kStraightTolerance);
            const std::size_t first = ribbons_.size();
            TrailGeometry::AppendEdges(samples_, view, ribbons_);
            if (first > batchStart && ribbons_.size() > first) {
                // One strip for the whole batch: two repeated vertices join this ribbon to the
                // last with triangles of no area, so the driver gets one draw, not hundreds.
                const TrailGeometry::Vertex joinFrom = ribbons_[first - 1];
                const TrailGeometry::Vertex joinTo = ribbons_[first];
                ribbons_.insert(ribbons_.begin() + static_cast<std::ptrdiff_t>(first),
                                {joinFrom, joinTo});
            }
        }
        (additive ? additiveRibbons_ : alphaRibbons_) =
            static_cast<int>(ribbons_.size() - batchStart);
    }
}

void GlRenderer::BuildParticles(Engine& engine, const ViewFrustum& frustum) {
    const auto& systems = engine.Service<RenderRegistry>().Enabled<ParticleSystem>();
    std::size_t total = 0;
    for (const ParticleSystem* system : systems) {
        total += static_cast<std::size_t>(system->ParticleCount());
    }
    sprites_.resize(total);
    Sprite* out = sprites_.data();
    for (const bool additive : {false, true}) {
        if (additive) {
            alphaSprites_ = static_cast<int>(out - sprites_.data());
        }
        for (const ParticleSystem* system : systems) {
            if (detail::IsAdditive(system->sharedMaterial) != additive) {
                continue;
            }
            for (const auto& particle : system->Particles()) {
                const Vector3 center = system->WorldPosition(particle);
                const float size = system->CurrentSize(particle);
                // Off screen: the driver would shade and clip it for nothing.
                if (frustum.Intersects(center, size * 0.71f)) {
                    *out++ = {center, size, system->CurrentColor(particle)};
                }
            }
        }
    }
    sprites_.resize(static_cast<std::size_t>(out - sprites_.data()));
}

void GlRenderer::DrawEffects(const Matrix4& viewProjection, Vector3 camera, Vector3 right,
                             Vector3 up, float fogNear, float fogFar) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const auto blend = [](bool additive, const EffectUniforms& uniforms) {
        glUniform1i(uniforms.additive, additive ? 1 : 0);
        if (additive) {
            glBlendFunc(GL_ONE, GL_ONE);
        } else {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    };
    if (!ribbons_.empty()) {
        glUseProgram(trailProgram_);
        detail::SetViewUniforms(trailUniforms_, viewProjection, camera, fogNear, fogFar,
                                perspective_);
        glUniform1f(trailUniforms_.hardness, detail::kRibbonHardness);
        glBindVertexArray(trailVao_);
        glBindBuffer(GL_ARRAY_BUFFER, trailVbo_);
        detail::StreamInto(ribbons_);
        if (alphaRibbons_ > 0) {
            blend(false, trailUniforms_);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, alphaRibbons_);
        }
        if (additiveRibbons_ > 0) {
            blend(true, trailUniforms_);
            glDrawArrays(GL_TRIANGLE_STRIP, alphaRibbons_, additiveRibbons_);
        }
    }
    if (!sprites_.empty()) {
        glUseProgram(particleProgram_);
        detail::SetViewUniforms(particleUniforms_, viewProjection, camera, fogNear, fogFar,
                                perspective_);
        glUniform3f(particleUniforms_.right, right.x, right.y, right.z);
        glUniform3f(particleUniforms_.up, up.x, up.y, up.z);
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        detail::StreamInto(sprites_);
        const int counts[2] = {alphaSprites_, static_cast<int>(sprites_.size()) - alphaSprites_};
        for (const bool additive : {false, true}) {
            const int count = counts[additive ? 1 : 0];
            if (count == 0) {
                continue;
            }
            blend(additive, particleUniforms_);
            glUniform1f(particleUniforms_.hardness,
                        additive ? detail::kAdditiveSpriteHardness : detail::kAlphaSpriteHardness);
            // GL 3.3 has no base instance: the attributes are pointed at this batch instead.
            const auto offset =
                static_cast<std::uintptr_t>(additive ? alphaSprites_ : 0) * sizeof(Sprite);
            glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite),
                                  reinterpret_cast<const void*>(offset));
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite),
                                  reinterpret_cast<const void*>(offset + 4 * sizeof(float)));
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace aero
