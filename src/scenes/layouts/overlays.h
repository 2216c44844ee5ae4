#pragma once

namespace aero {

struct BackendData;
class GameEvents;
class OnTopUI;
class StatsUI;
class Transform;

/// The two canvases above every screen, built in the active scene.
struct Overlays {
    StatsUI* stats = nullptr;
    OnTopUI* flyIns = nullptr;
};

/// Builds the stats header (StatsUI: the coin, gem and experience counters along the top-right,
/// clear of the menu's goal panel and the end screen's cards) and over it the reward fly-ins
/// (OnTopUI): coin and experience icons fly from the end screen's values under `endScreen` to the
/// header's numbers, gem icons from the middle of the screen to the gem number.
Overlays BuildOverlays(GameEvents& events, BackendData& profile, Transform& endScreen);

}  // namespace aero
