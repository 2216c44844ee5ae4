// The README's scripts that open each menu screen by clicking its start-menu button, played as a
// run plays them: pointer lines injected before the frame they are due on.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/interface_script_player.h"
#include "engine/input/input_script.h"
#include "engine/ui/canvas.h"
#include "game/flow/game_flow_fixture.h"

namespace aero::test {
namespace {

class ScreenScriptsTest : public GameFlowTest {
  protected:
    void TearDown() override {
        Canvas::SetScreenSize(Canvas::kReferenceResolution.x, Canvas::kReferenceResolution.y);
        GameFlowTest::TearDown();
    }
};

TEST_F(ScreenScriptsTest, EachScriptOpensItsScreenFromTheStartMenu) {
    const struct {
        const char* script;
        CanvasID screen;
    } kScripts[] = {{"open-leaderboard.jsonl", CanvasID::LEADERBOARD},
                    {"open-shop.jsonl", CanvasID::SHOP},
                    {"open-inventory.jsonl", CanvasID::INVENTORY},
                    {"open-gem-shop.jsonl", CanvasID::COINGEMSHOP}};
    for (const auto& c : kScripts) {
        screens().Show(CanvasID::STARTMENU);
        const InputScript script =
            InputScript::Load(std::filesystem::path(AERO_SOURCE_DIR) / "docs" / c.script);
        InterfaceScriptPlayer player(script);
        const double start = clock.Now();
        while (!player.Finished()) {
            player.QueueDue(clock.Now() + 1.0 / 60.0 - start);
            Frames(1);
        }
        Frames(1);
        EXPECT_TRUE(Showing(c.screen)) << c.script;
        EXPECT_FALSE(Showing(CanvasID::STARTMENU)) << c.script;
    }
}

}  // namespace
}  // namespace aero::test
