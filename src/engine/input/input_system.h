#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/input/input_control.h"
#include "engine/input/input_device.h"
#include "engine/input/stick_dead_zone.h"
#include "engine/math/vector2.h"

namespace aero {

class Engine;
class Gamepad;
class InputAction;
class InputActionMap;
class Keyboard;
class Mouse;
class Touchscreen;

/// Owns the input devices and delivers their input to the enabled actions.
///
/// Input is queued (QueueValue, the devices' helpers, the Feed* calls of a window adapter,
/// on-screen controls) and delivered in OnInput, at the start of the frame and before its fixed
/// steps, so every action callback runs on the main thread there. Within one delivery:
///   1. feeders run (scripted input) and may queue more for this same frame;
///   2. deltas and scroll that got no new event this frame return to zero;
///   3. actions enabled since the last delivery with an initial state check look at their controls;
///   4. queued values are applied one by one, in the order queued; each change reaches the actions
///      bound to the changed control before the next value is applied, so a press and a release
///      queued for the same frame still perform the press.
/// Input queued while delivering (by a callback) waits for the next frame.
///
/// A modal layer (a panel over the game) lets only the actions of its own map hear input while
/// it is the topmost one up. Putting a layer up cancels every other action in progress (a held
/// button does not stay performed underneath); those actions stay enabled but hear nothing, not
/// even their initial state checks, until the last layer comes down, and then only changes made
/// after it. Devices keep following their controls all the while.
class InputSystem : public EngineService {
  public:
    using FeederId = std::uint64_t;

