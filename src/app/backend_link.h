#pragma once

#include <memory>

#include "app/command_line.h"

namespace aero {

class Engine;
class EmbeddedBackend;

/// Points the engine's network client at the game server of the command line: --backend URL, or
/// else the embedded one over the data folder; --offline makes the device report no
/// reachability. Made after the engine, so it goes first: it takes the reachability probe away
/// before the client it asks goes with the engine.
class BackendLink {
  public:
    BackendLink(Engine& engine, const CommandLine& options);
    ~BackendLink();
    BackendLink(const BackendLink&) = delete;
    BackendLink& operator=(const BackendLink&) = delete;

    /// The embedded service, or null with --backend.
    EmbeddedBackend* Embedded() const { return embedded_.get(); }

  private:
    std::shared_ptr<EmbeddedBackend> embedded_;
};

}  // namespace aero
