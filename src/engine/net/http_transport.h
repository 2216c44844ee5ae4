#pragma once

#include <string>
#include <variant>

#include "engine/net/http_types.h"

namespace aero::net {

struct TransportOptions {
    /// PEM file of the authorities trusted for https; empty: the system's.
    std::string caFile;
    /// For the whole exchange: resolving, connecting, the TLS handshake, sending and reading.
    double timeoutSeconds = 10.0;
};

/// Sends one request to its absolute address and waits for the answer, on the calling thread.
/// Any status counts as an answer; only a failure to get one is a NetFailure.
std::variant<HttpResponse, NetFailure> Perform(const HttpRequest& request,
                                               const TransportOptions& options);

}  // namespace aero::net
