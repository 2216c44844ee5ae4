#pragma once

#include "engine/device/reachability.h"
#include "engine/net/http_client.h"

namespace aero::net {

/// The path every backend answers once it can serve.
inline constexpr const char* kHealthPath = "/healthz";

/// A reachability probe that asks the client's backend for its health: reachable when it
/// answers 2xx. The client must outlive the probe's use.
Reachability::Probe HealthProbe(HttpClient& client);

}  // namespace aero::net
