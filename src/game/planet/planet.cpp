#include "game/planet/planet.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/random/random.h"
#include "engine/render/mesh_renderer.h"
#include "game/planet/parallel_for.h"

namespace aero::PlanetGeneration {
namespace {

// Rows per task: small enough that all cores share even one face, big enough that handing out
// work costs nothing next to it.
constexpr int kRowsPerBand = 16;

}  // namespace

const std::array<Vector3, 6> Planet::kDirections = {Vector3::Up(),      Vector3::Down(),
                                                    Vector3::Left(),    Vector3::Right(),
                                                    Vector3::Forward(), Vector3::Back()};

bool Planet::FaceShown(int face) const {
    return faceRenderMask == FaceRenderMask::All || static_cast<int>(faceRenderMask) == face + 1;
}

void Planet::Start() {
    if (shapeSettings && !shapeSettings->noiseLayers.empty()) {
        auto& center = shapeSettings->noiseLayers[0].noiseSettings.simpleNoiseSettings.center;
        center = {Random::Range(0.0f, 40.0f), 0, 0};
    }
    GeneratePlanet();
}

void Planet::Initialize() {
    shapeGenerator.UpdateSettings(*shapeSettings);
    colorGenerator.UpdateSettings(colorSettings);
    if (meshFilters.empty()) {
        meshFilters.resize(kDirections.size());
    }
    terrainFaces.clear();
    terrainFaces.resize(kDirections.size());
    for (int i = 0; i < static_cast<int>(kDirections.size()); ++i) {
        const auto slot = static_cast<std::size_t>(i);
        if (!meshFilters[slot]) {
            GameObject* meshObject = GameObject::Create("mesh", &transform());
            meshObject->AddComponent<MeshRenderer>();
            auto* filter = meshObject->AddComponent<MeshFilter>();
            filter->mesh = std::make_shared<Mesh>("planet face " + std::to_string(i));
            meshFilters[slot] = filter;
        }
        MeshFilter& filter = *meshFilters[slot].Get();
        filter.gameObject().GetComponent<MeshRenderer>()->sharedMaterial =
            colorSettings->planetMaterial;
        terrainFaces[slot] = std::make_unique<TerrainFace>(shapeGenerator, filter.mesh, resolution,
                                                           kDirections[slot]);
        filter.gameObject().SetActive(FaceShown(i));
    }
}

std::vector<TerrainFace*> Planet::ActiveFaces() const {
    std::vector<TerrainFace*> faces;
    for (std::size_t i = 0; i < terrainFaces.size(); ++i) {
        const MeshFilter* filter = meshFilters[i].Get();
        if (filter && filter->gameObject().ActiveSelf()) {
            faces.push_back(terrainFaces[i].get());
        }
    }
    return faces;
}

std::vector<Planet::Band> Planet::Bands() const {
    std::vector<Band> bands;
    for (TerrainFace* face : ActiveFaces()) {
        for (int row = 0; row < face->resolution; row += kRowsPerBand) {
            bands.push_back({face, row, std::min(face->resolution, row + kRowsPerBand)});
        }
    }
    return bands;
}

void Planet::GenerateMesh() {
    const std::vector<TerrainFace*> faces = ActiveFaces();
    for (TerrainFace* face : faces) {
        face->BeginMesh();
    }
    const std::vector<Band> bands = Bands();
    const int workers = WorkerCount(buildThreads);
    std::vector<ShapeWorkspace> workspaces(static_cast<std::size_t>(workers));
    // One range per band, folded together afterwards: min and max do not care about order.
    std::vector<MinMax> ranges(bands.size());
    ParallelFor(static_cast<int>(bands.size()), workers, [&](int task, int worker) {
        const Band& band = bands[static_cast<std::size_t>(task)];
        band.face->BuildMeshRows(band.firstRow, band.endRow, ranges[static_cast<std::size_t>(task)],
                                 workspaces[static_cast<std::size_t>(worker)]);
    });
    for (const MinMax& range : ranges) {
        if (range.Min() > range.Max()) {
            continue;  // a band of no vertices
        }
        shapeGenerator.elevationMinMax.AddValue(range.Min());
        shapeGenerator.elevationMinMax.AddValue(range.Max());
    }
    ParallelFor(static_cast<int>(bands.size()), workers, [&bands](int task, int) {
        const Band& band = bands[static_cast<std::size_t>(task)];
        band.face->BuildNormalRows(band.firstRow, band.endRow);
    });
    const std::vector<std::uint32_t> triangles = TerrainFace::Triangles(resolution);
    ParallelFor(static_cast<int>(faces.size()), workers, [&](int task, int) {
        faces[static_cast<std::size_t>(task)]->FinishMesh(triangles);
    });
    colorGenerator.UpdateElevation(shapeGenerator.elevationMinMax);
}

void Planet::GenerateColors() {
    colorGenerator.UpdateColors();
    const std::vector<TerrainFace*> faces = ActiveFaces();
    for (TerrainFace* face : faces) {
        face->BeginUVs();
    }
    const std::vector<Band> bands = Bands();
    const int workers = WorkerCount(buildThreads);
    std::vector<ShapeWorkspace> workspaces(static_cast<std::size_t>(workers));
    ParallelFor(static_cast<int>(bands.size()), workers, [&](int task, int worker) {
        const Band& band = bands[static_cast<std::size_t>(task)];
        band.face->BuildUVRows(band.firstRow, band.endRow, colorGenerator,
                               workspaces[static_cast<std::size_t>(worker)]);
    });
    for (TerrainFace* face : faces) {
        face->FinishUVs();
    }
}

void Planet::GeneratePlanet() {
    Initialize();
    GenerateMesh();
    GenerateColors();
}

void Planet::OnShapeSettingsUpdated() {
    if (autoUpdate) {
        Initialize();
        GenerateMesh();
    }
}

void Planet::OnColorSettingsUpdated() {
    if (autoUpdate) {
        Initialize();
        GenerateColors();
    }
}

}  // namespace aero::PlanetGeneration
