#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content/goal_ui.h"
#include "core/game_events.h"
#include "core/gameloop_data.h"
#include "director/goal_list.h"
#include "director/goal_manager.h"
#include "platform/core/engine.h"
#include "platform/device/data_folder.h"
#include "platform/diag/log.h"
#include "platform/storage/settings_store.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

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
