#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/data_folder.h"
#include "engine/diag/log.h"
#include "engine/storage/settings_store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/director/goal_list.h"
#include "game/director/goal_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "scenes/layouts/goal_ui.h"

namespace aero::test {

/// A "LoadGame" scene holding only the goal interface (a menu screen and an end screen), with
/// the stored settings in a fresh temporary data folder and every log line recorded. The clock
/// is driven with exact times so that run durations come out exact.
class GoalSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "aero-goals-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        DataFolder::SetOverride(folder);
        SettingsStore::ResetDefault();
        Log::SetSink([this](LogLevel level, std::string_view text) {
            (level == LogLevel::Error ? errors : infos).emplace_back(text);
        });
        run().gameEvents = &events();
        engine.Scenes().Register(
            {GoalManager::kGameSceneName, 1, {}, [](Scene&) {
                 Engine& current = Engine::Current();
                 GameObject* menu = CreateUIObject("MenuScreen");
                 menu->AddComponent<Canvas>();
                 GameObject* end = CreateUIObject("EndScreen");
                 end->AddComponent<Canvas>();
                 BuildGoalUI(menu->transform(), end->transform(), current.Asset<GameEvents>(),
                             current.Asset<GameloopData>(), current.Asset<GoalList>());
             }});
    }

    void TearDown() override {
        Log::SetSink(nullptr);
        SettingsStore::ResetDefault();
        DataFolder::SetOverride({});
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void SetGoals(std::vector<Goal> goals) {
        engine.Asset<GoalList>().LevelGoals = std::move(goals);
    }
    void StoreLevels(int current, int old) {
        settings().SetInt("CurrentLevel", current);
        settings().SetInt("OldLevel", old);
    }

    /// (Re)loads the scene: it is replaced at the end of one frame and starts in the next.
    void Load() {
        engine.Scenes().LoadScene(GoalManager::kGameSceneName);
        Frame();
        Frame();
    }
    void Frame() { At(clock + 0.1); }
    void At(double time) {
        clock = time;
        engine.AdvanceTo(time);
    }

    /// A run from the current clock lasting `seconds`, ended with `kills` kills, as the game
    /// manager and the spawner would announce and record it.
    void PlayRun(int kills, double seconds) {
        Announce(GameStates::GameStarted);
        At(clock + seconds);
        run().enemyKilled = kills;
        Announce(GameStates::GameEnded);
    }
    void Announce(GameStates state) { events().OnGameStateChange.Invoke(state); }
    void Click() { goals().nextGoalButton->onClick.Invoke(); }

    GoalManager& goals() { return *GoalManager::Instance; }
    GameEvents& events() { return engine.Asset<GameEvents>(); }
    GameloopData& run() { return engine.Asset<GameloopData>(); }
    SettingsStore& settings() { return SettingsStore::Default(); }

    static float ScaleOf(const Component& component) {
        return component.transform().LocalScale().x;
    }
    bool PanelShown() { return goals().goalPanel->ActiveSelf(); }
    bool CardShown() { return goals().scoreCardPanel->gameObject().ActiveSelf(); }
    bool ShieldPulsing() { return Tweens::IsTweening(goals().levelShield->transform()); }

    std::filesystem::path folder;
    std::vector<std::string> errors;
    std::vector<std::string> infos;
    Engine engine;
    double clock = 0.0;
};

}  // namespace aero::test
