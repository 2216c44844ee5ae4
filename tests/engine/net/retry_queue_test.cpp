/*
 * Exercises the queue that holds writes until a server has settled them, against both a real
 * backend and a TLS server with a fixed status. The tests follow a write through sending, being
 * kept on disk, being read back by a second queue on the same file, and being resent under a new
 * session. Balances read from the backend show whether a write was applied once, twice or not at
 * all. The client is pumped until nothing is in flight before the pending list is checked.
 */
#include "engine/net/retry_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/net/loopback_backend.h"
#include "engine/net/test_tls.h"

namespace aero::net {
namespace {

using testing::LoopbackBackend;
using testing::PumpUntil;

std::string Grant(int amount, const char* currency = "CN") {
    return nlohmann::json{{"amount", amount}, {"currencyCode", currency}, {"reason", "run"}}.dump();
}

RetryQueue::Headers Session(const std::string& token) {
    return {{"X-Session-Token", token}};
}

// Asks the backend itself for the CN balance, so the tests check what was applied and not what the
// queue believes. A failed request gives -1, which no expectation here matches.
std::int64_t Balance(HttpClient& client, const std::string& token) {
    HttpRequest request;
    request.url = "/v1/inventory/get";
    request.body = "{}";
    request.headers = Session(token);
    std::int64_t balance = -1;
    bool done = false;
    client.Send(
        request,
        [&](const HttpResponse& r) {
            balance = nlohmann::json::parse(r.body)["balances"]["CN"].get<std::int64_t>();
            done = true;
        },
        [&](const NetFailure& f) {
            ADD_FAILURE() << f.message;
            done = true;
        });
    PumpUntil(client, [&] { return done; });
    return balance;
}

// The balance tells the whole story: 30 is granted, -5 is refused, and 7 is sent while the backend
// is down. The final 37 means the 7 arrived exactly once; a lost write would leave 30 and a
// doubled one 44.
TEST(RetryQueue, KeepsWritesWithNoAnswerAndSendsThemOnceAfterTheNextLogin) {
    LoopbackBackend backend;
    ClientOptions options;
    options.transport.timeoutSeconds = 2;
    HttpClient client(options);
    client.SetBackendSource([&backend](std::string&) { return backend.Url(); });
    const std::string token = testing::Login(client, "device-q");
    const auto file = backend.Folder() / "unsent.json";

    {
        RetryQueue queue(file);
        // Answered: a success and a refusal both leave the queue.
        int failures = 0;
        queue.Send(client, "/v1/currency/add", Grant(30), Session(token), nullptr, nullptr);
        // Only a 4xx status counts here, so a lost connection could not pass for the refusal.
        queue.Send(client, "/v1/currency/add", Grant(-5), Session(token), nullptr,
                   [&](const NetFailure& f) { failures += f.status >= 400 && f.status < 500; });
        ASSERT_TRUE(PumpUntil(client, [&] { return queue.InFlight() == 0; }));
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(queue.Pending().empty()) << "a refused grant is dropped, not retried";

        // With the backend down, both writes below fail without an answer and must stay in the
        // queue, even the one that has no failure callback.
        backend.Stop();
        std::optional<NetFailure> lost;
        queue.Send(client, "/v1/currency/add", Grant(7), Session(token), nullptr,
                   [&](const NetFailure& f) { lost = f; });
        queue.Send(client, "/v1/statistics/update",
                   R"({"statistics":[{"statisticName":"XP","value":12}]})", Session(token), nullptr,
                   nullptr);
        ASSERT_TRUE(PumpUntil(client, [&] { return queue.InFlight() == 0; }));
        ASSERT_TRUE(lost);
        EXPECT_TRUE(lost->ForWantOfConnection()) << lost->message;
        ASSERT_EQ(queue.Pending().size(), 2u);
    }
    // The first queue is gone by now, so what is checked here and read back below can only come
    // from the file. It must be readable and writable by its owner alone.
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next launch: the writes are read back and go again, each with its first key.
    backend.Start();
    RetryQueue queue(file);
    ASSERT_EQ(queue.Pending().size(), 2u);
    // Taken before the resend, because a successful write leaves the pending list and its key goes
    // with it. The first entry is the grant of 7, the earlier of the two kept writes.
    const std::string key = queue.Pending()[0].idempotencyKey;
    const std::string fresh = testing::Login(client, "device-q");
    queue.Resend(client, Session(fresh));
    queue.Resend(client, Session(fresh));  // under way already: not sent twice
    ASSERT_TRUE(PumpUntil(client, [&] { return queue.InFlight() == 0; }));
    EXPECT_TRUE(queue.Pending().empty());
    EXPECT_EQ(Balance(client, fresh), 37);

    // A write that arrived but whose answer was lost goes again with its key: applied once.
    HttpRequest again;
    again.url = "/v1/currency/add";
    again.body = Grant(7);
    again.headers = Session(fresh);
    again.headers.emplace_back(kIdempotencyHeader, key);
    bool done = false;
    client.Send(
        again, [&](const HttpResponse&) { done = true; },
        [&](const NetFailure& f) {
            ADD_FAILURE() << f.message;
            done = true;
        });
    ASSERT_TRUE(PumpUntil(client, [&] { return done; }));
    EXPECT_EQ(Balance(client, fresh), 37);
    EXPECT_TRUE(RetryQueue(file).Pending().empty());
}

// Each status gets its own server, client and queue, and the write is tried six times. Three
// things must agree with the table: the pending count after each try, what a second queue reads
// from the file, and how many requests the server answered.
TEST(RetryQueue, KeepsWhatTheSessionOrTheRateRefusedAndGivesUpOnServerFailuresAfterAFew) {
    testing::TempFolder folder;
    const auto certificates = testing::MakeCertificates("IP:127.0.0.1");
    const auto caFile = folder.Path() / "ca.pem";
    std::ofstream(caFile) << certificates.caPem;
    struct Case {
        int status;
        /// Writes kept after each of six tries (the Send, then five Resends).
        std::vector<std::size_t> kept;
        /// Requests the server answered.
        int tries;
    };
    // A 401 or 429 says nothing against the write itself, so it is kept through all six tries. A
    // 400 or 409 drops it at once, leaving the five resends nothing to send, hence one request. A
    // 503 is kept four times and dropped on the fifth, so a change to kMaxServerErrors needs a
    // change to this row too.
    const Case cases[] = {
        {401, {1, 1, 1, 1, 1, 1}, 6},
        {429, {1, 1, 1, 1, 1, 1}, 6},
        {400, {0, 0, 0, 0, 0, 0}, 1},
        {409, {0, 0, 0, 0, 0, 0}, 1},
        {503, {1, 1, 1, 1, 0, 0}, RetryQueue::kMaxServerErrors},
    };
    for (const Case& c : cases) {
        testing::TlsTestServer server(certificates, c.status);
        ClientOptions options;
        options.transport.caFile = caFile.string();
        options.transport.timeoutSeconds = 5;
        HttpClient client(options);
        client.SetBackendUrl("https://127.0.0.1:" + std::to_string(server.Port()));
        // One file per status: the 401 case ends with a write still kept, which the next case
        // would otherwise load.
        const auto file = folder.Path() / ("unsent-" + std::to_string(c.status) + ".json");
        RetryQueue queue(file);
        queue.Send(client, "/v1/currency/add", Grant(3), Session("t"), nullptr, nullptr);
        std::vector<std::size_t> kept;
        for (int attempt = 0; attempt < 6; ++attempt) {
            // The first round only waits for the Send above; the later five resend.
            if (attempt > 0) {
                queue.Resend(client, Session("t"));
            }
            ASSERT_TRUE(PumpUntil(client, [&] { return queue.InFlight() == 0; })) << c.status;
            kept.push_back(queue.Pending().size());
        }
        EXPECT_EQ(kept, c.kept) << "status " << c.status;
        EXPECT_EQ(RetryQueue(file).Pending().size(), c.kept.back()) << "status " << c.status;
        EXPECT_EQ(server.Answered(), c.tries) << "status " << c.status;
    }
}

// Covers a write made before any login: it must reach the disk at once, without a request, and go
// out with the session given to a later resend. The accepted callback then receives the path of
// the write.
TEST(RetryQueue, AWriteKeptWithoutASessionWaitsForTheNextResend) {
    LoopbackBackend backend;
    HttpClient client;
    client.SetBackendSource([&backend](std::string&) { return backend.Url(); });
    const auto file = backend.Folder() / "unsent.json";
    RetryQueue queue(file);
    queue.Keep("/v1/currency/add", Grant(9));
    EXPECT_EQ(client.Outstanding(), 0) << "kept, not sent";
    ASSERT_EQ(RetryQueue(file).Pending().size(), 1u);
    const std::string token = testing::Login(client, "device-k");
    std::vector<std::string> accepted;
    queue.Resend(client, Session(token),
                 [&](const std::string& path) { accepted.push_back(path); });
    ASSERT_TRUE(PumpUntil(client, [&] { return queue.InFlight() == 0; }));
    EXPECT_EQ(accepted, std::vector<std::string>{"/v1/currency/add"});
    EXPECT_TRUE(queue.Pending().empty());
    EXPECT_EQ(Balance(client, token), 9);
}

TEST(RetryQueue, ADamagedFileIsSetAsideNotLost) {
    testing::TempFolder folder;
    const auto file = folder.Path() / "unsent.json";
    // JSON cut off in the middle of a write, as an interrupted save could leave it. The queue must
    // start empty and keep these exact bytes under the name unsent.json.damaged.
    std::ofstream(file) << R"({"writes":[{"path":"/v1/currency/add","body":)";
    RetryQueue queue(file);
    EXPECT_TRUE(queue.Pending().empty());
    auto aside = file;
    aside += ".damaged";
    std::ifstream in(aside);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, R"({"writes":[{"path":"/v1/currency/add","body":)");
}

}  // namespace
}  // namespace aero::net
