/*
 * Accepts connections on one thread, spreads them over network loops and hands their requests to
 * the worker pool. A Session reads a request, lets the service admit or answer it at once, and
 * otherwise queues it for a worker, alone or in a batch. The worker posts the answer back to the
 * session's own loop, which writes it and reads the next request. The sessions share the counters,
 * the batch queue and the stopping flag in Impl. Stop first ends accepting, then waits for
 * requests in flight, then halts the loops.
 */
#include "server/http_server.h"

// Asio 1.74 uses std::exchange without including <utility>, so it comes first.
// clang-format off
#include <utility>
// clang-format on
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <charconv>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "protocol/messages.h"
#include "server/log_buffer.h"

namespace aero::server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// Covers both the wait for a connection's next request and the reading of it, since Read sets the
// deadline once for the whole message.
constexpr auto kIdleTimeout = std::chrono::seconds(60);
constexpr std::uint32_t kHeaderLimit = 8 * 1024;
constexpr auto kLogFlushEvery = std::chrono::milliseconds(200);
// Board reads one worker answers together on PostgreSQL: enough to share a statement's fixed cost
// among many players, few enough that the first of them does not wait long for the last.
constexpr std::size_t kBatchLimit = 32;

/// A request waiting for a worker to answer it together with others of its kind.
struct Batched {
    ServiceRequest request;
    std::function<void(ServiceAnswer)> reply;
};

}  // namespace

// One network thread with a loop of its own: a connection stays on the loop that accepted it,
// so its handlers never need a strand and the loops share no scheduler lock. The thread's log
// lines gather in its own buffer.
struct IoLoop {
    net::io_context io{1};
    // Keeps run() from returning while the loop has no connection yet; Stop releases it.
    net::executor_work_guard<net::io_context::executor_type> work{io.get_executor()};
    net::steady_timer flushTimer{io};
    LogBuffer log;
    std::thread thread;

    // Each wait that ends normally flushes and arms the next one; a cancelled wait ends the chain.
    void FlushLater() {
        flushTimer.expires_after(kLogFlushEvery);
        flushTimer.async_wait([this](beast::error_code ec) {
            if (!ec) {
                log.Flush();
                FlushLater();
            }
        });
    }
};

struct HttpServer::Impl {
    Service& service;
    WorkerPool& workers;
    Options options;
    // Held by pointer so that an IoLoop keeps its address while the vector grows: its thread,
    // timer and sessions refer to it.
    std::vector<std::unique_ptr<IoLoop>> loops;
    // Needs no lock: Start uses it before the accept thread exists, and afterwards only that
    // thread's handler does.
    std::size_t nextLoop = 0;
    net::io_context acceptIo;
    tcp::acceptor acceptor{acceptIo};
    std::thread acceptThread;
    std::atomic<bool> stopping{false};
    // Raised when a request has been read, lowered when its answer's write ends; Stop polls it to
    // drain.
    std::atomic<int> inFlight{0};
    std::atomic<std::uint64_t> accepted{0}, served{0}, requests{0};
    std::uint16_t port = 0;

    std::mutex batchMutex;
    std::deque<Batched> batched;

    Impl(Service& s, WorkerPool& w, Options o) : service(s), workers(w), options(std::move(o)) {}

    void Accept();

    // Each request queued brings a job of its own, so none waits without a worker coming; the
    // first job to run takes up to kBatchLimit of them, and the jobs that find none left end.
    void SubmitBatched(ServiceRequest request, std::function<void(ServiceAnswer)> reply) {
        {
            // The request is queued before its job is submitted. The other way round, the job
            // could run first, find nothing and end, leaving the request without a worker.
            std::lock_guard lock(batchMutex);
            batched.push_back({std::move(request), std::move(reply)});
        }
        workers.Submit([this](Connection* db) { RunBatch(db); });
    }

    std::vector<Batched> TakeQueued(std::size_t limit) {
        std::vector<Batched> batch;
        std::lock_guard lock(batchMutex);
        while (!batched.empty() && batch.size() < limit) {
            batch.push_back(std::move(batched.front()));
            batched.pop_front();
        }
        return batch;
    }

