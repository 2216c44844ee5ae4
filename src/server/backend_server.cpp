/*
 * Start assembles the server from the store upwards, and Stop takes it down from the HTTP side
 * first, so that nothing still running loses what it depends on. ImportCatalogFile works apart
 * from a running server, on a connection of its own.
 */
#include "server/backend_server.h"

#include <fstream>
#include <sstream>

#include "server/economy.h"
#include "server/schema.h"
#include "server/secrets.h"

namespace aero::server {

BackendServer::BackendServer(BackendOptions options) : options_(std::move(options)) {}

BackendServer::~BackendServer() {
    Stop();
}

void BackendServer::Start() {
    ValidateTitleSettings(options_.title);
    InitSecrets();
    store_ = OpenStore(options_.database);
    // Runs before the workers and the HTTP server exist, so no request meets an old schema.
    Migrate(*store_->Open());
    service_ = std::make_unique<Service>(options_.title, options_.clock);
    // A setting of 0 or less still gives one worker.
    workers_ = std::make_unique<WorkerPool>(*store_, std::max(1, options_.databaseWorkers));
    HttpServer::Options http;
    http.host = options_.host;
    http.port = options_.port;
    http.ioThreads = options_.ioThreads;
    http.log = options_.log;
    http_ = std::make_unique<HttpServer>(*service_, *workers_, http);
    http_->Start();
    Service::Clock clock = options_.clock ? options_.clock : Service::Clock(WallClockSeconds);
    sweeper_ = std::make_unique<Sweeper>(*workers_, clock, options_.title.idempotencyKeySeconds,
                                         options_.title.sweepSeconds);
}

// Can be called again, as the destructor does after an explicit Stop: the pointers are null by
// then and finalStats_ keeps its values.
void BackendServer::Stop() {
    if (http_) {
        http_->Stop();
        // Read after the server has stopped and before it is destroyed, so Stats() can still
        // answer later.
        finalStats_ = http_->Stats();
    }
    // The sweeper's round runs on the workers, so it stops before they do.
    if (sweeper_) {
        sweeper_->Stop();
    }
    if (workers_) {
        workers_->Stop();
    }
    http_.reset();
    sweeper_.reset();
    workers_.reset();
}

std::uint16_t BackendServer::Port() const {
    return http_ ? http_->Port() : 0;
}

HttpStats BackendServer::Stats() const {
    return http_ ? http_->Stats() : finalStats_;
}

int ImportCatalogFile(Store& store, const TitleSettings& title, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::stringstream text;
    text << in.rdbuf();
    auto connection = store.Open();
    Migrate(*connection);
    Transaction tx(*connection, true);
    int count = ImportCatalog(*connection, title, title.defaultCatalog, text.str());
    // Reached only if the import did not throw, so a bad catalog is not committed.
    tx.Commit();
    return count;
}

}  // namespace aero::server
