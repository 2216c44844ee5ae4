#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/tween/sequence.h"

namespace aero {

class GameEvents;
class Image;
class Text;
class Transform;

/// The in-game display (screen MAINGAME): the run's coins, the plane's health, the elapsed time
/// and the missile-ready gauge. It only listens; numbers count from the last value shown.
///
/// Each opening (OnEnable) restarts the clock and reloads health and the missile cooldown from
/// PlaneController::Instance, and sets the gauge to how far the plane's missile cooldown has run:
/// empty while the first missile of a fresh scene still waits, filling until it is ready. The
/// handlers are subscribed at the first opening and stay so while hidden, so the coin total's reset
/// on returning to the menu still reaches _oldScore.
class MainGameUI : public Behaviour {
  public:
    GameEvents* gameEvents = nullptr;
    Ref<Text> coinText;
    Ref<Text> healthText;
    Ref<Text> timestampText;
    Ref<Image> missileFillCircle;
    Ref<Transform> missileCircle;

    static constexpr float kCountSeconds = 1.f;
    static constexpr float kReadyPopScale = 1.2f;
    static constexpr float kReadyPopSeconds = 0.1f;

    void HandleScoreUpdate(int score);
    void HandlePlayerDamage(int maxHealth, int currentHealth);
    void HandleHealthIncrease(int currentHealth);
    void HandleMissileShoot();
    /// Health and the missile cooldown from the player's plane; keeps the last ones without it.
    void GameStartInit();

    int OldScore() const { return _oldScore; }
    int OldHealth() const { return _oldHealth; }
    float MissileFillTime() const { return _missileFillTime; }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void CountHealthTo(int currentHealth);
    /// Fills the gauge from `from` to full over the rest of the missile cooldown, then pops it.
    void RefillGauge(float from);

    int _oldScore = 0;
    int _oldHealth = 0;
    float _missileFillTime = 0.f;
    float _startTime = 0.f;
    bool _updateTime = false;
    bool _subscribed = false;
    Sequence _missileSequence;
};

}  // namespace aero
