#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_control_path.h"
#include "engine/math/vector2.h"

namespace aero {

/// Scripted input: one JSON object per line, {"t": 1.0, "control": "<Keyboard>/enter",
/// "value": 1} for a button or axis, "value": [0.5, 0] for a 2D control. t is the game clock in
/// seconds (relative to the player's start), never less than an earlier line's. Blank lines are
/// allowed; a NUL byte is not. Each value component must lie in its control's range (a button 0 to
/// 1, a stick -1 to 1).
struct InputScript {
    struct Entry {
        double t = 0.0;
        InputControlPath control;
        bool isVector = false;
        Vector2 value;
        int line = 0;  // 1-based
    };

    std::vector<Entry> entries;  // in file order

    /// std::invalid_argument naming `sourceName` and the line for a malformed line, an unknown or
    /// read-only control, a value that does not fit the control or a time out of order.
    static InputScript Parse(std::string_view text, std::string_view sourceName = "input script");
    /// std::runtime_error when the file cannot be read or is a folder.
    static InputScript Load(const std::filesystem::path& file);
};

}  // namespace aero
