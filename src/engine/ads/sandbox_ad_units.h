#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/ads/reward.h"

namespace aero {

/// A data file of sandbox ad units that cannot be used; the message names the file and the field.
class SandboxAdUnitsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// How the sandbox serves one ad unit, as a network's dashboard would configure it.
struct SandboxAdUnit {
    Reward reward;
    /// From the load request to the loaded report, on the game clock.
    double loadSeconds = 2.0;
    /// How long the video plays before the reward is earned.
    double watchSeconds = 15.0;
    std::string headline = "Sandbox test ad";
};

/// The sandbox's ad units (data/ads.json):
/// {"testAdUnitId": "...", "adUnits": {"<id>": {"rewardType": "coins", "rewardAmount": 10,
///  "loadSeconds": 2, "watchSeconds": 15, "headline": "..."}}}.
struct SandboxAdUnits {
    /// The unit a build uses when no ad unit is configured; one of `units`.
    std::string testAdUnitId;
    std::map<std::string, SandboxAdUnit, std::less<>> units;

    const SandboxAdUnit* Find(std::string_view adUnitId) const;

    /// SandboxAdUnitsError for a missing or malformed file, a missing field or a value out of
    /// range (a reward of 0 to 1e6, a load of 0 to 60 s, a video of 1 to 300 s).
    static SandboxAdUnits Load(const std::filesystem::path& file);
    static SandboxAdUnits Parse(std::string_view text, const std::string& fileName);
};

}  // namespace aero
