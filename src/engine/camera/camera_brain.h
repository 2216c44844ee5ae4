#pragma once

#include <cstddef>
#include <vector>

#include "engine/camera/camera_state.h"
#include "engine/camera/impulse_shape.h"
#include "engine/camera/output_camera.h"
#include "engine/core/engine_service.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace aero {

class Engine;
class VirtualCamera;

/// Drives the real camera from the virtual ones. At the end of every frame, after every LateUpdate,
/// it picks the live VirtualCamera (highest priority among the active and enabled ones; the most
/// recently enabled wins ties), blends when that changes, adds the impulse shake and writes
/// Output(). Created on first use (the first virtual camera creates it).
///
/// Blends: a switch eases in and out over defaultBlendTime, mixing the state shown when the switch
/// was seen with the new camera's state of each frame, so a camera that moves during the blend
/// is tracked. The outgoing camera keeps feeding the blend while it stays active and enabled and is
/// frozen where it was once it is not. A switch during a blend starts from the blended state of
/// that moment. The first camera ever live is cut to. With no camera live the output holds still
/// (a blend in progress stops where it is), and the next camera to go live, even the one that was
/// live before, is blended to from there.
class CameraBrain : public EngineService {
  public:
    explicit CameraBrain(Engine& engine);

    /// The brain of the current engine.
    static CameraBrain& Current();

    /// Seconds a switch of live camera takes; 0 or less cuts.
    float defaultBlendTime = 1.5f;

    /// The next switch of live camera cuts instead of blending, once (a scene change that a blend
    /// would sweep through, covered by a fade instead).
    void CutNextSwitch() { cutNext_ = true; }

    const OutputCamera& Output() const { return output_; }
    /// The camera picked at the last end of frame, or null when none was active.
    VirtualCamera* LiveCamera() const;
    bool IsBlending() const { return blending_; }
    /// World-space shake added to the output this frame.
    Vector3 ShakeOffset() const { return output_.shakeOffset; }

    /// Starts a shake now, in the view plane, of peak amplitude `strength` along its main axis. Its
    /// direction and phases come from Random, so a fixed seed replays the same shake.
    void GenerateImpulse(float strength, const ImpulseShape& shape);
    std::size_t ActiveImpulseCount() const { return impulses_.size(); }

    /// Called by VirtualCamera when it becomes active and enabled, and when it stops being so.
    void CameraEnabled(VirtualCamera& camera);
    void CameraDisabled(VirtualCamera& camera);

    void OnBeforeEndOfFrame() override;

  private:
    // A camera's state, remembered so that it can still be blended from or to once the camera is
    // inactive or gone.
    struct Source {
        Ref<VirtualCamera> camera;
        CameraState last;
        void Refresh();
    };
    struct Impulse {
        double start;
        float strength;
        ImpulseShape shape;
        Vector2 axis;  // unit, in view space
        float mainPhase;
        float crossPhase;
    };

    VirtualCamera* PickLive();
    void SwitchTo(VirtualCamera& next, double now);
    CameraState Blended(double now);
    Vector2 Shake(double now);

    Engine& engine_;
    std::vector<Ref<VirtualCamera>> enabled_;  // in the order they were enabled
    Source live_;
    bool hasLive_ = false;
    bool blending_ = false;
    bool cutNext_ = false;
    Source blendFrom_;
    double blendStart_ = 0.0;
    float blendDuration_ = 0.0f;
    CameraState state_;  // the output before shake
    std::vector<Impulse> impulses_;
    OutputCamera output_;
};

}  // namespace aero
