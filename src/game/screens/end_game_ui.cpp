/*
 * Fills the end screen from the run's record, animates it, and settles the run when the player
 * goes home. OnEnable calls ShowScoreCard, which writes the final values and then chains four rows
 * and a closing element onto one tween sequence; OnDisable kills that sequence. BackToHome takes
 * its amounts from the same record, passes them to the backend and the fly-in events, then
 * switches screen and state.
 */
#include "game/screens/end_game_ui.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/backend/backend_manager.h"
#include "game/backend/currency.h"
#include "game/flow/extension_methods.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "game/manager/game_manager.h"
#include "game/screens/canvas_manager.h"
#include "game/sound/ui_sound.h"

namespace aero {
namespace {

void SetText(const Ref<Text>& label, std::string text) {
    if (Text* shown = label.Get()) {
        shown->text = std::move(text);
    }
}

}  // namespace

void EndGameUI::Start() {
    if (Button* button = backToHomeButton.Get()) {
        button->onClick.AddListener(*this, [this] { BackToHome(); });
    }
}

void EndGameUI::OnEnable() {
    ShowScoreCard();
}

void EndGameUI::OnDisable() {
    _sequence.Kill();
}

void EndGameUI::ShowScoreCard() {
    isClicked = false;
    // Without a record the labels keep their text and no sequence is built.
    if (gameloopData == nullptr) {
        return;
    }
    const GameloopData& run = *gameloopData;
    const float duration = run.endTime - run.startTime;
    const int xp = run.xp();
    SetText(playerEnemiedKillText, std::to_string(run.enemyKilled));
    SetText(playerTimeTaken, ExtensionMethods::SecondsToTimeFormat(duration));
    SetText(playerCoinCollectedText, std::to_string(run.coinCollected));
    // Set with the others, so the row never pops in showing an earlier run's value.
    SetText(playerXPText, "+" + std::to_string(xp));

    // The earlier sequence is stopped first, as two at once would both write to the same labels,
    // bars and scales.
    _sequence.Kill();
    _sequence = Tweens::NewSequence(this);
    AnimateRowInt(rowImage_1.Get(), fill_1.Get(), playerEnemiedKillText.Get(), run.enemyKilled, "",
                  _sequence);
    AnimateRowFloat(rowImage_2.Get(), fill_2.Get(), playerTimeTaken.Get(), duration, _sequence);
    AnimateRowInt(rowImage_3.Get(), fill_3.Get(), playerCoinCollectedText.Get(), run.coinCollected,
                  "+", _sequence);
    AnimateRowInt(rowImage_4.Get(), fill_4.Get(), playerXPText.Get(), xp, "+", _sequence);
    if (Image* closing = rowImage_5.Get()) {
        closing->transform().SetLocalScale(Vector3::Zero());
        // With all four rows present, each taking 0.25 + 1 s, this pop starts at 5 s and ends at
        // 5.25 s.
        _sequence.Append(Tweens::Scale(closing->transform(), 1.f, kPopSeconds));
    }
}

void EndGameUI::AnimateRowInt(Image* rowImage, Image* fill, Text* textMesh, int data,
                              const std::string& textAdded, const Sequence& sequence) {
    AppendPop(rowImage, sequence);
    // The setter holds a Ref and resolves it at each step, so a step whose label is gone writes
    // nothing.
    const Ref<Text> label = textMesh;
    // With data 40 and textAdded "+", the label runs from "+0" to "+40".
    sequence.Append(Tweens::Int(textMesh, 0, data, kCountSeconds, [label, textAdded](int value) {
        SetText(label, textAdded + std::to_string(value));
    }));
    // Has to follow the count directly, because the bar joins the tween appended last.
    AppendFill(fill, sequence);
}

void EndGameUI::AnimateRowFloat(Image* rowImage, Image* fill, Text* textMesh, float data,
                                const Sequence& sequence) {
    AppendPop(rowImage, sequence);
    const Ref<Text> label = textMesh;
    sequence.Append(Tweens::Float(textMesh, 0.f, data, kCountSeconds, [label](float value) {
        SetText(label, ExtensionMethods::SecondsToTimeFormat(value));
    }));
    AppendFill(fill, sequence);
}

void EndGameUI::AppendPop(Image* rowImage, const Sequence& sequence) {
    if (rowImage == nullptr) {
        return;
    }
    // Scaled to zero while the sequence is being built, not when the row's turn comes, so later
    // rows stay out of sight until then.
    rowImage->transform().SetLocalScale(Vector3::Zero());
    sequence.Append(Tweens::Scale(rowImage->transform(), 1.f, kPopSeconds));
    // Appended after the pop and before the count, so the sound falls between them; the sound
    // instance is looked up at that moment.
    sequence.AppendCallback([] {
        if (UISound* sound = UISound::instance) {
            sound->PlaySound(UISoundType::ui_rise);
        }
    });
}

void EndGameUI::AppendFill(Image* fill, const Sequence& sequence) {
    if (fill == nullptr) {
        return;
    }
    // Emptied at build time, so a bar filled by an earlier run does not show full before its turn.
    fill->SetFillAmount(0.f);
    const Ref<Image> bar = fill;
    // Joined to the count: the bar shows the row's progress, so it always fills completely.
    sequence.Join(Tweens::Float(fill, 0.f, 1.f, kCountSeconds, [bar](float amount) {
        if (Image* image = bar.Get()) {
            image->SetFillAmount(amount);
        }
    }));
}

void EndGameUI::BackToHome() {
    // Covers a call that arrives while the steps below run, for example from one of the events
    // they invoke; without it the run could be credited twice.
    if (isClicked) {
        return;
    }
    isClicked = true;
    // Read before the state change: entering MainMenu zeroes the record.
    const int coins = gameloopData ? gameloopData->coinCollected : 0;
    const int xp = gameloopData ? gameloopData->xp() : 0;
    BackendManager* backend = BackendManager::instance;
    // An amount of zero skips both the credit and the fly-in. Backend and events are checked
    // separately, so the animation still plays without a backend.
    if (coins > 0) {
        if (backend != nullptr) {
            backend->AddVirtualCurrency(coins, CurrencyCode::CN);
        }
        if (gameEvents != nullptr) {
            gameEvents->OnAnimateCoins.Invoke();
        }
    }
    if (xp > 0) {
        if (backend != nullptr) {
            backend->SendLeaderboard(xp);
        }
        if (gameEvents != nullptr) {
            gameEvents->OnAnimateXp.Invoke();
        }
    }
    if (CanvasManager* screens = CanvasManager::instance) {
        // Hiding the end screen here also ends a build-up still under way, through OnDisable.
        screens->Show(CanvasID::STARTMENU);
    }
    if (GameManager* manager = GameManager::Instance) {
        manager->ChangeState(GameStates::MainMenu);
    }
    // Released so that the button works again after the next run.
    isClicked = false;
}

}  // namespace aero
