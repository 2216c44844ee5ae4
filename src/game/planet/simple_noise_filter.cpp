/*
 * Sums octaves of noise moved into [0, 1], for one point or a batch, and hands the sum to Finish
 * with the layer's settings.
 */
#include "game/planet/simple_noise_filter.h"

#include <algorithm>

#include "game/planet/octaves.h"

namespace aero::PlanetGeneration {

float SimpleNoiseFilter::Evaluate(Vector3 point) const {
    float value = 0;
    detail::SampleOctaves(settings, noise, point, [&value](float n, float amplitude) {
        // Noise of -1 adds nothing, 0 adds half the amplitude and 1 adds all of it.
        value += (n + 1) * 0.5f * amplitude;
    });
    return detail::Finish(settings, value);
}

void SimpleNoiseFilter::Evaluate(const float* x, const float* y, const float* z, float* out,
                                 std::size_t count, float* scratch) const {
    std::fill_n(out, count, 0.0f);
    detail::SampleOctaves(
        settings, noise, x, y, z, count, scratch, [out, count](const float* n, float amplitude) {
            detail::ForLanes(count, [&]<typename T>(std::size_t i) {
                // Keeps the single-point form's order of operations, since the two must agree bit
                // for bit.
                const T sum =
                    detail::Load<T>(out + i) + (detail::Load<T>(n + i) + 1.0f) * 0.5f * amplitude;
                detail::Store(out + i, sum);
            });
        });
    detail::Finish(settings, out, count);
}

}  // namespace aero::PlanetGeneration
