/*
 * Sums ridge-shaped octaves, for one point or for a batch. Both forms go through Ridge, so they
 * share its arithmetic, and both carry a weight from each octave to the next, which makes the
 * order of octaves matter.
 */
#include "game/planet/ridgid_noise_filter.h"

#include <algorithm>

#include "game/planet/octaves.h"

namespace aero::PlanetGeneration {
namespace {

/// One octave at one point (or four): the ridge value, which also becomes the next octave's
/// weight.
template <typename T>
T Ridge(T n, T& weight, float weightMultiplier) {
    T v = 1.0f - detail::Abs(n);
    v *= v;
    v *= weight;
    // With n = 0.5, weight 1 and multiplier 0.8, v is 0.25 and the next octave's weight is 0.2.
    // The clamp keeps a large multiplier from making later octaves grow without bound.
    weight = detail::Clamp01(v * weightMultiplier);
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
    // The weights sit behind the first count floats, which go to SampleOctaves, so scratch must
    // hold at least twice count.
    float* weight = scratch + count;
    std::fill_n(out, count, 0.0f);
    std::fill_n(weight, count, 1.0f);
    const float multiplier = settings.weightMultiplier;
    detail::SampleOctaves(settings, noise, x, y, z, count, scratch,
                          [&](const float* n, float amplitude) {
                              detail::ForLanes(count, [&]<typename T>(std::size_t i) {
                                  T w = detail::Load<T>(weight + i);
                                  const T v = Ridge(detail::Load<T>(n + i), w, multiplier);
                                  detail::Store(weight + i, w);
                                  detail::Store(out + i, detail::Load<T>(out + i) + v * amplitude);
                              });
                          });
    detail::Finish(settings, out, count);
}

}  // namespace aero::PlanetGeneration