    explicit InputSystem(Engine& engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// The current engine's input system, created on first use.
    static InputSystem& Current();

    // Devices -----------------------------------------------------------------------------------
    Keyboard& GetKeyboard() const { return *keyboard_; }
    Mouse& GetMouse() const { return *mouse_; }
    Gamepad& GetGamepad() const { return *gamepad_; }
    Touchscreen& GetTouchscreen() const { return *touchscreen_; }
    /// The shared device of `layout` that on-screen controls write to, created on first use. A
    /// binding to "<Gamepad>/leftStick" hears both the real gamepad's stick and this one's.
    InputDevice& VirtualDevice(std::string_view layout);
    /// Real devices first, then virtual ones in creation order. Devices are never removed.
    const std::vector<std::unique_ptr<InputDevice>>& Devices() const { return devices_; }
    /// A control of the real device of the path's layout; std::invalid_argument naming the path.
    InputControl& GetControl(std::string_view path) const;

    // Queueing ----------------------------------------------------------------------------------
    /// std::invalid_argument for an unknown or read-only control, or a value of the wrong kind (a
    /// float for a 2D control or the reverse). Paths address the real device of their layout.
    void QueueValue(std::string_view path, float value);
    void QueueValue(std::string_view path, Vector2 value);
    void QueueValue(InputControl& control, float value);
    void QueueValue(InputControl& control, Vector2 value);
    std::size_t QueuedCount() const { return queue_.size(); }

    // Window adapter ----------------------------------------------------------------------------
    // The names are this layer's control names ("enter", "leftArrow", "buttonSouth",
    // "leftStick/x"); an unknown or unsuitable name is ignored and returns false, so an adapter can
    // skip keys it has no name for. Stick y is up-positive, triggers are 0..1.
    bool FeedKey(std::string_view keyName, bool down);
    bool FeedMouseButton(std::string_view buttonName, bool down);
    void FeedMouseMotion(Vector2 position, Vector2 delta);
    void FeedMouseWheel(Vector2 amount);
    bool FeedGamepadButton(std::string_view buttonName, bool down);
    /// "leftStick/x", "leftStick/y", "rightStick/x", "rightStick/y", "leftTrigger", "rightTrigger".
    /// A stick axis goes through the stick dead zone together with the other axis of its stick
    /// (last fed), so both axes of that stick are queued. Only this feed applies the zone: queued
    /// values (scripts, the bot, on-screen controls) arrive as they are.
    bool FeedGamepadAxis(std::string_view axisName, float value);
    /// The radial dead zone of both gamepad sticks; clamped to [0, StickDeadZone::kMaxRadius].
    void SetStickDeadZone(float radius);
    const StickDeadZone& GetStickDeadZone() const { return stickDeadZone_; }
    /// A finger (0..9) going down, moving or lifting; false for a finger out of range.
    bool FeedTouch(int finger, bool down, Vector2 position, Vector2 delta);

    // Delivery ----------------------------------------------------------------------------------
    /// Feeders run at the start of every delivery with the frame's clock and may queue input that
    /// is delivered in that same frame (scripted input).
    FeederId AddFeeder(std::function<void(double clock)> feeder);
    bool RemoveFeeder(FeederId id);

    /// Hears every queued value as it is applied to a control of a real (not on-screen) device,
    /// with the delivery's clock, in the order applied: what a recording of the player needs.
    /// Values that on-screen controls write are left out, since replaying the pointers that
    /// moved them writes them again. One observer; an empty function removes it.
    using ValueObserver =
        std::function<void(double clock, const InputControl& control, Vector2 value)>;
    void SetValueObserver(ValueObserver observer) { valueObserver_ = std::move(observer); }

    // Modal layers ------------------------------------------------------------------------------
    using ModalId = std::uint64_t;
    /// Puts up a layer on which only the actions of `heard` hear input. May be called from a
    /// callback; the rest of that delivery already goes by the new layer.
    ModalId PushModal(const InputActionMap& heard);
    /// Takes layer `id` down wherever it is in the stack (panels close in any order); false when
    /// it is not up.
    bool PopModal(ModalId id);
    bool ModalUp() const { return !modals_.empty(); }
    /// Whether `action` hears input now: no layer is up, or it is of the topmost layer's map.
    bool Hears(const InputAction& action) const;

    /// Delivers everything queued, as the frame at game clock `clock`. OnInput calls this.
    void Deliver(double clock);
    /// The clock of the delivery in progress, or else the engine's clock: the time callbacks see.
    double Now() const;

    void OnInput() override;

  private:
    friend class InputAction;

    struct Listener {
        InputAction* action;  // null once the action stops listening
        std::size_t slot;
        const InputControl* control;
    };
    struct Registration {
        InputAction* action;
        std::vector<std::shared_ptr<Listener>> listeners;
    };
    struct QueuedValue {
        InputControl* control;
        Vector2 value;
    };
    struct Modal {
        ModalId id;
        const InputActionMap* heard;
    };
    struct Feeder {
        FeederId id;
        std::function<void(double)> call;
        bool removed = false;
    };

    // Called by InputAction on enable and disable.
    void Attach(InputAction& action, bool initialCheck);
    void Detach(InputAction& action);
    void Listen(Registration& registration, InputDevice* onlyDevice);

    void Enqueue(InputControl& control, Vector2 value, bool isVector);
    void Apply(InputControl& control, Vector2 value);
    void Dispatch(const InputControl& control);
    void RunInitialChecks();
    /// Cancels every action in progress that the topmost layer silences.
    void CancelSilenced();
    void ResetFrameControls(const std::vector<QueuedValue>& events);
    InputDevice& AddDevice(std::string_view layout, bool isVirtual);

    Engine& engine_;
    std::vector<std::unique_ptr<InputDevice>> devices_;
    Keyboard* keyboard_ = nullptr;
    Mouse* mouse_ = nullptr;
    Gamepad* gamepad_ = nullptr;
    Touchscreen* touchscreen_ = nullptr;

    std::vector<QueuedValue> queue_;
    std::vector<Registration> registrations_;  // in enable order
    std::unordered_map<const InputControl*, std::vector<std::shared_ptr<Listener>>> listeners_;
    std::vector<InputAction*> pendingChecks_;
    std::vector<Modal> modals_;  // the topmost last
    ModalId nextModalId_ = 1;
    std::vector<std::shared_ptr<Feeder>> feeders_;
    FeederId nextFeederId_ = 1;
    bool delivering_ = false;
    double deliveryClock_ = 0.0;
    StickDeadZone stickDeadZone_;
    ValueObserver valueObserver_;
    // What the hardware last reported for each stick, before the dead zone: left, right.
    Vector2 rawSticks_[2];
};

}  // namespace aero
