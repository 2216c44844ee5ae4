#pragma once

#include <chrono>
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
    /// (numbered as HttpClient numbers them), waiting for them, as the recorded frame did. The
    /// frame throws net::AnswerMissing when one cannot be given.
    void PlanNextFrame(std::vector<std::uint64_t> exchanges) { plan_ = std::move(exchanges); }
    /// How long a planned frame waits for an answer: longer than any exchange takes, as each
    /// gives up on a silent server after its timeout, and the embedded server starts first.
    static constexpr std::chrono::milliseconds kPlannedAnswerWait{60000};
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
