#pragma once

#include <cstdint>
#include <string_view>

namespace aero {

/// The world sounds GameSound plays, by what happened.
enum class GameSoundType : std::int32_t {
    coin_collect = 0,
    health_collect = 1,
    hit_impact = 2,
    blast = 3,
};

/// The value's name as written ("coin_collect"); "unknown" outside the enumeration.
constexpr std::string_view ToString(GameSoundType type) {
    switch (type) {
        case GameSoundType::coin_collect:
            return "coin_collect";
        case GameSoundType::health_collect:
            return "health_collect";
        case GameSoundType::hit_impact:
            return "hit_impact";
        case GameSoundType::blast:
            return "blast";
    }
    return "unknown";
}

}  // namespace aero
