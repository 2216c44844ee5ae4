/*
 * Starts an HTTP server inside the process when its address is first asked for, then keeps handing
 * out that address. One mutex guards the server pointer and the store settings, so other callers
 * wait while a start is under way. The settings are copied at the start, and later changes do not
 * reach a running server.
 */
#include "app/embedded_backend.h"

#include "engine/diag/log.h"
#include "server/backend_server.h"
#include "server/economy.h"
#include "server/schema.h"
#include "server/sql.h"

namespace aero {

EmbeddedBackend::EmbeddedBackend(std::filesystem::path dataFolder,
                                 std::function<std::string()> catalogJson)
    : dataFolder_(std::move(dataFolder)), catalogJson_(std::move(catalogJson)) {}

EmbeddedBackend::~EmbeddedBackend() {
    std::lock_guard lock(mutex_);
    if (server_) {
        server_->Stop();
    }
}

void EmbeddedBackend::TrustStore(std::string publicKeyBase64,
                                 std::map<std::string, std::int64_t> gemProducts) {
    std::lock_guard lock(mutex_);
    storePublicKey_ = std::move(publicKeyBase64);
    gemProducts_ = std::move(gemProducts);
}

bool EmbeddedBackend::Started() const {
    std::lock_guard lock(mutex_);
    return server_ != nullptr;
}

std::string EmbeddedBackend::Url(std::string& problem) {
    std::lock_guard lock(mutex_);
    if (!server_) {
        try {
            Start();
        } catch (const std::exception& error) {
            server_.reset();
            problem = std::string("The game's own server could not start: ") + error.what();
            Log::Error(problem);
            return "";
        }
    }
    return "http://127.0.0.1:" + std::to_string(server_->Port());
}

// The caller must hold mutex_. The member server_ is set last, so a failure at any step leaves it
// null and the next Url call can retry.
void EmbeddedBackend::Start() {
    const std::string database = "sqlite:" + (dataFolder_ / kDatabaseFile).string();
    server::BackendOptions options;
    options.database = database;
    options.host = "127.0.0.1";
    options.ioThreads = 1;
    options.databaseWorkers = 2;
    if (!storePublicKey_.empty()) {
        options.title.storePublicKeys = {storePublicKey_};
    }
    options.title.gemProducts = gemProducts_;
    // One player on this machine: the service's log would only be noise on the game's stderr.
    options.log = [](std::string_view) {};
    {
        // The tables must exist before the count is read. This scope closes the connection before
        // the server opens the same database.
        auto store = server::OpenStore(database);
        auto connection = store->Open();
        server::Migrate(*connection);
        const auto rows = connection->Run("SELECT COUNT(*) FROM catalog_items WHERE catalog = $1",
                                          {options.title.defaultCatalog});
        if (rows.Int(0, 0) == 0 && catalogJson_) {
            // Committed as a whole, since a partial catalog would make the count non-zero and
            // block the import at the next start.
            server::Transaction tx(*connection, true);
            server::ImportCatalog(*connection, options.title, options.title.defaultCatalog,
                                  catalogJson_());
            tx.Commit();
        }
    }
    auto server = std::make_unique<server::BackendServer>(options);
    server->Start();
    server_ = std::move(server);
}

}  // namespace aero