    // The pointers borrow from the batch, so it must stay alive and must not grow while they are
    // in use.
    static std::vector<const ServiceRequest*> RequestsOf(const std::vector<Batched>& batch) {
        std::vector<const ServiceRequest*> requests;
        for (const Batched& b : batch) {
            requests.push_back(&b.request);
        }
        return requests;
    }

    // Answers match requests by position, so the service must return one for each request, in the
    // same order.
    static void Answer(std::vector<Batched>& batch, std::vector<ServiceAnswer> answers) {
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i].reply(std::move(answers[i]));
        }
    }

    void RunBatch(Connection* db) {
        if (!db) {
            // Without a connection each job turns away a single request. Since each request
            // brought a job, the queue still drains; an empty take simply answers nothing.
            std::vector<Batched> batch = TakeQueued(1);
            Answer(batch, std::vector<ServiceAnswer>(batch.size(), Service::Unavailable()));
            return;
        }
        if (db->Kind() != Dialect::Postgres) {
            // SQLite reads in this process with no round trip to share, and a worker reading
            // several in turn would only keep them from the other workers.
            std::vector<Batched> batch = TakeQueued(1);
            if (!batch.empty()) {
                Answer(batch, service.HandleBatch(*db, RequestsOf(batch)));
            }
            return;
        }
        // While the database reads one batch, the worker sends the next, then answers the first:
        // the database never waits for the worker, nor the worker for a round trip, as long as
        // reads keep coming. The jobs of the reads this worker took find none left and end.
        std::vector<Batched> batch = TakeQueued(kBatchLimit);
        if (batch.empty()) {
            return;
        }
        SentBatch sent = service.SendBatch(*db, RequestsOf(batch));
        // With 70 reads queued, the worker sends 32, sends the next 32, answers the first 32,
        // sends the last 6, answers the second 32, then the 6. Results are taken in the order the
        // batches were sent.
        for (;;) {
            std::vector<Batched> next = TakeQueued(kBatchLimit);
            std::optional<SentBatch> nextSent;
            if (!next.empty()) {
                nextSent = service.SendBatch(*db, RequestsOf(next));
            }
            Answer(batch, service.TakeBatch(*db, RequestsOf(batch), std::move(sent)));
            // A read queued after the last take is not lost: its own job is still to come.
            if (!nextSent) {
                return;
            }
            batch = std::move(next);
            sent = std::move(*nextSent);
        }
    }
};

namespace {

// Serves one connection, one request at a time. Each pending handler holds a shared pointer, so
// the session lives until none is left. Its fields need no lock because they are used on the
// loop's thread; workers go through Reply.
class Session : public std::enable_shared_from_this<Session> {
  public:
    Session(tcp::socket socket, HttpServer::Impl& server, IoLoop& loop)
        : stream_(std::move(socket)), server_(server), loop_(loop) {
        beast::error_code ec;
        auto endpoint = stream_.socket().remote_endpoint(ec);
        // The peer may already be gone, in which case its address cannot be read.
        peer_ = ec ? "?" : endpoint.address().to_string();
    }

    void Start() { Read(); }

