#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "desktop/gl/gl_program.h"
#include "desktop/gl/matrix4.h"
#include "engine/math/vector3.h"

namespace aero {

class Material;
class Mesh;
class Texture2D;

/// Draws meshes whose material asks for the planet shader: each vertex's elevation (its distance
/// from the mesh's centre, normalised by the material's "_elevationMinMax" x and y) picks the
/// column and its first texture coordinate the row of the material's "_texture". Opaque, front
/// faces only, after the renderer's own opaque meshes. Needs a current GL context for its life.
class GlPlanetPass {
  public:
    static constexpr const char* kShaderName = "Planet";

    GlPlanetPass();
    ~GlPlanetPass();
    GlPlanetPass(const GlPlanetPass&) = delete;
    GlPlanetPass& operator=(const GlPlanetPass&) = delete;

    void Clear() { items_.clear(); }
    void Add(const Mesh& mesh, const Material& material, const Matrix4& model);
    /// Leaves its own program bound, front faces clockwise; false when it drew nothing.
    bool Draw(const Matrix4& viewProjection, Vector3 cameraPosition, Vector3 sunDirection);

  private:
    struct GpuMesh : GlMeshBuffers {
        std::uint64_t version = 0;
    };
    struct GpuTexture {
        std::uint64_t version = 0;
        unsigned id = 0;
    };
    struct Item {
        const Mesh* mesh;
        const Material* material;
        Matrix4 model;
    };

    const GpuMesh& Upload(const Mesh& mesh);
    const GpuTexture& Upload(const Texture2D& texture);

    unsigned program_ = 0;
    int viewProjection_ = -1;
    int model_ = -1;
    int texture_ = -1;
    int elevationMinMax_ = -1;
    int textureSize_ = -1;
    int cameraPosition_ = -1;
    int sunDirection_ = -1;
    std::map<const Mesh*, GpuMesh> meshes_;
    std::map<const Texture2D*, GpuTexture> textures_;
    std::vector<Item> items_;
    std::vector<float> data_;
};

}  // namespace aero
