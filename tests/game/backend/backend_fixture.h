#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/device/data_folder.h"
#include "engine/device/reachability.h"
#include "engine/diag/log.h"
#include "engine/net/health_check.h"
#include "engine/net/net_service.h"
#include "engine/store/receipt_signer.h"
#include "engine/ui/resources.h"
#include "game/backend/backend_assets.h"
#include "game/backend/backend_client.h"
#include "game/backend/backend_manager.h"
#include "game/flow/game_events.h"
#include "game/notifications/snackbar.h"
#include "scenes/templates/notification_templates.h"
#include "server/backend_server.h"
#include "server/economy.h"
#include "server/schema.h"
#include "server/sql.h"
#include "server/test_store_keys.h"
#include "support/frame_clock.h"
#include "support/shop_catalog.h"

namespace aero::test {

/// The real backend service on a loopback port over SQLite in a folder of the test's own, which
/// is also the game's data folder; a BackendManager launched in a bare scene talks to it through
/// the engine's client, one frame per exchange (as headless runs do).
class BackendTest : public ::testing::Test {
  protected:
    static constexpr int kStartingCoins = 100;

    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() /
            ("aerolancet-backend-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::SetOverride(folder);
        RegisterNotificationTemplates();
        {
            auto connection = server::OpenStore(Database())->Open();
            server::Migrate(*connection);
            server::Transaction tx(*connection, true);
            server::ImportCatalog(*connection, Title(), "Shop", kShopCatalogJson);
            tx.Commit();
        }
        StartServer();
        NetService& net = engine.Service<NetService>();
        net.SetAwaitAnswers(true);
        net.Client().SetBackendSource([this](std::string&) { return url; });
        Reachability::SetProbe(net::HealthProbe(net.Client()));
    }

    void TearDown() override {
        Reachability::SetProbe(nullptr);
        Reachability::SetOffline(false);
        if (server) {
            server->Stop();
        }
        Resources::Clear();
        Log::SetSink(nullptr);
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }

    std::string Database() const { return "sqlite:" + (folder / "server.db").string(); }

    /// The test store's pack of five gems.
    static constexpr const char* kGemPack = "com.aerolancet.gems5";
    /// 32 zero bytes, base64: the seed of a sandbox store the service also trusts, and its pack.
    static constexpr const char* kSandboxSeed = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    static constexpr const char* kGems75 = "com.quellmoor.aerolancet.Gems_75";

    server::TitleSettings Title() const {
        server::TitleSettings title;
        title.currencies = {{"CN", {kStartingCoins, 1000}}, {"GM", {0, 100}}};
        // And the sandbox store's packs, signed with kSandboxSeed.
        title.storePublicKeys = {store.PublicKey(),
                                 ReceiptSigner::FromSeed(kSandboxSeed).PublicKeyBase64()};
        title.gemProducts = {{kGemPack, 5}, {kGems75, 75}};
        return title;
    }

    /// On the port of the last start, so the game finds it where it was.
    void StartServer() {
        server::BackendOptions options;
        options.database = Database();
        options.title = Title();
        options.port = port;
        options.ioThreads = 1;
        options.databaseWorkers = 2;
        options.log = [this](std::string_view line) {
            std::lock_guard lock(logMutex);
            requests.emplace_back(line);
        };
        server = std::make_unique<server::BackendServer>(options);
        server->Start();
        port = server->Port();
        if (url.empty()) {  // the client's workers read it
            url = "http://127.0.0.1:" + std::to_string(port);
        }
    }

    void StopServer() {
        server->Stop();
        server.reset();
    }

    /// Requests the service answered on `path` so far.
    int Served(const std::string& path) {
        std::lock_guard lock(logMutex);
        int count = 0;
        for (const std::string& line : requests) {
            count += line.starts_with("POST " + path + " ") ? 1 : 0;
        }
        return count;
    }
    int ServedInAll() {
        std::lock_guard lock(logMutex);
        return static_cast<int>(requests.size());
    }

    /// A manager as the game scene makes it; it logs in from its start in the next frame.
    BackendManager& Launch() {
        auto* manager = GameObject::Create("BackendManager")->AddComponent<BackendManager>();
        manager->gameEvents = &events();
        manager->backendData = &assets().backendData;
        manager->shop = &assets().shop;
        manager->inventory = &assets().inventory;
        return *manager;
    }
    /// Launches and waits until the login and its follow-up reads are answered.
    BackendManager& LaunchAndLogIn() {
        BackendManager& manager = Launch();
        Settle();
        EXPECT_FALSE(manager.loggedInPlayerID.empty());
        return manager;
    }

    /// Runs frames until no request is under way (at least two, so a new manager starts).
    void Settle() {
        clock.Frames(2);
        for (int frame = 0; frame < 100 && Client().Outstanding() > 0; ++frame) {
            clock.Frames(1);
        }
        ASSERT_EQ(Client().Outstanding(), 0) << "the answers never came";
    }

    net::HttpClient& Client() { return engine.Service<NetService>().Client(); }
    BackendClient& Backend() { return engine.Asset<BackendClient>(); }
    GameEvents& events() { return engine.Asset<GameEvents>(); }
    BackendAssets& assets() { return engine.Asset<BackendAssets>(); }
    BackendData& data() { return assets().backendData; }

    std::string SnackText() { return Snackbar::Instance()->messageText->text; }
    bool SnackVisible() {
        const Snackbar* snackbar = Snackbar::Instance();
        return !snackbar->snackObject.IsDestroyed() && snackbar->snackObject->ActiveSelf();
    }

    inline static int runs = 0;
    server::testing::TestStoreKeys store;
    std::filesystem::path folder;
    Engine engine;
    FrameClock clock{engine};
    std::unique_ptr<server::BackendServer> server;
    std::uint16_t port = 0;
    std::string url;
    std::mutex logMutex;
    std::vector<std::string> requests;
};

}  // namespace aero::test
