/*
 * Owns the input devices, queues raw values and turns them into control changes that enabled
 * actions hear. Values come in through QueueValue, the Feed methods and registered feeders, and
 * wait in the queue for Deliver. Deliver calls the feeders, takes the queue, returns per-frame
 * controls to zero, runs pending initial checks and then applies the values in order through Apply
 * and Dispatch. Attach and Detach keep the listeners in step with the actions, and the top modal
 * layer decides which action map is heard.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/input/device_layout.h"
#include "engine/input/gamepad.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_map.h"
#include "engine/input/input_control_path.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/touchscreen.h"

namespace aero {

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    // The casts hold because AddDevice picks the class by the same layout name.
    keyboard_ = static_cast<Keyboard*>(&AddDevice("Keyboard", false));
    mouse_ = static_cast<Mouse*>(&AddDevice("Mouse", false));
    gamepad_ = static_cast<Gamepad*>(&AddDevice("Gamepad", false));
    touchscreen_ = static_cast<Touchscreen*>(&AddDevice("Touchscreen", false));
}

InputSystem::~InputSystem() {
    // Actions may outlive the engine (a test's local set); they end up disabled, silently.
    for (Registration& registration : registrations_) {
        for (const auto& listener : registration.listeners) {
            listener->action = nullptr;
        }
        registration.action->DetachedBySystem();
    }
}

InputSystem& InputSystem::Current() {
    return Engine::Current().Service<InputSystem>();
}

// Devices -------------------------------------------------------------------------------------

InputDevice& InputSystem::AddDevice(std::string_view layout, bool isVirtual) {
    const detail::DeviceLayout* found = detail::FindLayout(layout);
    if (!found) {
        throw std::invalid_argument("unknown device layout '" + std::string(layout) +
                                    "' (known: " + detail::KnownLayoutNames() + ")");
    }
    const std::string name = found->name + (isVirtual ? " (on-screen)" : "");
    std::unique_ptr<InputDevice> device;
    if (found->name == "Keyboard") {
        device.reset(new Keyboard(*this, name, isVirtual));
    } else if (found->name == "Mouse") {
        device.reset(new Mouse(*this, name, isVirtual));
    } else if (found->name == "Gamepad") {
        device.reset(new Gamepad(*this, name, isVirtual));
    } else {
        // Any known layout not named above becomes a Touchscreen, so a new layout needs its own
        // branch.
        device.reset(new Touchscreen(*this, name, isVirtual));
    }
    InputDevice* added = device.get();
    devices_.push_back(std::move(device));
    // Enabled actions start hearing the new device's controls at once.
    for (Registration& registration : registrations_) {
        registration.action->Resolve(*this);
        // Listening is limited to the new device, because controls of the older ones already have
        // their listeners.
        Listen(registration, added);
    }
    return *added;
}

InputDevice& InputSystem::VirtualDevice(std::string_view layout) {
    // An unknown layout matches no device and falls through to AddDevice, which throws. For a
    // known one, later calls return the device the first call made.
    const detail::DeviceLayout* found = detail::FindLayout(layout);
    for (const auto& device : devices_) {
        if (found && device->IsVirtual() && device->Layout() == found->name) {
            return *device;
        }
    }
    return AddDevice(layout, true);
}

InputControl& InputSystem::GetControl(std::string_view path) const {
    // On-screen devices are passed over, so a path names the hardware device even when both share
    // a layout.
    const InputControlPath parsed = InputControlPath::Parse(path);
    for (const auto& device : devices_) {
        if (!device->IsVirtual() && device->Layout() == parsed.layout) {
            return device->GetControl(parsed.control);
        }
    }
    throw std::logic_error("no device of layout " + parsed.layout);
}

// Queueing ------------------------------------------------------------------------------------

void InputSystem::QueueValue(std::string_view path, float value) {
    Enqueue(GetControl(path), {value, 0.0f}, false);
}

void InputSystem::QueueValue(std::string_view path, Vector2 value) {
    Enqueue(GetControl(path), value, true);
}

void InputSystem::QueueValue(InputControl& control, float value) {
    Enqueue(control, {value, 0.0f}, false);
}

void InputSystem::QueueValue(InputControl& control, Vector2 value) {
    Enqueue(control, value, true);
}

void InputSystem::Enqueue(InputControl& control, Vector2 value, bool isVector) {
    if (control.IsReadOnly()) {
        throw std::invalid_argument("control '" + control.Path() +
                                    "' is derived from other controls and cannot be written");
    }
    const bool wantsVector = control.Type() == InputControlType::Vector2;
    if (wantsVector != isVector) {
        throw std::invalid_argument(
            "control '" + control.Path() + "' takes " +
            (wantsVector ? "a Vector2 value, not a float" : "a float value, not a Vector2"));
    }
    // Holds a bare pointer to the control until Deliver, so the control must live that long.
    queue_.push_back({&control, value});
}

// Window adapter ------------------------------------------------------------------------------

namespace {

// Gives null for an unknown name, a read-only control or the wrong shape, so a Feed method can
// answer false where Enqueue would throw.
InputControl* Writable(InputDevice& device, std::string_view name, bool wantVector) {
    InputControl* control = device.TryGetControl(name);
    if (!control || control->IsReadOnly() ||
        (control->Type() == InputControlType::Vector2) != wantVector) {
        return nullptr;
    }
    return control;
}

}  // namespace

bool InputSystem::FeedKey(std::string_view keyName, bool down) {
    InputControl* key = Writable(*keyboard_, keyName, false);
    if (key) {
        Enqueue(*key, {down ? 1.0f : 0.0f, 0.0f}, false);
    }
    return key != nullptr;
}

bool InputSystem::FeedMouseButton(std::string_view buttonName, bool down) {
    InputControl* button = Writable(*mouse_, buttonName, false);
    if (button) {
        Enqueue(*button, {down ? 1.0f : 0.0f, 0.0f}, false);
    }
    return button != nullptr;
}

void InputSystem::FeedMouseMotion(Vector2 position, Vector2 delta) {
    // Delta goes first, so a handler that hears the position change finds this motion's delta
    // already applied.
    Enqueue(mouse_->GetControl("delta"), delta, true);
    Enqueue(mouse_->GetControl("position"), position, true);
}

void InputSystem::FeedMouseWheel(Vector2 amount) {
    Enqueue(mouse_->GetControl("scroll"), amount, true);
}

bool InputSystem::FeedGamepadButton(std::string_view buttonName, bool down) {
    InputControl* button = Writable(*gamepad_, buttonName, false);
    if (button) {
        Enqueue(*button, {down ? 1.0f : 0.0f, 0.0f}, false);
    }
    return button != nullptr;
}

bool InputSystem::FeedGamepadAxis(std::string_view axisName, float value) {
    InputControl* axis = Writable(*gamepad_, axisName, false);
    if (!axis) {
        return false;
    }
    const std::size_t slash = axisName.find('/');
    const std::string_view stick = axisName.substr(0, slash);
    const int index = stick == "leftStick" ? 0 : stick == "rightStick" ? 1 : -1;
    if (index < 0 || slash == std::string_view::npos) {
        Enqueue(*axis, {value, 0.0f}, false);
        return true;
    }
    // The dead zone takes both axes together, but they arrive one at a time. The raw pair is
    // therefore kept and both zoned components are queued again: with raw (0.1, 0) and a new y of
    // 0.9, x is worked out afresh from (0.1, 0.9). Keeping the values unzoned avoids applying the
    // zone twice.
    Vector2& raw = rawSticks_[index];
    (axisName.substr(slash + 1) == "x" ? raw.x : raw.y) = value;
    const Vector2 zoned = stickDeadZone_.Apply(raw);
    const std::string name(stick);
    Enqueue(*Writable(*gamepad_, name + "/x", false), {zoned.x, 0.0f}, false);
    Enqueue(*Writable(*gamepad_, name + "/y", false), {zoned.y, 0.0f}, false);
    return true;
}

void InputSystem::SetStickDeadZone(float radius) {
    stickDeadZone_.radius = std::clamp(radius, 0.f, StickDeadZone::kMaxRadius);
}

bool InputSystem::FeedTouch(int finger, bool down, Vector2 position, Vector2 delta) {
    if (finger < 0 || finger >= Touchscreen::kMaxTouches) {
        return false;
    }
    const std::string touch = "touch" + std::to_string(finger) + "/";
    Enqueue(touchscreen_->GetControl(touch + "position"), position, true);
    if (delta != Vector2::Zero()) {
        Enqueue(touchscreen_->GetControl(touch + "delta"), delta, true);
    }
    // Press comes last, so a handler of the press finds the touch's position already applied.
    Enqueue(touchscreen_->GetControl(touch + "press"), {down ? 1.0f : 0.0f, 0.0f}, false);
    return true;
}

// Actions -------------------------------------------------------------------------------------

void InputSystem::Attach(InputAction& action, bool initialCheck) {
    registrations_.push_back({&action, {}});
    action.Resolve(*this);
    Listen(registrations_.back(), nullptr);
    if (initialCheck) {
        pendingChecks_.push_back(&action);
    }
}

void InputSystem::Listen(Registration& registration, InputDevice* onlyDevice) {
    for (const auto& [slot, control] : registration.action->BoundControls(onlyDevice)) {
        // The registration and the per-control list share one object, so when Detach clears its
        // action, a Dispatch already under way sees that and skips it.
        auto listener = std::make_shared<Listener>(Listener{registration.action, slot, control});
        registration.listeners.push_back(listener);
        listeners_[control].push_back(std::move(listener));
    }
}

void InputSystem::Detach(InputAction& action) {
    auto it = std::find_if(registrations_.begin(), registrations_.end(),
                           [&](const Registration& r) { return r.action == &action; });
    if (it == registrations_.end()) {
        return;
    }
    for (const auto& listener : it->listeners) {
        listener->action = nullptr;
        auto found = listeners_.find(listener->control);
        if (found != listeners_.end()) {
            std::erase(found->second, listener);
            if (found->second.empty()) {
                listeners_.erase(found);
            }
        }
    }
    registrations_.erase(it);
    std::erase(pendingChecks_, &action);
}

// Delivery ------------------------------------------------------------------------------------

InputSystem::FeederId InputSystem::AddFeeder(std::function<void(double clock)> feeder) {
    const FeederId id = nextFeederId_++;
    // Shared pointers let the copy that Deliver walks see the removed flag, so a feeder taken out
    // by an earlier one is not called in that same pass.
    feeders_.push_back(std::make_shared<Feeder>(Feeder{id, std::move(feeder)}));
    return id;
}

bool InputSystem::RemoveFeeder(FeederId id) {
    for (auto it = feeders_.begin(); it != feeders_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            feeders_.erase(it);
            return true;
        }
    }
    return false;
}

double InputSystem::Now() const {
    // Inside a delivery this is the clock given to Deliver, so handlers of one batch see the same
    // time.
    return delivering_ ? deliveryClock_ : engine_.Clock();
}

void InputSystem::OnInput() {
    Deliver(engine_.Clock());
}

void InputSystem::Deliver(double clock) {
    if (delivering_) {
        throw std::logic_error("input is already being delivered; queue it for the next frame");
    }
    struct DeliveringScope {
        bool& flag;
        explicit DeliveringScope(bool& f) : flag(f) { flag = true; }
        // Runs on an exception too; otherwise one throwing handler would leave the flag set and
        // block each later delivery.
        ~DeliveringScope() { flag = false; }
    } scope(delivering_);
    deliveryClock_ = clock;

    // Copied because a feeder may add or remove feeders; one added here is first called in the
    // next delivery.
    const auto feeders = feeders_;
    for (const auto& feeder : feeders) {
        if (!feeder->removed) {
            feeder->call(clock);
        }
    }
    // Taken after the feeders ran, so their values belong to this batch. The exchange leaves an
    // empty queue, and values that handlers queue below wait there for the next delivery.
    const std::vector<QueuedValue> events = std::exchange(queue_, {});
    // The reset needs the batch to know what is about to be rewritten. Initial checks come before
    // the batch is applied, so they see buttons held from earlier, while a press in this batch
    // arrives as an ordinary change.
    ResetFrameControls(events);
    RunInitialChecks();
    // Values are not merged: a button at 0 queued as 1 and then 0 changes twice, and both are
    // heard. The observer is told before each value is applied; the resets above go straight to
    // Apply without it.
    for (const QueuedValue& event : events) {
        if (valueObserver_ && !event.control->Device().IsVirtual()) {
            valueObserver_(clock, *event.control, event.value);
        }
        Apply(*event.control, event.value);
    }
}

void InputSystem::RunInitialChecks() {
    // Checks of actions a layer silences wait until it comes down.
    std::vector<InputAction*> waiting;
    // Each entry is taken off before it runs, so a handler may attach actions meanwhile; a check
    // added that way is reached in this same pass.
    while (!pendingChecks_.empty()) {
        InputAction* action = pendingChecks_.front();
        pendingChecks_.erase(pendingChecks_.begin());
        if (Hears(*action)) {
            action->RunInitialCheck();
        } else {
            waiting.push_back(action);
        }
    }
    pendingChecks_.insert(pendingChecks_.begin(), waiting.begin(), waiting.end());
}

void InputSystem::ResetFrameControls(const std::vector<QueuedValue>& events) {
    // Slots are compared, not controls, since a control can be written through another that shares
    // its slots. The device is part of the key, so a write to an on-screen device does not hold
    // back the hardware one's reset.
    std::set<std::pair<const InputDevice*, int>> written;
    std::vector<int> slots;
    for (const QueuedValue& event : events) {
        slots.clear();
        event.control->def_.x.CollectSlots(slots);
        event.control->def_.y.CollectSlots(slots);
        for (int slot : slots) {
            written.emplace(&event.control->Device(), slot);
        }
    }
    for (const auto& device : devices_) {
        for (const auto& control : device->Controls()) {
            if (!control->def_.resetsEachFrame || control->Raw() == Vector2::Zero()) {
                continue;
            }
            slots.clear();
            control->def_.x.CollectSlots(slots);
            control->def_.y.CollectSlots(slots);
            const bool rewritten = std::any_of(slots.begin(), slots.end(), [&](int slot) {
                return written.count({device.get(), slot}) > 0;
            });
            // A control about to be rewritten keeps its old value until then, so its listeners do
            // not hear a drop to zero just before the new value.
            if (!rewritten) {
                Apply(*control, Vector2::Zero());
            }
        }
    }
}

void InputSystem::Apply(InputControl& control, Vector2 value) {
    const std::vector<InputControl*>& affected = control.Device().Affected(control);
    // Writing one control can change others, so their old values are recorded first. The write is
    // complete before the first handler runs, and only controls whose value differs are
    // dispatched: writing 1 to a button already at 1 is not heard.
    std::vector<Vector2> before;
    before.reserve(affected.size());
    for (const InputControl* other : affected) {
        before.push_back(other->Raw());
    }
    control.Write(value);
    for (std::size_t i = 0; i < affected.size(); ++i) {
        if (affected[i]->Raw() != before[i]) {
            Dispatch(*affected[i]);
        }
    }
}

void InputSystem::Dispatch(const InputControl& control) {
    const auto it = listeners_.find(&control);
    if (it == listeners_.end()) {
        return;
    }
    // Callbacks may enable or disable actions; those enabled now hear the next change.
    const std::vector<std::shared_ptr<Listener>> snapshot = it->second;
    // The null test skips an action detached by an earlier handler in this loop. Hears is asked
    // for each listener because a handler may push or pop a layer.
    for (const auto& listener : snapshot) {
        if (listener->action && Hears(*listener->action)) {
            listener->action->OnControlChanged(listener->slot, control);
        }
    }
}

// Modal layers ------------------------------------------------------------------------------------

InputSystem::ModalId InputSystem::PushModal(const InputActionMap& heard) {
    const ModalId id = nextModalId_++;
    // Keeps the map's address, so the map must outlive the layer. The layer goes on before
    // CancelSilenced, which judges by the new top.
    modals_.push_back({id, &heard});
    CancelSilenced();
    return id;
}

bool InputSystem::PopModal(ModalId id) {
    // Remembered before the erase to tell whether the heard map changes. A layer may be taken down
    // from any depth: removing the lower of two leaves the top as it was, so nothing is canceled.
    const InputActionMap* top = modals_.empty() ? nullptr : modals_.back().heard;
    if (std::erase_if(modals_, [id](const Modal& modal) { return modal.id == id; }) == 0) {
        return false;
    }
    // Uncovering a lower layer silences what the one taken down let through.
    if (!modals_.empty() && modals_.back().heard != top) {
        CancelSilenced();
    }
    return true;
}

void InputSystem::CancelSilenced() {
    // Found again before each cancel: a canceled handler may enable or disable other actions.
    std::vector<InputAction*> silenced;
    for (const Registration& registration : registrations_) {
        if (!Hears(*registration.action)) {
            silenced.push_back(registration.action);
        }
    }
    for (InputAction* action : silenced) {
        // The pointer is only compared until it is found registered, because an earlier cancel may
        // have led to the action being detached.
        const bool registered =
            std::any_of(registrations_.begin(), registrations_.end(),
                        [action](const Registration& r) { return r.action == action; });
        if (!registered || Hears(*action)) {
            continue;
        }
        const InputActionPhase phase = action->Phase();
        if (phase == InputActionPhase::Started || phase == InputActionPhase::Performed) {
            action->Cancel(nullptr);
        }
    }
}

bool InputSystem::Hears(const InputAction& action) const {
    // Only the top layer counts: a map heard by a lower one stays silent unless the top names it
    // too. Maps are compared by address, and with no layers every action is heard.
    return modals_.empty() || &action.ActionMap() == modals_.back().heard;
}

}  // namespace aero
