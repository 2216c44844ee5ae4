/*
 * Lights the screen edge that faces the source of a hit and lets it fade. The damage event reaches
 * HandlePlayerDamage, which asks SourceDirection for a world direction, projects two points along
 * it to get a canvas direction, and has SideFor choose the edge. The strengths are kept in _glow,
 * which Update lowers each frame and Apply copies to the images, so a change to _glow shows only
 * after Apply.
 */
#include "game/screens/hit_flash.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera_brain.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/enemy_roster.h"
#include "game/flow/game_events.h"
#include "game/plane/plane_controller.h"
#include "game/screens/view_projection.h"

namespace aero {
namespace {

// Far enough along the hit's direction that the screen direction survives rounding.
constexpr float kProbeDistance = 5.f;

}  // namespace

HitFlash::Side HitFlash::SideFor(Vector2 towardsSource) {
    if (std::abs(towardsSource.x) >= std::abs(towardsSource.y)) {
        return towardsSource.x < 0.f ? Side::Left : Side::Right;
    }
    return towardsSource.y < 0.f ? Side::Bottom : Side::Top;
}

void HitFlash::Start() {
    gameEvents->OnPlayerDamage.AddListener(this, &HitFlash::HandlePlayerDamage);
    // The glows are still zero here, so this hides the edges however the scene left them.
    Apply();
}

void HitFlash::HandlePlayerDamage(int maxHealth, int currentHealth) {
    (void)maxHealth;
    (void)currentHealth;
    // Disabling does not end the subscription, so damage can be announced while the object is
    // inactive; a glow set then would show on its return.
    if (!gameObject().ActiveInHierarchy()) {
        return;
    }
    const PlaneController* plane = PlaneController::Instance;
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    std::optional<Vector2> towards;
    if (plane != nullptr && canvas != nullptr) {
        const Vector3 at = plane->transform().Position();
        if (const std::optional<Vector3> direction = SourceDirection(at)) {
            const Vector2 size = canvas->RootCanvas().RootRect().Size();
            const OutputCamera& camera = CameraBrain::Current().Output();
            const auto from = ViewProjection::ToCanvas(camera, at, size);
            const auto to =
                ViewProjection::ToCanvas(camera, at + *direction * kProbeDistance, size);
            // Either point may fail to project, and a source almost straight along the view moves
            // the point too little to name a side. The limit is on the squared length, so it
            // stands for 0.001 canvas units.
            if (from && to && (*to - *from).SqrMagnitude() > 1e-6f) {
                towards = *to - *from;
            }
        }
    }
    if (towards) {
        _glow[static_cast<int>(SideFor(*towards))] = peakAlpha;
    } else {
        for (float& glow : _glow) {
            // The maximum keeps an edge that is still brighter from an earlier hit: at peakAlpha
            // 0.85 an edge at 0.7 stays, while one at 0.1 rises to 0.425.
            glow = std::max(glow, peakAlpha * 0.5f);
        }
    }
    Apply();
}

std::optional<Vector3> HitFlash::SourceDirection(Vector3 player) const {
    Collider* found[4] = {};
    if (PhysicsWorld::Current().OverlapSphereNonAlloc(player, searchRadius, found, projectileMask) >
        0) {
        // A projectile flies nose first: it came from behind its nose.
        return -found[0]->transform().Forward();
    }
    const EnemyRoster* roster = EnemyRoster::Instance;
    if (roster == nullptr) {
        return std::nullopt;
    }
    std::optional<Vector3> nearest;
    float best = 0.f;
    for (const Ref<GameObject>& enemy : roster->activeEnemiesList) {
        if (const GameObject* object = enemy.Get(); object && object->ActiveInHierarchy()) {
            const Vector3 offset = object->transform().Position() - player;
            // Squared distances order the enemies the same way without a square root.
            const float distance = offset.SqrMagnitude();
            if (!nearest || distance < best) {
                nearest = offset;
                best = distance;
            }
        }
    }
    return nearest;
}

void HitFlash::Update() {
    // The rate is fixed by peakAlpha, so a full glow lasts flashSeconds and a half glow half as
    // long.
    const float fade = peakAlpha * Time::DeltaTime() / flashSeconds;
    bool changed = false;
    for (float& glow : _glow) {
        if (glow > 0.f) {
            glow = std::max(0.f, glow - fade);
            // Also set on the frame a glow reaches zero, so Apply runs once more and switches that
            // edge off.
            changed = true;
        }
    }
    if (changed) {
        Apply();
    }
}

void HitFlash::OnDisable() {
    _glow.fill(0.f);
    Apply();
}

void HitFlash::Apply() {
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (Image* edge = edges[i].Get()) {
            edge->color.a = _glow[i];
            // An edge at rest is not drawn at all.
            edge->gameObject().SetActive(_glow[i] > 0.f);
        }
    }
}

}  // namespace aero
