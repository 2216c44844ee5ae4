/*
 * Sets up the ad network, its panel and the AdsManager, and ties the game's mix to the sandbox
 * ads. The network is held by the engine's AdsService, where both functions look it up and test by
 * dynamic_cast whether it is the sandbox one.
 */
#include "scenes/rewarded_ads.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/ads/ads_service.h"
#include "engine/ads/sandbox_ad_network.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/storage/settings_store.h"
#include "game/backend/ads_manager.h"
#include "scenes/config/game_data.h"
#include "scenes/layouts/ad_panel.h"

namespace aero {
namespace {

/// The environment first, so a developer can try another unit without touching the settings.
std::string ConfiguredAdUnitId() {
    // A variable that is set but empty counts as unset, and the stored setting is used.
    if (const char* value = std::getenv(AdsManager::kAdUnitIdSetting);
        value != nullptr && *value != '\0') {
        return value;
    }
    return SettingsStore::Default().GetString(AdsManager::kAdUnitIdSetting);
}

}  // namespace

AdsManager* BuildAdsManager(Engine& engine) {
    AdsService& ads = engine.Service<AdsService>();
    // A network already in place is kept, and ads.json is not read again. The clock callback holds
    // the engine by reference, so the engine must outlive the network.
    if (!ads.HasNetwork()) {
        ads.UseNetwork(std::make_unique<SandboxAdNetwork>(
            SandboxAdUnits::Load(GameDataFile("ads.json")), [&engine] { return engine.Clock(); }));
    }
    std::string adUnitId = ConfiguredAdUnitId();
    // With any other network no panel is built, and an empty unit id goes to the manager as it is.
    if (auto* sandbox = dynamic_cast<SandboxAdNetwork*>(&ads.Network())) {
        BuildAdPanel(*sandbox);
        if (adUnitId.empty()) {
            adUnitId = sandbox->Units().testAdUnitId;
        }
    }
    auto* manager = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    manager->adUnitId = adUnitId;
    return manager;
}

void DuckGameSoundUnderAds(Engine& engine) {
    AdsService& ads = engine.Service<AdsService>();
    // HasNetwork is asked before Network is called. Without a sandbox network the function does
    // nothing and never asks for the AudioSystem.
    if (auto* sandbox =
            ads.HasNetwork() ? dynamic_cast<SandboxAdNetwork*>(&ads.Network()) : nullptr) {
        sandbox->DuckWhileShowing(engine.Service<AudioSystem>().GameMixer()->Master());
    }
}

}  // namespace aero
