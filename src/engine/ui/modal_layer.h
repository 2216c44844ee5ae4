#pragma once

#include <functional>
#include <memory>

#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"

namespace aero {

class Engine;
class GameObject;
class InputAction;
class InputActionAsset;

/// What makes a full-screen panel modal while it is up: the game's input actions hear nothing,
/// the interface outside the panel's root takes no pointer or key, and Escape (keyboard) or the
/// east face button (B on a gamepad) acts as the panel's cancel. Main thread only; a panel holds
/// one, opens it with itself and closes it at the latest when it is destroyed, while the engine
/// the layer is up on still runs.
class ModalLayer {
  public:
    ModalLayer();
    /// Takes the layer down if it is still up.
    ~ModalLayer();
    ModalLayer(const ModalLayer&) = delete;
    ModalLayer& operator=(const ModalLayer&) = delete;

    /// Puts the layer up over everything outside `root`, on the current engine; `cancel` runs on
    /// Escape or B, and the layer stays up until Close. Opening it again only replaces `cancel`.
    void Open(GameObject& root, std::function<void()> cancel);
    void Close();
    bool IsOpen() const { return engine_ != nullptr; }

    /// The description of the layer's own action set, the keys it listens to.
    static const char* Json();

  private:
    std::unique_ptr<InputActionAsset> actions_;
    InputAction* cancelAction_ = nullptr;
    std::function<void()> cancel_;
    Engine* engine_ = nullptr;  // where the layer is up
    InputSystem::ModalId inputLayer_ = 0;
    EventSystem::ModalId interfaceLayer_ = 0;
};

}  // namespace aero
