#pragma once

namespace aero {

class GameEvents;
class MainGameUI;
class Transform;

/// Builds the in-game display under `mainGameScreen` (the MAINGAME canvas) and returns its
/// behaviour, listening on `events`. Coins and health sit top-left, the clock top-centre and the
/// missile gauge just above the on-screen missile button; nothing takes pointers, so touches
/// reach the controls. Images are placeholders named for the renderer ("Hud/Coin", "Hud/Heart",
/// "Hud/MissileRing", "Hud/MissileFill").
MainGameUI* BuildHud(Transform& mainGameScreen, GameEvents& events);

}  // namespace aero
