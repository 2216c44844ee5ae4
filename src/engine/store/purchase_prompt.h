#pragma once

#include <functional>
#include <string>

namespace aero {

/// The panel a sandbox store asks the player through before it charges anything. The engine
/// declares it; the game draws it.
class IPurchasePrompt {
  public:
    virtual ~IPurchasePrompt() = default;
    /// Shows `question` ("Buy 120 Gems for 1,99 €?") with Buy and Cancel; calls `answer` once,
    /// with true for Buy, when the player chooses.
    virtual void Ask(const std::string& question, std::function<void(bool buy)> answer) = 0;
};

}  // namespace aero
