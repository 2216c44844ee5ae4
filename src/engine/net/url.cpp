/*
 * Takes a server address apart by hand, rules on whether plain http may reach it, and appends
 * paths to a base address. ParseUrl peels text from the front: scheme, then target, then host and
 * port. It accepts http to any host; that decision is left to TransportProblem, which reads the
 * secure flag and host of the filled Url. Problems come back as sentences, not exceptions.
 */
#include "engine/net/url.h"

#include <charconv>

namespace aero::net {

namespace {

// The end check refuses trailing text such as "80x", and from_chars takes no sign or leading space
// for an unsigned value. `port` is written only on success.
bool ParsePort(std::string_view text, std::uint16_t& port) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) {
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

bool ParseUrl(std::string_view text, Url& url, std::string& error) {
    // Taken before the scheme is cut off, so messages show the address as given, at most 80
    // characters of it.
    const std::string quoted = "\"" + std::string(text.substr(0, 80)) + "\"";
    // Clears whatever an earlier parse left; after a failure `url` may be partly filled.
    url = Url{};
    if (text.rfind("https://", 0) == 0) {
        url.secure = true;
        text.remove_prefix(8);
    } else if (text.rfind("http://", 0) == 0) {
        text.remove_prefix(7);
    } else {
        error = "the server address " + quoted +
                " must start with https:// (or http:// on this machine)";
        return false;
    }
    const std::size_t slash = text.find_first_of("/?");
    std::string_view authority = text.substr(0, slash);
    if (slash != std::string_view::npos) {
        url.target = std::string(text.substr(slash));
        if (url.target.front() == '?') {
            url.target.insert(0, "/");
        }
    }
    if (authority.find('@') != std::string_view::npos) {
        error = "the server address " + quoted + " may not carry a user name or password";
        return false;
    }
    std::string_view port;
    // An IPv6 host has colons of its own, so the brackets mark its end: "[::1]:8080" gives host
    // "::1" and port "8080".
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "the server address " + quoted + " has an unclosed [";
            return false;
        }
        url.host = std::string(authority.substr(1, close - 1));
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                error = "the server address " + quoted + " has text after its host";
                return false;
            }
            port = rest.substr(1);
        }
    } else {
        const std::size_t colon = authority.rfind(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            port = authority.substr(colon + 1);
        }
    }
    if (url.host.empty()) {
        error = "the server address " + quoted + " names no host";
        return false;
    }
    for (const char c : url.host) {
        // The cast matters where char is signed: bytes above 127 would be negative and count as
        // control characters.
        if (static_cast<unsigned char>(c) <= ' ' || c == '/' || c == '\\') {
            error =
                "the server address " + quoted + " has a host with a space or control character";
            return false;
        }
    }
    url.port = url.secure ? 443 : 80;
    if (!port.empty() && !ParsePort(port, url.port)) {
        error = "the server address " + quoted + " has a port that is not 1 to 65535";
        return false;
    }
    return true;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") {
        return true;
    }
    // 127.a.b.c with every part a number up to 255.
    if (host.rfind("127.", 0) != 0) {
        return false;
    }
    int parts = 0;
    std::size_t start = 0;
    // `<=` lets a trailing dot produce an empty last part, which from_chars refuses. After the
    // last part `start` is size + 1, which ends the loop.
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(host.data() + start, host.data() + dot, value);
        if (ec != std::errc() || end != host.data() + dot || value > 255) {
            return false;
        }
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

std::string TransportProblem(const Url& url) {
    if (!url.secure && !IsLoopbackHost(url.host)) {
        return "refusing plain http to " + url.host +
               ": a server on another machine must be reached over https";
    }
    return "";
}

std::string JoinUrl(std::string_view base, std::string_view path) {
    std::string joined(base);
    while (!joined.empty() && joined.back() == '/') {
        joined.pop_back();
    }
    if (path.empty() || path.front() != '/') {
        joined += '/';
    }
    joined += path;
    return joined;
}

}  // namespace aero::net
