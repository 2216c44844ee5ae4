#include "game/planet/planet.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/random/random.h"
#include "engine/render/mesh_renderer.h"
#include "game/planet/parallel_for.h"

namespace aero::PlanetGeneration {
namespace {

// Rows per task: small enough that the cores finish together (a 256-row face is 32 tasks), big
// enough that handing out work costs nothing next to it.
constexpr int kRowsPerBand = 8;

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
    const std::vector<TerrainFace*> faces = ActiveFaces();
    for (std::size_t f = 0; f < faces.size(); ++f) {
        for (int row = 0; row < faces[f]->resolution; row += kRowsPerBand) {
            bands.push_back({faces[f], f, row, std::min(faces[f]->resolution, row + kRowsPerBand)});
        }
    }
    return bands;
}

void Planet::GenerateMesh() {
    Build(true, false);
}

void Planet::GenerateColors() {
    colorGenerator.UpdateColors();
    Build(false, true);
}

void Planet::Build(bool shape, bool colours) {
    const std::vector<TerrainFace*> faces = ActiveFaces();
    const auto faceCount = static_cast<int>(faces.size());
    const int workers = WorkerCount(buildThreads);
    ParallelFor(faceCount, workers, [&](int task, int) {
        TerrainFace& face = *faces[static_cast<std::size_t>(task)];
        if (shape) {
            face.BeginMesh(!colours);
        }
        if (colours) {
            face.BeginUVs();
        }
    });
    const std::vector<Band> bands = Bands();
    const auto bandCount = static_cast<int>(bands.size());
    std::vector<ShapeWorkspace> workspaces(static_cast<std::size_t>(workers));
    // One range per band, folded together afterwards: min and max do not care about order.
    std::vector<MinMax> ranges(bands.size());
    ParallelFor(bandCount, workers, [&](int task, int worker) {
        const Band& band = bands[static_cast<std::size_t>(task)];
        band.face->BuildRows(
            band.firstRow, band.endRow, shape ? &ranges[static_cast<std::size_t>(task)] : nullptr,
            colours ? &colorGenerator : nullptr, workspaces[static_cast<std::size_t>(worker)]);
    });
    if (shape) {
        for (const MinMax& range : ranges) {
            if (range.Min() > range.Max()) {
                continue;  // a band of no vertices
            }
            shapeGenerator.elevationMinMax.AddValue(range.Min());
            shapeGenerator.elevationMinMax.AddValue(range.Max());
        }
    }
    if (shape && trianglesResolution_ != resolution) {
        triangles_ = TerrainFace::Triangles(resolution);
        trianglesResolution_ = resolution;
    }
    const auto finish = [&](std::size_t f) {
        if (shape) {
            faces[f]->FinishMesh(triangles_);
        }
        if (colours) {
            faces[f]->FinishUVs();
        }
    };
    if (shape) {
        // The band that finishes a face's last normals hands the face to its mesh, while the
        // other threads go on with other faces' normals.
        std::vector<std::atomic<int>> pending(faces.size());
        for (const Band& band : bands) {
            ++pending[band.faceIndex];
        }
        ParallelFor(bandCount, workers, [&](int task, int worker) {
            const Band& band = bands[static_cast<std::size_t>(task)];
            band.face->BuildNormalRows(band.firstRow, band.endRow,
                                       workspaces[static_cast<std::size_t>(worker)]);
            if (--pending[band.faceIndex] == 0) {
                finish(band.faceIndex);
            }
        });
    } else {
        ParallelFor(faceCount, workers,
                    [&](int task, int) { finish(static_cast<std::size_t>(task)); });
    }
    if (shape) {
        colorGenerator.UpdateElevation(shapeGenerator.elevationMinMax);
    }
}

void Planet::GeneratePlanet() {
    Initialize();
    colorGenerator.UpdateColors();
    // Shape and biome coordinates in one pass over the points.
    Build(true, true);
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
