/*
 * Gives a control its value by reading the owning device's state through the control's definition.
 * Nothing is cached here, so controls defined over the same state see a write at once. The typed
 * reads check the control's type first, while Raw and Magnitude accept every type.
 */
#include "engine/input/input_control.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/device_layout.h"
#include "engine/input/input_device.h"

namespace aero {

const std::string& InputControl::Name() const {
    return def_.name;
}

std::string InputControl::Path() const {
    return "<" + device_.Layout() + ">/" + def_.name;
}

InputControlType InputControl::Type() const {
    return def_.type;
}

bool InputControl::IsReadOnly() const {
    return !def_.Writable();
}

float InputControl::ReadFloat() const {
    if (def_.type == InputControlType::Vector2) {
        throw std::logic_error("control '" + Path() + "' has a 2D value; read it as a Vector2");
    }
    return def_.x.Read(device_.state_);
}

Vector2 InputControl::ReadVector2() const {
    if (def_.type != InputControlType::Vector2) {
        throw std::logic_error("control '" + Path() + "' is a " + ToString(def_.type) +
                               ", not a Vector2; read it as a float");
    }
    return Raw();
}

// An axis at -0.7 has magnitude 0.7, so IsPressed holds for either direction.
float InputControl::Magnitude() const {
    const Vector2 raw = Raw();
    return def_.type == InputControlType::Vector2 ? raw.Magnitude() : std::fabs(raw.x);
}

// Skips the type check, so callers must know whether y means anything.
Vector2 InputControl::Raw() const {
    return {def_.x.Read(device_.state_), def_.y.Read(device_.state_)};
}

void InputControl::Write(Vector2 value) {
    def_.x.Write(device_.state_, value.x);
    def_.y.Write(device_.state_, value.y);
}

}  // namespace aero
