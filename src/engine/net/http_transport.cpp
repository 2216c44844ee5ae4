/*
 * Carries out one HTTP exchange over a new connection and blocks the calling thread until it ends.
 * Perform checks the address, sets up a plain socket or a verifying TLS stream and hands it to
 * Run, which drives an Exchange on a private io_context with a time limit. In Exchange each
 * completion handler starts the next step, from resolving to reading, and stage records how far it
 * came. After a failure, Describe turns the stage and error left behind into a NetFailure.
 */
#include "engine/net/http_transport.h"

#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cmath>
#include <memory>

#include "engine/net/url.h"

namespace aero::net {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Answers larger than this are refused rather than held in memory.
constexpr std::size_t kMaxAnswerBytes = 8u << 20;

// The steps in the order they happen. The value stays at the step that failed; only a fully read
// answer reaches Done.
enum class Stage { Resolve, Connect, Handshake, Write, Read, Done };

NetFailure Failure(FailureKind kind, std::string message) {
    NetFailure failure;
    failure.kind = kind;
    failure.message = std::move(message);
    return failure;
}

std::string Where(const Url& url) {
    return url.host + ":" + std::to_string(url.port);
}

// The stage picks the failure kind and the error code only refines it, as when connection_refused
// while connecting gives Refused rather than Unreachable.
NetFailure Describe(Stage stage, const error_code& ec, const Url& url) {
    switch (stage) {
        case Stage::Resolve:
            return Failure(FailureKind::Unreachable, "Cannot find the game server " + url.host +
                                                         ". Please check your connection!");
        case Stage::Connect:
            if (ec == asio::error::connection_refused) {
                return Failure(FailureKind::Refused, "The game server at " + Where(url) +
                                                         " is not answering (connection refused).");
            }
            return Failure(FailureKind::Unreachable, "Cannot reach the game server at " +
                                                         Where(url) +
                                                         ". Please check your connection!");
        case Stage::Handshake:
            return Failure(FailureKind::Insecure, "Cannot connect securely to the game server at " +
                                                      Where(url) + ": " + ec.message() + ".");
        case Stage::Write:
        case Stage::Read:
            // Comparing categories rather than codes catches every Beast HTTP error at once,
            // including the body_limit error for an answer above kMaxAnswerBytes; socket errors
            // fall through to a lost connection.
            if (ec.category() == make_error_code(http::error::bad_target).category()) {
                return Failure(FailureKind::BadAnswer, "The game server at " + Where(url) +
                                                           " sent an answer that is not HTTP.");
            }
            return Failure(FailureKind::Unreachable,
                           "The connection to the game server at " + Where(url) + " was lost.");
        case Stage::Done:
            break;
    }
    return Failure(FailureKind::Unreachable, "The game server request failed.");
}

http::request<http::string_body> BuildMessage(const HttpRequest& request, const Url& url) {
    http::request<http::string_body> message;
    message.method_string(request.method);
    message.target(url.target);
    message.version(11);
    // A colon marks an IPv6 address, which needs brackets to keep its colons apart from the
    // port's: on port 8080 it becomes "[host]:8080", while a secure host on 443 goes without a
    // port.
    const bool ipv6 = url.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + url.host + "]" : url.host;
    const bool defaultPort = url.port == (url.secure ? 443 : 80);
    message.set(http::field::host, defaultPort ? host : host + ":" + std::to_string(url.port));
    message.set(http::field::user_agent, "aerolancet");
    message.set(http::field::connection, "close");
    // set replaces a field of the same name, so a caller's header overrides the defaults above,
    // and of two equal names the last one counts.
    for (const auto& [name, value] : request.headers) {
        message.set(name, value);
    }
    // An empty POST still goes through prepare_payload, so it states a Content-Length of 0.
    if (!request.body.empty() || request.method == "POST") {
        message.set(http::field::content_type, request.contentType);
        message.body() = request.body;
        message.prepare_payload();
    }
    return message;
}

/// One request's whole conversation over `Stream`, driven by the io_context of the caller.
template <class Stream>
class Exchange {
  public:
    // Only references to the stream and the url are kept, and the handlers capture this, so all
    // three must outlive the pending operations.
    Exchange(asio::io_context& io, Stream& stream, const Url& url,
             http::request<http::string_body> message)
        : resolver_(io), stream_(stream), url_(url), message_(std::move(message)) {
        parser_.body_limit(kMaxAnswerBytes);
    }

    void Begin() {
        resolver_.async_resolve(url_.host, std::to_string(url_.port),
                                [this](const error_code& ec, tcp::resolver::results_type results) {
                                    if (Check(ec)) {
                                        Connect(results);
                                    }
                                });
    }

    // Makes pending operations complete with an error, so that their handlers stop the chain. The
    // close error is ignored, since the socket may not be open yet.
    void Abort() {
        resolver_.cancel();
        error_code ignored;
        beast::get_lowest_layer(stream_).close(ignored);
    }

    Stage stage = Stage::Resolve;
    error_code error;

