#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/flow/game_states.h"

namespace aero {

class GameEvents;
class GameObject;
class InputActionAsset;
class Text;

/// A short card of the controls at the first run after launch, for the device the player is
/// using: whichever of keyboard and mouse, gamepad or touchscreen last pressed something (keyboard
/// and mouse until anything has). It listens from the menu on, so the press that starts the run
/// already counts, and follows a change of device while it shows. It goes after showSeconds, or
/// when the run ends.
///
/// Sits on an object of its own that stays active while the screens switch; `panel` is the card
/// in the in-game display.
class ControlsHint : public Behaviour {
  public:
    enum class Device { KeyboardMouse, Gamepad, Touch };

    GameEvents* gameEvents = nullptr;
    Ref<GameObject> panel;
    Ref<Text> text;
    float showSeconds = 8.f;

    ControlsHint();
    ~ControlsHint() override;

    static const char* TextFor(Device device);
    Device CurrentDevice() const { return _device; }
    bool Showing() const { return _hideAt > 0.f; }
    void HandleGameStateChange(GameStates state);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Show();
    void Hide();

    std::unique_ptr<InputActionAsset> _watch;
    Device _device = Device::KeyboardMouse;
    float _hideAt = 0.f;
};

}  // namespace aero
