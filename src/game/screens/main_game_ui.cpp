/*
 * Turns coin, health and missile events into counting labels and a refilling gauge, beside a clock
 * that is polled in Update. A score or health handler counts from the value remembered in
 * _oldScore or _oldHealth and then stores the new one, so these fields link one event to the next
 * and let a reopened display write its numbers at once. A shot and an opening in mid-cooldown both
 * go through RefillGauge.
 */
#include "game/screens/main_game_ui.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/extension_methods.h"
#include "game/flow/game_events.h"
#include "game/plane/plane_controller.h"

namespace aero {
namespace {

void ShowNumber(const Ref<Text>& label, int value) {
    if (Text* text = label.Get()) {
        text->text = std::to_string(value);
    }
}

/// Counts `label` from `from` to `to`; a newer count on the same label does not stop this one.
void CountTo(const Ref<Text>& label, int from, int to) {
    Text* text = label.Get();
    if (text == nullptr) {
        return;
    }
    // The lambda holds its own copy of the Ref and looks the label up at each step, so a label
    // gone in mid-count is skipped.
    Tweens::Int(text, from, to, MainGameUI::kCountSeconds,
                [label](int value) { ShowNumber(label, value); });
    text->transform().SetLocalScale(Vector3::One());
}

}  // namespace

void MainGameUI::OnEnable() {
    if (!_subscribed && gameEvents != nullptr) {
        _subscribed = true;
        gameEvents->OnCoinUpdate.AddListener(this, &MainGameUI::HandleScoreUpdate);
        gameEvents->OnPlayerDamage.AddListener(this, &MainGameUI::HandlePlayerDamage);
        gameEvents->OnHealthIncrease.AddListener(this, &MainGameUI::HandleHealthIncrease);
        gameEvents->OnMissileShoot.AddListener(this, &MainGameUI::HandleMissileShoot);
    }
    // Must come before the gauge is set, since it supplies the cooldown used as the divisor there.
    GameStartInit();
    // With a cooldown of 4 s and a shot 1 s ago the gauge opens at 0.25; after 4 s or more the
    // clamp gives 1. A zero cooldown skips the division.
    if (const PlaneController* plane = PlaneController::Instance; plane && _missileFillTime > 0.f) {
        RefillGauge(
            std::clamp((Time::Now() - plane->lastMissileShootTime) / _missileFillTime, 0.f, 1.f));
    }
    ShowNumber(coinText, _oldScore);
    ShowNumber(healthText, _oldHealth);
    _startTime = Time::Now();
    _updateTime = true;
}

void MainGameUI::Update() {
    if (!_updateTime) {
        return;
    }
    if (Text* text = timestampText.Get()) {
        text->text = ExtensionMethods::SecondsToTimeFormat(Time::Now() - _startTime);
    }
}

void MainGameUI::GameStartInit() {
    // The scene builds the display before the plane, so its first opening may find no plane yet.
    if (const PlaneController* plane = PlaneController::Instance) {
        _oldHealth = plane->maxHealth;
        _missileFillTime = plane->missileCooldownTime;
    }
}

void MainGameUI::HandleScoreUpdate(int score) {
    CountTo(coinText, _oldScore, score);
    // Stored at once, not when the count ends: a total arriving in mid-count starts from this
    // target, not from the number on screen.
    _oldScore = score;
}

void MainGameUI::HandlePlayerDamage(int maxHealth, int currentHealth) {
    (void)maxHealth;
    CountHealthTo(currentHealth);
}

void MainGameUI::HandleHealthIncrease(int currentHealth) {
    CountHealthTo(currentHealth);
}

void MainGameUI::CountHealthTo(int currentHealth) {
    CountTo(healthText, _oldHealth, currentHealth);
    _oldHealth = currentHealth;
}

void MainGameUI::HandleMissileShoot() {
    // A shot while the gauge still fills starts it again from empty, not from the old fill.
    RefillGauge(0.f);
}

void MainGameUI::RefillGauge(float from) {
    Image* fill = missileFillCircle.Get();
    Transform* circle = missileCircle.Get();
    if (fill == nullptr || circle == nullptr) {
        return;
    }
    // Stopped first, or the old sequence would go on writing the fill and scale set below. It may
    // be cut off in mid-pop, hence the scale reset.
    _missileSequence.Kill();
    circle->SetLocalScale(Vector3::One());
    fill->SetFillAmount(from);
    if (from >= 1.f) {
        return;
    }
    // Only the missing part is timed: from 0.25 with a 4 s cooldown the fill takes 3 s.
    const Ref<Image> fillRef = fill;
    Tween refill = Tweens::To(
        fill, [fillRef] { return fillRef ? fillRef->FillAmount() : 0.f; },
        [fillRef](float amount) {
            if (Image* image = fillRef.Get()) {
                image->SetFillAmount(amount);
            }
        },
        1.f, (1.f - from) * _missileFillTime);
    _missileSequence = Tweens::NewSequence(circle)
                           .Append(refill)
                           .Append(Tweens::Scale(*circle, kReadyPopScale, kReadyPopSeconds))
                           .Append(Tweens::Scale(*circle, 1.f, kReadyPopSeconds));
}

}  // namespace aero
