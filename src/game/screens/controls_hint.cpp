/*
 * Shows a card of control hints at the first switch to GameStarted, worded for the input device
 * last pressed. A private action asset listens for presses and updates _device, the game state
 * event starts the card, and Update ends it by time. _hideAt is both the deadline and the visible
 * flag: above zero means showing. Awake has to create the asset before OnEnable and OnDisable use
 * it.
 */
#include "game/screens/controls_hint.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_callback_context.h"
#include "engine/input/input_control.h"
#include "engine/input/input_device.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/flow/game_events.h"

namespace aero {
namespace {

/// Every press of a control the game reads, whatever it is bound to in play.
constexpr const char* kWatch = R"json({
  "name": "ControlsHintWatch",
  "maps": [
    {
      "name": "Devices",
      "id": "0c6f5a1e-3d7b-4e2a-9f18-2b4c6d8e0a11",
      "actions": [
        {"name": "AnyPress", "type": "PassThrough", "id": "1d7a6b2f-4e8c-4f3b-8a29-3c5d7e9f1b22",
         "expectedControlType": "Button", "processors": "", "interactions": "",
         "initialStateCheck": false}
      ],
      "bindings": [
        {"name": "", "path": "<Keyboard>/anyKey", "action": "AnyPress", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Mouse>/leftButton", "action": "AnyPress", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Mouse>/rightButton", "action": "AnyPress", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Gamepad>/start", "action": "AnyPress", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Gamepad>/buttonSouth", "action": "AnyPress", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Gamepad>/rightShoulder", "action": "AnyPress", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Gamepad>/leftShoulder", "action": "AnyPress", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Touchscreen>/press", "action": "AnyPress", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false}
      ]
    }
  ],
  "controlSchemes": []
})json";

/// Whether the hint has been shown since launch; an engine asset, so it outlives scene reloads.
struct ControlsHintRecord {
    bool shown = false;
};

}  // namespace

ControlsHint::ControlsHint() = default;
ControlsHint::~ControlsHint() = default;

const char* ControlsHint::TextFor(Device device) {
    switch (device) {
        case Device::Gamepad:
            return "LEFT STICK  steer     A  thrust\nRB  fire     LB  homing missile";
        case Device::Touch:
            return "JOYSTICK  steer\nFIRE  guns     MISSILE  homing missile";
        case Device::KeyboardMouse:
            // Leaves the switch for the shared return below, which also gives a value outside the
            // enumeration a text.
            break;
    }
    return "A / D  steer     W  thrust\nLEFT CLICK  fire     RIGHT CLICK  missile";
}

void ControlsHint::Awake() {
    _watch = InputActionAsset::FromJson(kWatch);
    _watch->FindAction("AnyPress")
        .performed.Add(*this, [this](const InputActionCallbackContext& context) {
            const InputControl* control = context.Control();
            // A callback whose value does not read as pressed, such as a release, must not change
            // the device.
            if (control == nullptr || !context.ReadValueAsButton()) {
                return;
            }
            const InputDevice& device = control->Device();
            // On-screen controls write to virtual devices, whichever pointer pressed them.
            if (device.IsVirtual()) {
                return;
            }
            const std::string& layout = device.Layout();
            // Keyboard and mouse are the fallback: a layout that is neither of these two exact
            // names lands there.
            _device = layout == "Gamepad"       ? Device::Gamepad
                      : layout == "Touchscreen" ? Device::Touch
                                                : Device::KeyboardMouse;
            // Rewrites a visible card at once. _hideAt is not touched, so changing device does not
            // extend the time shown.
            if (Showing()) {
                Show();
            }
        });
}

void ControlsHint::OnEnable() {
    _watch->Enable();
}

void ControlsHint::Start() {
    gameEvents->OnGameStateChange.AddListener(this, &ControlsHint::HandleGameStateChange);
    // Puts the card away whatever state the scene left the panel in, without marking the hint as
    // shown.
    Hide();
}

void ControlsHint::OnDisable() {
    _watch->Disable();
}

void ControlsHint::HandleGameStateChange(GameStates state) {
    ControlsHintRecord& record = gameObject().GetEngine().Asset<ControlsHintRecord>();
    // Once shown is set, a further GameStarted takes neither branch, so it neither reopens the
    // card nor cuts short one that is up.
    if (state == GameStates::GameStarted && !record.shown) {
        record.shown = true;
        // Set before Show, which leaves the deadline alone. With showSeconds at 8 and the clock at
        // 12.5, the card goes at the first Update at 20.5 or later.
        _hideAt = Time::Now() + showSeconds;
        Show();
    } else if (state != GameStates::GameStarted) {
        Hide();
    }
}

void ControlsHint::Update() {
    // Showing() has to be tested too: while hidden, _hideAt is 0 and the time test alone would
    // pass, calling Hide every frame.
    if (Showing() && Time::Now() >= _hideAt) {
        Hide();
    }
}

void ControlsHint::Show() {
    // Label and panel are looked up separately, so a missing one does not keep the other from
    // updating.
    if (Text* label = text.Get()) {
        label->text = TextFor(_device);
    }
    if (GameObject* card = panel.Get()) {
        card->SetActive(true);
    }
}

void ControlsHint::Hide() {
    // Cleared even when there is no panel, so Showing() turns false and Update stops acting.
    _hideAt = 0.f;
    if (GameObject* card = panel.Get()) {
        card->SetActive(false);
    }
}

}  // namespace aero
