#pragma once

#include <string>
#include <utility>
#include <vector>

namespace aero::net {

struct HttpRequest {
    std::string method = "POST";
    /// An absolute http(s) address, or a path starting with '/' that the client puts after its
    /// backend's address.
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType = "application/json";
};

struct HttpResponse {
    int status = 0;
    std::string body;
};

enum class FailureKind {
    /// Nobody listens at the address.
    Refused,
    /// No complete answer within the time-out.
    TimedOut,
    /// The host has no address, or the connection broke off.
    Unreachable,
    /// TLS failed: an untrusted or mismatched certificate, or no common protocol.
    Insecure,
    /// The address is malformed, or plain http to another machine.
    NotAllowed,
    /// The server answered with a status outside 2xx.
    HttpStatus,
    /// The answer was not HTTP.
    BadAnswer,
};

struct NetFailure {
    FailureKind kind = FailureKind::Unreachable;
    /// For HttpStatus: the status and the answer's body.
    int status = 0;
    std::string body;
    /// A sentence a player can read.
    std::string message;

    /// True when the request may not have reached the server: trying again later can help.
    bool ForWantOfConnection() const {
        return kind == FailureKind::Refused || kind == FailureKind::TimedOut ||
               kind == FailureKind::Unreachable;
    }
};

}  // namespace aero::net
