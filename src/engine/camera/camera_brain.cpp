/*
 * Turns the enabled virtual cameras into one output pose per frame. OnBeforeEndOfFrame picks the
 * live camera, calls SwitchTo if it changed, and has Blended compute the unshaken view, which is
 * kept apart from the output so that shake does not leak into later blends. Shake is then added on
 * top, even when no camera is live. Blends and impulses are timed by the engine clock, so no
 * per-frame progress is stored.
 */
#include "engine/camera/camera_brain.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/camera/ease_in_out.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/random/random.h"

namespace aero {

namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;
constexpr float kGoldenRatio = 1.61803398875f;
// The cross axis shakes at half the main amplitude, so an impulse reads as having a direction.
constexpr float kCrossAmplitude = 0.5f;

bool IsCandidate(const VirtualCamera* camera) {
    return camera && !camera->IsDestroyed() && camera->IsActiveAndEnabled();
}

}  // namespace

CameraBrain::CameraBrain(Engine& engine) : engine_(engine) {}

CameraBrain& CameraBrain::Current() {
    return Engine::Current().Service<CameraBrain>();
}

VirtualCamera* CameraBrain::LiveCamera() const {
    // The last live camera stays stored after hasLive_ is cleared, so the flag has to be checked
    // first.
    return hasLive_ ? live_.camera.Get() : nullptr;
}

void CameraBrain::CameraEnabled(VirtualCamera& camera) {
    // Dropping any old entry first avoids duplicates and puts the camera at the back as the
    // newest.
    CameraDisabled(camera);
    enabled_.emplace_back(&camera);
}

void CameraBrain::CameraDisabled(VirtualCamera& camera) {
    const ObjectId id = camera.Id();
    std::erase_if(enabled_, [id](const Ref<VirtualCamera>& entry) { return entry.Id() == id; });
}

void CameraBrain::Source::Refresh() {
    // When the camera is gone or inactive, the last state is left as it was; a source with a null
    // camera is therefore a fixed snapshot.
    if (VirtualCamera* source = camera.Get(); IsCandidate(source)) {
        last = source->State();
    }
}

VirtualCamera* CameraBrain::PickLive() {
    std::erase_if(enabled_, [](const Ref<VirtualCamera>& entry) { return !entry; });
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& entry : enabled_) {
        // With priorities 10, 20 and 20 in enabling order, the third camera wins.
        VirtualCamera* camera = entry.Get();
        // Later entries were enabled more recently, so >= hands them the ties.
        if (IsCandidate(camera) && (!best || camera->priority >= best->priority)) {
            best = camera;
        }
    }
    return best;
}

void CameraBrain::SwitchTo(VirtualCamera& next, double now) {
    // The request is used up by this switch even if it would have cut anyway.
    const bool cut = std::exchange(cutNext_, false);
    // hasCamera is still false for the first camera, so that one cuts.
    if (output_.hasCamera && defaultBlendTime > 0.0f && !cut) {
        if (blending_) {
            // Evaluated while the old blend's cameras and start time are still in place. Blended
            // may clear blending_, which is why the flag is set again afterwards.
            blendFrom_ = Source{nullptr, Blended(now)};
        } else if (hasLive_) {
            // Captures the outgoing camera's state of this frame; Blended goes on refreshing it
            // while it stays enabled.
            live_.Refresh();
            blendFrom_ = live_;
        } else {
            blendFrom_ = Source{nullptr, state_};
        }
        blending_ = true;
        blendStart_ = now;
        // Copied, so changing defaultBlendTime affects later switches but not the running blend.
        blendDuration_ = defaultBlendTime;
    } else {
        blending_ = false;
    }
    live_ = Source{&next, next.State()};
    output_.hasCamera = true;
}

CameraState CameraBrain::Blended(double now) {
    live_.Refresh();
    if (!blending_) {
        return live_.last;
    }
    blendFrom_.Refresh();
    // At 0.375 s into a 1.5 s blend, progress is 0.25, which eases to 0.0625 × 2.5 = 0.15625.
    const double progress = (now - blendStart_) / static_cast<double>(blendDuration_);
    if (progress >= 1.0) {
        blending_ = false;
        return live_.last;  // exact, not a lerp that lands next to it
    }
    return CameraState::Lerp(blendFrom_.last, live_.last,
                             detail::EaseInOut(static_cast<float>(progress)));
}

void CameraBrain::OnBeforeEndOfFrame() {
    const double now = engine_.Clock();
    VirtualCamera* next = PickLive();
    if (!next) {
        // Nothing to show: the view holds still, and a blend in progress ends where it is.
        hasLive_ = false;
        blending_ = false;
    } else {
        // The hasLive_ test makes a camera that returns after a gap count as a switch, although
        // its id is unchanged.
        if (!hasLive_ || next->Id() != live_.camera.Id()) {
            SwitchTo(*next, now);
        }
        hasLive_ = true;
        state_ = Blended(now);
    }

    const Vector2 shake = Shake(now);
    // Shake is computed in the view plane, so the camera's rotation carries it into world space.
    output_.shakeOffset = state_.rotation * Vector3(shake.x, shake.y, 0.0f);
    output_.position = state_.position + output_.shakeOffset;
    output_.rotation = state_.rotation;
    output_.lens = state_.lens;
}

void CameraBrain::GenerateImpulse(float strength, const ImpulseShape& shape) {
    // A seeded replay depends on the order of these three draws.
    const float angle = Random::Range(0.0f, kTwoPi);
    const float mainPhase = Random::Range(0.0f, kTwoPi);
    const float crossPhase = Random::Range(0.0f, kTwoPi);
    impulses_.push_back(Impulse{engine_.Clock(), strength, shape,
                                Vector2(std::cos(angle), std::sin(angle)), mainPhase, crossPhase});
}

Vector2 CameraBrain::Shake(double now) {
    // Expired impulses go first; one with zero duration is dropped here without shaking.
    std::erase_if(impulses_, [now](const Impulse& impulse) {
        return now - impulse.start >= static_cast<double>(impulse.shape.Duration());
    });
    Vector2 sum;
    for (const Impulse& impulse : impulses_) {
        const float age = static_cast<float>(now - impulse.start);
        const float amplitude = impulse.strength * impulse.shape.Envelope(age);
        const float omega = kTwoPi * impulse.shape.frequency;
        // The axis turned by 90 degrees. With strength 2, the main axis swings up to 2 and this
        // one up to 1.
        const Vector2 cross(-impulse.axis.y, impulse.axis.x);
        sum += impulse.axis * (amplitude * std::sin(omega * age + impulse.mainPhase));
        sum += cross * (amplitude * kCrossAmplitude *
                        std::sin(omega * kGoldenRatio * age + impulse.crossPhase));
    }
    return sum;
}

}  // namespace aero
