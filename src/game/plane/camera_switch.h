#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/flow/game_states.h"

namespace aero {

class GameEvents;
class GameObject;
class Image;
class ImpulseSource;
class PlaneCamera;

/// Shows the stage camera on the menu and the follow camera during a run, and shakes the view
/// when the player is hit or launches a missile. Blending and the shake's shape are the camera
/// platform's.
///
/// A run starts with a cut to the follow camera, not a blend: a blend from the menu's view would
/// sweep through the islands and empty sky before it found the plane. The cut is softened by a
/// cloud-white veil over the view that clears within cutVeilSeconds, the plane showing through.
class CameraSwitch : public Behaviour {
  public:
    GameEvents* gameEvents = nullptr;
    /// The follow camera.
    Ref<PlaneCamera> mainCamera;
    /// The menu camera's object.
    Ref<GameObject> stageCamera;
    /// The emitter on this object; fetched at start. Its default strength and shape are
    /// configured on it.
    Ref<ImpulseSource> impulseSource;
    /// Full-screen image over everything, hidden but for the veil after a cut; none, no veil.
    Ref<Image> cutVeil;
    float cutVeilAlpha = 0.7f;
    float cutVeilSeconds = 0.45f;

    void HandleStateChange(GameStates state);
    /// Both integers are ignored: every hit shakes alike.
    void DamageShakeCamera(int maxHealth, int currentHealth);
    void MissileShootShakeCamera();

  protected:
    void Start() override;

  private:
    void ShowCutVeil();
};

}  // namespace aero
