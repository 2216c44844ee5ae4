#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/data_folder.h"
#include "engine/diag/log.h"
#include "engine/storage/settings_store.h"
#include "game/combat/ground_missile_system.h"
#include "game/director/enemy_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "game/manager/game_manager.h"
#include "game/screens/canvas_manager.h"
#include "scenes/scenes.h"
#include "support/frame_clock.h"

namespace aero::test {

/// The game scene as the program builds it, on a 60 fps clock, with every state change recorded.
class GameFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stored settings (the level, volumes) go to a folder of this test's own.
        dataDir = std::filesystem::temp_directory_path() /
                  ("aerolancet-flow-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::remove_all(dataDir);
        DataFolder::SetOverride(dataDir);
        SettingsStore::ResetDefault();
        RegisterGameContent(engine.Scenes());
        engine.Scenes().LoadScene(kGameSceneName);
        events().OnGameStateChange.AddListener(
            nullptr, [this](GameStates state) { states.emplace_back(ToString(state)); });
        // The load happens at the end of the first frame; everything starts in the second.
        Frames(2);
        startupStates = std::exchange(states, {});
    }

    // The manager switches the program-wide log off when it wakes; other tests expect it on.
    void TearDown() override {
        Log::SetEnabled(true);
        SettingsStore::ResetDefault();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(dataDir);
    }

    void Frames(int count) { clock.Frames(count); }
    void Seconds(double seconds) { clock.Seconds(seconds); }

    /// No enemy waves and no ground launchers: for tests of the player's own flight, which a hit
    /// (its shake, its damage) would disturb.
    void ClearTheSkies() {
        if (EnemyManager::Instance) {
            EnemyManager::Instance->gameObject().SetActive(false);
        }
        for (GroundMissileSystem* launcher : engine.FindObjectsOfType<GroundMissileSystem>()) {
            launcher->gameObject().SetActive(false);
        }
    }

    GameEvents& events() { return engine.Asset<GameEvents>(); }
    GameloopData& run() { return engine.Asset<GameloopData>(); }
    GameManager& manager() { return *GameManager::Instance; }
    CanvasManager& screens() { return *CanvasManager::instance; }
    bool Showing(CanvasID id) {
        return screens().canvasDictionery.at(id)->gameObject().ActiveSelf();
    }

    static inline int runs = 0;
    std::filesystem::path dataDir;
    std::vector<std::string> startupStates;
    std::vector<std::string> states;
    Engine engine;
    FrameClock clock{engine};
};

}  // namespace aero::test
