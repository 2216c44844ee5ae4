#pragma once

#include <string>

#include "server/sql.h"

namespace aero::server {

/// A PostgreSQL server through libpq. Each connection prepares its statements on first use and
/// runs them by name afterwards.
class PostgresStore : public Store {
  public:
    explicit PostgresStore(std::string url);
    Dialect Kind() const override { return Dialect::Postgres; }
    std::unique_ptr<Connection> Open() override;
    std::string Describe() const override;

  private:
    std::string url_;
};

}  // namespace aero::server
