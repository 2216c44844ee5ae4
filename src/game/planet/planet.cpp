/*
 * Builds a planet's six terrain faces on child objects and fills their meshes on several threads.
 * Initialize passes the current settings to the two generators, makes a fresh TerrainFace per
 * direction and shows or hides each child; it has to run before a build, which works only on
 * active faces. Build cuts those into bands of rows, runs them through ParallelFor, and lets
 * atomic counters decide which thread computes normals and finishes a face.
 */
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
    // Mask values are one above face indices, since 0 means all: value 3 shows only face 2.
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
    // The old faces are kept aside until the new ones have taken over from them; the resize
    // supplies null entries on the first call, when there are none.
    std::vector<std::unique_ptr<TerrainFace>> previous = std::move(terrainFaces);
    previous.resize(kDirections.size());
    terrainFaces.clear();
    terrainFaces.resize(kDirections.size());
    for (int i = 0; i < static_cast<int>(kDirections.size()); ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // A child object and its mesh are made only for an empty slot, so later calls reuse them
        // with a new TerrainFace.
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
        if (previous[slot]) {
            terrainFaces[slot]->TakeOver(*previous[slot]);
        }
        // ActiveFaces reads this flag back, so a hidden face has a TerrainFace but is not built.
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
            // The last band may be short: a resolution of 20 gives rows 0 to 8, 8 to 16 and 16 to
            // 20, each end exclusive.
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
    // Cheap once the meshes hold storage of this size, so not worth waking the threads for.
    for (TerrainFace* face : faces) {
        if (shape) {
            face->BeginMesh(!colours);
        }
        if (colours) {
            face->BeginUVs();
        }
    }
    // Made before the tasks start, since worker threads read the list in FinishMesh.
    if (shape && trianglesResolution_ != resolution) {
        triangles_ = TerrainFace::Triangles(resolution);
        trianglesResolution_ = resolution;
    }
    const std::vector<Band> bands = Bands();
    const auto bandCount = static_cast<int>(bands.size());
    const int workers = WorkerCount(buildThreads);
    // Sized before the tasks run, because they hold references into it; worker numbers stay below
    // this count.
    workspaces_.resize(static_cast<std::size_t>(workers));
    // One range per band, folded together afterwards: min and max do not care about order.
    std::vector<MinMax> ranges(bands.size());
    // No thread waits for another: a band's normals need the vertices of its own rows and of the
    // bands either side, and whichever thread completes the last of those three does them; the
    // thread that completes a face's last band hands the face to its mesh.
    std::vector<std::atomic<int>> rowsToWait(bands.size());
    std::vector<std::atomic<int>> bandsToWait(faces.size());
    const auto sameFace = [&](std::size_t a, std::size_t b) {
        return bands[a].faceIndex == bands[b].faceIndex;
    };
    // Bands() lists a face's bands side by side, so the neighbours are the adjacent indices unless
    // the face changes there.
    const auto neighbours = [&](std::size_t b, auto&& visit) {
        if (b > 0 && sameFace(b - 1, b)) {
            visit(b - 1);
        }
        visit(b);
        if (b + 1 < bands.size() && sameFace(b + 1, b)) {
            visit(b + 1);
        }
    };
    for (std::size_t b = 0; b < bands.size(); ++b) {
        // Counts the bands each one waits for, itself included. Three bands of one face get 2, 3
        // and 2; a face with a single band gets 1.
        neighbours(b, [&](std::size_t) { ++rowsToWait[b]; });
        ++bandsToWait[bands[b].faceIndex];
    }
    // Called once per band, after its last step: the normals when the shape is built, otherwise
    // the rows. Only one thread sees the count reach 0, so a face is finished once.
    const auto bandDone = [&](std::size_t b) {
        const std::size_t f = bands[b].faceIndex;
        if (--bandsToWait[f] != 0) {
            return;
        }
        if (shape) {
            faces[f]->FinishMesh(triangles_);
        }
        if (colours) {
            faces[f]->FinishUVs();
        }
    };
    ParallelFor(bandCount, workers, [&](int task, int worker) {
        const auto b = static_cast<std::size_t>(task);
        const Band& band = bands[b];
        ShapeWorkspace& workspace = workspaces_[static_cast<std::size_t>(worker)];
        band.face->BuildRows(band.firstRow, band.endRow, shape ? &ranges[b] : nullptr,
                             colours ? &colorGenerator : nullptr, workspace);
        if (!shape) {
            bandDone(b);
            return;
        }
        // Visits the same bands that counted this one, so the counters come out at exactly 0. The
        // band whose normals are done here may be a neighbour rather than b, and it uses this
        // thread's workspace.
        neighbours(b, [&](std::size_t n) {
            if (--rowsToWait[n] == 0) {
                bands[n].face->BuildNormalRows(bands[n].firstRow, bands[n].endRow, workspace);
                bandDone(n);
            }
        });
    });
    // All tasks have ended here, so the shared range can be updated without a lock, and
    // UpdateElevation runs after every band's range is in.
    if (shape) {
        for (const MinMax& range : ranges) {
            if (range.Min() > range.Max()) {
                continue;  // a band of no vertices
            }
            shapeGenerator.elevationMinMax.AddValue(range.Min());
            shapeGenerator.elevationMinMax.AddValue(range.Max());
        }
        colorGenerator.UpdateElevation(shapeGenerator.elevationMinMax);
    }
}

void Planet::GeneratePlanet() {
    Initialize();
    colorGenerator.UpdateColors();
    // Shape and biome coordinates in one pass over the points.
    Build(true, true);
}
// Initialize comes first so that the generators and faces pick up the changed settings, resolution
// and mask.
void Planet::OnShapeSettingsUpdated() {
    if (autoUpdate) {
        Initialize();
        GenerateMesh();
    }
}

// Initialize also puts a changed planetMaterial on the renderers; the build then skips the normals
// and the elevation range.
void Planet::OnColorSettingsUpdated() {
    if (autoUpdate) {
        Initialize();
        GenerateColors();
    }
}

}  // namespace aero::PlanetGeneration