  private:
    void Read() {
        // A parser handles one message only, so each read builds a new one. The buffer stays, as
        // it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(Service::kMaxBody);
        parser_->header_limit(kHeaderLimit);
        stream_.expires_after(kIdleTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, std::size_t) {
        // The client left, went idle or the operation was cancelled: there is no request to
        // answer, so nothing is counted as in flight.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == net::error::operation_aborted || ec == net::error::connection_reset) {
            Close();
            return;
        }
        started_ = std::chrono::steady_clock::now();
        ++server_.inFlight;
        // After a parse error the start of the next message is unknown, so the error is answered
        // and the connection ends. Only an oversized body gets the "too large" code; an oversized
        // header counts as a bad request.
        if (ec) {
            keepAlive_ = false;
            method_ = "?";
            path_ = "?";
            bool tooLarge = ec == http::error::body_limit;
            protocol::ErrorAnswer error{
                tooLarge ? protocol::ErrorCode::BodyTooLarge : protocol::ErrorCode::BadRequest,
                tooLarge ? "The request is too large." : "The request is not valid HTTP."};
            ServiceAnswer answer;
            answer.status = protocol::ErrorHttpStatus(error.code);
            answer.body = nlohmann::json(error).dump();
            Write(std::move(answer));
            return;
        }
        auto& req = parser_->get();
        keepAlive_ = req.keep_alive();
        ServiceRequest request;
        request.method = std::string(req.method_string());
        request.target = std::string(req.target());
        request.body = std::move(req.body());
        request.token = std::string(req[protocol::kTokenHeader]);
        request.idempotencyKey = std::string(req[protocol::kIdempotencyHeader]);
        request.peer = peer_;
        // Copied for the log line, because the request itself moves to a worker. The query is cut
        // off: "/a?b=1" logs as "/a". With no '?', find gives the largest value and the limit of
        // 128 applies.
        method_ = request.method;
        path_ = request.target.substr(0, std::min<std::size_t>(request.target.find('?'), 128));
        // Status 0 means the request may go on; any other status is a finished answer, sent
        // without occupying a worker.
        ServiceAnswer admitted = server_.service.Admit(request);
        if (admitted.status != 0) {
            Write(std::move(admitted));
            return;
        }
        if (Service::Batchable(request)) {
            server_.SubmitBatched(std::move(request),
                                  [self = shared_from_this()](ServiceAnswer answer) {
                                      self->Reply(std::move(answer));
                                  });
            return;
        }
        server_.workers.Submit([self = shared_from_this(),
                                request = std::move(request)](Connection* db) mutable {
            self->Reply(db ? self->server_.service.Handle(*db, request) : Service::Unavailable());
        });
    }

    // From a database worker: the answer goes back to the connection's own loop.
    void Reply(ServiceAnswer answer) {
        net::post(stream_.get_executor(),
                  [self = shared_from_this(), answer = std::move(answer)]() mutable {
                      self->Write(std::move(answer));
                  });
    }

    void Write(ServiceAnswer answer) {
        res_ = {};
        res_.version(11);
        res_.result(static_cast<http::status>(answer.status));
        res_.set(http::field::content_type, "application/json");
        res_.set(http::field::cache_control, "no-store");
        if (answer.retryAfter > 0) {
            res_.set(http::field::retry_after, std::to_string(answer.retryAfter));
        }
        // Once the server is stopping, the answer tells the client that the connection ends, and
        // OnWrite closes it instead of reading again.
        res_.keep_alive(keepAlive_ && !server_.stopping);
        res_.body() = std::move(answer.body);
        // Derives the length header from the body, so it must follow the body's assignment.
        res_.prepare_payload();
        // The body has been moved out by now; the log uses only the status and the failure text.
        Log(answer);
        ++server_.requests;
        // Counts a connection once, at its first answer, while the request counter rises with each
        // answer.
        if (!served_) {
            served_ = true;
            ++server_.served;
        }
        // The write refers to the response until it completes, which is why that is a member and
        // not a local.
        http::async_write(stream_, res_,
                          beast::bind_front_handler(&Session::OnWrite, shared_from_this()));
    }

    void Log(const ServiceAnswer& answer) {
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - started_)
                          .count();
        // Large enough: at most 16 characters for the status, one space and 20 for a 64-bit count.
        // A line reads like "GET /a 200 1532us".
        char numbers[48];
        char* end = std::to_chars(numbers, numbers + 16, answer.status).ptr;
        *end++ = ' ';
        end = std::to_chars(end, numbers + sizeof numbers, micros).ptr;
        line_.assign(method_).append(" ").append(path_).append(" ");
        line_.append(numbers, end).append("us");
        if (!answer.failure.empty()) {
            line_.append(" failure: ").append(answer.failure.substr(0, 200));
        }
        if (server_.options.log) {
            server_.options.log(line_);
        } else {
            loop_.log.Add(line_);
        }
    }

    void OnWrite(beast::error_code ec, std::size_t) {
        // Comes before the error check, so a failed write also leaves the count and cannot hold up
        // Stop.
        --server_.inFlight;
        if (ec || !res_.keep_alive()) {
            Close();
            return;
        }
        Read();
    }

