/*
 * Feeds the control entries of an input script into the InputSystem as the game clock reaches
 * them. While enabled it is registered as a feeder, which Deliver calls before it takes the queue,
 * so a due entry is delivered in the same frame.
 */
#include "engine/input/input_script_player.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace aero {

InputScriptPlayer::InputScriptPlayer(InputScript script, double startClock) {
    Play(std::move(script), startClock);
}

void InputScriptPlayer::Play(InputScript script, double startClock) {
    // Runs before any member changes, so a refused script leaves the old one in place. Equal times
    // count as sorted.
    const auto early = std::is_sorted_until(script.entries.begin(), script.entries.end(),
                                            [](const auto& a, const auto& b) { return a.t < b.t; });
    if (early != script.entries.end()) {
        throw std::invalid_argument("input script line " + std::to_string(early->line) +
                                    " comes before the line above it in time");
    }
    entries_ = std::move(script.entries);
    next_ = 0;
    startClock_ = startClock;
}

void InputScriptPlayer::OnEnable() {
    system_ = &gameObject().GetEngine().Service<InputSystem>();
    // The lambda holds this, so OnDisable has to remove it before the player goes away.
    feeder_ = system_->AddFeeder([this](double clock) { Feed(clock); });
}

void InputScriptPlayer::OnDisable() {
    if (system_) {
        system_->RemoveFeeder(feeder_);
        system_ = nullptr;
    }
}

void InputScriptPlayer::Feed(double clock) {
    // Each due entry advances next_, skipped kinds included, so Remaining and Finished count those
    // too.
    while (next_ < entries_.size() && clock + kClockTolerance >= startClock_ + entries_[next_].t) {
        const InputScript::Entry& entry = entries_[next_++];
        // Pointer and screen lines are the window's to play (the interface sits above input).
        if (entry.kind != InputScript::Kind::Control) {
            continue;
        }
        InputControl& control = system_->GetControl(entry.control.ToString());
        if (entry.isVector) {
            system_->QueueValue(control, entry.value);
        } else {
            system_->QueueValue(control, entry.value.x);
        }
    }
}

}  // namespace aero
