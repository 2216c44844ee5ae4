/*
 * Draws one frame with OpenGL: meshes first as opaque, depth-tested triangles, then particles as
 * blended quads over them. Render sets up the camera, culls each object against the view frustum
 * and takes its buffers from a cache that Upload refills when a mesh's version changes;
 * DrawParticles then reuses the same program with its lighting switched off. Mesh and particle
 * vertices share one layout of seven floats, position then colour, so a change to it touches the
 * shader inputs, SetVertexLayout, PushVertex and the divisions by 7.
 */
#include "platform/render/gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/camera/camera_brain.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/gl/matrix4.h"
#include "platform/render/gl/view_frustum.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace aero {

namespace detail {

// The model matrix is applied apart from the view-projection because the fragment shader needs the
// world position for both lighting and fog. Attribute locations 0 and 1 must match
// SetVertexLayout.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Normals come from screen-space derivatives, so every triangle is flat without extra vertices;
// they are turned towards the camera because the sign of the cross product depends on winding.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uLit;
uniform vec3 uSunDirection;
out vec4 fragColor;
void main() {
    vec3 color = vColor.rgb;
    if (uLit != 0) {
        vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(normal, uCameraPosition - vWorld) < 0.0) normal = -normal;
        vec3 sun = uSunDirection;
        vec3 light = vec3(0.40, 0.47, 0.60) + vec3(1.0, 0.90, 0.74) * max(dot(normal, sun), 0.0) * 0.75;
        color *= light;
    }
    float distance = length(vWorld - uCameraPosition);
    float fog = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog * 0.85);
    fragColor = vec4(color, vColor.a);
}
)";

// Used both to clear the frame and as the fog colour, so distant geometry fades towards the
// background. The shader caps the blend at 0.85, so some of the object's own colour remains.
constexpr float kSkyColor[3] = {0.47f, 0.71f, 0.90f};

unsigned Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader compile failed: ") + log);
    }
    return shader;
}

// Records the layout in the bound vertex array, taking the buffer bound to GL_ARRAY_BUFFER at the
// time of the call, so both must be bound first. The stride is 7 × 4 = 28 bytes and the colour
// starts at byte 12.
void SetVertexLayout() {
    constexpr GLsizei stride = 7 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
}

float Length(Vector3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void PushVertex(std::vector<float>& out, Vector3 p, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
}

}  // namespace detail

GlRenderer::GlRenderer(MeshLookup lookup) : lookup_(std::move(lookup)) {
    const GLuint vs = detail::Compile(GL_VERTEX_SHADER, detail::kVertexShader);
    const GLuint fs = detail::Compile(GL_FRAGMENT_SHADER, detail::kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only flagged here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        throw std::runtime_error("shader link failed");
    }
    // The vertex array keeps this setup, so DrawParticles only has to refill the buffer each
    // frame.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    detail::SetVertexLayout();
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    for (auto& [mesh, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ebo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteProgram(program_);
}

// Returns the cached buffers of a mesh, rebuilding them when the mesh is new or its version
// differs. The reference stays valid while other meshes are added, since std::map does not move
// its nodes.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(&mesh);
    GpuMesh& gpu = it->second;
    if (!fresh && gpu.version == mesh.Version()) {
        return gpu;
    }
    // GL names are made once per mesh; a later version refills the same buffers.
    if (fresh) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ebo);
    }
    const auto& vertices = mesh.Vertices();
    const auto& colors = mesh.Colors();
    std::vector<float> data;
    data.reserve(vertices.size() * 7);
    // Starting at the first vertex, not at zero, keeps the origin out of the bounds of a mesh that
    // lies away from it.
    Vector3 lo = vertices.empty() ? Vector3{} : vertices[0];
    Vector3 hi = lo;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 v = vertices[i];
        // A mesh with no colours takes the default Color throughout. Otherwise colours are read by
        // vertex index, so there must be at least one for each vertex.
        detail::PushVertex(data, v, colors.empty() ? Color{} : colors[i]);
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // The sphere is centred on the bounding box but sized by the farthest real vertex, which can
    // be tighter than the box's half diagonal: vertices at (±1,0,0) and (0,±1,0) give radius 1,
    // not √2.
    gpu.center = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    gpu.radius = 0;
    for (const Vector3 v : vertices) {
        gpu.radius = std::max(gpu.radius, detail::Length(v - gpu.center));
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array's state, so it must be made while
    // gpu.vao is bound. Render can then bind the array alone before drawing.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
    const auto& triangles = mesh.Triangles();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    detail::SetVertexLayout();
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(triangles.size());
    gpu.version = mesh.Version();
    return gpu;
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
    // Avoids a division by zero when the height is 0.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    const Matrix4 viewProjection =
        Matrix4::Projection(camera.lens, aspect) * Matrix4::View(camera.position, camera.rotation);
    const ViewFrustum frustum(viewProjection);

    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProjection"), 1, GL_FALSE,
                       viewProjection.m.data());
    glUniform3f(glGetUniformLocation(program_, "uCameraPosition"), camera.position.x,
                camera.position.y, camera.position.z);
    glUniform3fv(glGetUniformLocation(program_, "uFogColor"), 1, detail::kSkyColor);
    // Fog starts at 35% of the far clip distance. With farClip 100 it runs from 35 to 100; at 67.5
    // the factor is 0.5, which the shader squares and scales to a blend of about 0.21.
    glUniform2f(glGetUniformLocation(program_, "uFogRange"), camera.lens.farClip * 0.35f,
                camera.lens.farClip);
    glUniform1i(glGetUniformLocation(program_, "uLit"), 1);
    // The world is a planet, so "above" is towards the camera: the sun sits behind the viewer,
    // raised towards the top of the screen.
    const Vector3 sun = (camera.rotation * Vector3{0.25f, 0.5f, -0.83f}).Normalized();
    glUniform3f(glGetUniformLocation(program_, "uSunDirection"), sun.x, sun.y, sun.z);
    const GLint modelLocation = glGetUniformLocation(program_, "uModel");

    glEnable(GL_DEPTH_TEST);
    // Both sides of a triangle are drawn, which fits the shader's turning of normals towards the
    // camera.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (Transform* transform : engine.FindObjectsOfType<Transform>()) {
        const GameObject& object = transform->gameObject();
        const Mesh* mesh = nullptr;
        const auto* renderer = object.GetComponent<MeshRenderer>();
        const auto* filter = object.GetComponent<MeshFilter>();
        // WillDraw covers the enabled state, the material and a non-empty mesh. If it fails, or a
        // component is missing, the lookup is asked instead, and a null answer skips the object.
        if (renderer && filter && renderer->WillDraw()) {
            mesh = filter->mesh.get();
        } else if (lookup_) {
            mesh = lookup_(object);
        }
        if (!mesh || mesh->Triangles().empty()) {
            continue;
        }
        // Must come before the culling test, which uses the centre and radius computed by the
        // upload.
        GpuMesh& gpu = Upload(*mesh);
        const Matrix4 model = Matrix4::FromAxes(
            transform->TransformVector(Vector3::Right()), transform->TransformVector(Vector3::Up()),
            transform->TransformVector(Vector3::Forward()), transform->Position());
        const Vector3 scale = transform->LossyScale();
        // The radius grows by the largest axis so that the sphere still encloses an unevenly
        // stretched mesh, and the absolute value handles mirrored axes: a scale of (1, -3, 2)
        // gives 3.
        const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        if (!frustum.Intersects(model.TransformPoint(gpu.center), gpu.radius * largest)) {
            ++culled_;
            continue;
        }
        ++drawn_;
        glUniformMatrix4fv(modelLocation, 1, GL_FALSE, model.m.data());
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }

    const Vector3 right = camera.rotation * Vector3::Right();
    const Vector3 up = camera.rotation * Vector3::Up();
    // Particle corners are already in world space, so no object's matrix may linger here.
    // Switching uLit off leaves particles their own colour, though fog still applies.
    glUniformMatrix4fv(modelLocation, 1, GL_FALSE, Matrix4{}.m.data());
    glUniform1i(glGetUniformLocation(program_, "uLit"), 0);
    DrawParticles(engine, right, up);
    glBindVertexArray(0);
}

