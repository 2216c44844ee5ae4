#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace aero::server::testing {

struct HttpReply {
    int status = 0;
    nlohmann::json body;
    std::string retryAfter;
    /// The error code of a refusal, "" for a success.
    std::string Code() const;
};

/// A keep-alive HTTP/1.1 client on loopback, for tests and load.
class TestClient {
  public:
    explicit TestClient(std::uint16_t port);
    ~TestClient();
    HttpReply Post(const std::string& path, const nlohmann::json& body, const std::string& token,
                   const std::string& idempotencyKey = "");
    /// Sends raw text as the body, with no checks.
    HttpReply Send(const std::string& method, const std::string& path, const std::string& body,
                   const std::string& token = "", const std::string& idempotencyKey = "");

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace aero::server::testing
