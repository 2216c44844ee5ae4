#pragma once

#include <memory>

#include "engine/core/engine_service.h"
#include "engine/net/http_client.h"

namespace aero {

class Engine;

/// The engine's HTTP client: its callbacks run at the start of each frame, before input.
class NetService : public EngineService {
  public:
    explicit NetService(Engine& engine);
    ~NetService() override;

    /// Before the first Client(): the options the client is made with.
    void Configure(net::ClientOptions options);
    /// Made on first use, so a run that never sends starts no thread.
    net::HttpClient& Client();

    /// Simulated runs: each frame first waits for the answers of every request sent so far.
    void SetAwaitAnswers(bool await) { awaitAnswers_ = await; }

    void OnFrameStart() override;

  private:
    net::ClientOptions options_;
    std::unique_ptr<net::HttpClient> client_;
    bool awaitAnswers_ = false;
};

}  // namespace aero
