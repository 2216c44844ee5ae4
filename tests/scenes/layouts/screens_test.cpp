/*
 * Checks that building the screens yields one view per canvas id, in id order, and that a screen's
 * root can be looked up by id. An engine must exist first, because the canvases are created as its
 * objects.
 */
#include "scenes/layouts/screens.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace aero::test {
namespace {

TEST(ScreensTest, EveryScreenGetsOneCanvasInIdOrderUnderItsOwnName) {
    struct Case {
        CanvasID id;
        int value;
        const char* canvas;
    };
    // The numbers are spelled out so that reordering the enum fails here, even if the views were
    // reordered with it.
    const Case cases[] = {
        {CanvasID::STARTMENU, 0, "StartMenuCanvas"},
        {CanvasID::LEADERBOARD, 1, "LeaderboardCanvas"},
        {CanvasID::SHOP, 2, "ShopCanvas"},
        {CanvasID::INVENTORY, 3, "InventoryCanvas"},
        {CanvasID::MAINGAME, 4, "MainGameCanvas"},
        {CanvasID::ENDSCREEN, 5, "EndScreenCanvas"},
        {CanvasID::COINGEMSHOP, 6, "CoinGemShopCanvas"},
    };
    Engine engine;
    const std::vector<View> views = BuildScreens();
    // Stops the test on a mismatch, since the loop indexes both lists together.
    ASSERT_EQ(views.size(), std::size(cases));
    for (std::size_t i = 0; i < views.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(static_cast<int>(c.id), c.value) << c.canvas;
        EXPECT_EQ(views[i].id, c.id) << "entry " << i;
        ASSERT_NE(views[i].canvas.Get(), nullptr) << c.canvas;
        EXPECT_EQ(views[i].canvas->gameObject().Name(), c.canvas);
        EXPECT_EQ(&ScreenRoot(views, c.id), &views[i].canvas->transform()) << c.canvas;
    }
}

TEST(ScreensTest, AnUnlistedScreenHasNoRoot) {
    Engine engine;
    std::vector<View> views = BuildScreens();
    // Drops the last view, the coin and gem shop, so the lookup has an id with no entry and must
    // throw.
    views.pop_back();
    EXPECT_THROW(ScreenRoot(views, CanvasID::COINGEMSHOP), std::logic_error);
}

}  // namespace
}  // namespace aero::test
