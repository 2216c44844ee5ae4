#pragma once

#include <string>

namespace aero {

/// Why an ad did not load or could not be shown, in a sentence a developer can act on.
struct AdError {
    std::string message;
};

}  // namespace aero
