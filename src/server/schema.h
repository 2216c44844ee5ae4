#pragma once

#include <string>
#include <vector>

#include "server/sql.h"

namespace aero::server {

/// One step of the schema; steps run in version order, each in its own transaction.
struct Migration {
    int version;
    std::string sql;  // a script; {id} and {pg:...} are filled per dialect
};

/// The service's schema, oldest step first.
const std::vector<Migration>& SchemaMigrations();

/// The version the database is at (0 for an empty one).
int SchemaVersion(Connection& connection);

/// Brings the database up to the newest step of `migrations`. Several servers may start at
/// once: the steps are serialized by a lock, and each re-reads the version under it. A database
/// newer than every step throws StoreError.
void Migrate(Connection& connection, const std::vector<Migration>& migrations = SchemaMigrations());

/// Fills a migration's placeholders for the dialect.
std::string ForDialect(const std::string& sql, Dialect dialect);

}  // namespace aero::server
