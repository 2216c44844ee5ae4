/*
 * Turns an HTTP client into a probe that sends a GET per call and reports the outcome as true or
 * false.
 */
#include "engine/net/health_check.h"

#include <memory>
#include <utility>

namespace aero::net {

Reachability::Probe HealthProbe(HttpClient& client) {
    return [&client](Reachability::Answer answer) {
        HttpRequest request;
        request.method = "GET";
        request.url = kHealthPath;
        // Both callbacks need the one answer, so they share its ownership.
        auto shared = std::make_shared<Reachability::Answer>(std::move(answer));
        client.Send(
            std::move(request), [shared](const HttpResponse&) { (*shared)(true); },
            [shared](const NetFailure&) { (*shared)(false); });
    };
}

}  // namespace aero::net
