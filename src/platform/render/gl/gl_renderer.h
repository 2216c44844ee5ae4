#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/render/renderer.h"

namespace aero {

class GameObject;
class Mesh;

/// Forward OpenGL 3.3 core renderer: flat-shaded vertex colours under one sun, fogged towards
/// the sky, plus every particle system as camera-facing quads. Needs a current GL context for
/// its whole life.
class GlRenderer : public Renderer {
  public:
    /// Answers the mesh of an object without a MeshFilter and MeshRenderer, or null.
    using MeshLookup = std::function<const Mesh*(const GameObject&)>;

    explicit GlRenderer(MeshLookup lookup);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(Engine& engine, int width, int height) override;

    /// Objects drawn and skipped by culling in the last frame.
    int DrawnCount() const { return drawn_; }
    int CulledCount() const { return culled_; }

  private:
    struct GpuMesh {
        std::uint64_t version = 0;
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ebo = 0;
        int indexCount = 0;
        Vector3 center;
        float radius = 0;
    };

    GpuMesh& Upload(const Mesh& mesh);
    void DrawParticles(Engine& engine, Vector3 right, Vector3 up);

    MeshLookup lookup_;
    std::map<const Mesh*, GpuMesh> meshes_;
    unsigned program_ = 0;
    unsigned particleVao_ = 0;
    unsigned particleVbo_ = 0;
    std::vector<float> particleData_;
    int drawn_ = 0;
    int culled_ = 0;
};

}  // namespace aero
