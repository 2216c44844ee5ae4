/*
 * Owns the engine's HTTP client, made on demand, and decides at each frame start which callbacks
 * run: a planned list, or whatever has finished, optionally after waiting for all of it.
 */
#include "engine/net/net_service.h"

#include <stdexcept>
#include <utility>

namespace aero {

NetService::NetService(Engine&) {}

NetService::~NetService() = default;

void NetService::Configure(net::ClientOptions options) {
    // The client copies the options when it is made, so a later change would not reach it.
    if (client_) {
        throw std::logic_error("NetService::Configure after the client was made; configure first");
    }
    options_ = std::move(options);
}

net::HttpClient& NetService::Client() {
    if (!client_) {
        client_ = std::make_unique<net::HttpClient>(options_);
    }
    return *client_;
}

std::vector<std::uint64_t> NetService::AnsweredThisFrame() const {
    return client_ ? client_->LastRun() : std::vector<std::uint64_t>{};
}

void NetService::OnFrameStart() {
    // Taken before any return or throw, so a plan serves one frame only. An empty plan still
    // counts and runs nothing.
    std::optional<std::vector<std::uint64_t>> plan = std::exchange(plan_, std::nullopt);
    if (!client_) {
        return;
    }
    if (plan) {
        client_->RunAnswersOf(*plan, kPlannedAnswerWait);
        return;
    }
    if (awaitAnswers_) {
        client_->AwaitAnswers();
    }
    client_->RunCallbacks();
}

}  // namespace aero
