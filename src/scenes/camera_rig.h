#pragma once

namespace aero {

class CameraSwitch;
class GameEvents;
class MobileControls;
class PlaneCamera;
class VirtualCamera;

/// Emulated controls the overlay writes; the plane's action set binds them to Horizontal, Fire
/// and MissileFire.
inline constexpr const char* kJoystickControlPath = "<Gamepad>/leftStick";
inline constexpr const char* kFireButtonControlPath = "<Gamepad>/rightShoulder";
inline constexpr const char* kMissileButtonControlPath = "<Gamepad>/leftShoulder";

/// The game scene's cameras, as BuildCameraRig leaves them.
struct CameraRig {
    CameraSwitch* cameraSwitch = nullptr;
    /// Orthographic; its object starts inactive, so its one zoom-out plays at the first run.
    PlaneCamera* followCamera = nullptr;
    /// A three-quarter view, with depth, of the world origin where the plane is parked on the menu.
    VirtualCamera* stageCamera = nullptr;
};

/// Creates, in the active scene, the stage camera, the follow camera and the CameraSwitch (with
/// its impulse source) that switches between them on `events`.
CameraRig BuildCameraRig(GameEvents& events);

/// Creates, in the active scene, the on-screen controls overlay (a sideways joystick bottom-left,
/// fire and missile buttons bottom-right, on the paths above) and the MobileControls behaviour
/// that shows it only during a run. Assign the result to GameManager::mobileControls.
MobileControls* BuildMobileControls(GameEvents& events);

}  // namespace aero
