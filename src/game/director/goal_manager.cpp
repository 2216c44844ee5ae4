/*
 * Follows a run from its goal to its verdict. Start hooks up the state event and the button and
 * loads the goal through SetGoal; GameStarted and GameEnded then stamp the two times of the run.
 * ShowScoreCard turns those times and the kill counter into the fill values, which GoalMet and
 * LevelWillRise read, so MoveToNextGoal acts on the figures of the last card. The level is carried
 * across the scene reload by two stored settings, where a current level above the old one means
 * that it has just risen.
 */
#include "game/director/goal_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/diag/log.h"
#include "engine/math/mathf.h"
#include "engine/storage/settings_store.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/director/goal_list.h"
#include "game/flow/extension_methods.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"

namespace aero {
namespace {

constexpr const char* kCurrentLevelKey = "CurrentLevel";
constexpr const char* kOldLevelKey = "OldLevel";
constexpr float kPopUpTime = 0.3f;
constexpr float kFillTime = 1.f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseTime = 2.f;

/// The general numeric format: at most seven significant digits, no trailing zeros, scientific
/// below 1E-04 and from 1E+07 ("8", "13.33333", "1.234568E+07"). A run of no length scores "∞".
std::string GeneralFormat(float value) {
    // The %G conversion would write NAN and INF, so the special values are spelled out before it
    // is reached.
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "∞" : "-∞";
    }
    // The longest results, such as -1.234568E+07, take 13 characters plus the terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

RectTransform* RectOf(const Component* component) {
    return component ? RectTransform::Of(component->gameObject()) : nullptr;
}

void SetFill(const Ref<Image>& image, float amount) {
    if (Image* bar = image.Get()) {
        bar->SetFillAmount(amount);
    }
}

void SetText(const Ref<Text>& label, std::string text) {
    if (Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

}  // namespace

void GoalManager::Awake() {
    Instance.Claim(*this);
}

void GoalManager::Start() {
    gameEvents->OnGameStateChange.AddListener(this, &GoalManager::HandleGameStateChange);
    if (Button* button = nextGoalButton.Get()) {
        button->onClick.AddListener(*this, [this] { MoveToNextGoal(); });
    }
    // Loads the goal at once instead of waiting for a MainMenu event.
    SetGoal();
}

void GoalManager::OnDestroy() {
    Instance.Release(*this);
}

void GoalManager::HandleGameStateChange(GameStates state) {
    switch (state) {
        case GameStates::MainMenu:
            SetGoal();
            break;
        case GameStates::GameStarted:
            _startTime = Time::Now();
            CloseScoreCard();
            break;
        case GameStates::GameEnded:
            _endTime = Time::Now();
            ShowScoreCard();
            break;
        case GameStates::None:
            break;
    }
}

void GoalManager::SetGoal() {
    // Hidden first and shown again only at the end, so a level without a goal leaves the panel
    // closed.
    if (GameObject* panel = goalPanel.Get()) {
        panel->SetActive(false);
    }
    SettingsStore& settings = SettingsStore::Default();
    if (settings.HasKey(kCurrentLevelKey) && settings.HasKey(kOldLevelKey)) {
        // Has to run before the two reads below, which pick up whatever it stored.
        RepairStoredLevels();
        _currentLevel = settings.GetInt(kCurrentLevelKey);
        _oldLevel = settings.GetInt(kOldLevelKey);
        if (_currentLevel > _oldLevel) {
            PulseLevelShield();
        }
    } else {
        // The old level is stored above the current one, so the next call compares 1 with 2 and
        // does not pulse the badge.
        _currentLevel = 1;
        settings.SetInt(kCurrentLevelKey, 1);
        settings.SetInt(kOldLevelKey, 2);
    }
    SetText(currentLevelText, std::to_string(_currentLevel));

    const Goal* goal = goalList ? goalList->ForLevel(_currentLevel) : nullptr;
    if (goal == nullptr) {
        Log::Error("CurrentGoal is empty");
        return;
    }
    _currentGoal = *goal;
    SetText(enemiesKillText,
            "Destroy " + std::to_string(goal->numberOfEnemiesToKill) + " enemy aircraft");
    SetText(expectedTimeText,
            "Survive for " + ExtensionMethods::SecondsToTimeFormat(goal->expectedTime));
    if (GameObject* panel = goalPanel.Get()) {
        panel->SetActive(true);
    }
}

void GoalManager::RepairStoredLevels() {
    // Levels only rise to a goal that exists, so anything else comes from a damaged store or a
    // goals file that has since lost levels; either would leave every launch without a goal.
    const int levels = goalList ? static_cast<int>(goalList->LevelGoals.size()) : 0;
    // Without goals there is no level to repair to, and std::clamp with an upper bound of 0 under
    // a lower bound of 1 is undefined.
    if (levels == 0) {
        return;
    }
    SettingsStore& settings = SettingsStore::Default();
    const std::optional<int> current = settings.FindInt(kCurrentLevelKey);
    const std::optional<int> old = settings.FindInt(kOldLevelKey);
    // Nothing is written when the current level has a goal and both values are whole numbers. The
    // old level is not range-checked.
    if (current && *current >= 1 && *current <= levels && old) {
        return;
    }
    // With five goals, a stored 9 becomes 5, a stored 0 becomes 1, and a value that is not a whole
    // number becomes 1.
    const int level = current ? std::clamp(*current, 1, levels) : 1;
    // A repaired level has not just risen, so the badge does not pulse for it.
    settings.SetInt(kOldLevelKey, current && *current == level && old ? *old : level);
    settings.SetInt(kCurrentLevelKey, level);
    const std::string repaired = "; repaired to level " + std::to_string(level);
    if (!current) {
        Log::Error("stored CurrentLevel is not a whole number" + repaired);
    } else if (*current != level) {
        Log::Error("stored CurrentLevel " + std::to_string(*current) +
                   " has no goal (levels 1 to " + std::to_string(levels) + ")" + repaired);
    } else {
        Log::Error("stored OldLevel is not a whole number" + repaired);
    }
}

void GoalManager::PulseLevelShield() {
    GameObject* shield = levelShield.Get();
    if (shield == nullptr) {
        return;
    }
    // Growing and then playing the growth backwards is the smooth rewind, made visible: rewinding
    // at once would rewind nothing. A pulse still running from an earlier visit ends at rest first.
    Transform& badge = shield->transform();
    // Must come before the scale is read: a badge caught at 1.1 times its rest size would
    // otherwise grow towards 1.32 times.
    Tweens::Kill(badge, true);
    Tweens::Scale(badge, badge.LocalScale() * kPulseScale, kPulseTime).SetLoops(2, LoopType::Yoyo);
}

void GoalManager::ShowScoreCard() {
    // A missing goal gets one more try; SetGoal also opens the goal panel if it finds one.
    if (!_currentGoal) {
        SetGoal();
        if (!_currentGoal) {
            return;
        }
    }
    // An earlier card leaves its bars filled, so they are emptied here to grow from zero again.
    SetFill(playerEnemyKillBar, 0.f);
    SetFill(playerTimeTakenBar, 0.f);
    SetFill(playerScoreBar, 0.f);

    const std::int32_t k = gameloopData ? gameloopData->enemyKilled : 0;
    const std::int32_t n = _currentGoal->numberOfEnemiesToKill;
    const float t = _currentGoal->expectedTime;
    const float e = _endTime - _startTime;
    // For a goal of 5 kills in 60 s, a run of 8 kills in 90 s gives a kill fill of 1.6, a time
    // fill of 1.5 clamped to 1, a run score of 8.888889 against 8.333333, and a score fill of
    // about 1.07.
    _enemyKilledFill = static_cast<float>(k) / static_cast<float>(n);
    _timeTakenFill = Mathf::Clamp01(e / t);
    const float runScore = static_cast<float>(k * 100) / e;
    _scoreFill = runScore / _currentGoal->finalScore();

    Log::Info("Enemied killed : " + std::to_string(k) + " current Goal : " + std::to_string(n) +
              " fill : " + GeneralFormat(_enemyKilledFill));

    SetText(playerEnemiedKillText, std::to_string(k));
    SetText(playerTimeTaken, ExtensionMethods::SecondsToTimeFormat(e));
    SetText(playerScoreText, GeneralFormat(runScore));
    // Comes after the fills are set, because GoalMet and LevelWillRise are worked out from them.
    verdict.Show(*_currentGoal, GeneralFormat(_currentGoal->finalScore()), GoalMet(),
                 LevelWillRise());

    // A card still building from an earlier run starts over.
    Tweens::Kill(*this);
    // Created with this manager as its owner, which is how Kill(*this), here and in
    // CloseScoreCard, finds it.
    const Sequence sequence = Tweens::NewSequence(this);
    const auto popUp = [&](RectTransform* rect) {
        if (rect) {
            sequence.Append(ExtensionMethods::PopUpAnimation(*rect, kPopUpTime));
        }
    };
    // The callbacks run after this method has returned, so they copy the image pointer and hold no
    // reference to the locals. The image has to stay alive while the sequence runs.
    const auto fill = [&](const Ref<Image>& bar, float to) {
        if (Image* image = bar.Get()) {
            sequence.Append(Tweens::To(
                image, [image] { return image->FillAmount(); },
                [image](float amount) { image->SetFillAmount(amount); }, to, kFillTime));
        }
    };
    // Steps play in the order they are appended. With every element set, the kill bar fills from
    // 0.9 s to 1.9 s, the time bar from 2.5 s to 3.5 s and the score bar from 4.1 s to 5.1 s; an
    // unset element drops its step and moves the later ones forward.
    popUp(scoreCardPanel.Get());
    popUp(RectOf(playerEnemiedKillText.Get()));
    popUp(RectOf(playerEnemyKillBarBG.Get()));
    fill(playerEnemyKillBar, _enemyKilledFill);
    popUp(RectOf(playerTimeTaken.Get()));
    popUp(RectOf(playerTimeTakenBarBG.Get()));
    fill(playerTimeTakenBar, _timeTakenFill);
    popUp(RectOf(playerScoreText.Get()));
    popUp(RectOf(playerScoreBarBG.Get()));
    fill(playerScoreBar, _scoreFill);

    if (RectTransform* card = scoreCardPanel.Get()) {
        card->gameObject().SetActive(true);
    }
    sequence.Play();
}

bool GoalManager::LevelWillRise() const {
    // On the last level the lookup for the next one returns null, so a met goal does not raise the
    // level there.
    return GoalMet() && goalList && goalList->ForLevel(_currentLevel + 1) != nullptr;
}

void GoalManager::CloseScoreCard() {
    Tweens::Kill(*this);
    if (RectTransform* card = scoreCardPanel.Get()) {
        card->gameObject().SetActive(false);
    }
}

void GoalManager::MoveToNextGoal() {
    // Set only when the level rises, so further presses before the reload neither store nor load
    // again. A replay press leaves it false.
    if (_isClicked) {
        return;
    }
    SettingsStore& settings = SettingsStore::Default();
    // Stored whether or not the level rises. After level 3, a rise leaves old 3 and current 4,
    // which SetGoal answers with a pulse; a replay leaves 3 and 3, which it does not.
    settings.SetInt(kOldLevelKey, _currentLevel);
    if (LevelWillRise()) {
        _isClicked = true;
        settings.SetInt(kCurrentLevelKey, _currentLevel + 1);
        Log::Info("LEVEL UPGRADED TO :" + std::to_string(_currentLevel + 1));
    }
    Engine::Current().Scenes().LoadScene(kGameSceneName);
}

}  // namespace aero
