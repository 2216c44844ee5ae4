#pragma once

namespace aero {

/// Receives losing the selection: another object was selected, or a press landed elsewhere.
class IDeselectHandler {
  public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace aero
