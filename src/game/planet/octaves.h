#pragma once

#include <cstddef>

#include "game/planet/lanes.h"
#include "game/planet/noise.h"
#include "game/planet/noise_settings.h"

namespace aero::PlanetGeneration::detail {

/// Calls layer(n, amplitude) once per octave with the noise n at point × frequency + center,
/// frequency and amplitude growing by roughness and persistence from baseRoughness and 1.
template <typename Layer>
void SampleOctaves(const NoiseSettings::SimpleNoiseSettings& s, const Noise& noise, Vector3 point,
                   Layer&& layer) {
    float frequency = s.baseRoughness;
    float amplitude = 1;
    for (int octave = 0; octave < s.numOfLayers; ++octave) {
        layer(noise.Evaluate(point * frequency + s.center), amplitude);
        frequency *= s.roughness;
        amplitude *= s.persistence;
    }
}

/// The same over count points in coordinate arrays: layer(n, amplitude) gets the octave's noise
/// of every point at once. scratch holds count floats.
template <typename Layer>
void SampleOctaves(const NoiseSettings::SimpleNoiseSettings& s, const Noise& noise, const float* x,
                   const float* y, const float* z, std::size_t count, float* scratch,
                   Layer&& layer) {
    float frequency = s.baseRoughness;
    float amplitude = 1;
    for (int octave = 0; octave < s.numOfLayers; ++octave) {
        noise.Evaluate(x, y, z, scratch, count, frequency, s.center);
        layer(static_cast<const float*>(scratch), amplitude);
        frequency *= s.roughness;
        amplitude *= s.persistence;
    }
}

/// The filters' last step: the value less minValue, never below 0, times strength.
template <typename T>
T Finish(const NoiseSettings::SimpleNoiseSettings& s, T value) {
    const T raised = value - s.minValue;
    return Select(raised > 0.0f, raised, T{}) * s.strength;
}

/// Finish for count values in place.
inline void Finish(const NoiseSettings::SimpleNoiseSettings& s, float* values, std::size_t count) {
    ForLanes(count,
             [&]<typename T>(std::size_t i) { Store(values + i, Finish(s, Load<T>(values + i))); });
}

}  // namespace aero::PlanetGeneration::detail
