/*
 * Picks the concrete noise filter for a settings object and passes on only that kind's settings
 * block, leaving the other unread.
 */
#include "game/planet/noise_filter_factory.h"

#include "game/planet/ridgid_noise_filter.h"
#include "game/planet/simple_noise_filter.h"

namespace aero::PlanetGeneration {

std::unique_ptr<INoiseFilter> NoiseFilterFactory::CreateNoiseFilter(const NoiseSettings& settings) {
    switch (settings.filterType) {
        case NoiseSettings::FilterType::Simple:
            return std::make_unique<SimpleNoiseFilter>(settings.simpleNoiseSettings);
        case NoiseSettings::FilterType::Ridgid:
            return std::make_unique<RidgidNoiseFilter>(settings.ridgidNoiseSettings);
    }
    // Reached only when filterType holds a value outside the enum's two names.
    return nullptr;
}

}  // namespace aero::PlanetGeneration
