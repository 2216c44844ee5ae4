/*
 * Feeds the interface part of an input script to the canvas and the event system. The constructor
 * keeps the entries that are not control lines, and QueueDue walks them once with a cursor that
 * only moves forward, so clocks must not run backwards.
 */
#include "app/interface_script_player.h"

#include "engine/core/routine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace aero {

InterfaceScriptPlayer::InterfaceScriptPlayer(const InputScript& script) {
    for (const InputScript::Entry& entry : script.entries) {
        if (entry.kind != InputScript::Kind::Control) {
            entries_.push_back(entry);
        }
    }
}

void InterfaceScriptPlayer::QueueDue(double clock) {
    EventSystem& events = EventSystem::Current();
    // Stops at the first entry not yet due, so the entries must be in time order. With entries at
    // 0.1 and 0.2, a call at 0.3 injects both, in that order.
    while (next_ < entries_.size() && clock + kClockTolerance >= entries_[next_].t) {
        const InputScript::Entry& entry = entries_[next_++];
        if (entry.kind == InputScript::Kind::Screen) {
            // Takes effect at once, so pointer entries after it in the same call already meet the
            // new size.
            Canvas::SetScreenSize(entry.value.x, entry.value.y);
            continue;
        }
        switch (entry.pointer) {
            case InputScript::PointerAction::Move:
                events.PointerMove(entry.value, entry.pointerId);
                break;
            case InputScript::PointerAction::Down:
                events.PointerDown(entry.value, entry.pointerId);
                break;
            case InputScript::PointerAction::Up:
                events.PointerUp(entry.value, entry.pointerId);
                break;
        }
    }
}

}  // namespace aero
