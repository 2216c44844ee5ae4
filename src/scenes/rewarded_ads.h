#pragma once

namespace aero {

class AdsManager;
class Engine;

/// The game scene's ads: the sandbox ad network (made once per engine from data/ads.json), its
/// panel, and the AdsManager for the ad unit the setting names — the sandbox's test unit when
/// none is set. SandboxAdUnitsError for a bad data file.
AdsManager* BuildAdsManager(Engine& engine);

}  // namespace aero
