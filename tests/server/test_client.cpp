/*
 * Sends one blocking HTTP request at a time over a loopback connection that stays open between
 * calls. Post turns JSON into text and hands it to Send, which writes the request, reads the reply
 * and reconnects if the server ends the connection. Stream and buffer are shared by all calls on a
 * client, so calls must not overlap.
 */
#include "server/test_client.h"

// Asio 1.74 uses std::exchange without including <utility>, so it comes first.
// clang-format off
#include <utility>
// clang-format on
#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "protocol/messages.h"

namespace aero::server::testing {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// A body of {"error":{"code":"token_invalid"}} gives "token_invalid", and an error object without
// a code gives "?". A body that isn't a JSON object gives "".
std::string HttpReply::Code() const {
    if (body.is_object() && body.contains("error")) {
        return body["error"].value("code", "?");
    }
    return "";
}

struct TestClient::Impl {
    // Declared before the stream, which is built on it and must be destroyed first.
    net::io_context io;
    beast::tcp_stream stream{io};
    beast::flat_buffer buffer;
    std::uint16_t port;

    void Connect() { stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port)); }
};

TestClient::TestClient(std::uint16_t port) : impl_(std::make_unique<Impl>()) {
    impl_->port = port;
    impl_->Connect();
}

TestClient::~TestClient() {
    // Taking the error code keeps the destructor from throwing when the server has already closed
    // the connection.
    beast::error_code ignored;
    impl_->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
}

HttpReply TestClient::Post(const std::string& path, const nlohmann::json& body,
                           const std::string& token, const std::string& idempotencyKey) {
    return Send("POST", path, body.dump(), token, idempotencyKey);
}

HttpReply TestClient::Send(const std::string& method, const std::string& path,
                           const std::string& body, const std::string& token,
                           const std::string& idempotencyKey) {
    http::request<http::string_body> req{http::string_to_verb(method), path, 11};
    req.set(http::field::host, "127.0.0.1");
    req.set(http::field::content_type, "application/json");
    if (!token.empty()) {
        req.set(protocol::kTokenHeader, token);
    }
    if (!idempotencyKey.empty()) {
        req.set(protocol::kIdempotencyHeader, idempotencyKey);
    }
    req.body() = body;
    // Sets Content-Length from the body, so it must come after the body is assigned.
    req.prepare_payload();
    http::write(impl_->stream, req);
    http::response<http::string_body> res;
    // The read may take in more bytes than this reply uses; the buffer lives in Impl so that they
    // are kept for the next one.
    http::read(impl_->stream, impl_->buffer, res);
    HttpReply reply;
    reply.status = res.result_int();
    // With exceptions off, a body that isn't JSON becomes a discarded value, and the test can
    // still look at the status.
    reply.body = nlohmann::json::parse(res.body(), nullptr, false);
    reply.retryAfter = std::string(res[http::field::retry_after]);
    if (!res.keep_alive()) {
        beast::error_code ignored;
        impl_->stream.socket().close(ignored);
        impl_->Connect();
    }
    return reply;
}

}  // namespace aero::server::testing
