#pragma once

namespace aero {

class AdsManager;
class Engine;

/// The game scene's ads: the sandbox ad network (made once per engine from data/ads.json), its
/// panel, and the AdsManager for the ad unit the setting names — the sandbox's test unit when
/// none is set. SandboxAdUnitsError for a bad data file.
AdsManager* BuildAdsManager(Engine& engine);

/// The game's whole mix goes down while a sandbox ad is on screen. Called once the scene's sound
/// is built, so the sound service comes up where it always has.
void DuckGameSoundUnderAds(Engine& engine);

}  // namespace aero
