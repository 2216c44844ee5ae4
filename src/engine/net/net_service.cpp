#include "engine/net/net_service.h"

#include <stdexcept>
#include <utility>

namespace aero {

NetService::NetService(Engine&) {}

NetService::~NetService() = default;

void NetService::Configure(net::ClientOptions options) {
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

void NetService::OnFrameStart() {
    if (client_) {
        if (awaitAnswers_) {
            client_->AwaitAnswers();
        }
        client_->RunCallbacks();
    }
}

}  // namespace aero
