#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/query_triggers.h"
#include "engine/physics/raycast_hit.h"

namespace aero {

class Behaviour;
class Collider;
class Engine;
class Rigidbody;

namespace detail {
class LeafGrid;
}

/// The engine's collision world (Bullet's collision module, DBVT broadphase, no dynamics).
///
/// Each fixed step, after every FixedUpdate:
///   1. bodies integrate their velocities into their transforms;
///   2. colliders sync: those that left (disabled, inactive, destroyed) go out of the world, those
///      that came back go in, and those whose transform moved or scaled update their bounds;
///   3. detection finds the overlapping pairs in which at least one collider is a trigger, whose
///      layers collide in the layer matrix, and which are not both static or on the same object;
///   4. each pair that did not overlap at the previous step is an entry: every active and enabled
///      Behaviour on each of the two objects hears OnTriggerEnter(the other collider).
/// Entries are buffered during detection and delivered after it, pair by pair. Before each call
/// both colliders are checked again: a callback may despawn, destroy or deactivate either object
/// (or disable a collider), and the calls still owed to or about it are then dropped.
///
/// Queries read the world as of the last sync; they sync first when a frame began since then, or
/// when a collider was added or changed through its own setters. SyncTransforms syncs at once.
class PhysicsWorld : public EngineService {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics world of the current engine.
    static PhysicsWorld& Current();

    void OnFixedStep(float fixedDeltaTime) override;

    // Layers ----------------------------------------------------------------------------------
    /// Whether colliders on layers a and b can form trigger pairs (both ways); all can at first.
    /// Throws std::out_of_range for a layer outside 0..31.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity) { gravity_ = gravity; }

    // Queries ---------------------------------------------------------------------------------
    // Results go into the caller's buffers; queries allocate nothing. Colliders whose shape
    // contains a ray's origin are not hit. A zero direction, a distance that is not positive, a
    // negative radius or an empty buffer find nothing.

    /// The nearest hit along the ray within maxDistance, into `hit`.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                 LayerMask mask = LayerMask::Everything(),
                 QueryTriggers triggers = QueryTriggers::Collide);
    /// Every hit along the ray, nearest first; when there are more than the buffer holds, the
    /// nearest ones. Returns how many were written.
    int RaycastNonAlloc(Vector3 origin, Vector3 direction, float maxDistance,
                        std::span<RaycastHit> hits, LayerMask mask = LayerMask::Everything(),
                        QueryTriggers triggers = QueryTriggers::Collide);
    /// Colliders whose shape overlaps the ball, ordered by the distance from `center` to their
    /// WorldCenter, nearest first; when there are more than the buffer holds, the nearest ones.
    /// Returns how many were written.
    int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                              LayerMask mask = LayerMask::Everything(),
                              QueryTriggers triggers = QueryTriggers::Collide);

    /// Brings the world in line with every collider's transform and state now.
    void SyncTransforms();

    /// Colliders in the world now (enabled and active as of the last sync).
    std::size_t ColliderCount() const;
    /// Trigger pairs that overlapped at the last fixed step.
    std::size_t OverlapCount() const { return previous_.size(); }

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;
    struct PairFilter;
    struct RayCollector;
    struct SegmentCandidates;
    struct OverlapCollector;

    /// A pair by collider id (a < b) and the entry generation of each side.
    struct Overlap {
        ObjectId a = 0;
        ObjectId b = 0;
        std::uint64_t generations = 0;
        Collider* colliderA = nullptr;  // valid only within the step that found it
        Collider* colliderB = nullptr;
        bool operator<(const Overlap& o) const;
        bool SameAs(const Overlap& o) const;
    };
    struct Entry {
        Ref<Collider> a;
        Ref<Collider> b;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    /// Takes a collider out of the Bullet world (it stays registered).
    void Leave(Collider& collider);
    /// Notes a collider that may join the Bullet world at the next sync.
    void Await(Collider& collider);
    /// Notes a body that may have become active or inactive, for the next integration.
    void Await(Rigidbody& body);
    void MarkDirty() { dirty_ = true; }

    void Integrate(float deltaTime);
    void SettleBodies();
    void Sync();
    void Join(Collider& collider);
    void PlaceShape(Collider& collider, bool force);
    void EnsureSynced();
    void Detect();
    void Deliver();
    void DeliverTo(Ref<Collider> self, Ref<Collider> other);
    bool ShouldPair(const Collider& a, const Collider& b) const;
    bool LayersCollide(int a, int b) const;
    static bool Accepts(const Collider& collider, LayerMask mask, QueryTriggers triggers);
    static bool Participates(const Collider& collider);
    /// Keeps the per-layer lists of colliders in the Bullet world; the collider is in it.
    void List(Collider& collider);
    void Unlist(Collider& collider);
    /// The one collider in the Bullet world on a layer of `mask`, or null when there are none or
    /// several (`count` says which).
    const Collider* SoleMember(LayerMask mask, std::size_t& count) const;
    /// The bounds of everything in the broadphase, lowest and highest corner.
    std::pair<Vector3, Vector3> WorldBounds();
    /// Layers of the colliders in the broadphase's set of proxies that have stopped moving.
    std::uint32_t RestingLayers();
    /// Forgets what was worked out from the broadphase's trees: a sync, a detection or a removal
    /// has reshaped them.
    void TreesChanged();
    /// Short rays after `mask` find their candidates here, or by walking the trees when null.
    const detail::LeafGrid* ShortRayGrid(LayerMask mask);

    Engine& engine_;
    std::unique_ptr<Bullet> bullet_;
    // Every registered collider and body, idle pooled ones included; only the lists below are
    // walked each step, so what is idle costs nothing until it comes back.
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> live_;      // in the Bullet world
    std::vector<Collider*> awaiting_;  // registered, enabled or activated since the last sync
    std::array<std::vector<Collider*>, 32> byLayer_;  // those in the Bullet world, by layer
    std::vector<Rigidbody*> moving_;                  // on active objects
    std::vector<Rigidbody*> bodiesAwaiting_;
    std::array<std::uint32_t, 32> layerMatrix_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool dirty_ = true;
    bool filtersDirty_ = false;
    std::uint64_t syncedFrame_ = std::numeric_limits<std::uint64_t>::max();
    // Only detection moves proxies into the resting set; syncs and removals only take them out,
    // so the mask stays a safe superset until the next detection.
    std::uint32_t restingLayers_ = 0;
    bool restingLayersKnown_ = false;
    // The broadphase's bounds change only when a sync, a detection or a removal reshapes its trees.
    std::pair<Vector3, Vector3> worldBounds_;
    bool worldBoundsKnown_ = false;

    // Reused every step so that steady play allocates nothing.
    std::vector<Overlap> previous_;
    std::vector<Overlap> current_;
    std::vector<Entry> entries_;
    std::vector<Ref<Behaviour>> receivers_;
};

}  // namespace aero
