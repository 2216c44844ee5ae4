#include "assets/seascape/world_scenery.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "assets/seascape/cloud_shadows.h"
#include "assets/seascape/scenery_random.h"
#include "engine/math/mathf.h"

namespace aero {
namespace {

using Kind = WorldScenery::Kind;
using Feature = WorldScenery::Feature;

struct CubeFace {
    Vector3 normal;
    Vector3 u;
    Vector3 v;
};

constexpr std::array<CubeFace, 6> kFaces = {{
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
}};

constexpr int kCellsPerTileEdge = 4;
constexpr int kWhitecapsPerCell = 1;

/// Equal-angle cube mapping: a and b in [-1, 1] across the face, so tiles are close to equal area.
Vector3 FaceDirection(int face, float a, float b) {
    const CubeFace& f = kFaces[static_cast<std::size_t>(face)];
    const float quarter = Mathf::PI * 0.25f;
    return (f.normal + f.u * std::tan(a * quarter) + f.v * std::tan(b * quarter)).Normalized();
}

struct Tile {
    int face;
    float a0;
    float b0;
};

Tile TileOf(int index) {
    if (index < 0 || index >= WorldScenery::kPatchCount) {
        throw std::out_of_range("no scenery patch " + std::to_string(index));
    }
    constexpr int n = WorldScenery::kTilesPerFaceEdge;
    const float step = 2.f / n;
    const int inFace = index % (n * n);
    return {index / (n * n), -1.f + static_cast<float>(inFace % n) * step,
            -1.f + static_cast<float>(inFace / n) * step};
}

bool Overlaps(const std::vector<Feature>& features, Vector3 p, float footprint) {
    for (const Feature& f : features) {
        if (f.kind != Kind::Whitecap && (f.position - p).Magnitude() < f.footprint + footprint) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string WorldScenery::PatchName(int index) {
    TileOf(index);
    char name[32];
    std::snprintf(name, sizeof name, "scenery_patch_%03d", index);
    return name;
}

Vector3 WorldScenery::PatchCenter(int index) {
    const Tile tile = TileOf(index);
    const float half = 1.f / kTilesPerFaceEdge;
    return FaceDirection(tile.face, tile.a0 + half, tile.b0 + half) * kRadius;
}

std::vector<WorldScenery::Feature> WorldScenery::PatchFeatures(int index, std::uint64_t seed) {
    const Tile tile = TileOf(index);
    SceneryRandom rng(seed ^ (static_cast<std::uint64_t>(index) + 1) * 0xd1b54a32d192ed03ull);
    const float cell = 2.f / (kTilesPerFaceEdge * kCellsPerTileEdge);
    // One wind per patch, so its whitecaps line up like a sea under a steady breeze.
    const float wind = rng.Range(0.f, 360.f);
    std::vector<Feature> features;
    auto at = [&](int cx, int cy, float jx, float jy) {
        return FaceDirection(tile.face, tile.a0 + (static_cast<float>(cx) + jx) * cell,
                             tile.b0 + (static_cast<float>(cy) + jy) * cell) *
               kRadius;
    };
    // Landmarks first, a jittered one-per-cell grid that keeps every view populated.
    for (int cy = 0; cy < kCellsPerTileEdge; ++cy) {
        for (int cx = 0; cx < kCellsPerTileEdge; ++cx) {
            const float roll = rng.Value();
            Feature f;
            if (roll < 0.12f) {
                f.kind = Kind::Island;
                f.footprint = rng.Range(3.6f, 6.f);
            } else if (roll < 0.22f) {
                f.kind = Kind::Sandbar;
                f.footprint = rng.Range(2.8f, 4.6f);
            } else if (roll < 0.52f) {
                f.kind = Kind::Rock;
                f.footprint = rng.Range(0.9f, 1.6f);
            } else {
                continue;
            }
            f.position = at(cx, cy, rng.Range(0.3f, 0.7f), rng.Range(0.3f, 0.7f));
            f.heading = rng.Range(0.f, 360.f);
            f.shape = static_cast<std::uint32_t>(rng.Next());
            if (!Overlaps(features, f.position, f.footprint)) {
                features.push_back(f);
            }
        }
    }
    const std::size_t landmarks = features.size();
    for (int cy = 0; cy < kCellsPerTileEdge; ++cy) {
        for (int cx = 0; cx < kCellsPerTileEdge; ++cx) {
            for (int k = 0; k < kWhitecapsPerCell; ++k) {
                Feature f;
                f.kind = Kind::Whitecap;
                f.position = at(cx, cy, rng.Value(), rng.Value());
                f.footprint = rng.Range(0.6f, 0.95f);
                f.heading = wind + rng.Range(-20.f, 20.f);
                f.shape = static_cast<std::uint32_t>(rng.Next());
                bool clear = true;
                for (std::size_t i = 0; i < landmarks && clear; ++i) {
                    clear = (features[i].position - f.position).Magnitude() >
                            features[i].footprint + f.footprint + 0.3f;
                }
                if (clear) {
                    features.push_back(f);
                }
            }
        }
    }
    return features;
}

std::vector<WorldScenery::Feature> WorldScenery::Scatter(std::uint64_t seed) {
    std::vector<Feature> all;
    for (int i = 0; i < kPatchCount; ++i) {
        std::vector<Feature> patch = PatchFeatures(i, seed);
        all.insert(all.end(), patch.begin(), patch.end());
    }
    return all;
}

}  // namespace aero
