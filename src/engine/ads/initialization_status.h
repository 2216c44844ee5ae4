#pragma once

#include <map>
#include <string>

namespace aero {

/// How one ad source behind the network came up.
struct AdapterStatus {
    enum class State { NotReady, Ready };
    State initializationState = State::NotReady;
    std::string description;
};

/// What MobileAds::Initialize reports: each ad source by name.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;

    /// "sandbox: Ready (…)", one source after another, for the log.
    std::string ToString() const;
};

}  // namespace aero
