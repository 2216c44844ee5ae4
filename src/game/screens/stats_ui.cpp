/*
 * Turns game-state and backend events into what the header strip shows. The backend notices carry
 * no amounts: the handlers read the totals from backendData, which therefore has to be updated
 * before a notice is raised. The coins, gems and xp fields remember the last targets, so the next
 * count knows where to begin.
 */
#include "game/screens/stats_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/backend/backend_data.h"
#include "game/backend/backend_manager.h"
#include "game/flow/game_events.h"

namespace aero {
namespace {

/// Counts `label` from `from` to `to` as plain digits; a count still running carries on.
void CountTo(const Ref<Text>& label, int from, int to) {
    if (Text* text = label.Get()) {
        // The step callback holds a copy of the Ref and looks the label up each time, so a label
        // destroyed during the count is skipped.
        Tweens::Int(text, from, to, StatsUI::kCountSeconds, [label](int value) {
            if (Text* shown = label.Get()) {
                shown->text = std::to_string(value);
            }
        });
    }
}

}  // namespace

void StatsUI::Start() {
    if (gameEvents != nullptr) {
        gameEvents->OnGameStateChange.AddListener(this, &StatsUI::HandleStateChange);
    }
    if (BackendManager* backend = BackendManager::instance) {
        _backend = backend;
        backend->OnVirtualCurrencyUpdate.AddListener(this, &StatsUI::HandleVirtualCurrencyChange);
        backend->OnLeaderboardSuccess.AddListener(this, &StatsUI::HandleLeaderboardChange);
    }
}

void StatsUI::OnDestroy() {
    // Empty when Start found no manager or the manager is already gone; either way there is
    // nothing to leave.
    if (BackendManager* backend = _backend.Get()) {
        backend->OnVirtualCurrencyUpdate.RemoveListener(this,
                                                        &StatsUI::HandleVirtualCurrencyChange);
        backend->OnLeaderboardSuccess.RemoveListener(this, &StatsUI::HandleLeaderboardChange);
    }
}

void StatsUI::HandleStateChange(GameStates newState) {
    GameObject* strip = header.Get();
    // None leaves the strip as it was; any other state except GameStarted shows it.
    if (strip == nullptr || newState == GameStates::None) {
        return;
    }
    strip->SetActive(newState != GameStates::GameStarted);
}

void StatsUI::HandleVirtualCurrencyChange() {
    if (backendData == nullptr) {
        return;
    }
    // Both counts must start before the fields are overwritten. Going from 100 to 250 coins,
    // assigning first would count from 250 to 250 and show no movement.
    CountTo(coinValueText, coins, backendData->coins);
    CountTo(gemValueText, gems, backendData->gems);
    coins = backendData->coins;
    gems = backendData->gems;
}

void StatsUI::HandleLeaderboardChange() {
    if (backendData == nullptr) {
        return;
    }
    CountTo(xpValueText, xp, backendData->xp);
    xp = backendData->xp;
}

}  // namespace aero
