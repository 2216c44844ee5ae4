#include "game/planet/ridgid_noise_filter.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "game/planet/octaves.h"

namespace aero::PlanetGeneration {
namespace {

/// One octave at one point: the ridge value, which also becomes the next octave's weight.
float Ridge(float n, float& weight, float weightMultiplier) {
    float v = 1 - std::fabs(n);
    v *= v;
    v *= weight;
    weight = Mathf::Clamp01(v * weightMultiplier);
    return v;
}

}  // namespace

float RidgidNoiseFilter::Evaluate(Vector3 point) const {
    float value = 0;
    float weight = 1;
    const float multiplier = settings.weightMultiplier;
    detail::SampleOctaves(settings, noise, point, [&](float n, float amplitude) {
        value += Ridge(n, weight, multiplier) * amplitude;
    });
    return detail::Finish(settings, value);
}

void RidgidNoiseFilter::Evaluate(const float* x, const float* y, const float* z, float* out,
                                 std::size_t count, float* scratch) const {
    float* weight = scratch + count;
    std::fill_n(out, count, 0.0f);
    std::fill_n(weight, count, 1.0f);
    const float multiplier = settings.weightMultiplier;
    detail::SampleOctaves(settings, noise, x, y, z, count, scratch,
                          [&](const float* n, float amplitude) {
                              for (std::size_t i = 0; i < count; ++i) {
                                  out[i] += Ridge(n[i], weight[i], multiplier) * amplitude;
                              }
                          });
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = detail::Finish(settings, out[i]);
    }
}

}  // namespace aero::PlanetGeneration