    // Ends only the sending side, so the client sees the end of the stream. The socket itself
    // closes when the last handler lets go of the session.
    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream_;
    HttpServer::Impl& server_;
    IoLoop& loop_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> res_;
    std::string peer_;
    std::string method_;
    std::string path_;
    std::string line_;
    bool keepAlive_ = true;
    bool served_ = false;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace

// Takes the loops in turn, 0, 1, 0, 1 with two of them, and creates the new socket on the chosen
// loop. Each completed accept arms the next, so one is pending at a time.
void HttpServer::Impl::Accept() {
    IoLoop& loop = *loops[nextLoop];
    nextLoop = (nextLoop + 1) % loops.size();
    acceptor.async_accept(loop.io, [this, &loop](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            // Closing the acceptor aborts the pending accept; not arming another leaves the accept
            // loop without work, so its thread ends. Other errors lose just this one connection.
            if (ec == net::error::operation_aborted || stopping) {
                return;
            }
        } else {
            ++accepted;
            // Sends small answers at once instead of holding them back to fill a packet; a failure
            // to set it is ignored.
            socket.set_option(tcp::no_delay(true), ec);
            // The session starts on its own loop's thread, which owns its handlers from then on.
            net::post(loop.io, [this, &loop, socket = std::move(socket)]() mutable {
                std::make_shared<Session>(std::move(socket), *this, loop)->Start();
            });
        }
        Accept();
    });
}

HttpServer::HttpServer(Service& service, WorkerPool& workers, Options options)
    : impl_(std::make_unique<Impl>(service, workers, std::move(options))) {}

// Does not wait for requests in flight; after an earlier Stop it does nothing.
HttpServer::~HttpServer() {
    Stop(0);
}

void HttpServer::Start() {
    Impl& s = *impl_;
    beast::error_code ec;
    auto address = net::ip::make_address(s.options.host, ec);
    if (ec) {
        throw std::runtime_error("cannot listen on \"" + s.options.host + "\": not an address");
    }
    tcp::endpoint endpoint(address, s.options.port);
    s.acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
        s.acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        s.acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        throw std::runtime_error("cannot listen on " + s.options.host + ":" +
                                 std::to_string(s.options.port) + ": " + ec.message());
    }
    // Read back from the socket, because with port 0 the system picks the number.
    s.port = s.acceptor.local_endpoint().port();
    for (int i = 0; i < std::max(1, s.options.ioThreads); ++i) {
        IoLoop& loop = *s.loops.emplace_back(std::make_unique<IoLoop>());
        // With a log sink, lines go straight to it and the loop's buffer stays empty, so no timer
        // is needed.
        if (!s.options.log) {
            loop.FlushLater();
        }
        loop.thread = std::thread([&loop] { loop.io.run(); });
    }
    // The first accept is armed before the thread starts, since run() returns at once when there
    // is no work. The loops must exist by then, as Accept picks one.
    s.Accept();
    s.acceptThread = std::thread([&s] { s.acceptIo.run(); });
}

void HttpServer::Stop(double drainSeconds) {
    Impl& s = *impl_;
    // Only the first call does the work; a later one returns at once, even if the first is still
    // draining.
    if (s.stopping.exchange(true)) {
        return;
    }
    if (s.acceptThread.joinable()) {
        // The acceptor is closed on its own thread, because it must not be used from two threads
        // at once.
        net::post(s.acceptIo, [&s] {
            beast::error_code ignored;
            s.acceptor.close(ignored);
        });
        s.acceptThread.join();
    }
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(static_cast<int>(drainSeconds * 1000));
    // Ends when the last answer is written or the time is up: 1.5 seconds gives a deadline 1500 ms
    // away, and 0 skips the wait.
    while (s.inFlight > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // All loops are told to stop before the first join, so they wind down side by side.
    for (auto& loop : s.loops) {
        loop->work.reset();
        loop->io.stop();
    }
    for (auto& loop : s.loops) {
        if (loop->thread.joinable()) {
            loop->thread.join();
        }
        // Writes the lines gathered since the last timed flush; after the join no handler can add
        // more.
        loop->log.Flush();
    }
}

std::uint16_t HttpServer::Port() const {
    return impl_->port;
}

HttpStats HttpServer::Stats() const {
    // Three separate loads, so under traffic the numbers may be from slightly different moments.
    return {impl_->accepted.load(), impl_->served.load(), impl_->requests.load()};
}

}  // namespace aero::server
