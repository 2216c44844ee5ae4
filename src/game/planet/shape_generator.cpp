/*
 * Turns unit sphere points into surface points by summing noise layers and scaling by the planet's
 * radius. UpdateSettings must run first, as it builds the filters that both the single-point and
 * the batch path read. The batch path writes only to the caller's buffers and range, which lets
 * threads share one generator, while the single-point path widens elevationMinMax.
 */
#include "game/planet/shape_generator.h"

#include <algorithm>
#include <cmath>

#include "game/planet/lanes.h"
#include "game/planet/noise_filter_factory.h"

namespace aero::PlanetGeneration {

void ShapeWorkspace::Reserve(std::size_t points) {
    if (points <= capacity) {
        return;
    }
    capacity = points;
    x.resize(points);
    y.resize(points);
    z.resize(points);
    first.resize(points);
    layer.resize(points);
    elevation.resize(points);
    unmasked.resize(points);
    unmaskedX.resize(points);
    unmaskedY.resize(points);
    unmaskedZ.resize(points);
    scratch.resize(points * (INoiseFilter::kScratchPerPoint + 1));
}

namespace {

/// Whether a layer's filter gives a finite value at every point. Noise stays within about
/// [-1, 1], so an octave adds at most about its amplitude; 9 times that leaves room to spare.
bool AlwaysFinite(const NoiseSettings& settings) {
    // The ridgid settings are read through their simple part, which holds all the fields needed
    // here.
    const NoiseSettings::SimpleNoiseSettings& s =
        settings.filterType == NoiseSettings::FilterType::Ridgid ? settings.ridgidNoiseSettings
                                                                 : settings.simpleNoiseSettings;
    double reach = std::fabs(static_cast<double>(s.minValue));
    float amplitude = 1;
    for (int octave = 0; octave < s.numOfLayers; ++octave) {
        reach += 9.0 * std::fabs(static_cast<double>(amplitude));
        amplitude *= s.persistence;
    }
    // Strength 0.1, four octaves, persistence 0.5 and minValue 0.9 give (0.9 + 9 * 1.875) * 0.1,
    // about 1.78, which passes. A NaN or infinite reach fails the comparison, so such a layer
    // takes the full evaluation.
    return reach * std::fabs(static_cast<double>(s.strength)) < 1e30;
}

}  // namespace

void ShapeGenerator::UpdateSettings(const ShapeSettings& newSettings) {
    settings = newSettings;
    noiseFilters.clear();
    for (const ShapeSettings::NoiseLayer& layer : settings.noiseLayers) {
        // Disabled layers get a filter too, so that filter i always belongs to layer i.
        noiseFilters.push_back(NoiseFilterFactory::CreateNoiseFilter(layer.noiseSettings));
    }
    // The old range belongs to the old settings; keeping it would mix their elevations into the
    // next build.
    elevationMinMax = MinMax();
}

Vector3 ShapeGenerator::CalculatePointOnPlanet(Vector3 p) {
    float first = 0;
    float elevation = 0;
    if (!noiseFilters.empty()) {
        // Evaluated even when the first layer is disabled, because later layers may still use it
        // as their mask.
        first = noiseFilters[0]->Evaluate(p);
        if (settings.noiseLayers[0].enabled) {
            elevation = first;
        }
    }
    for (std::size_t i = 1; i < noiseFilters.size(); ++i) {
        const ShapeSettings::NoiseLayer& layer = settings.noiseLayers[i];
        if (layer.enabled) {
            const float mask = layer.useFirstLayerAsMask ? first : 1;
            elevation += noiseFilters[i]->Evaluate(p) * mask;
        }
    }
    // With radius 10, a first layer of 0.2 and a second of 0.5 masked by it, the elevation is 0.2
    // + 0.5 * 0.2 = 0.3 and the point lands at 13.
    elevation = settings.planetRadius * (1 + elevation);
    elevationMinMax.AddValue(elevation);
    return p * elevation;
}

void ShapeGenerator::CalculatePointsOnPlanet(const float* x, const float* y, const float* z,
                                             std::size_t count, Vector3* out, MinMax& range,
                                             ShapeWorkspace& workspace) const {
    // The coordinates may lie in this same workspace, as TerrainFace passes them. It reserves
    // count beforehand, so this call moves nothing; growing here would leave x, y and z dangling.
    workspace.Reserve(count);
    float* first = workspace.first.data();
    float* elevation = workspace.elevation.data();
    float* scratch = workspace.scratch.data();
    std::fill_n(first, count, 0.0f);
    std::fill_n(elevation, count, 0.0f);
    if (!noiseFilters.empty()) {
        noiseFilters[0]->Evaluate(x, y, z, first, count, scratch);
        if (settings.noiseLayers[0].enabled) {
            std::copy_n(first, count, elevation);
        }
    }
    float* layerValue = workspace.layer.data();
    // A layer masked by a first value of 0 adds a zero there (its value is finite), and a zero
    // elevation of either sign gives the bare radius: such a layer is evaluated only at the
    // points the first layer leaves standing, gathered once.
    std::size_t unmasked = count + 1;  // not gathered yet
    // Packs the kept points together: first values 0, 0.3, 0, 0.1 give places 1 and 3 and an
    // unmasked count of 2.
    const auto gatherUnmasked = [&] {
        unmasked = 0;
        for (std::size_t n = 0; n < count; ++n) {
            if (first[n] != 0.0f) {
                workspace.unmasked[unmasked] = static_cast<std::uint32_t>(n);
                workspace.unmaskedX[unmasked] = x[n];
                workspace.unmaskedY[unmasked] = y[n];
                workspace.unmaskedZ[unmasked] = z[n];
                ++unmasked;
            }
        }
    };
    for (std::size_t i = 1; i < noiseFilters.size(); ++i) {
        const ShapeSettings::NoiseLayer& layer = settings.noiseLayers[i];
        if (!layer.enabled) {
            continue;
        }
        // An infinite or NaN value times a mask of 0 is NaN, not 0. Skipping such points would
        // differ from CalculatePointOnPlanet, so a layer that might produce them is evaluated
        // everywhere.
        if (layer.useFirstLayerAsMask && AlwaysFinite(layer.noiseSettings)) {
            // Gathering leaves at most count, so count + 1 can only mean that no masked layer has
            // needed the points yet.
            if (unmasked > count) {
                gatherUnmasked();
            }
            noiseFilters[i]->Evaluate(workspace.unmaskedX.data(), workspace.unmaskedY.data(),
                                      workspace.unmaskedZ.data(), layerValue, unmasked, scratch);
            for (std::size_t k = 0; k < unmasked; ++k) {
                const std::uint32_t n = workspace.unmasked[k];
                // Results are packed like the gathered points, so k indexes the layer's value and
                // n the place in the batch.
                elevation[n] += layerValue[k] * first[n];
            }
            continue;
        }
        noiseFilters[i]->Evaluate(x, y, z, layerValue, count, scratch);
        const bool masked = layer.useFirstLayerAsMask;
        detail::ForLanes(count, [&]<typename T>(std::size_t n) {
            // Adding 1 to a zero T gives ones in every lane, for a single float as well as for
            // four.
            const T mask = masked ? detail::Load<T>(first + n) : T{} + 1.0f;
            detail::Store(elevation + n,
                          detail::Load<T>(elevation + n) + detail::Load<T>(layerValue + n) * mask);
        });
    }
    // A local range, kept in registers and written back once: `range` may share a cache line
    // with other threads' ranges.
    MinMax local = range;
    for (std::size_t n = 0; n < count; ++n) {
        const float e = settings.planetRadius * (1 + elevation[n]);
        local.AddValue(e);
        out[n] = Vector3{x[n], y[n], z[n]} * e;
    }
    range = local;
}

}  // namespace aero::PlanetGeneration
