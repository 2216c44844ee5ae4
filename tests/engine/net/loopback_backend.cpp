/*
 * Gives the network tests a live backend to talk to, a scratch folder for its database, and
 * helpers that drive a client by hand. The port and folder outlive each server instance, so a stop
 * and start keeps both address and data. Callbacks are run by the pump loop, so a test has to pump
 * before it can see an answer.
 */
#include "engine/net/loopback_backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>
#include <thread>

namespace aero::net::testing {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "aero-net-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern must be a writable string.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // This overload reports failure through ec; an exception leaving a destructor would end the
    // program.
    std::filesystem::remove_all(path_, ec);
}

LoopbackBackend::LoopbackBackend() {
    Start();
}

LoopbackBackend::~LoopbackBackend() {
    Stop();
}

void LoopbackBackend::Start() {
    server::BackendOptions options;
    options.database = "sqlite:" + (folder_.Path() / "server.db").string();
    // Zero on the first start, then the port read back below, so a restart asks for the same one.
    options.port = port_;
    options.databaseWorkers = 2;
    options.log = [](std::string_view) {};
    server_ = std::make_unique<server::BackendServer>(options);
    server_->Start();
    port_ = server_->Port();
}

void LoopbackBackend::Stop() {
    if (server_) {
        server_->Stop();
        server_.reset();
    }
}

bool PumpUntil(HttpClient& client, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        client.RunCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string Login(HttpClient& client, const std::string& device) {
    HttpRequest request;
    request.url = "/v1/login/custom-id";
    request.body = nlohmann::json{{"customId", device}, {"createAccount", true}}.dump();
    std::string token;
    bool finished = false;
    client.Send(
        request,
        [&](const HttpResponse& response) {
            token = nlohmann::json::parse(response.body).at("sessionToken");
            finished = true;
        },
        [&](const NetFailure& failure) {
            // A failed login marks the running test as failed and leaves the token empty.
            ADD_FAILURE() << "login failed: " << failure.message;
            finished = true;
        });
    PumpUntil(client, [&] { return finished; });
    return token;
}

}  // namespace aero::net::testing
