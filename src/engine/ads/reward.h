#pragma once

#include <string>

namespace aero {

/// What watching an ad to the end earns; both are set on the ad unit at the network, not in the
/// game.
struct Reward {
    std::string type;
    double amount = 0.0;
};

}  // namespace aero
