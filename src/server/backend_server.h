#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "server/http_server.h"
#include "server/service.h"
#include "server/sql.h"
#include "server/sweeper.h"
#include "server/title_settings.h"
#include "server/worker_pool.h"

namespace aero::server {

struct BackendOptions {
    /// "sqlite:PATH" or "postgresql://...".
    std::string database;
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    TitleSettings title;
    int ioThreads = 2;
    int databaseWorkers = 8;
    Service::Clock clock;     // empty: the wall clock
    HttpServer::LogSink log;  // empty: standard error
};

/// The whole service in one object: opens and migrates the database, then serves HTTP. The
/// game embeds it on a loopback port over SQLite; aerolancet-server wraps it.
class BackendServer {
  public:
    explicit BackendServer(BackendOptions options);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    /// Throws (StoreError, std::runtime_error) when the database or the address fails.
    void Start();
    /// Finishes the requests in flight, then stops; safe to call twice.
    void Stop();
    std::uint16_t Port() const;
    /// Counts so far; after Stop, the final counts.
    HttpStats Stats() const;

  private:
    BackendOptions options_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<Sweeper> sweeper_;
    HttpStats finalStats_;
};

/// Loads a catalog export file into the catalog the title sells from by default.
int ImportCatalogFile(Store& store, const TitleSettings& title, const std::string& path);

}  // namespace aero::server
