/*
 * Keeps Bullet's collision world in step with the engine's colliders and reports which trigger
 * pairs have begun to touch. Registered colliders and bodies wait in queues; the next sync admits
 * the waiting colliders that take part and drops live ones that no longer do. A fixed step moves
 * the bodies, syncs poses, has Bullet find contacts, compares the touching pairs with the last
 * step's, and only then runs callbacks. Queries share the same sync and use caches read from the
 * broadphase trees, which are dropped as the trees change.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world_bullet.h"
#include "engine/physics/rigidbody.h"

namespace aero {
using detail::ColliderOf;

namespace {

// Folds a layer out of range into -1, which List, Unlist and LayersCollide test for before they
// index or shift by it.
int ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::kCount ? layer : -1;
}

// Guards the public layer calls, whose numbers go straight into an array index and a shift count.
void CheckLayer(int layer) {
    if (layer < 0 || layer >= Layers::kCount) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
    }
}

// Bullet also keeps contact points for shapes that are merely near, with a positive distance, so a
// manifold counts only once one point is at zero or below.
bool Touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() <= 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Lifetime ---------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), bullet_(std::make_unique<Bullet>()) {
    // All bits set: every layer collides with every other until SetLayerCollision clears a pair.
    layerMatrix_.fill(~std::uint32_t{0});
    bullet_->filter.world = this;
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
}

PhysicsWorld::~PhysicsWorld() {
    // The engine deletes objects before services; anything left merely forgets this world.
    for (Collider* collider : colliders_) {
        // Leave edits live_ and the layer lists but not colliders_, so this loop's iterators stay
        // valid.
        Leave(*collider);
        collider->world_ = nullptr;
    }
    for (Rigidbody* body : bodies_) {
        body->world_ = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Current() {
    return Engine::Current().Service<PhysicsWorld>();
}

namespace {

/// Removes `item` from `list` by moving the last element into its place.
template <class T>
void SwapOut(std::vector<T*>& list, T& item, std::size_t T::*index) {
    // Constant time, but the list's order is lost: taking B out of [A, B, C, D] gives [A, D, C],
    // with D's stored index now 1. The item's stored index must be current, and the item's own
    // copy is stale afterwards. Removing the last element just assigns it to itself before the
    // pop.
    const std::size_t at = item.*index;
    list[at] = list.back();
    list[at]->*index = at;
    list.pop_back();
}

}  // namespace

// The collider is not in Bullet's world yet. Setting dirty_ makes the next query sync and admit
// it, even within a frame that has already synced.
void PhysicsWorld::Register(Collider& collider) {
    collider.worldIndex_ = colliders_.size();
    colliders_.push_back(&collider);
    Await(collider);
    dirty_ = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    Leave(collider);
    // A pointer left in the queue would be followed by the next Sync. The flag spares the linear
    // search when the collider is not queued.
    if (collider.awaited_) {
        std::erase(awaiting_, &collider);
    }
    SwapOut(colliders_, collider, &Collider::worldIndex_);
}

void PhysicsWorld::Register(Rigidbody& body) {
    body.worldIndex_ = bodies_.size();
    bodies_.push_back(&body);
    Await(body);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.awaited_) {
        std::erase(bodiesAwaiting_, &body);
    }
    if (body.moving_) {
        SwapOut(moving_, body, &Rigidbody::movingIndex_);
    }
    SwapOut(bodies_, body, &Rigidbody::worldIndex_);
}

// Does nothing for a collider outside the world, so Unregister, Sync and the destructor can call
// it without asking first.
void PhysicsWorld::Leave(Collider& collider) {
    if (collider.inWorld_) {
        bullet_->world.removeCollisionObject(&collider.body_->object);
        collider.inWorld_ = false;
        SwapOut(live_, collider, &Collider::liveIndex_);
        Unlist(collider);
        TreesChanged();
    }
}

// A collider with layer -1 is live in the world yet stands in no layer list, so SoleMember and the
// short-ray grid do not see it.
void PhysicsWorld::List(Collider& collider) {
    if (collider.layer_ >= 0) {
        std::vector<Collider*>& members = byLayer_[static_cast<std::size_t>(collider.layer_)];
        collider.layerIndex_ = members.size();
        members.push_back(&collider);
    }
}

// Finds the list through layer_, so it must run before layer_ is overwritten.
void PhysicsWorld::Unlist(Collider& collider) {
    if (collider.layer_ >= 0) {
        SwapOut(byLayer_[static_cast<std::size_t>(collider.layer_)], collider,
                &Collider::layerIndex_);
    }
}

// Counting stops once two are reached, so `count` tells none, one or several and is not a total.
// Each turn clears the lowest set bit: mask 0b1010 looks at layer 1, then layer 3. With one
// collider in layer 1 and four in layer 3, count becomes 5 and the result is null.
const Collider* PhysicsWorld::SoleMember(LayerMask mask, std::size_t& count) const {
    const Collider* sole = nullptr;
    count = 0;
    for (std::uint32_t bits = mask.value; bits != 0 && count < 2; bits &= bits - 1) {
        const std::vector<Collider*>& members = byLayer_[std::countr_zero(bits)];
        count += members.size();
        if (!members.empty()) {
            sole = members.front();
        }
    }
    return count == 1 ? sole : nullptr;
}

// The flag keeps a collider in the queue once however often it is asked for; Sync clears it.
void PhysicsWorld::Await(Collider& collider) {
    if (!collider.awaited_) {
        collider.awaited_ = true;
        awaiting_.push_back(&collider);
    }
}

void PhysicsWorld::Await(Rigidbody& body) {
    if (!body.awaited_) {
        body.awaited_ = true;
        bodiesAwaiting_.push_back(&body);
    }
}

// Counts what Bullet holds, so colliders still waiting or inactive are left out.
std::size_t PhysicsWorld::ColliderCount() const {
    return static_cast<std::size_t>(bullet_->world.getNumCollisionObjects());
}

// Layers -----------------------------------------------------------------------------------------

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    CheckLayer(a);
    CheckLayer(b);
    if (GetLayerCollision(a, b) == collide) {
        return;
    }
    const auto bitA = std::uint32_t{1} << a;
    const auto bitB = std::uint32_t{1} << b;
    // Both rows are written to keep the matrix symmetric, which lets LayersCollide read just one.
    // Turning off layers 1 and 3 clears bit 3 of row 1 and bit 1 of row 3.
    layerMatrix_[a] = collide ? layerMatrix_[a] | bitB : layerMatrix_[a] & ~bitB;
    layerMatrix_[b] = collide ? layerMatrix_[b] | bitA : layerMatrix_[b] & ~bitA;
    // Pairs the broadphase has already filtered must be looked at again.
    filtersDirty_ = true;
    dirty_ = true;
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    CheckLayer(a);
    CheckLayer(b);
    return LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    return a >= 0 && b >= 0 && ((layerMatrix_[a] >> b) & 1u) != 0;
}

// Only overlaps with at least one trigger matter here; two solid colliders never pair, nor do two
// static ones or two on the same object.
bool PhysicsWorld::ShouldPair(const Collider& a, const Collider& b) const {
    return (a.isTrigger_ || b.isTrigger_) && !(a.isStatic_ && b.isStatic_) &&
           &a.gameObject() != &b.gameObject() && LayersCollide(a.layer_, b.layer_);
}

bool PhysicsWorld::Accepts(const Collider& collider, LayerMask mask, QueryTriggers triggers) {
    return mask.Contains(collider.layer_) &&
           (triggers == QueryTriggers::Collide || !collider.isTrigger_);
}

bool PhysicsWorld::Participates(const Collider& collider) {
    return collider.enabled_ && !collider.IsDestroyed() &&
           collider.gameObject().ActiveInHierarchy();
}

std::pair<Vector3, Vector3> PhysicsWorld::WorldBounds() {
    if (!worldBoundsKnown_) {
        btVector3 low;
        btVector3 high;
        bullet_->broadphase.getBroadphaseAabb(low, high);
        worldBounds_ = {detail::FromBullet(low), detail::FromBullet(high)};
        worldBoundsKnown_ = true;
    }
    return worldBounds_;
}

// Clearing `asked` as well means a mask must come up twice after a change before ShortRayGrid
// builds: the first short ray walks the trees, the second pays for the grid.
void PhysicsWorld::TreesChanged() {
    worldBoundsKnown_ = false;
    bullet_->grid.known = false;
    bullet_->grid.asked = false;
}

std::uint32_t PhysicsWorld::RestingLayers() {
    if (!restingLayersKnown_) {
        restingLayers_ = 0;
        for (const Collider* c : live_) {
            const auto* proxy =
                static_cast<const btDbvtProxy*>(c->body_->object.getBroadphaseHandle());
            // Bullet gives a leaf this stage when it moves it to the resting tree. The layer test
            // keeps -1 out of the shift.
            if (proxy->stage == btDbvtBroadphase::STAGECOUNT && c->layer_ >= 0) {
                restingLayers_ |= std::uint32_t{1} << c->layer_;
            }
        }
        restingLayersKnown_ = true;
    }
    return restingLayers_;
}

// Fixed step -------------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
    // The order matters: Sync carries the poses just integrated into Bullet, Detect reads them,
    // and callbacks come last because they may change or destroy objects.
    Integrate(fixedDeltaTime);
    Sync();
    Detect();
    Deliver();
}

void PhysicsWorld::Integrate(float deltaTime) {
    SettleBodies();
    for (Rigidbody* body : moving_) {
        if (!body->IsDestroyed()) {
            body->Integrate(deltaTime, gravity_);
        }
    }
}

void PhysicsWorld::SettleBodies() {
    // In registration order, as a walk over every body would meet them.
    std::sort(
        bodiesAwaiting_.begin(), bodiesAwaiting_.end(),
        [](const Rigidbody* a, const Rigidbody* b) { return a->worldIndex_ < b->worldIndex_; });
    for (Rigidbody* body : bodiesAwaiting_) {
        body->awaited_ = false;
        const bool active = body->gameObject().ActiveInHierarchy();
        // Only queued bodies are looked at, and moving_ changes only where activity and membership
        // disagree, so queuing a body needlessly does no harm.
        if (active && !body->moving_) {
            body->movingIndex_ = moving_.size();
            moving_.push_back(body);
            body->moving_ = true;
        } else if (!active && body->moving_) {
            SwapOut(moving_, *body, &Rigidbody::movingIndex_);
            body->moving_ = false;
        }
    }
    bodiesAwaiting_.clear();
}

void PhysicsWorld::SyncTransforms() {
    Sync();
}

// Queries within one frame share a single sync unless something sets dirty_; SyncTransforms syncs
// regardless.
void PhysicsWorld::EnsureSynced() {
    if (dirty_ || engine_.FrameCount() != syncedFrame_) {
        Sync();
    }
}

void PhysicsWorld::Sync() {
    btCollisionWorld& world = bullet_->world;
    // Leaving swaps the last collider into the slot, which is then looked at in its turn.
    for (std::size_t i = 0; i < live_.size();) {
        Collider& c = *live_[i];
        if (!Participates(c)) {
            Leave(c);
            continue;
        }
        ++i;
        const GameObject& object = c.gameObject();
        if (object.Life() != c.life_) {
            // Despawned and spawned again since the last sync: a new entry into what it overlaps.
            c.life_ = object.Life();
            ++c.generation_;
        }
        PlaceShape(c, false);
        const int layer = ValidLayer(object.Layer());
        if (c.filterDirty_ || filtersDirty_ || layer != c.layer_) {
            // Unlist needs the old layer and List the new one, so the assignment has to stand
            // between them.
            Unlist(c);
            c.layer_ = layer;
            List(c);
            c.filterDirty_ = false;
            // A fresh proxy runs its pairs through the filter again; the generation stays, so a
            // pair that still overlaps is not a new entry.
            world.refreshBroadphaseProxy(&c.body_->object);
            world.updateSingleAabb(&c.body_->object);
        }
    }
    // In registration order, as a walk over every collider would meet them.
    std::sort(awaiting_.begin(), awaiting_.end(),
              [](const Collider* a, const Collider* b) { return a->worldIndex_ < b->worldIndex_; });
    for (Collider* c : awaiting_) {
        c->awaited_ = false;
        // The queue is emptied either way: a collider that does not take part now must be queued
        // again to get in later.
        if (!c->inWorld_ && Participates(*c)) {
            Join(*c);
        }
    }
    awaiting_.clear();
    // Cleared only here because the loop over live colliders reads it for each of them.
    filtersDirty_ = false;
    dirty_ = false;
    TreesChanged();
    syncedFrame_ = engine_.FrameCount();
}

void PhysicsWorld::Join(Collider& c) {
    const GameObject& object = c.gameObject();
    c.layer_ = ValidLayer(object.Layer());
    c.life_ = object.Life();
    c.filterDirty_ = false;
    // A collider that left and came back counts as new, so an overlap it had before is reported
    // again.
    ++c.generation_;
    PlaceShape(c, true);
    // Bullet reads the shape's bounds here and may filter pairs at once, so layer and shape are
    // set beforehand. inWorld_ follows later, which keeps PlaceShape from updating a proxy that
    // does not exist yet.
    bullet_->world.addCollisionObject(&c.body_->object);
    // Same bounds as every later update, contact margin included.
    bullet_->world.updateSingleAabb(&c.body_->object);
    c.inWorld_ = true;
    c.liveIndex_ = live_.size();
    live_.push_back(&c);
    List(c);
}

void PhysicsWorld::PlaceShape(Collider& c, bool force) {
    const Transform& t = c.transform();
    const Vector3 position = t.Position();
    const Quaternion rotation = t.Rotation();
    const Vector3 scale = t.LossyScale();
    const bool rescaled = force || c.shapeDirty_ || scale != c.syncedScale_;
    // An unmoved collider leaves its proxy untouched, which lets Bullet settle the leaf into the
    // resting tree; updating it every sync would keep pulling it back out.
    if (!rescaled && position == c.syncedPosition_ && rotation == c.syncedRotation_) {
        return;
    }
    btCollisionObject& object = c.body_->object;
    if (rescaled) {
        object.setCollisionShape(&c.BuildShape(*c.body_, scale));
        c.shapeDirty_ = false;
    }
    c.syncedPosition_ = position;
    c.syncedRotation_ = rotation;
    c.syncedScale_ = scale;
    // The offset is scaled, then rotated, then moved: centre (1, 0, 0) at scale 2, unrotated, at
    // position (10, 0, 0) gives (12, 0, 0). ShapeRotation turns the shape only, not this offset.
    c.worldCenter_ = position + rotation * Vector3::Scale(c.center_, scale);
    object.setWorldTransform(btTransform(detail::ToBullet(rotation * c.ShapeRotation()),
                                         detail::ToBullet(c.worldCenter_)));
    if (c.inWorld_) {
        bullet_->world.updateSingleAabb(&object);
    }
}

// Generations come last, so entries for the same two colliders sit together and a respawned pair
// still differs from its earlier self.
bool PhysicsWorld::Overlap::operator<(const Overlap& o) const {
    if (a != o.a) {
        return a < o.a;
    }
    if (b != o.b) {
        return b < o.b;
    }
    return generations < o.generations;
}

bool PhysicsWorld::Overlap::SameAs(const Overlap& o) const {
    return a == o.a && b == o.b && generations == o.generations;
}

void PhysicsWorld::Detect() {
    btCollisionDispatcher& dispatcher = bullet_->dispatcher;
    bullet_->world.computeOverlappingPairs();
    // Finding pairs is when Bullet moves settled leaves to the resting tree, so the mask is read
    // anew after it. Between steps a layer may stay in the mask after its last resting leaf has
    // moved; that costs a needless search but loses no hit.
    restingLayersKnown_ = false;
    TreesChanged();
    // Fresh contacts every step: what overlaps depends on the current poses only.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    }
    dispatcher.dispatchAllCollisionPairs(bullet_->world.getPairCache(),
                                         bullet_->world.getDispatchInfo(), &dispatcher);

    current_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (!Touching(manifold)) {
            continue;
        }
        Collider* first = ColliderOf(manifold.getBody0());
        Collider* second = ColliderOf(manifold.getBody1());
        if (!ShouldPair(*first, *second)) {
            continue;
        }
        // Bullet may list the two bodies either way round; ordering by id makes the pair
        // comparable from step to step.
        if (second->Id() < first->Id()) {
            std::swap(first, second);
        }
        // Both generations share one number, the first in the high half: 2 and 5 give
        // 0x0000000200000005. A respawn of either side changes it.
        current_.push_back({first->Id(), second->Id(),
                            (std::uint64_t{first->generation_} << 32) | second->generation_, first,
                            second});
    }
    std::sort(current_.begin(), current_.end());

    entries_.clear();
    auto before = previous_.begin();
    // Both lists are sorted, so one pass finds the new pairs. With (1,2) and (3,4) before and
    // (1,2), (2,5) and (3,4) now, `before` stops at (3,4) when (2,5) is looked up, so only (2,5)
    // becomes an entry.
    for (const Overlap& overlap : current_) {
        while (before != previous_.end() && *before < overlap) {
            ++before;
        }
        if (before == previous_.end() || !before->SameAs(overlap)) {
            entries_.push_back({overlap.colliderA, overlap.colliderB});
        }
    }
    // Swapping keeps the storage of both lists for later steps; the old pairs now in current_ are
    // cleared by the next Detect.
    previous_.swap(current_);
}

void PhysicsWorld::Deliver() {
    // By index: the buffer is only written by Detect, never by a callback.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // Each side is told of the other, and the second call checks both again since the first
        // may have removed one.
        const Entry entry = entries_[i];
        DeliverTo(entry.a, entry.b);
        DeliverTo(entry.b, entry.a);
    }
    entries_.clear();
}

void PhysicsWorld::DeliverTo(Ref<Collider> self, Ref<Collider> other) {
    auto bothStillThere = [&] {
        Collider* s = self.Get();
        Collider* o = other.Get();
        return s && o && Participates(*s) && Participates(*o);
    };
    if (!bothStillThere()) {
        return;
    }
    // Receivers are gathered before any is called, because a callback may add or remove components
    // while the object's own list is being walked. They are held as references that can be asked
    // whether their target still exists.
    receivers_.clear();
    for (const auto& component : self->gameObject().Components()) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
            receivers_.push_back(behaviour);
        }
    }
    for (std::size_t i = 0; i < receivers_.size(); ++i) {
        Behaviour* behaviour = receivers_[i].Get();
        if (!behaviour || behaviour->IsDestroyed() || !behaviour->IsActiveAndEnabled()) {
            continue;
        }
        // An earlier callback may have despawned, destroyed or disabled either side.
        if (!bothStillThere()) {
            return;
        }
        behaviour->OnTriggerEnter(*other);
    }
}

}  // namespace aero
