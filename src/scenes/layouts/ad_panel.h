#pragma once

namespace aero {

class RewardedAdPanel;
class SandboxAdNetwork;

/// The sandbox ads' full-screen panel on a canvas of its own above every screen and notice,
/// hidden until an ad plays; `network` shows its ads on it from now on.
RewardedAdPanel* BuildAdPanel(SandboxAdNetwork& network);

}  // namespace aero
