/*
 * Splits a control path into layout and control, looks both up in the device layouts, and returns
 * the names as the layout spells them. Equal controls therefore compare equal however their paths
 * were written. Each stage throws with the full path quoted.
 */
#include "engine/input/input_control_path.h"

#include <stdexcept>

#include "engine/input/device_layout.h"

namespace aero {

InputControlPath InputControlPath::Parse(std::string_view path) {
    const std::string quoted = "'" + std::string(path) + "'";
    const std::size_t close = path.find('>');
    // The empty test must precede front(); a close at 1 means "<>", with no layout name.
    if (path.empty() || path.front() != '<' || close == std::string_view::npos || close == 1) {
        throw std::invalid_argument("control path " + quoted +
                                    " must start with a device layout in angle brackets, as in "
                                    "'<Keyboard>/space'");
    }
    const std::string_view layoutName = path.substr(1, close - 1);
    const detail::DeviceLayout* layout = detail::FindLayout(layoutName);
    if (!layout) {
        throw std::invalid_argument("unknown control path " + quoted + ": no device layout '" +
                                    std::string(layoutName) +
                                    "' (known: " + detail::KnownLayoutNames() + ")");
    }
    const std::string_view rest = path.substr(close + 1);
    // Rejects both "<Keyboard>" and "<Keyboard>/".
    if (rest.size() < 2 || rest.front() != '/') {
        throw std::invalid_argument("control path " + quoted + " names no control after <" +
                                    layout->name + ">");
    }
    // Only the first slash is dropped, so "<Gamepad>/leftStick/x" looks up "leftStick/x".
    const std::string_view controlName = rest.substr(1);
    const int index = layout->IndexOf(controlName);
    if (index < 0) {
        throw std::invalid_argument("unknown control path " + quoted + ": " + layout->name +
                                    " has no control '" + std::string(controlName) + "'");
    }
    // Taken from the layout, not the input, so aliases and letter case disappear here.
    return {layout->name, layout->controls[index].name};
}

std::string InputControlPath::ToString() const {
    return "<" + layout + ">/" + control;
}

}  // namespace aero
