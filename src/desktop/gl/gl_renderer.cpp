#include "desktop/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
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
#include "engine/render/trail_renderer.h"

namespace aero {

namespace detail {

constexpr float kSkyColor[3] = {0.47f, 0.71f, 0.90f};
constexpr int kMeshFloats = 10;
constexpr int kEffectFloats = 9;
// How much of a ribbon's or sprite's radius stays solid before it fades to its edge. Glowing
// sprites fade from the centre; smoke and fire keep a body so that they do not turn to mud.
constexpr float kRibbonHardness = 0.4f;
constexpr float kAlphaSpriteHardness = 0.3f;
constexpr float kAdditiveSpriteHardness = 0.0f;
// Tracers are a few centimetres wide; zoomed out they would vanish below a pixel.
constexpr float kMinRibbonPixels = 2.5f;

// Position, colour and normal.
void SetMeshLayout() {
    SetInterleavedFloatLayout({3, 4, 3});
}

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

// Position, colour and uv.
void SetEffectLayout() {
    SetInterleavedFloatLayout({3, 4, 2});
}

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void PushEffectVertex(std::vector<float>& out, Vector3 p, const Color& c, float u, float v) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v});
}

bool IsAdditive(const std::shared_ptr<Material>& material) {
    return material && material->blendMode == Material::BlendMode::Additive;
}

/// The view's uniforms, which the mesh and the effect programs share by name; the program must be
/// in use.
template <typename Uniforms>
void SetViewUniforms(const Uniforms& uniforms, const Matrix4& viewProjection, Vector3 camera,
                     float fogNear, float fogFar) {
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(uniforms.cameraPosition, camera.x, camera.y, camera.z);
    glUniform3fv(uniforms.fogColor, 1, kSkyColor);
    glUniform2f(uniforms.fogRange, fogNear, fogFar);
}

}  // namespace detail

GlRenderer::GlRenderer(MeshLookup lookup) : lookup_(std::move(lookup)) {
    program_ = LinkGlProgram(detail::kMeshVertexShader, detail::kMeshFragmentShader);
    try {
        effectProgram_ = LinkGlProgram(detail::kEffectVertexShader, detail::kEffectFragmentShader);
    } catch (...) {
        glDeleteProgram(program_);
        throw;
    }
    meshUniforms_ = {glGetUniformLocation(program_, "uViewProjection"),
                     glGetUniformLocation(program_, "uModel"),
                     glGetUniformLocation(program_, "uTint"),
                     glGetUniformLocation(program_, "uCameraPosition"),
                     glGetUniformLocation(program_, "uFogColor"),
                     glGetUniformLocation(program_, "uFogRange"),
                     glGetUniformLocation(program_, "uSunDirection")};
    effectUniforms_ = {glGetUniformLocation(effectProgram_, "uViewProjection"),
                       glGetUniformLocation(effectProgram_, "uCameraPosition"),
                       glGetUniformLocation(effectProgram_, "uFogColor"),
                       glGetUniformLocation(effectProgram_, "uFogRange"),
                       glGetUniformLocation(effectProgram_, "uAdditive"),
                       glGetUniformLocation(effectProgram_, "uHardness")};
    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    detail::SetEffectLayout();
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    glDeleteBuffers(1, &effectVbo_);
    glDeleteVertexArrays(1, &effectVao_);
    glDeleteProgram(effectProgram_);
    glDeleteProgram(program_);
}

GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(&mesh);
    GpuMesh& gpu = it->second;
    if (!fresh && gpu.version == mesh.Version()) {
        return gpu;
    }
    if (fresh) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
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
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    const auto& triangles = mesh.Triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    detail::SetMeshLayout();
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(triangles.size());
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
    glClearColor(detail::kSkyColor[0], detail::kSkyColor[1], detail::kSkyColor[2], 1.f);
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
    const float fogNear = camera.lens.farClip * 0.35f;
    const float fogFar = camera.lens.farClip;

    glUseProgram(program_);
    detail::SetViewUniforms(meshUniforms_, viewProjection, camera.position, fogNear, fogFar);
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
    for (Transform* transform : engine.FindObjectsOfType<Transform>()) {
        const GameObject& object = transform->gameObject();
        const Mesh* mesh = nullptr;
        const auto* renderer = object.GetComponent<MeshRenderer>();
        const auto* filter = object.GetComponent<MeshFilter>();
        const Material* material = nullptr;
        if (renderer && filter && renderer->WillDraw()) {
            mesh = filter->mesh.get();
            material = renderer->sharedMaterial.get();
        } else if (lookup_) {
            mesh = lookup_(object);
        }
        if (!mesh || mesh->Triangles().empty()) {
            continue;
        }
        DrawItem item;
        const Vector3 axisX = transform->TransformVector(Vector3::Right());
        const Vector3 axisY = transform->TransformVector(Vector3::Up());
        const Vector3 axisZ = transform->TransformVector(Vector3::Forward());
        item.model = Matrix4::FromAxes(axisX, axisY, axisZ, transform->Position());
        if (material && material->shader == GlPlanetPass::kShaderName) {
            planetPass_.Add(*mesh, *material, item.model);
            continue;
        }
        GpuMesh& gpu = Upload(*mesh);
        item.mesh = &gpu;
        const Vector3 scale = transform->LossyScale();
        const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        const Vector3 center = item.model.TransformPoint(gpu.center);
        if (!frustum.Intersects(center, gpu.radius * largest)) {
            ++culled_;
            continue;
        }
        ++drawn_;
        item.mirrored = Vector3::Dot(Vector3::Cross(axisX, axisY), axisZ) < 0.f;
        item.tint = material && material->HasProperty("_Color") ? material->GetColor("_Color")
                                                                : Color::White();
        const auto blend = material ? material->blendMode : Material::BlendMode::Opaque;
        if (blend == Material::BlendMode::Additive) {
            item.pass = Pass::Additive;
        } else if (blend == Material::BlendMode::Transparent || gpu.translucent) {
            item.pass = Pass::Transparent;
        }
        if (item.pass != Pass::Opaque) {
            item.depth = Vector3::Dot(center - camera.position, forward);
            blended_.push_back(item);
        } else {
            opaque_.push_back(item);
        }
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

    TrailGeometry::View view;
    view.position = camera.position;
    view.forward = forward;
    view.right = right;
    view.orthographic = camera.lens.orthographic;
    const float viewHeight = camera.lens.orthographic
                                 ? 2.f * camera.lens.orthographicSize
                                 : 2.f * std::tan(camera.lens.fieldOfView * 0.5f * Mathf::Deg2Rad);
    view.minWidth = detail::kMinRibbonPixels * viewHeight / static_cast<float>(std::max(height, 1));
    effectData_.clear();
    EffectRanges ranges;
    std::size_t start = 0;
    const auto take = [&](int& count) {
        count = static_cast<int>((effectData_.size() - start) / detail::kEffectFloats);
        start = effectData_.size();
    };
    AppendTrails(engine, view, false);
    take(ranges.alphaTrails);
    AppendParticles(engine, right, up, false);
    take(ranges.alphaParticles);
    AppendTrails(engine, view, true);
    take(ranges.additiveTrails);
    AppendParticles(engine, right, up, true);
    take(ranges.additiveParticles);
    // Sprites and ribbons face the camera but their winding follows the spine's direction.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    if (!effectData_.empty()) {
        glUseProgram(effectProgram_);
        detail::SetViewUniforms(effectUniforms_, viewProjection, camera.position, fogNear, fogFar);
        DrawEffects(ranges);
    }
    glBindVertexArray(0);
}

void GlRenderer::AppendTrails(Engine& engine, const TrailGeometry::View& view, bool additive) {
    const double clock = engine.Clock();
    for (TrailRenderer* trail : engine.FindObjectsOfType<TrailRenderer>()) {
        if (detail::IsAdditive(trail->sharedMaterial) != additive || !trail->IsActiveAndEnabled() ||
            trail->PositionCount() == 0) {
            continue;
        }
        TrailGeometry::SampleTrail(*trail, clock, samples_);
        ribbon_.clear();
        TrailGeometry::AppendStrip(samples_, view, ribbon_);
        for (const TrailGeometry::Vertex& v : ribbon_) {
            detail::PushEffectVertex(effectData_, v.position, v.color, 0.5f, v.across);
        }
    }
}

void GlRenderer::AppendParticles(Engine& engine, Vector3 right, Vector3 up, bool additive) {
    for (ParticleSystem* system : engine.FindObjectsOfType<ParticleSystem>()) {
        if (detail::IsAdditive(system->sharedMaterial) != additive ||
            !system->IsActiveAndEnabled()) {
            continue;
        }
        for (const auto& particle : system->Particles()) {
            const Vector3 c = system->WorldPosition(particle);
            const float half = system->CurrentSize(particle) * 0.5f;
            const Color color = system->CurrentColor(particle);
            const Vector3 r = right * half;
            const Vector3 u = up * half;
            const Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            constexpr float kU[4] = {0, 1, 1, 0};
            constexpr float kV[4] = {0, 0, 1, 1};
            for (const int i : {0, 1, 2, 0, 2, 3}) {
                detail::PushEffectVertex(effectData_, corners[i], color, kU[i], kV[i]);
            }
        }
    }
}

void GlRenderer::DrawEffects(const EffectRanges& ranges) {
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectData_.size() * sizeof(float)),
                 effectData_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    int first = 0;
    const auto draw = [&first](int count, float hardness, GLint hardnessLocation) {
        if (count > 0) {
            glUniform1f(hardnessLocation, hardness);
            glDrawArrays(GL_TRIANGLES, first, count);
        }
        first += count;
    };
    glUniform1i(effectUniforms_.additive, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw(ranges.alphaTrails, detail::kRibbonHardness, effectUniforms_.hardness);
    draw(ranges.alphaParticles, detail::kAlphaSpriteHardness, effectUniforms_.hardness);
    glUniform1i(effectUniforms_.additive, 1);
    glBlendFunc(GL_ONE, GL_ONE);
    draw(ranges.additiveTrails, detail::kRibbonHardness, effectUniforms_.hardness);
    draw(ranges.additiveParticles, detail::kAdditiveSpriteHardness, effectUniforms_.hardness);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace aero
