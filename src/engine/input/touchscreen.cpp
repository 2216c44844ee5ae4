/*
 * Translates finger events into queued values on the "touch0".."touch9" controls. Each finger's
 * last queued position is kept, so a move can be sent as a difference; BeginTouch sets the
 * starting point that later MoveTouch calls measure from.
 */
#include "engine/input/touchscreen.h"

#include <stdexcept>
#include <string>

#include "engine/input/device_layout.h"

namespace aero {

Touchscreen::Touchscreen(InputSystem& system, std::string name, bool isVirtual)
    : InputDevice(system, *detail::FindLayout("Touchscreen"), std::move(name), isVirtual) {}

// Finger 3 with "press" gives "touch3/press". Callers build the name before they index
// queuedPositions_, so this range check guards the array too.
std::string Touchscreen::Finger(int finger, const char* leaf) {
    if (finger < 0 || finger >= kMaxTouches) {
        throw std::out_of_range("touch finger " + std::to_string(finger) + " is not in 0.." +
                                std::to_string(kMaxTouches - 1));
    }
    return "touch" + std::to_string(finger) + "/" + leaf;
}

void Touchscreen::BeginTouch(int finger, Vector2 position) {
    // Position first, so a handler of the press already reads where the finger is.
    Queue(Finger(finger, "position"), position);
    Queue(Finger(finger, "press"), 1.0f);
    // Without this the first move would be measured from where the finger's previous touch ended.
    queuedPositions_[finger] = position;
}

void Touchscreen::MoveTouch(int finger, Vector2 position) {
    Queue(Finger(finger, "delta"), position - queuedPositions_[finger]);
    Queue(Finger(finger, "position"), position);
    queuedPositions_[finger] = position;
}

void Touchscreen::EndTouch(int finger) {
    Queue(Finger(finger, "press"), 0.0f);
}

}  // namespace aero
