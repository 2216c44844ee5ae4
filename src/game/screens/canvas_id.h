#pragma once

#include <cstdint>

/// Every full screen of the game, one line each: its CanvasID name and value, the name of its
/// canvas in the scene, and the scene builder that fills the canvas. The enumeration, the canvas
/// list and the builders' dispatch all come from here, so adding a screen is one line here and its
/// builder, `void Name(const ScreenSite&)`, in a file of its own under scenes/layouts.
#define AERO_SCREENS(SCREEN)                                            \
    SCREEN(STARTMENU, 0, "StartMenuCanvas", BuildStartMenuScreen)       \
    SCREEN(LEADERBOARD, 1, "LeaderboardCanvas", BuildLeaderboardScreen) \
    SCREEN(SHOP, 2, "ShopCanvas", BuildShopScreen)                      \
    SCREEN(INVENTORY, 3, "InventoryCanvas", BuildInventoryScreen)       \
    SCREEN(MAINGAME, 4, "MainGameCanvas", BuildMainGameScreen)          \
    SCREEN(ENDSCREEN, 5, "EndScreenCanvas", BuildEndScreen)             \
    SCREEN(COINGEMSHOP, 6, "CoinGemShopCanvas", BuildCoinGemShopScreen)

namespace aero {

/// The game's full screens, each a canvas of its own.
enum class CanvasID : std::int32_t {
#define AERO_CANVAS_ID(id, value, canvas, builder) id = value,
    AERO_SCREENS(AERO_CANVAS_ID)
#undef AERO_CANVAS_ID
};

}  // namespace aero
