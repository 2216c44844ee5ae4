#pragma once

namespace aero {

/// Receives becoming the event system's selected object.
class ISelectHandler {
  public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

}  // namespace aero
