#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_filter.h"
#include "game/planet/color_generator.h"
#include "game/planet/color_settings.h"
#include "game/planet/shape_generator.h"
#include "game/planet/shape_settings.h"
#include "game/planet/terrain_face.h"

namespace aero::PlanetGeneration {

/// A small procedural planet: six terrain faces on child objects named "mesh", shaped by the
/// shape settings and coloured by the colour settings' material.
///
/// Builds spread the active faces' rows over `buildThreads` threads; the result does not depend
/// on how many.
class Planet : public Behaviour {
  public:
    /// Which faces are shown; face i answers to value i + 1.
    enum class FaceRenderMask {
        All = 0,
        Top = 1,
        Bottom = 2,
        Left = 3,
        Right = 4,
        Front = 5,
        Back = 6
    };

    /// Local up of face i: up, down, left, right, forward, back.
    static const std::array<Vector3, 6> kDirections;

    /// Vertices along each edge of a face, 2 to 256.
    int resolution = 10;
    bool autoUpdate = false;
    FaceRenderMask faceRenderMask = FaceRenderMask::All;
    std::shared_ptr<ShapeSettings> shapeSettings;
    std::shared_ptr<ColorSettings> colorSettings;
    bool shapeSettingsFoldout = false;
    bool colorSettingsFoldout = false;
    /// The six face objects' mesh holders, created once and kept.
    std::vector<Ref<MeshFilter>> meshFilters;
    std::vector<std::unique_ptr<TerrainFace>> terrainFaces;
    ShapeGenerator shapeGenerator;
    ColorGenerator colorGenerator;
    /// Threads a build uses; 0: one per core.
    int buildThreads = 0;

    void GeneratePlanet();
    /// Hooks to call after a settings asset changed; they rebuild only with autoUpdate.
    void OnShapeSettingsUpdated();
    void OnColorSettingsUpdated();

    void Initialize();
    void GenerateMesh();
    void GenerateColors();

    /// Whether face i is built and shown under faceRenderMask.
    bool FaceShown(int face) const;

  protected:
    /// Moves the first layer's continents to a random place, then builds.
    void Start() override;

  private:
    /// The active faces, each cut into bands of rows, as tasks for every thread.
    struct Band {
        TerrainFace* face;
        /// The face's place among ActiveFaces().
        std::size_t faceIndex;
        int firstRow;
        int endRow;
    };
    std::vector<Band> Bands() const;
    /// Builds the active faces' shape (vertices, normals, the elevation range), their biome
    /// coordinates, or both, on buildThreads threads.
    void Build(bool shape, bool colours);

    /// The faces' shared triangle list, kept while the resolution stays.
    std::vector<std::uint32_t> triangles_;
    int trianglesResolution_ = 0;
    /// Each build thread's buffers, kept from build to build.
    std::vector<ShapeWorkspace> workspaces_;
    std::vector<TerrainFace*> ActiveFaces() const;
};

}  // namespace aero::PlanetGeneration
