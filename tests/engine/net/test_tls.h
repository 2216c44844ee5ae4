#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace aero::net::testing {

/// A new certificate authority and one server certificate it signed, as PEM text.
struct TestCertificates {
    std::string caPem;
    std::string serverCertPem;
    std::string serverKeyPem;
};

/// Makes a fresh authority and a server certificate for `names` ("DNS:localhost",
/// "IP:127.0.0.1"), valid from an hour ago for a day.
TestCertificates MakeCertificates(const std::string& names);

/// An https server on 127.0.0.1 that answers every request `status` with {"status":"ok"}.
class TlsTestServer {
  public:
    explicit TlsTestServer(const TestCertificates& certificates, int status = 200);
    ~TlsTestServer();
    std::uint16_t Port() const { return port_; }
    /// Requests answered so far.
    int Answered() const { return answered_.load(); }

  private:
    struct Impl;
    Impl* impl_;
    std::uint16_t port_ = 0;
    std::atomic<int> answered_{0};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace aero::net::testing
