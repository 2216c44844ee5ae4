/*
 * Pins down how server addresses are split, which of them may be used without TLS, and how a path
 * is joined to a base. The first two tests are tables, so a new rule usually means a new row.
 */
#include "engine/net/url.h"

#include <gtest/gtest.h>

namespace aero::net {
namespace {

TEST(Url, SplitsAddressesAndRefusesMalformedOnes) {
    struct Case {
        const char* text;
        bool ok;
        bool secure;
        const char* host;
        int port;
        const char* target;
    };
    // Missing parts get defaults: port 443 for https, 80 for http, and "/" as target, so "?q"
    // becomes "/?q". IPv6 brackets are stripped from the host. Ports 0 and 65536 fall just outside
    // the valid range, and "8x" must not be read as 8.
    const Case cases[] = {
        {"https://games.example.org", true, true, "games.example.org", 443, "/"},
        {"https://games.example.org:8443/api?x=1", true, true, "games.example.org", 8443,
         "/api?x=1"},
        {"http://127.0.0.1:8470", true, false, "127.0.0.1", 8470, "/"},
        {"http://[::1]:9/v1", true, false, "::1", 9, "/v1"},
        {"http://localhost?q", true, false, "localhost", 80, "/?q"},
        {"ftp://host", false, false, "", 0, ""},
        {"games.example.org", false, false, "", 0, ""},
        {"https://", false, false, "", 0, ""},
        {"https://:80/", false, false, "", 0, ""},
        {"https://host:0", false, false, "", 0, ""},
        {"https://host:65536", false, false, "", 0, ""},
        {"https://host:8x", false, false, "", 0, ""},
        {"https://user:pw@host/", false, false, "", 0, ""},
        {"https://[::1", false, false, "", 0, ""},
        {"https://ho st/", false, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        Url url;
        std::string error;
        ASSERT_EQ(ParseUrl(c.text, url, error), c.ok) << c.text << ": " << error;
        // After a refusal only the message is checked, not the fields of url.
        if (!c.ok) {
            EXPECT_NE(error.find("server address"), std::string::npos) << c.text << ": " << error;
            continue;
        }
        EXPECT_EQ(url.secure, c.secure) << c.text;
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.target, c.target) << c.text;
    }
}

TEST(Url, PlainHttpOnlyToLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://127.0.0.1:1", true},        {"http://127.10.0.3:1", true},
        {"http://localhost:1", true},        {"http://[::1]:1", true},
        {"http://10.0.0.1:1", false},        {"http://127.0.0.1.example.org", false},
        {"http://128.0.0.1", false},         {"http://127.0.0.256", false},
        {"http://games.example.org", false}, {"https://games.example.org", true},
        {"https://10.0.0.1", true},
    };
    for (const Case& c : cases) {
        Url url;
        std::string error;
        // Every row has to parse, so a refusal can only come from TransportProblem, which returns
        // an empty string when there is none.
        ASSERT_TRUE(ParseUrl(c.url, url, error)) << c.url;
        const std::string problem = TransportProblem(url);
        EXPECT_EQ(problem.empty(), c.allowed) << c.url << ": " << problem;
        if (!c.allowed) {
            EXPECT_NE(problem.find("https"), std::string::npos) << problem;
        }
    }
}

// Exactly one slash ends up at the seam, whether both sides bring one, or only one does.
TEST(Url, JoinsPathsOntoTheBase) {
    EXPECT_EQ(JoinUrl("http://h:1", "/v1/x"), "http://h:1/v1/x");
    EXPECT_EQ(JoinUrl("http://h:1/api/", "/v1/x"), "http://h:1/api/v1/x");
    EXPECT_EQ(JoinUrl("http://h:1/api", "healthz"), "http://h:1/api/healthz");
}

}  // namespace
}  // namespace aero::net
