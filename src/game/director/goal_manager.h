#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/director/goal.h"
#include "game/director/score_card_verdict.h"
#include "game/flow/game_states.h"
#include "game/flow/single_instance.h"

namespace aero {

class Button;
class GameEvents;
class GameloopData;
class GameObject;
class GoalList;
class Image;
class RectTransform;
class Text;

/// The player's level and its goal: shows the goal on the menu's goal panel, times the run, and
/// when the run ends shows the goal score card, whose next-goal button raises the level when the
/// goal was met and reloads the game scene.
///
/// The level lives in the stored settings "CurrentLevel" and "OldLevel" (SettingsStore::Default);
/// level n plays goalList->LevelGoals[n − 1]. A stored level without a goal is repaired to the
/// nearest level with one (the last, when it lies past the end).
class GoalManager : public Behaviour {
  public:
    /// The scene the next-goal button reloads.
    static constexpr const char* kGameSceneName = "LoadGame";

    /// Set when the manager wakes, cleared when it is destroyed.
    static inline SingleInstance<GoalManager> Instance;

    GameEvents* gameEvents = nullptr;
    GoalList* goalList = nullptr;
    /// Source of the run's kill counter, which the enemy spawner mirrors into it.
    GameloopData* gameloopData = nullptr;
    Ref<GameObject> goalPanel;
    Ref<GameObject> levelShield;
    Ref<Text> currentLevelText;
    Ref<Text> enemiesKillText;
    Ref<Text> expectedTimeText;
    Ref<RectTransform> scoreCardPanel;
    Ref<Text> playerEnemiedKillText;
    Ref<Image> playerEnemyKillBar;
    Ref<Image> playerEnemyKillBarBG;
    Ref<Text> playerTimeTaken;
    Ref<Image> playerTimeTakenBar;
    Ref<Image> playerTimeTakenBarBG;
    Ref<Text> playerScoreText;
    Ref<Image> playerScoreBar;
    Ref<Image> playerScoreBarBG;
    Ref<Button> nextGoalButton;
    /// The card's headline, targets and button caption, filled with the card.
    ScoreCardVerdict verdict;

    /// Reads the level from the stored settings (writing level 1 when they are missing), pulses
    /// the level badge when the level has just risen and shows the level's goal on the panel.
    void SetGoal();
    void HandleGameStateChange(GameStates state);
    /// Fills the card's texts and plays its 5.1 s build-up: seven 0.3 s pop-ups and three 1 s
    /// fills. Shows nothing when the level has no goal.
    void ShowScoreCard();
    /// Stops the card's build-up and hides it; every run start does this, so a run started from
    /// the end screen is never played under the card.
    void CloseScoreCard();
    /// The next-goal button: raises the level once when both the kill target and the expected time
    /// were reached (and a next goal exists), then reloads the game scene in every case.
    void MoveToNextGoal();

    std::int32_t CurrentLevel() const { return _currentLevel; }
    std::int32_t OldLevel() const { return _oldLevel; }
    const std::optional<Goal>& CurrentGoal() const { return _currentGoal; }
    float StartTime() const { return _startTime; }
    float EndTime() const { return _endTime; }
    /// Kills ÷ kill target; may exceed 1.
    float EnemyKilledFill() const { return _enemyKilledFill; }
    /// Duration ÷ expected time, clamped to [0, 1].
    float TimeTakenFill() const { return _timeTakenFill; }
    /// Run score ÷ goal score; may exceed 1.
    float ScoreFill() const { return _scoreFill; }
    bool IsClicked() const { return _isClicked; }
    /// Whether the last run reached both the kill target and the expected time.
    bool GoalMet() const { return _enemyKilledFill >= 1.f && _timeTakenFill >= 1.f; }
    /// Whether the next-goal button would raise the level now.
    bool LevelWillRise() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    /// Brings a stored level that has no goal (below 1, past the last goal, or not a whole number)
    /// back to the nearest level that has one, storing it, with one error logged.
    void RepairStoredLevels();
    void PulseLevelShield();

    std::int32_t _currentLevel = 0;
    std::int32_t _oldLevel = 0;
    std::optional<Goal> _currentGoal;
    float _startTime = 0.f;
    float _endTime = 0.f;
    float _enemyKilledFill = 0.f;
    float _timeTakenFill = 0.f;
    float _scoreFill = 0.f;
    bool _isClicked = false;
};

}  // namespace aero
