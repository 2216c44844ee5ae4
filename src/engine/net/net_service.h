#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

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
    bool AwaitsAnswers() const { return awaitAnswers_; }
    /// A replay of a recorded run: the next frame runs the answers of exactly these exchanges
    /// (numbered as HttpClient numbers them), waiting for them, as the recorded frame did.
    void PlanNextFrame(std::vector<std::uint64_t> exchanges) { plan_ = std::move(exchanges); }
    /// The exchanges whose answers ran at the start of this frame, in order (for a recording).
    std::vector<std::uint64_t> AnsweredThisFrame() const;

    void OnFrameStart() override;

  private:
    net::ClientOptions options_;
    std::unique_ptr<net::HttpClient> client_;
    bool awaitAnswers_ = false;
    std::optional<std::vector<std::uint64_t>> plan_;
};

}  // namespace aero
