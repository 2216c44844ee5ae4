#pragma once

namespace aero {

class IControllerActions;
class InputAction;
class InputActionMap;
class PlaneInputActions;

/// A view on the Controller map of one PlaneInputActions; copying it copies the reference only.
class ControllerActions {
  public:
    explicit ControllerActions(PlaneInputActions& wrapper) : wrapper_(&wrapper) {}

    InputAction& Horizontal() const;
    InputAction& ForwardThrust() const;
    InputAction& Fire() const;
    InputAction& MissileFire() const;
    InputAction& StartGame() const;

    InputActionMap& Get() const;
    operator InputActionMap&() const { return Get(); }
    /// The map only, not the rest of the set.
    void Enable() const;
    void Disable() const;
    bool enabled() const;

    /// Moves every phase of every action from the registered receiver (if any) to `receiver`;
    /// null only takes the old one off.
    void SetCallbacks(IControllerActions* receiver) const;

  private:
    PlaneInputActions* wrapper_;
};

}  // namespace aero
