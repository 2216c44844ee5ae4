/*
 * Builds the fixed control tables of the keyboard, mouse, gamepad and touchscreen, and reads and
 * writes control values in a device's state, a flat array of floats. While controls are added,
 * LayoutBuilder hands out slot numbers in sequence; Finish then turns names and aliases into a
 * lower-cased lookup. ControlSource holds slot numbers rather than values, so a single layout can
 * describe several devices. Each state array must have at least slotCount entries, because slots
 * are indexed without a bounds check. FindLayout hands out pointers into one static table that is
 * built on first use and not modified afterwards.
 */
#include "engine/input/device_layout.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

namespace aero::detail {

float ControlSource::Read(const std::vector<float>& state) const {
    switch (kind) {
        case Kind::None:
            return 0.0f;
        case Kind::Slot:
            return state[a];
        case Kind::Split:
            // With 0.25 in the negative slot and 1 in the positive one this reads 0.75; two fully
            // pressed buttons cancel to 0.
            return state[b] - state[a];
        case Kind::Half:
            // With sign -1, a stored -0.6 reads as 0.6, while a stored 0.6 becomes -0.6 and is
            // clamped to 0.
            return std::max(sign * state[a], 0.0f);
        case Kind::Max: {
            // Starting from 0 makes an empty slot list read as unpressed.
            float best = 0.0f;
            for (int slot : slots) {
                best = std::max(best, state[slot]);
            }
            return best;
        }
    }
    // Reached only if kind holds a value outside the enum.
    return 0.0f;
}

// Stores a value so that Read returns it again. Half and Max leave the state untouched, since a
// single result does not determine the slots behind it, and None has no slot to store into.
void ControlSource::Write(std::vector<float>& state, float value) const {
    switch (kind) {
        case Kind::Slot:
            state[a] = value;
            break;
        case Kind::Split:
            // Both slots are written so that the opposite direction is released: -0.4 stores 0.4
            // in a and 0 in b, which Read turns back into -0.4.
            state[a] = std::max(-value, 0.0f);
            state[b] = std::max(value, 0.0f);
            break;
        default:
            break;
    }
}

// Leaves what is already in the vector and does not remove duplicates, so the slots of x and y can
// be gathered into the same one.
void ControlSource::CollectSlots(std::vector<int>& out) const {
    switch (kind) {
        case Kind::None:
            break;
        case Kind::Slot:
        case Kind::Half:
            out.push_back(a);
            break;
        case Kind::Split:
            out.push_back(a);
            out.push_back(b);
            break;
        case Kind::Max:
            out.insert(out.end(), slots.begin(), slots.end());
            break;
    }
}

std::string ToLower(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a signed char can produce for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

int DeviceLayout::IndexOf(std::string_view controlName) const {
    // The query is lowered in the same way as the keys in Register; the two must stay in step or
    // lookups miss.
    auto it = lookup.find(ToLower(controlName));
    return it == lookup.end() ? -1 : it->second;
}

namespace {

ControlSource Slot(int slot) {
    return {ControlSource::Kind::Slot, slot, -1, 1.0f, {}};
}
// The negative slot goes first, matching Read's state[b] - state[a].
ControlSource Split(int negative, int positive) {
    return {ControlSource::Kind::Split, negative, positive, 1.0f, {}};
}
ControlSource Half(int slot, float sign) {
    return {ControlSource::Kind::Half, slot, -1, sign, {}};
}
ControlSource Max(std::vector<int> slots) {
    return {ControlSource::Kind::Max, -1, -1, 1.0f, std::move(slots)};
}

constexpr float kAxisLimit = 1.0f;
// Pixels: well beyond the largest screen, so any real pointer fits and no sum of them overflows.
constexpr float kPointerLimit = 100000.0f;

// Collects one layout and is spent once Finish has moved it out. Slots and controls are numbered
// separately: "shift" owns no slot of its own, and "dpad/x" reads two.
class LayoutBuilder {
  public:
    explicit LayoutBuilder(std::string name) { layout_.name = std::move(name); }

    int NewSlot() { return layout_.slotCount++; }

    void Add(ControlDef def) { layout_.controls.push_back(std::move(def)); }

    /// A button with its own state slot; returns the slot.
    int Button(std::string name, std::vector<std::string> aliases = {}) {
        const int slot = NewSlot();
        // The range is left out here, so a button keeps ControlDef's default of 0 to 1.
        Add({std::move(name), std::move(aliases), InputControlType::Button, Slot(slot), {}, false});
        return slot;
    }

    /// A 2D control with x and y children, each name also reachable under every alias prefix;
    /// each component from -limit to limit.
    void Vector(const std::string& name, ControlSource x, ControlSource y, float limit,
                const std::vector<std::string>& aliasPrefixes = {}, bool resets = false) {
        Add({name, aliasPrefixes, InputControlType::Vector2, x, y, resets, -limit, limit});
        // The children use the same slots as the parent, so a write through either is seen by
        // both. Only the parent carries the reset flag.
        Add({name + "/x",
             Suffixed(aliasPrefixes, "/x"),
             InputControlType::Axis,
             x,
             {},
             false,
             -limit,
             limit});
        Add({name + "/y",
             Suffixed(aliasPrefixes, "/y"),
             InputControlType::Axis,
             y,
             {},
             false,
             -limit,
             limit});
    }

    /// A stick: x, y and the four read-only half-axis directions.
    void Stick(const std::string& name) {
        const int x = NewSlot();
        const int y = NewSlot();
        Vector(name, Slot(x), Slot(y), kAxisLimit);
        // Positive y is up. At y = -0.7, "down" reads 0.7 and "up" reads 0; the four directions
        // take no slots of their own.
        Add({name + "/up", {}, InputControlType::Button, Half(y, 1.0f), {}, false});
        Add({name + "/down", {}, InputControlType::Button, Half(y, -1.0f), {}, false});
        Add({name + "/left", {}, InputControlType::Button, Half(x, -1.0f), {}, false});
        Add({name + "/right", {}, InputControlType::Button, Half(x, 1.0f), {}, false});
    }

    DeviceLayout Finish() {
        // A control's position in the list is the index that IndexOf returns, so controls must not
        // be reordered after this loop.
        for (int i = 0; i < static_cast<int>(layout_.controls.size()); ++i) {
            const ControlDef& def = layout_.controls[i];
            Register(def.name, i);
            for (const std::string& alias : def.aliases) {
                Register(alias, i);
            }
        }
        // The explicit move is needed because returning a member would otherwise copy it.
        return std::move(layout_);
    }

  private:
    static std::vector<std::string> Suffixed(const std::vector<std::string>& prefixes,
                                             const char* suffix) {
        std::vector<std::string> names;
        for (const std::string& prefix : prefixes) {
            names.push_back(prefix + suffix);
        }
        return names;
    }

    void Register(const std::string& name, int index) {
        // emplace leaves an existing entry alone and reports false, so a clash is caught even when
        // two names differ only in case.
        if (!layout_.lookup.emplace(ToLower(name), index).second) {
            throw std::logic_error("device layout " + layout_.name + " names '" + name + "' twice");
        }
    }

    DeviceLayout layout_;
};

DeviceLayout MakeKeyboard() {
    LayoutBuilder b("Keyboard");
    std::vector<int> keys;
    auto key = [&](std::string name, std::vector<std::string> aliases = {}) {
        const int slot = b.Button(std::move(name), std::move(aliases));
        // Remembers each physical key's slot for "anyKey" below.
        keys.push_back(slot);
        return slot;
    };
    for (const char* name :
         {"space", "enter", "tab", "backquote", "quote", "semicolon", "comma", "period", "slash",
          "backslash", "leftBracket", "rightBracket", "minus", "equals"}) {
        key(name);
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        key(std::string(1, c));
    }
    for (char c = '0'; c <= '9'; ++c) {
        // The key 7 answers to "7" and "digit7". The std::string wrapper matters: adding a char to
        // a bare literal would be pointer arithmetic.
        key(std::string(1, c), {std::string("digit") + c});
    }
    const int leftShift = key("leftShift");
    const int rightShift = key("rightShift");
    const int leftAlt = key("leftAlt");
    const int rightAlt = key("rightAlt", {"altGr"});
    const int leftCtrl = key("leftCtrl");
    const int rightCtrl = key("rightCtrl");
    const int leftMeta = key("leftMeta", {"leftWindows", "leftApple", "leftCommand"});
    const int rightMeta = key("rightMeta", {"rightWindows", "rightApple", "rightCommand"});
    for (const char* name : {"contextMenu",    "escape",     "leftArrow",   "rightArrow",
                             "upArrow",        "downArrow",  "backspace",   "pageDown",
                             "pageUp",         "home",       "end",         "insert",
                             "delete",         "capsLock",   "numLock",     "printScreen",
                             "scrollLock",     "pause",      "numpadEnter", "numpadDivide",
                             "numpadMultiply", "numpadPlus", "numpadMinus", "numpadPeriod",
                             "numpadEquals"}) {
        key(name);
    }
    for (char c = '0'; c <= '9'; ++c) {
        key(std::string("numpad") + c);
    }
    for (int f = 1; f <= 12; ++f) {
        key("f" + std::to_string(f));
    }
    // The combined modifiers are added directly, not through key, because they have no slot and
    // their left and right keys are already in the list for "anyKey".
    b.Add({"shift", {}, InputControlType::Button, Max({leftShift, rightShift}), {}, false});
    b.Add({"alt", {}, InputControlType::Button, Max({leftAlt, rightAlt}), {}, false});
    b.Add({"ctrl", {}, InputControlType::Button, Max({leftCtrl, rightCtrl}), {}, false});
    b.Add({"meta", {}, InputControlType::Button, Max({leftMeta, rightMeta}), {}, false});
    // Must come after the last key call, since Max receives the list as it stands here.
    b.Add({"anyKey", {}, InputControlType::Button, Max(keys), {}, false});
    return b.Finish();
}

DeviceLayout MakeMouse() {
    LayoutBuilder b("Mouse");
    const int px = b.NewSlot();
    const int py = b.NewSlot();
    b.Vector("position", Slot(px), Slot(py), kPointerLimit);
    const int dx = b.NewSlot();
    const int dy = b.NewSlot();
    // Movement and scroll carry the reset flag; the position above does not, so it keeps its last
    // value.
    b.Vector("delta", Slot(dx), Slot(dy), kPointerLimit, {}, true);
    const int sx = b.NewSlot();
    const int sy = b.NewSlot();
    b.Vector("scroll", Slot(sx), Slot(sy), kPointerLimit, {}, true);
    for (const char* name :
         {"leftButton", "rightButton", "middleButton", "forwardButton", "backButton"}) {
        b.Button(name);
    }
    return b.Finish();
}

DeviceLayout MakeGamepad() {
    LayoutBuilder b("Gamepad");
    b.Button("buttonSouth", {"a", "cross"});
    b.Button("buttonEast", {"b", "circle"});
    b.Button("buttonWest", {"x", "square"});
    b.Button("buttonNorth", {"y", "triangle"});
    b.Button("leftShoulder");
    b.Button("rightShoulder");
    b.Button("leftTrigger");
    b.Button("rightTrigger");
    b.Button("start");
    b.Button("select");
    b.Button("leftStickPress");
    b.Button("rightStickPress");
    b.Stick("leftStick");
    b.Stick("rightStick");
    // The four buttons own the slots and the 2D control is derived from them. Writing -1 to
    // "dpad/x" therefore presses left and releases right.
    const int up = b.Button("dpad/up");
    const int down = b.Button("dpad/down");
    const int left = b.Button("dpad/left");
    const int right = b.Button("dpad/right");
    b.Vector("dpad", Split(left, right), Split(down, up), kAxisLimit);
    return b.Finish();
}

DeviceLayout MakeTouchscreen() {
    LayoutBuilder b("Touchscreen");
    constexpr int kTouches = 10;
    // Each touch takes five slots, one for press and two each for position and delta, so ten
    // touches use 50.
    for (int i = 0; i < kTouches; ++i) {
        const std::string touch = "touch" + std::to_string(i);
        // The first finger is also the primary touch and the screen's own pointer controls.
        auto aliases = [&](const std::string& leaf) {
            // For touch 0, "touch0/position/x" can also be reached as "primaryTouch/position/x"
            // and "position/x". Giving other touches these aliases would make Register throw.
            return i == 0 ? std::vector<std::string>{"primaryTouch/" + leaf, leaf}
                          : std::vector<std::string>{};
        };
        b.Button(touch + "/press", aliases("press"));
        const int px = b.NewSlot();
        const int py = b.NewSlot();
        b.Vector(touch + "/position", Slot(px), Slot(py), kPointerLimit, aliases("position"));
        const int dx = b.NewSlot();
        const int dy = b.NewSlot();
        b.Vector(touch + "/delta", Slot(dx), Slot(dy), kPointerLimit, aliases("delta"), true);
    }
    return b.Finish();
}

const std::vector<DeviceLayout>& Layouts() {
    // A function-local static is initialized once, even when several threads arrive together. An
    // exception from Register reaches the caller, and the next call tries again.
    static const std::vector<DeviceLayout> layouts = [] {
        std::vector<DeviceLayout> all;
        all.push_back(MakeKeyboard());
        all.push_back(MakeMouse());
        all.push_back(MakeGamepad());
        all.push_back(MakeTouchscreen());
        return all;
    }();
    return layouts;
}

}  // namespace

const DeviceLayout* FindLayout(std::string_view name) {
    const std::string lower = ToLower(name);
    for (const DeviceLayout& layout : Layouts()) {
        if (ToLower(layout.name) == lower) {
            // The pointer stays valid until static destruction because the vector does not change
            // after it is built.
            return &layout;
        }
    }
    return nullptr;
}

std::string KnownLayoutNames() {
    std::string names;
    for (const DeviceLayout& layout : Layouts()) {
        // The separator goes in front of each name but the first, so none trails at the end.
        names += (names.empty() ? "" : ", ") + layout.name;
    }
    return names;
}

}  // namespace aero::detail