// Rebuilds each particle on the CPU as a quad spanned by the camera's right and up axes, so it
// faces the viewer. Particles are not sorted by distance; they keep the order of the systems and
// their lists.
void GlRenderer::DrawParticles(Engine& engine, Vector3 right, Vector3 up) {
    // Clearing keeps the vector's capacity, so frames of similar size need no new allocation.
    particleData_.clear();
    std::size_t alphaFloats = 0;
    // Alpha-blended systems first, then the additive ones, all in one buffer and two draws.
    for (const bool additive : {false, true}) {
        for (ParticleSystem* system : engine.FindObjectsOfType<ParticleSystem>()) {
            // A system without a material counts as alpha-blended.
            const bool isAdditive = system->sharedMaterial && system->sharedMaterial->blendMode ==
                                                                  Material::BlendMode::Additive;
            if (isAdditive != additive || !system->IsActiveAndEnabled()) {
                continue;
            }
            for (const auto& particle : system->Particles()) {
                const Vector3 c = system->WorldPosition(particle);
                const float half = system->CurrentSize(particle) * 0.5f;
                const Color color = system->CurrentColor(particle);
                const Vector3 r = right * half;
                const Vector3 u = up * half;
                // The corners run round the quad from bottom left, and the indices below split it
                // along the 0–2 diagonal. Each particle therefore adds 6 vertices, or 42 floats.
                const Vector3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
                for (const int i : {0, 1, 2, 0, 2, 3}) {
                    detail::PushVertex(particleData_, corners[i], color);
                }
            }
        }
        // The size after the first pass marks where the additive vertices begin.
        if (!additive) {
            alphaFloats = particleData_.size();
        }
    }
    if (particleData_.empty()) {
        return;
    }
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData_.size() * sizeof(float)),
                 particleData_.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    // Depth testing stays on, so meshes hide the particles behind them, but particles write no
    // depth and so cannot cut holes in one another.
    glDepthMask(GL_FALSE);
    // Two alpha particles and one additive give 84 of 126 floats, so 12 of 18 vertices: the first
    // draw covers 0 to 11, the second the 6 from 12 on.
    const auto alphaVertices = static_cast<GLsizei>(alphaFloats / 7);
    const auto allVertices = static_cast<GLsizei>(particleData_.size() / 7);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, alphaVertices);
    // Drawn second, additive particles brighten the blended ones instead of being covered by them.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArrays(GL_TRIANGLES, alphaVertices, allVertices - alphaVertices);
    // Depth writes must be on again before the next frame, because glClear obeys the depth mask
    // and would leave the old depth in place.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace aero
