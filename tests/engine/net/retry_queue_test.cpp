#include "engine/net/retry_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/net/loopback_backend.h"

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
        queue.Send(client, "/v1/currency/add", Grant(-5), Session(token), nullptr,
                   [&](const NetFailure& f) { failures += f.status >= 400 && f.status < 500; });
        ASSERT_TRUE(PumpUntil(client, [&] { return queue.InFlight() == 0; }));
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(queue.Pending().empty()) << "a refused grant is dropped, not retried";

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
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The next launch: the writes are read back and go again, each with its first key.
    backend.Start();
    RetryQueue queue(file);
    ASSERT_EQ(queue.Pending().size(), 2u);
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

TEST(RetryQueue, ADamagedFileIsSetAsideNotLost) {
    testing::TempFolder folder;
    const auto file = folder.Path() / "unsent.json";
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
