#pragma once

#include <cstdint>

namespace aero {

/// The game's full screens, each a canvas of its own.
enum class CanvasID : std::int32_t {
    STARTMENU = 0,
    LEADERBOARD = 1,
    SHOP = 2,
    INVENTORY = 3,
    MAINGAME = 4,
    ENDSCREEN = 5,
    COINGEMSHOP = 6,
};

}  // namespace aero
