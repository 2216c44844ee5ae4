#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace aero::net {

/// An http:// or https:// address split into what a connection needs.
struct Url {
    bool secure = false;
    std::string host;  // without brackets for IPv6
    std::uint16_t port = 0;
    std::string target = "/";  // path and query
};

/// Parses `text`; on failure returns false and sets `error` to a sentence naming the problem.
bool ParseUrl(std::string_view text, Url& url, std::string& error);

/// localhost, 127.0.0.0/8 and ::1: the only hosts spoken to over plain HTTP.
bool IsLoopbackHost(std::string_view host);

/// Why the client will not send to `url`, or "" when it may: plain HTTP leaves this machine
/// only over TLS, so a remote server must be reached over https.
std::string TransportProblem(const Url& url);

/// `base` with `path` appended to its path ("http://h:1/api" + "/v1/x" = "http://h:1/api/v1/x").
std::string JoinUrl(std::string_view base, std::string_view path);

}  // namespace aero::net
