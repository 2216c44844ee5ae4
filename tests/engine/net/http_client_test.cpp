/*
 * Drives the HTTP client against a loopback backend, bare local sockets and a running engine. Send
 * only starts an exchange; its response or failure callback runs later, when a test pumps the
 * client, calls RunCallbacks, names the exchange in RunAnswersOf or advances an engine frame. The
 * callbacks write into the test's locals by reference, so those must stay alive and in place until
 * the exchange is delivered. The RunAnswersOf tests also rely on exchanges being numbered from 1
 * in the order they were sent.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/net/loopback_backend.h"
#include "engine/net/net_service.h"

namespace aero::net {
namespace {

using testing::LoopbackBackend;
using testing::PumpUntil;

// Once done is true exactly one of response and failure is filled, because each callback sets its
// own field before the flag.
struct Outcome {
    bool done = false;
    std::optional<HttpResponse> response;
    std::optional<NetFailure> failure;
};

// Both callbacks keep a reference to outcome, so the caller must not move or destroy it while the
// exchange is under way.
void SendInto(HttpClient& client, HttpRequest request, Outcome& outcome) {
    client.Send(
        std::move(request),
        [&outcome](const HttpResponse& r) {
            outcome.response = r;
            outcome.done = true;
        },
        [&outcome](const NetFailure& f) {
            outcome.failure = f;
            outcome.done = true;
        });
}

// Leaves the method at the request's default. An empty token adds no header at all, which is how
// the call without a session is made.
HttpRequest Post(std::string url, nlohmann::json body, const std::string& token = "") {
    HttpRequest request;
    request.url = std::move(url);
    request.body = body.dump();
    if (!token.empty()) {
        request.headers.emplace_back("X-Session-Token", token);
    }
    return request;
}

TEST(HttpClient, AnswersAndRefusalsOfTheRealServer) {
    LoopbackBackend backend;
    HttpClient client;
    client.SetBackendUrl(backend.Url());
    const std::string token = testing::Login(client, "device-a");
    ASSERT_EQ(token.size(), 64u);

    Outcome grant;
    SendInto(client,
             Post("/v1/currency/add", {{"amount", 40}, {"currencyCode", "CN"}, {"reason", "run"}},
                  token),
             grant);
    Outcome refused;
    SendInto(
        client,
        Post("/v1/currency/add", {{"amount", 5}, {"currencyCode", "XX"}, {"reason", "run"}}, token),
        refused);
    Outcome noToken;
    SendInto(client, Post("/v1/inventory/get", nlohmann::json::object()), noToken);
    // The three exchanges are under way together and may finish in any order, so nothing is
    // examined until all have reported.
    ASSERT_TRUE(PumpUntil(client, [&] { return grant.done && refused.done && noToken.done; }));

    // The streamed message is evaluated only when the assertion fails, and a finished outcome
    // without a response does hold a failure, so the dereference is sound.
    ASSERT_TRUE(grant.response) << grant.failure->message;
    EXPECT_EQ(grant.response->status, 200);
    EXPECT_EQ(nlohmann::json::parse(grant.response->body).at("balance"), 40);

    for (const Outcome* o : {&refused, &noToken}) {
        ASSERT_TRUE(o->failure);
        EXPECT_EQ(o->failure->kind, FailureKind::HttpStatus);
        EXPECT_GE(o->failure->status, 400);
        EXPECT_LT(o->failure->status, 500);
        // A refusal with a 4xx status did come from a server, so it must not count as a missing
        // connection.
        EXPECT_FALSE(o->failure->ForWantOfConnection());
        // The server's own sentence, not a status number.
        const auto body = nlohmann::json::parse(o->failure->body);
        EXPECT_EQ(o->failure->message, body["error"]["message"].get<std::string>());
        EXPECT_EQ(o->failure->message.find("HTTP"), std::string::npos) << o->failure->message;
    }
    EXPECT_EQ(client.Outstanding(), 0);
}

TEST(HttpClient, NoAnswerBecomesAReadableFailure) {
    namespace asio = boost::asio;
    // The context is never run; the acceptors need it only to exist. Port 0 lets the system pick a
    // free port.
    asio::io_context io;
    // Listens but never accepts: the connection opens, no answer ever comes.
    asio::ip::tcp::acceptor silent(io, {asio::ip::make_address("127.0.0.1"), 0});
    std::uint16_t closedPort = 0;
    {
        // Leaving this block closes the acceptor, which yields a port number that was free a
        // moment ago and has no listener, so connecting is refused.
        asio::ip::tcp::acceptor closed(io, {asio::ip::make_address("127.0.0.1"), 0});
        closedPort = closed.local_endpoint().port();
    }
    struct Case {
        std::string url;
        FailureKind kind;
        const char* says;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(silent.local_endpoint().port()) + "/healthz",
         FailureKind::TimedOut, "did not answer within 0.3 s"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/healthz", FailureKind::Refused,
         "refused"},
        {"http://games.example.org/healthz", FailureKind::NotAllowed, "over https"},
        {"games.example.org", FailureKind::NotAllowed, "must start with https://"},
        {"/healthz", FailureKind::Unreachable, "No game server is configured."},
    };
    ClientOptions options;
    // Keeps the silent case short, and the same figure has to turn up in its message as "0.3 s".
    options.transport.timeoutSeconds = 0.3;
    HttpClient client(options);
    // Sized once before sending: the callbacks hold references to the elements, and growing the
    // vector later would move them.
    std::vector<Outcome> outcomes(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        HttpRequest request;
        request.method = "GET";
        request.url = cases[i].url;
        SendInto(client, request, outcomes[i]);
    }
    ASSERT_TRUE(PumpUntil(client, [&] {
        return std::all_of(outcomes.begin(), outcomes.end(),
                           [](const Outcome& o) { return o.done; });
    }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ASSERT_TRUE(outcomes[i].failure) << cases[i].url;
        EXPECT_EQ(outcomes[i].failure->kind, cases[i].kind) << cases[i].url;
        EXPECT_NE(outcomes[i].failure->message.find(cases[i].says), std::string::npos)
            << cases[i].url << ": " << outcomes[i].failure->message;
    }
}

/// Writes down, in order, each Update and each callback with the frame it ran in.
std::vector<std::string> g_trace;

// Adds "update N" for frame N, in the same form as the "answer N" entries, so that the two can be
// matched by their number.
class FrameTracer : public Behaviour {
  protected:
    void Update() override {
        g_trace.push_back("update " + std::to_string(Engine::Current().FrameCount()));
    }
};

TEST(HttpClient, CallbacksRunOnTheMainThreadBeforeTheFramesInput) {
    LoopbackBackend backend;
    Engine engine;
    // The trace is global, so entries from an earlier run in the same process would mix with this
    // one.
    g_trace.clear();
    engine.CreateObject("tracer")->AddComponent<FrameTracer>();
    // This client belongs to the engine's service and the test never pumps it, so the callbacks
    // can only come from AdvanceTo.
    HttpClient& client = engine.Service<NetService>().Client();
    client.SetBackendUrl(backend.Url());
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> callbackThreads;
    int answered = 0;
    for (int i = 0; i < 4; ++i) {
        HttpRequest request;
        request.method = "GET";
        request.url = "/healthz";
        client.Send(
            request,
            [&](const HttpResponse&) {
                callbackThreads.push_back(std::this_thread::get_id());
                g_trace.push_back("answer " + std::to_string(Engine::Current().FrameCount()));
                ++answered;
            },
            [](const NetFailure& f) { ADD_FAILURE() << f.message; });
    }
    double clock = 0.0;
    // The deadline is real time, while the engine's clock is simulated and moves by a sixtieth of
    // a second per pass; a lost answer ends the loop instead of hanging it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answered < 4 && std::chrono::steady_clock::now() < end) {
        // Answers arriving while no frame runs must wait for the next one.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(answered, static_cast<int>(callbackThreads.size()));
        clock += 1.0 / 60.0;
        engine.AdvanceTo(clock);
    }
    ASSERT_EQ(answered, 4);
    for (const auto id : callbackThreads) {
        EXPECT_EQ(id, mainThread);
    }
    // Every answer of frame N comes before that frame's updates.
    for (std::size_t i = 0; i < g_trace.size(); ++i) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that skips the update entries.
        if (g_trace[i].rfind("answer ", 0) != 0) {
            continue;
        }
        // "answer " has 7 characters, so "answer 12" leaves "12".
        const std::string frame = g_trace[i].substr(7);
        // Only earlier entries matter: "update 1" before "answer 2" is fine, but "update 2" before
        // "answer 2" means the callback came too late in its frame.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(g_trace[j], "update " + frame)
                << "an answer ran after the updates of frame " << frame;
        }
    }
}

}  // namespace
}  // namespace aero::net

namespace aero::net {
namespace {

TEST(HttpClient, AwaitAnswersHoldsTheMainThreadUntilEveryExchangeHasFinished) {
    LoopbackBackend backend;
    HttpClient client;
    client.SetBackendSource([&backend](std::string&) { return backend.Url(); });
    // A refused port and a real answer: both kinds finish before AwaitAnswers returns.
    Outcome answered;
    Outcome refused;
    SendInto(client, Post("/healthz", nlohmann::json::object()), answered);
    // A full URL goes to its own host and port, so this exchange does not use the backend source.
    SendInto(client, Post("http://127.0.0.1:1/healthz", nlohmann::json::object()), refused);
    client.AwaitAnswers();
    // Waiting only finishes the exchanges; the two callbacks are still queued and run here, on the
    // calling thread.
    EXPECT_EQ(client.RunCallbacks(), 2u);
    EXPECT_TRUE(answered.done && refused.done);
    EXPECT_EQ(client.Outstanding(), 0);
    client.AwaitAnswers();  // nothing under way: returns at once
}

}  // namespace
}  // namespace aero::net

namespace aero::net {
namespace {

TEST(HttpClient, RunAnswersOfRunsExactlyTheNamedExchangesInTheGivenOrder) {
    LoopbackBackend backend;
    HttpClient client;
    client.SetBackendSource([&backend](std::string&) { return backend.Url(); });
    std::vector<int> ran;
    // Counts from 1 so that the recorded number equals the one the client gives the exchange.
    // Success and failure record alike, since only the order is under test.
    for (int exchange = 1; exchange <= 3; ++exchange) {
        client.Send(
            Post("/healthz", nlohmann::json::object()),
            [&ran, exchange](const HttpResponse&) { ran.push_back(exchange); },
            [&ran, exchange](const NetFailure&) { ran.push_back(exchange); });
    }
    // Order of the plan wins over order of sending or arrival: 3 runs before 1, and 2 stays
    // outstanding.
    client.RunAnswersOf({3, 1}, std::chrono::seconds(30));
    EXPECT_EQ(ran, (std::vector<int>{3, 1}));
    EXPECT_EQ(client.LastRun(), (std::vector<std::uint64_t>{3, 1}));
    EXPECT_EQ(client.Outstanding(), 1);
    // An empty plan runs nothing, even if the answer to exchange 2 has already come in.
    client.RunAnswersOf({}, std::chrono::seconds(30));
    EXPECT_EQ(ran.size(), 2u) << "held back until a frame names it";
    client.RunAnswersOf({2}, std::chrono::seconds(30));
    EXPECT_EQ(ran, (std::vector<int>{3, 1, 2}));
}

TEST(HttpClient, RunAnswersOfRefusesAnAnswerItCannotGiveAndRunsNothingOfThatFrame) {
    LoopbackBackend backend;
    HttpClient client;
    // Exchange 2 goes through the backend source, held shut until the end: it never answers.
    std::promise<void> gate;
    // A shared future can be copied along with the lambda that captures it, which a plain future
    // cannot.
    std::shared_future<void> open = gate.get_future().share();
    // The wait must not take place on the test's thread: Send has to return while the gate is
    // shut, since the same thread opens it further down.
    client.SetBackendSource([&backend, open](std::string&) {
        open.wait();
        return backend.Url();
    });
    std::vector<int> ran;
    // Exchanges 1 and 3 carry the full address and so pass by the blocked source; only the bare
    // path of exchange 2 needs it.
    const std::vector<std::string> urls{backend.Url() + "/healthz", "/healthz",
                                        backend.Url() + "/healthz"};
    for (int exchange = 1; exchange <= 3; ++exchange) {
        client.Send(
            Post(urls[exchange - 1], nlohmann::json::object()),
            [&ran, exchange](const HttpResponse&) { ran.push_back(exchange); },
            [&ran, exchange](const NetFailure&) { ran.push_back(exchange); });
    }
    // Uses up exchange 1, so that the first case below can ask for it a second time.
    client.RunAnswersOf({1}, std::chrono::seconds(30));
    ASSERT_EQ(ran, (std::vector<int>{1}));

    struct Case {
        std::vector<std::uint64_t> plan;
        std::chrono::milliseconds wait;
        std::string message;
    };
    // In the last plan exchange 3 can be answered but 2 cannot, so running 3 before finding that
    // out would show up in ran. Its wait is short because it has to run out in full.
    const std::vector<Case> cases{
        {{1}, std::chrono::seconds(30), "exchange 1 has been answered already"},
        {{4}, std::chrono::seconds(30), "exchange 4 has not been sent (this run has sent 3)"},
        {{3, 2}, std::chrono::milliseconds(200), "exchange 2 has no answer after 200 ms"},
    };
    for (const Case& c : cases) {
        try {
            client.RunAnswersOf(c.plan, c.wait);
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const AnswerMissing& error) {
            // The message is a std::string, so this compares the text and not the pointers.
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(ran, (std::vector<int>{1})) << "nothing of the refused frame ran: " << c.message;
    }
    // From here the source can return the address, so exchange 2 gets its answer.
    gate.set_value();
    // The refused plan did not use up exchange 3, so it can still be named and runs after 2.
    client.RunAnswersOf({2, 3}, std::chrono::seconds(30));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace aero::net