    // Call once and only at Done: the body is moved out of the parser.
    HttpResponse Answer() {
        HttpResponse response;
        response.status = static_cast<int>(parser_.get().result_int());
        response.body = std::move(parser_.get().body());
        return response;
    }

  private:
    // After an error no further operation is started, so the io_context runs out of work and Run
    // need not wait for the limit.
    bool Check(const error_code& ec) {
        if (ec) {
            error = ec;
            return false;
        }
        return true;
    }

    void Connect(const tcp::resolver::results_type& results) {
        stage = Stage::Connect;
        asio::async_connect(beast::get_lowest_layer(stream_), results,
                            [this](const error_code& ec, const tcp::endpoint&) {
                                if (Check(ec)) {
                                    Handshake();
                                }
                            });
    }

    void Handshake() {
        // A plain socket has no async_handshake, so this branch must be dropped at compile time
        // for it.
        if constexpr (std::is_same_v<Stream, ssl::stream<tcp::socket>>) {
            stage = Stage::Handshake;
            stream_.async_handshake(ssl::stream_base::client, [this](const error_code& ec) {
                if (Check(ec)) {
                    Write();
                }
            });
        } else {
            Write();
        }
    }

    void Write() {
        stage = Stage::Write;
        http::async_write(stream_, message_, [this](const error_code& ec, std::size_t) {
            if (Check(ec)) {
                Read();
            }
        });
    }

    void Read() {
        stage = Stage::Read;
        http::async_read(stream_, buffer_, parser_, [this](const error_code& ec, std::size_t) {
            if (Check(ec)) {
                stage = Stage::Done;
            }
        });
    }

    tcp::resolver resolver_;
    Stream& stream_;
    const Url& url_;
    http::request<http::string_body> message_;
    beast::flat_buffer buffer_;
    http::response_parser<http::string_body> parser_;
};

template <class Stream>
std::variant<HttpResponse, NetFailure> Run(asio::io_context& io, Stream& stream, const Url& url,
                                           const HttpRequest& request, double timeoutSeconds) {
    Exchange<Stream> exchange(io, stream, url, BuildMessage(request, url));
    exchange.Begin();
    // Rounds up and does not go below 1 ms: 2.5 s gives 2500 ms, while 0 or a negative value gives
    // 1 ms.
    const auto limit = std::chrono::milliseconds(
        static_cast<std::int64_t>(std::ceil(std::max(0.001, timeoutSeconds) * 1000.0)));
    io.run_for(limit);
    // run_for leaves the context stopped when the work ran out; otherwise the time did.
    if (!io.stopped()) {
        exchange.Abort();
        io.restart();
        // Runs the cancelled handlers to their end, because they point at exchange, which is
        // destroyed on return.
        io.run();
        // An answer completed just as the time ran out is still handed back.
        if (exchange.stage != Stage::Done) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", timeoutSeconds);
            return Failure(FailureKind::TimedOut, "The game server at " + Where(url) +
                                                      " did not answer within " + seconds +
                                                      " s. Please check your connection!");
        }
    }
    if (exchange.stage != Stage::Done) {
        return Describe(exchange.stage, exchange.error, url);
    }
    return exchange.Answer();
}

}  // namespace

std::variant<HttpResponse, NetFailure> Perform(const HttpRequest& request,
                                               const TransportOptions& options) {
    Url url;
    std::string error;
    if (!ParseUrl(request.url, url, error)) {
        return Failure(FailureKind::NotAllowed, "Cannot reach the game server: " + error + ".");
    }
    if (std::string problem = TransportProblem(url); !problem.empty()) {
        return Failure(FailureKind::NotAllowed, "Cannot reach the game server: " + problem + ".");
    }
    asio::io_context io;
    if (!url.secure) {
        tcp::socket socket(io);
        return Run(io, socket, url, request, options.timeoutSeconds);
    }
    ssl::context context(ssl::context::tls_client);
    error_code ec;
    if (options.caFile.empty()) {
        context.set_default_verify_paths(ec);
    } else {
        // A given file takes the place of the system's authorities; the two are not combined.
        context.load_verify_file(options.caFile, ec);
    }
    if (ec) {
        return Failure(FailureKind::Insecure,
                       "Cannot check the game server's certificate: the trusted authorities (" +
                           (options.caFile.empty() ? std::string("the system's") : options.caFile) +
                           ") could not be read.");
    }
    context.set_verify_mode(ssl::verify_peer);
    ssl::stream<tcp::socket> stream(io, context);
    // verify_peer checks the chain only. This also demands that the certificate names this host,
    // so a valid certificate for another host fails the handshake.
    stream.set_verify_callback(ssl::host_name_verification(url.host));
    // Servers that hold several names pick the certificate by the name asked for.
    if (url.host.find(':') == std::string::npos &&
        !std::isdigit(static_cast<unsigned char>(url.host.back()))) {
        // Server name indication carries names, not addresses, so a host with a colon (IPv6) or a
        // final digit (taken as IPv4) does not get here.
        SSL_set_tlsext_host_name(stream.native_handle(), url.host.c_str());
    }
    return Run(io, stream, url, request, options.timeoutSeconds);
}

}  // namespace aero::net
