/*
 * Checks that the HTTPS client talks only to a server whose certificate comes from an authority it
 * was given and names the host it asked for. Two live servers with unrelated authorities are tried
 * with different authority files and host names. The servers' own counters then confirm that a
 * refused connection carried no request.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/net/http_client.h"
#include "engine/net/loopback_backend.h"
#include "engine/net/test_tls.h"

namespace aero::net {
namespace {

using testing::MakeCertificates;
using testing::PumpUntil;
using testing::TempFolder;
using testing::TlsTestServer;

// The temporary stream closes at the end of its statement, so the text is on disk before a client
// opens the path.
std::string WriteFile(const TempFolder& folder, const std::string& name, const std::string& text) {
    const auto path = folder.Path() / name;
    std::ofstream(path) << text;
    return path.string();
}

TEST(HttpsClient, ChecksTheCertificateAndTheHostName) {
    TempFolder folder;
    const auto good = MakeCertificates("DNS:localhost,IP:127.0.0.1");
    const auto elsewhere = MakeCertificates("DNS:games.example.org");
    const std::string goodCa = WriteFile(folder, "good-ca.pem", good.caPem);
    const std::string otherCa = WriteFile(folder, "other-ca.pem", elsewhere.caPem);
    TlsTestServer trusted(good);
    TlsTestServer wrongHost(elsewhere);

    struct Case {
        const char* what;
        const TlsTestServer& server;
        const char* host;
        std::string caFile;
        bool accepted;
    };
    // Each refusal isolates one cause. The last row trusts the right authority, so only the host
    // name can fail: the certificate names games.example.org and the client asked for 127.0.0.1.
    // An empty caFile leaves the test authority unknown to the client.
    const Case cases[] = {
        {"its authority, by IP", trusted, "127.0.0.1", goodCa, true},
        {"its authority, by name", trusted, "localhost", goodCa, true},
        {"another authority", trusted, "127.0.0.1", otherCa, false},
        {"the system's authorities", trusted, "127.0.0.1", "", false},
        {"a certificate for another host", wrongHost, "127.0.0.1", otherCa, false},
    };
    for (const Case& c : cases) {
        ClientOptions options;
        options.transport.caFile = c.caFile;
        options.transport.timeoutSeconds = 5;
        HttpClient client(options);
        HttpRequest request;
        request.method = "GET";
        request.url =
            std::string("https://") + c.host + ":" + std::to_string(c.server.Port()) + "/healthz";
        std::optional<HttpResponse> response;
        std::optional<NetFailure> failure;
        client.Send(
            request, [&](const HttpResponse& r) { response = r; },
            [&](const NetFailure& f) { failure = f; });
        ASSERT_TRUE(PumpUntil(client, [&] { return response || failure; })) << c.what;
        EXPECT_EQ(response.has_value(), c.accepted)
            << c.what << ": " << (failure ? failure->message : "");
        if (response) {
            EXPECT_EQ(response->body, R"({"status":"ok"})") << c.what;
        } else {
            // A refusal must be reported as insecure and not as an ordinary lost connection.
            EXPECT_EQ(failure->kind, FailureKind::Insecure) << c.what << ": " << failure->message;
            EXPECT_NE(failure->message.find("securely"), std::string::npos) << failure->message;
        }
    }
    // Two of the five cases are accepted, and both go to this server.
    EXPECT_EQ(trusted.Answered(), 2) << "a refused certificate must get no request";
    EXPECT_EQ(wrongHost.Answered(), 0);
}

}  // namespace
}  // namespace aero::net
