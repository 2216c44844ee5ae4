#pragma once

#include <stdexcept>
#include <string>

#include "protocol/error_code.h"

namespace aero::server {

/// The service declines a request by its rules; the message is shown to the player.
class Refusal : public std::runtime_error {
  public:
    Refusal(protocol::ErrorCode code, const std::string& message)
        : std::runtime_error(message), code_(code) {}
    protocol::ErrorCode Code() const { return code_; }

  private:
    protocol::ErrorCode code_;
};

}  // namespace aero::server
