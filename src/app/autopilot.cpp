/*
 * Plays the game by queueing gamepad values in the input system, so its actions take the same
 * route as a player's. Update picks the action from the game state: it taps through the menu,
 * flies and shoots during a run, and restarts or goes home after the end. A tap spans two updates,
 * the press in one and the release in the next. Update also sets the input system that the helpers
 * use, so they are called only from there.
 */
#include "app/autopilot.h"

#include <cmath>
#include <limits>
#include <optional>

#include "app/screen_point.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ai_plane_controller.h"
#include "game/combat/enemy_roster.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_controller.h"
#include "game/screens/end_game_ui.h"

namespace aero {
namespace {

constexpr const char* kStick = "<Gamepad>/leftStick";
constexpr const char* kStart = "<Gamepad>/start";
constexpr const char* kFire = "<Gamepad>/rightShoulder";
constexpr const char* kMissile = "<Gamepad>/leftShoulder";

/// The nearest plane in play that is not going down, and its distance; null when there is none.
/// The spawner's books list the planes in play, so the search costs what is alive.
const AIPlaneController* NearestEnemy(Vector3 from, float& distance) {
    const AIPlaneController* nearest = nullptr;
    const EnemyRoster* roster = EnemyRoster::Instance;
    if (!roster) {
        return nullptr;
    }
    // distance works both ways: the caller passes the largest distance it accepts and gets back
    // that of the plane found. Of two planes equally far, the first listed wins.
    for (const Ref<GameObject>& listed : roster->activeEnemiesList) {
        const GameObject* object = listed.Get();
        if (!object || object->IsDestroyed() || !object->ActiveInHierarchy()) {
            continue;
        }
        const AIPlaneController* enemy = object->GetComponent<AIPlaneController>();
        if (!enemy || enemy->isDead) {
            continue;
        }
        const float d = Vector3::Distance(enemy->transform().Position(), from);
        if (d < distance) {
            distance = d;
            nearest = enemy;
        }
    }
    return nearest;
}

}  // namespace

void Autopilot::Update() {
    input_ = &InputSystem::Current();
    // A press lasts one frame, so every tap is a fresh press for the button actions.
    if (tapped_) {
        // Nothing else is decided in the releasing update, so the stick keeps its last value and
        // taps come at most every second update.
        ReleaseTapped();
        return;
    }
    GameManager* manager = GameManager::Instance;
    PlaneController* plane = PlaneController::Instance;
    if (!manager || !plane) {
        return;
    }
    switch (manager->gameStates) {
        case GameStates::MainMenu:
            endedAt_ = -1.f;
            Tap(kStart);
            break;
        case GameStates::GameEnded:
            Steer(0.f);
            // A negative endedAt_ means that no end has been noted yet. The first update on the
            // end screen stores the time; with a restartDelay of 2, an end noted at 100 is acted
            // on from 102. The reset then starts a new wait, so the action is repeated if the
            // screen is still up.
            if (endedAt_ < 0.f) {
                endedAt_ = Time::Now();
            } else if (Time::Now() - endedAt_ >= restartDelay) {
                endedAt_ = -1.f;
                if (goHome) {
                    ClickHome();
                } else {
                    Tap(kStart);
                }
            }
            break;
        case GameStates::GameStarted:
            Fly(*plane);
            break;
        case GameStates::None:
            break;
    }
}

void Autopilot::Fly(PlaneController& plane) {
    const Transform& self = plane.transform();
    // Up points away from the world's origin, as on a globe centred there.
    const Vector3 up = self.Position().Normalized();
    float nearestDistance = std::numeric_limits<float>::max();
    const AIPlaneController* nearest = NearestEnemy(self.Position(), nearestDistance);
    if (!nearest) {
        Steer(0.3f);  // circle gently until the next wave shows up
        return;
    }
    // Projecting onto the local horizontal plane removes the height difference, so the bearing
    // measures only the turn needed.
    const Vector3 toTarget =
        Vector3::ProjectOnPlane(nearest->transform().Position() - self.Position(), up);
    const float bearing = Vector3::SignedAngle(self.Forward(), toTarget, up);
    // Steering grows with the bearing up to full lock: with a fullSteerAngle of 40, a bearing of
    // 20 gives 0.5 and one of 90 is clamped to 1.
    Steer(Mathf::Clamp(bearing / fullSteerAngle, -1.f, 1.f));

    const float now = Time::Now();
    // Only one control can be tapped at a time, so a ready missile goes first, whatever the
    // bearing or range, and the gun waits for a later update.
    if (now - plane.lastMissileShootTime >= plane.missileCooldownTime) {
        Tap(kMissile);
    } else if (std::fabs(bearing) <= fireCone && nearestDistance <= fireRange &&
               now - plane.lastShootTime >= plane.bulletCooldownTime) {
        Tap(kFire);
    }
}

// Each step may find nothing, and then no click is made; Update tries again after another
// restartDelay.
void Autopilot::ClickHome() {
    const EndGameUI* screen = gameObject().GetEngine().FindObjectOfType<EndGameUI>();
    const Button* home = screen ? screen->backToHomeButton.Get() : nullptr;
    const RectTransform* rect = home ? RectTransform::Of(home->gameObject()) : nullptr;
    if (const std::optional<Vector2> centre = rect ? ScreenCentre(*rect) : std::nullopt) {
        EventSystem::Current().ClickAt(*centre);
    }
}

void Autopilot::Steer(float horizontal) {
    const Vector2 value(horizontal, 0.f);
    // The stick holds its last queued value, so only a change is sent.
    if (value != steer_) {
        steer_ = value;
        input_->QueueValue(kStick, value);
    }
}

void Autopilot::Tap(const char* control) {
    input_->QueueValue(control, 1.f);
    // Keeps the pointer, not a copy of the text, so control must live until the next update; the
    // constants above do.
    tapped_ = control;
}

void Autopilot::ReleaseTapped() {
    input_->QueueValue(tapped_, 0.f);
    tapped_ = nullptr;
}

}  // namespace aero
