#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/http_client.h"
#include "server/backend_server.h"

namespace aero::net::testing {

/// A temporary folder, removed with everything in it when the fixture goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

/// The real backend service on a loopback port over SQLite in a folder of its own; it can be
/// stopped and started again on the same port over the same database.
class LoopbackBackend {
  public:
    LoopbackBackend();
    ~LoopbackBackend();
    void Start();
    void Stop();
    bool Running() const { return server_ != nullptr; }
    std::uint16_t Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& Folder() const { return folder_.Path(); }

  private:
    TempFolder folder_;
    std::uint16_t port_ = 0;
    std::unique_ptr<server::BackendServer> server_;
};

/// Runs the client's callbacks until `done` holds or `seconds` of wall time pass; false then.
bool PumpUntil(HttpClient& client, const std::function<bool()>& done, double seconds = 10.0);

/// Logs a new device in through `client`; returns the session token.
std::string Login(HttpClient& client, const std::string& device);

}  // namespace aero::net::testing
