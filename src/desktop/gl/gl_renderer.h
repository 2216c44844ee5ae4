#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "desktop/gl/gl_planet_pass.h"
#include "desktop/gl/gl_program.h"
#include "desktop/gl/matrix4.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_geometry.h"

namespace aero {

class GameObject;
class Material;
class Mesh;
class Transform;
class ViewFrustum;

/// Forward OpenGL 3.3 core renderer: flat-shaded vertex colours (tinted by a MeshRenderer's
/// "_Color") under one sun, fogged towards the sky; then see-through meshes back to front, then
/// trails as camera-facing ribbons and particles as soft round sprites, batched per blend mode.
/// Drawables come from the engine's RenderRegistry; the mesh lookup is asked once about each new
/// object, when the renderer first finds it in the object registry (so by its name then).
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
    /// Puts a mesh on the GPU ahead of its first draw, so that the frame which first shows many
    /// meshes does not upload them all.
    void Prepare(const Mesh& mesh) { Upload(mesh); }

    /// Meshes drawn and skipped by culling in the last frame.
    int DrawnCount() const { return drawn_; }
    int CulledCount() const { return culled_; }
    /// Asks the mesh lookup again about every object, for when what it answers has changed (the
    /// models it finds have been built since).
    void ForgetLookups() {
        lookedUp_.clear();
        seen_.clear();
    }
    /// Trails and particles are drawn unless turned off (to measure what they cost).
    void SetEffectsEnabled(bool enabled) { effectsEnabled_ = enabled; }
    /// What a perspective view sees behind the world: the game's sunny sky, or dark space for a
    /// view of a whole planet.
    enum class Backdrop { Sky, Space };
    void SetBackdrop(Backdrop backdrop) { backdrop_ = backdrop; }

  private:
    struct GpuMesh : GlMeshBuffers {
        std::uint64_t version = 0;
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
        int right = -1;
        int up = -1;
    };
    /// An object drawn through the mesh lookup, as last gathered.
    struct LookedUp {
        ObjectId id = 0;
        const GameObject* object = nullptr;
        const Transform* transform = nullptr;
        const Mesh* mesh = nullptr;
        GpuMesh* gpu = nullptr;
    };
    /// One particle as the instanced sprite reads it.
    struct Sprite {
        Vector3 center;
        float size = 0;
        Color color;
    };

    GpuMesh& Upload(const Mesh& mesh);
    /// Paints the sky over the whole screen, behind everything, for a perspective camera.
    void DrawSky(Quaternion rotation, float fieldOfView, float aspect);
    /// Draws with the tint and winding last set, changing them only where an item differs.
    void DrawMeshes(std::span<const DrawItem> items, Color& lastTint, bool& lastMirrored);
    void GatherLookedUp();
    void AddDrawItem(const Transform& transform, const Material* material, GpuMesh& gpu,
                     const ViewFrustum& frustum, Vector3 cameraPosition, Vector3 forward);
    void BuildTrails(Engine& engine, const TrailGeometry::View& view, const ViewFrustum& frustum);
    /// Leaves out the particles the camera cannot see.
    void BuildParticles(Engine& engine, const ViewFrustum& frustum);
    void DrawEffects(const Matrix4& viewProjection, Vector3 camera, Vector3 right, Vector3 up,
                     float fogNear, float fogFar);

    MeshLookup lookup_;
    /// Meshes of the planet material, drawn after the opaque ones.
    GlPlanetPass planetPass_;
    std::map<const Mesh*, GpuMesh> meshes_;
    unsigned program_ = 0;
    unsigned trailProgram_ = 0;
    unsigned particleProgram_ = 0;
    unsigned skyProgram_ = 0;
    int skyHorizon_ = -1;
    int skyZenith_ = -1;
    unsigned skyVao_ = 0;
    unsigned skyVbo_ = 0;
    /// This frame's camera has a perspective lens (and so sees the sky).
    bool perspective_ = false;
    MeshUniforms meshUniforms_;
    EffectUniforms trailUniforms_;
    EffectUniforms particleUniforms_;
    unsigned trailVao_ = 0;
    unsigned trailVbo_ = 0;
    unsigned particleVao_ = 0;
    unsigned particleVbo_ = 0;
    std::vector<LookedUp> lookedUp_;
    /// The id each registry slot held when last looked at.
    std::vector<ObjectId> seen_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> blended_;
    std::vector<TrailGeometry::Sample> samples_;
    /// One strip of alpha-blended ribbons, then one of additive ones.
    std::vector<TrailGeometry::Vertex> ribbons_;
    int alphaRibbons_ = 0;
    int additiveRibbons_ = 0;
    /// Alpha-blended sprites first, then additive ones.
    std::vector<Sprite> sprites_;
    int alphaSprites_ = 0;
    bool effectsEnabled_ = true;
    Backdrop backdrop_ = Backdrop::Sky;
    int drawn_ = 0;
    int culled_ = 0;
};

}  // namespace aero
