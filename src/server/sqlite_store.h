#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/sql.h"

namespace aero::server {

/// An SQLite file in WAL mode: readers never wait for the writer, writers queue on a busy
/// time-out, and every commit is synced (an acknowledged answer survives a power cut). ":memory:"
/// is refused since each connection would see its own database.
class SqliteStore : public Store {
  public:
    explicit SqliteStore(std::string path);
    Dialect Kind() const override { return Dialect::Sqlite; }
    std::unique_ptr<Connection> Open() override;
    std::string Describe() const override { return "sqlite:" + path_; }

  private:
    std::string path_;
    // Writers of this process queue here in turn; SQLite's busy handler polls with growing
    // sleeps and lets one writer starve behind the others.
    std::shared_ptr<std::mutex> writeLock_ = std::make_shared<std::mutex>();
};

}  // namespace aero::server
