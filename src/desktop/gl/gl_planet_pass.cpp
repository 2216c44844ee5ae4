/*
 * Draws the meshes queued for a frame with one shader program, uploading a mesh or texture when it
 * is first met and again when its version number changes. Add just queues; Draw walks the queue
 * and gets GPU copies from the two Upload overloads, whose caches are keyed by object address. The
 * queue survives Draw, so Clear has to come before the next frame's Add calls.
 */
#include "desktop/gl/gl_planet_pass.h"

#include <epoxy/gl.h>

#include "desktop/gl/gl_program.h"
#include "desktop/gl/planet_shaders.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture2d.h"

namespace aero {

// Locations stay fixed for a linked program, so they are looked up once. A name the program does
// not use gives -1, which the glUniform calls ignore.
GlPlanetPass::GlPlanetPass() {
    program_ = LinkGlProgram(detail::kPlanetVertexShader, detail::kPlanetFragmentShader);
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    model_ = glGetUniformLocation(program_, "uModel");
    texture_ = glGetUniformLocation(program_, "_texture");
    elevationMinMax_ = glGetUniformLocation(program_, "_elevationMinMax");
    textureSize_ = glGetUniformLocation(program_, "uTextureSize");
    cameraPosition_ = glGetUniformLocation(program_, "uCameraPosition");
    sunDirection_ = glGetUniformLocation(program_, "uSunDirection");
}

GlPlanetPass::~GlPlanetPass() {
    for (auto& [mesh, gpu] : meshes_) {
        gpu.Release();
    }
    for (auto& [texture, gpu] : textures_) {
        glDeleteTextures(1, &gpu.id);
    }
    glDeleteProgram(program_);
}

void GlPlanetPass::Add(const Mesh& mesh, const Material& material, const Matrix4& model) {
    // Mesh and material are kept by pointer and must stay alive until Draw has run; the matrix is
    // copied.
    items_.push_back({&mesh, &material, model});
}

const GlPlanetPass::GpuMesh& GlPlanetPass::Upload(const Mesh& mesh) {
    auto [it, fresh] = meshes_.try_emplace(&mesh);
    GpuMesh& gpu = it->second;
    // A new entry starts at version 0, so the fresh flag keeps a mesh whose own version is 0 from
    // being skipped.
    if (!fresh && gpu.version == mesh.Version()) {
        return gpu;
    }
    const auto& vertices = mesh.Vertices();
    const auto& uv = mesh.UV();
    data_.clear();
    data_.reserve(vertices.size() * 5);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 v = vertices[i];
        // Texture coordinates count only if there is one per vertex; otherwise every vertex gets
        // 0.
        const float biome = uv.size() == vertices.size() ? uv[i].x : 0.0f;
        // Five floats per vertex, matching the {3, 2} layout below: 100 vertices make 500 floats.
        data_.insert(data_.end(), {v.x, v.y, v.z, biome, 0.0f});
    }
    gpu.Fill(data_, mesh.Triangles(), {3, 2});
    gpu.version = mesh.Version();
    return gpu;
}

const GlPlanetPass::GpuTexture& GlPlanetPass::Upload(const Texture2D& texture) {
    auto [it, fresh] = textures_.try_emplace(&texture);
    GpuTexture& gpu = it->second;
    if (fresh) {
        glGenTextures(1, &gpu.id);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    if (fresh || gpu.version != texture.Version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.RawData().data());
        const GLint filter =
            texture.filterMode == Texture2D::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap =
            texture.wrapMode == Texture2D::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        // Just one mip level is uploaded, so the minifying filter must not use mipmaps; GL's
        // default would leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        gpu.version = texture.Version();
    }
    return gpu;
}

bool GlPlanetPass::Draw(const Matrix4& viewProjection, Vector3 cameraPosition,
                        Vector3 sunDirection) {
    // Returning here leaves GL state untouched. Past this point the result is true even if every
    // item is skipped, because the program and front face have changed.
    if (items_.empty()) {
        return false;
    }
    glUseProgram(program_);
    glFrontFace(GL_CW);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection.m.data());
    glUniform3f(cameraPosition_, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    glUniform3f(sunDirection_, sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    for (const Item& item : items_) {
        const auto texture = item.material->GetTexture("_texture");
        if (!texture || texture->Width() == 0 || texture->Height() == 0 ||
            item.mesh->Triangles().empty()) {
            continue;
        }
        // Both uploads come before the vertex array is bound, because Fill ends by unbinding it.
        const GpuTexture& gpuTexture = Upload(*texture);
        const GpuMesh& gpu = Upload(*item.mesh);
        const Material::Vector4 range = item.material->GetVector("_elevationMinMax");
        glBindTexture(GL_TEXTURE_2D, gpuTexture.id);
        glUniform4f(elevationMinMax_, range[0], range[1], range[2], range[3]);
        glUniform2f(textureSize_, static_cast<float>(texture->Width()),
                    static_cast<float>(texture->Height()));
        glUniformMatrix4fv(model_, 1, GL_FALSE, item.model.m.data());
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

}  // namespace aero
