#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/sql.h"

namespace aero::server::testing {

enum class StoreKind { Sqlite, Postgres };

/// A fresh, empty database of one kind, removed again when the fixture goes: a file in a new
/// temporary folder, or a new schema on the PostgreSQL server named by AERO_TEST_POSTGRES.
class TestDatabase {
  public:
    explicit TestDatabase(StoreKind kind);
    ~TestDatabase();
    /// False (with the reason in SkipReason) when the kind cannot run here.
    bool Available() const { return available_; }
    const std::string& SkipReason() const { return skipReason_; }
    /// The URL the server takes in --db.
    const std::string& Url() const { return url_; }
    std::unique_ptr<Store> Open() const { return OpenStore(url_); }
    /// A folder of the fixture's own, removed with it.
    const std::string& Folder() const { return folder_; }

  private:
    StoreKind kind_;
    bool available_ = true;
    std::string skipReason_;
    std::string url_;
    std::string folder_;
    std::string schema_;
};

/// Names the parameter in test names: ".../Sqlite", ".../Postgres".
std::string KindName(const ::testing::TestParamInfo<StoreKind>& info);

/// True under CI, which must run every store's cases and never skip them.
bool SkippingForbidden();

#define AERO_SKIP_UNLESS_AVAILABLE(db)                                   \
    do {                                                                 \
        if (!(db).Available()) {                                         \
            if (::aero::server::testing::SkippingForbidden()) {          \
                FAIL() << (db).SkipReason() << " (CI=true never skips)"; \
            }                                                            \
            GTEST_SKIP() << (db).SkipReason();                           \
        }                                                                \
    } while (0)

}  // namespace aero::server::testing
