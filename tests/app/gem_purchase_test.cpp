// A gem pack bought end to end: the game as a headless run makes it, its embedded server, the
// sandbox store and the store's question, answered as the player would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/backend_link.h"
#include "app/command_line.h"
#include "engine/core/engine.h"
#include "engine/device/data_folder.h"
#include "engine/net/net_service.h"
#include "engine/storage/settings_store.h"
#include "game/backend/backend_assets.h"
#include "game/iap/iap_gem_item.h"
#include "game/iap/purchase_prompt_panel.h"
#include "game/screens/canvas_manager.h"
#include "game/screens/stats_ui.h"
#include "scenes/scenes.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

class GemPurchaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "aero-gems-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        DataFolder::SetOverride(folder);
        SettingsStore::ResetDefault();
    }
    void TearDown() override {
        SettingsStore::ResetDefault();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }

    /// One launch of the game over the test's data folder: `play` runs with the scene started.
    template <class Play>
    void Launch(Play play) {
        Engine engine;
        engine.Service<NetService>().SetAwaitAnswers(true);
        BackendLink backend(engine, CommandLine{});
        RegisterGameContent(engine.Scenes());
        engine.Scenes().LoadScene(kGameSceneName);
        FrameClock clock(engine);
        // The login and its reads, and the store's start.
        clock.Seconds(1);
        play(engine, clock);
    }

    static int Gems(Engine& engine) { return engine.Asset<BackendAssets>().backendData.gems; }

    std::filesystem::path folder;
};

TEST_F(GemPurchaseTest, APackBoughtInTheSandboxStoreArrivesOnTheServer) {
    Launch([](Engine& engine, FrameClock& clock) {
        EXPECT_EQ(Gems(engine), 0);
        CanvasManager::instance->Show(CanvasID::COINGEMSHOP);
        clock.Frames(1);
        IAPGemItem* pack = nullptr;
        for (IAPGemItem* tile : engine.FindObjectsOfType<IAPGemItem>()) {
            pack = tile->productName == ProductName::Gems_120 ? tile : pack;
        }
        ASSERT_NE(pack, nullptr);
        ASSERT_EQ(pack->costText->text, "EUR 1,99 €");
        pack->OnPointerClick({});
        auto* question = engine.FindObjectOfType<PurchasePromptPanel>();
        ASSERT_NE(question, nullptr);
        ASSERT_TRUE(question->Showing());
        question->buyButton->onClick.Invoke();
        EXPECT_FALSE(question->Showing());
        clock.Seconds(1);
        EXPECT_EQ(Gems(engine), 120);
        // The header has counted up to the new balance.
        clock.Seconds(3);
        EXPECT_EQ(engine.FindObjectOfType<StatsUI>()->gemValueText->text, "120");
    });
    // The next launch reads the balance from the server, and nothing is credited twice.
    Launch([](Engine& engine, FrameClock& clock) {
        clock.Seconds(1);
        EXPECT_EQ(Gems(engine), 120);
    });
    EXPECT_TRUE(std::filesystem::exists(folder / "sandbox-store-seed"));
}

}  // namespace
}  // namespace aero::test
