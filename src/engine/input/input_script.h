#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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
///
/// Three more kinds of line carry what a recording of a window run needs:
///   {"t": 1.0, "pointer": "down", "position": [640, 360], "id": 0}: a pointer event for the
///     interface ("move", "down" or "up"; id 0, the default, is the mouse), position in pixels
///     from the bottom-left, each component within ±100000;
///   {"t": 0.5, "screen": [1280, 720]}: the window's size from then on, 1 to 16384 each way;
///   {"frame": 0.5}: a frame ran at this game clock. Frames come in rising order; a script that
///     has them is replayed on exactly those frames, the first being the one at whose end the game
///     scene loads. "answers": [3, 4] on a frame line lists the backend exchanges whose answers
///     ran at the start of that frame (numbered in the order they were sent); a headless replay
///     runs exactly those there, so answers land where they did in the window.
struct InputScript {
    enum class Kind { Control, Pointer, Screen };
    enum class PointerAction { Move, Down, Up };

    struct Entry {
        double t = 0.0;
        Kind kind = Kind::Control;
        InputControlPath control;  // Control
        bool isVector = false;     // Control
        PointerAction pointer = PointerAction::Move;
        int pointerId = 0;
        /// A control's value, a pointer's position or the screen's size.
        Vector2 value;
        int line = 0;  // 1-based
    };

    std::vector<Entry> entries;  // in file order
    std::vector<double> frames;  // in rising order
    /// A frame line's "answers": the backend exchanges whose answers that frame ran, by number.
    std::map<double, std::vector<std::uint64_t>> answers;

    /// std::invalid_argument naming `sourceName` and the line for a malformed line, an unknown or
    /// read-only control, a value that does not fit the control or a time out of order.
    static InputScript Parse(std::string_view text, std::string_view sourceName = "input script");
    /// std::runtime_error when the file cannot be read or is a folder.
    static InputScript Load(const std::filesystem::path& file);
};

}  // namespace aero
