#pragma once

namespace aero {

/// What a load asks the network for. The game asks with no options (no keywords, no targeting),
/// so a request is built and passed on as it stands.
class AdRequest {
  public:
    class Builder {
      public:
        AdRequest Build() const { return AdRequest(); }
    };

  private:
    AdRequest() = default;
};

}  // namespace aero
