#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "desktop/gl/gl_planet_pass.h"
#include "desktop/gl/matrix4.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_geometry.h"

namespace aero {

class GameObject;
class Mesh;

/// Forward OpenGL 3.3 core renderer: flat-shaded vertex colours (tinted by a MeshRenderer's
/// "_Color") under one sun, fogged towards the sky; then see-through meshes back to front, then
/// trails as camera-facing ribbons and particles as soft round sprites, batched per blend mode.
/// Meshes whose vertex colours are not all opaque, and Transparent or Additive materials, blend.
/// Meshes are drawn from their front (clockwise) side only, so the world sphere hides from inside.
/// Needs a current GL context for its whole life.
class GlRenderer : public Renderer {
  public:
    /// Answers the mesh of an object without a MeshFilter and MeshRenderer, or null.
    using MeshLookup = std::function<const Mesh*(const GameObject&)>;

    explicit GlRenderer(MeshLookup lookup);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(Engine& engine, int width, int height) override;

    /// Meshes drawn and skipped by culling in the last frame.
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
        /// Some vertex colour is not fully opaque.
        bool translucent = false;
    };
    enum class Pass { Opaque, Transparent, Additive };
    struct DrawItem {
        const GpuMesh* mesh = nullptr;
        Matrix4 model;
        Color tint;
        float depth = 0;
        Pass pass = Pass::Opaque;
        /// A negative scale turns the winding, and so which side is the front.
        bool mirrored = false;
    };
    struct MeshUniforms {
        int viewProjection = -1;
        int model = -1;
        int tint = -1;
        int cameraPosition = -1;
        int fogColor = -1;
        int fogRange = -1;
        int sunDirection = -1;
    };
    struct EffectUniforms {
        int viewProjection = -1;
        int cameraPosition = -1;
        int fogColor = -1;
        int fogRange = -1;
        int additive = -1;
        int hardness = -1;
    };
    /// Counts of vertices in the effects buffer, in drawing order.
    struct EffectRanges {
        int alphaTrails = 0;
        int alphaParticles = 0;
        int additiveTrails = 0;
        int additiveParticles = 0;
    };

    GpuMesh& Upload(const Mesh& mesh);
    /// Draws with the tint and winding last set, changing them only where an item differs.
    void DrawMeshes(std::span<const DrawItem> items, Color& lastTint, bool& lastMirrored);
    void AppendTrails(Engine& engine, const TrailGeometry::View& view, bool additive);
    void AppendParticles(Engine& engine, Vector3 right, Vector3 up, bool additive);
    void DrawEffects(const EffectRanges& ranges);

    MeshLookup lookup_;
    /// Meshes of the planet material, drawn after the opaque ones.
    GlPlanetPass planetPass_;
    std::map<const Mesh*, GpuMesh> meshes_;
    unsigned program_ = 0;
    unsigned effectProgram_ = 0;
    MeshUniforms meshUniforms_;
    EffectUniforms effectUniforms_;
    unsigned effectVao_ = 0;
    unsigned effectVbo_ = 0;
    std::vector<float> effectData_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> blended_;
    std::vector<TrailGeometry::Sample> samples_;
    std::vector<TrailGeometry::Vertex> ribbon_;
    int drawn_ = 0;
    int culled_ = 0;
};

}  // namespace aero
