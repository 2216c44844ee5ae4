/*
 * Gives each TestDatabase storage of its own, so tests don't see each other's rows. SQLite gets a
 * file in a new folder; PostgreSQL gets a new schema on a shared server, selected through the URL
 * itself. The constructor settles the URL that Open uses and the schema name that tells the
 * destructor what to drop.
 */
#include "server/test_store.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace aero::server::testing {

namespace {

std::string RandomSuffix() {
    std::random_device rd;
    std::uniform_int_distribution<int> digit(0, 35);
    std::string s;
    for (int i = 0; i < 12; ++i) {
        int d = digit(rd);
        // Maps 0 to 9 onto digits and 10 to 35 onto 'a' to 'z'. Such names need no quoting in SQL
        // and no escaping in a URL.
        s += static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    }
    return s;
}

}  // namespace

TestDatabase::TestDatabase(StoreKind kind) : kind_(kind) {
    folder_ = (std::filesystem::temp_directory_path() / ("aero-server-" + RandomSuffix())).string();
    std::filesystem::create_directories(folder_);
    // A server program started by a test may run under another user than the test itself.
    std::filesystem::permissions(folder_, std::filesystem::perms::all);
    if (kind == StoreKind::Sqlite) {
        url_ = "sqlite:" + folder_ + "/aero.db";
        return;
    }
    const char* base = std::getenv("AERO_TEST_POSTGRES");
    // An empty variable counts as unset. The object is still built, but its URL stays empty, so
    // callers must check Available before Open.
    if (!base || !*base) {
        available_ = false;
        skipReason_ =
            "PostgreSQL cases skipped: set AERO_TEST_POSTGRES to a postgresql:// URL of a "
            "throw-away database to run them";
        return;
    }
    schema_ = "t_" + RandomSuffix();
    OpenStore(base)->Open()->Script("CREATE SCHEMA " + schema_);
    std::string url = base;
    // A base URL that already has a query gets "&", a plain one "?".
    url += (url.find('?') == std::string::npos ? "?" : "&");
    // %3D is an escaped "=", so each connection opened with this URL starts with the new schema as
    // its search path.
    url += "options=-csearch_path%3D" + schema_;
    url_ = url;
}

TestDatabase::~TestDatabase() {
    // The name is empty for SQLite and for a skipped PostgreSQL case, where there is no schema to
    // drop.
    if (!schema_.empty()) {
        try {
            OpenStore(std::getenv("AERO_TEST_POSTGRES"))
                ->Open()
                ->Script("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (...) {
            // A schema left behind only costs space in the throw-away cluster.
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool SkippingForbidden() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

std::string KindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

}  // namespace aero::server::testing
