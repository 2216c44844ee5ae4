#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace aero {

namespace server {
class BackendServer;
}

/// The backend service inside the game's process, for a player with no server of their own: on a
/// loopback port over SQLite in the data folder, reached over the same HTTP path as a remote one.
/// It starts on the first request (on the client's worker thread), so a run that never asks pays
/// nothing at start-up; a fresh database gets the catalog before it serves.
class EmbeddedBackend {
  public:
    static constexpr const char* kDatabaseFile = "server.db";

    /// `catalogJson` gives the catalog export text; called only when the catalog is empty.
    EmbeddedBackend(std::filesystem::path dataFolder, std::function<std::string()> catalogJson);
    /// Finishes the requests in flight, then stops.
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    /// The store whose receipts a gem grant must carry: its Ed25519 public key (32 bytes,
    /// base64) and the packs it sells, full product id -> gems. The service reads them when it
    /// starts, so call this before the first Url; without it every gem grant is refused.
    void TrustStore(std::string publicKeyBase64, std::map<std::string, std::int64_t> gemProducts);

    /// Any thread; starts the service the first time. The address, or "" with `problem` set
    /// when it cannot start (each later call tries again).
    std::string Url(std::string& problem);
    bool Started() const;

  private:
    void Start();

    std::filesystem::path dataFolder_;
    std::function<std::string()> catalogJson_;
    std::string storePublicKey_;
    std::map<std::string, std::int64_t> gemProducts_;
    mutable std::mutex mutex_;
    std::unique_ptr<server::BackendServer> server_;
};

}  // namespace aero
