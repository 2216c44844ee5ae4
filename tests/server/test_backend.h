#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "server/backend_server.h"
#include "server/test_client.h"
#include "server/test_store.h"

namespace aero::server::testing {

/// The catalog the tests sell from, in the game's export format.
extern const char* const kTestCatalog;

/// A running service on a loopback port over a fresh database, with a clock the test moves.
class TestBackend {
  public:
    explicit TestBackend(const TestDatabase& db, TitleSettings title = TestTitle());
    ~TestBackend();

    static TitleSettings TestTitle();

    std::uint16_t Port() const { return server_->Port(); }
    std::atomic<std::int64_t>& Now() { return *now_; }
    /// Logs a new device in and returns its token.
    std::string Login(TestClient& client, const std::string& device,
                      const std::string& country = "");

  private:
    std::shared_ptr<std::atomic<std::int64_t>> now_;
    std::unique_ptr<BackendServer> server_;
};

/// Checks that every balance of the database equals the sum of its ledger rows and that no
/// item is owned twice; returns a description of the first difference, "" when all agree.
std::string CheckBooks(Store& store);

}  // namespace aero::server::testing
