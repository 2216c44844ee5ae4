// The physics world's queries: rays and sphere overlaps against the world as of the last sync.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_bullet.h"

namespace aero {
namespace {

using detail::ColliderOf;

// Rays up to this long (a bullet's sweep of one frame is well under a unit) find their candidates
// by bounds, which costs less than the slab walk of Bullet's ray traversal; longer rays keep the
// traversal, which prunes along the line. Both end in the same exact test per collider.
constexpr float kShortRay = 10.0f;

/// Inserts `value` into the sorted prefix [0, count) of `buffer`, keeping at most buffer.size()
/// entries: the largest falls off when it is full. Equal keys keep their arrival order.
template <class T, class Key>
void InsertNearest(std::span<T> buffer, int& count, T value, Key key) {
    const float k = key(value);
    int at = count;
    while (at > 0 && key(buffer[at - 1]) > k) {
        --at;
    }
    const int capacity = static_cast<int>(buffer.size());
    if (at >= capacity) {
        return;
    }
    const int last = std::min(count, capacity - 1);
    for (int i = last; i > at; --i) {
        buffer[i] = buffer[i - 1];
    }
    buffer[at] = value;
    count = std::min(count + 1, capacity);
}

/// Whether the segment from `from` to `to` passes a ball further off than the exact ray test can
/// hit it from. That test, a convex cast, reports a hit once the ray comes within 0.001 of the
/// ball; the margin here leaves ten times that and float rounding at the coordinates' size.
bool ClearOfBall(const btVector3& from, const btVector3& to, const btVector3& centre,
                 btScalar radius) {
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double dz = to.z() - from.z();
    const double mx = centre.x() - from.x();
    const double my = centre.y() - from.y();
    const double mz = centre.z() - from.z();
    const double lengthSquared = dx * dx + dy * dy + dz * dz;
    const double along = lengthSquared > 0
                             ? std::clamp((mx * dx + my * dy + mz * dz) / lengthSquared, 0.0, 1.0)
                             : 0.0;
    const double cx = mx - dx * along;
    const double cy = my - dy * along;
    const double cz = mz - dz * along;
    const double size =
        std::max({std::fabs(centre.x()), std::fabs(centre.y()), std::fabs(centre.z()),
                  std::fabs(from.x()), std::fabs(from.y()), std::fabs(from.z())});
    const double reach = static_cast<double>(radius) + 0.01 + 1e-5 * size;
    return cx * cx + cy * cy + cz * cz > reach * reach;
}

/// The plain walk, for trees deeper than the fixed stack: same order, on the heap.
template <class Visit>
void WalkSpill(std::vector<const btDbvtNode*>& stack, const btDbvtVolume& box, Visit& visit) {
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!Intersect(node->volume, box)) {
            continue;
        }
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            visit(static_cast<const btDbvtProxy*>(node->data));
        }
    }
}

/// Hands `visit` every proxy whose bounds meet `box`, tree by tree in the order Bullet's own
/// aabbTest takes them. The walk's stack lives on the machine stack while the tree is shallow
/// enough, else in `spill`, kept from query to query so that none allocates. The resting tree is
/// skipped when `searchResting` is false.
template <class Visit>
void VisitProxiesTouching(const btDbvtBroadphase& broadphase, const btDbvtVolume& box,
                          bool searchResting, std::vector<const btDbvtNode*>& spill, Visit visit) {
    constexpr std::size_t kDepth = 128;
    const btDbvtNode* stack[kDepth];
    for (const btDbvt& tree : broadphase.m_sets) {
        if (tree.m_root == nullptr || (&tree == &broadphase.m_sets[1] && !searchResting)) {
            continue;
        }
        std::size_t top = 0;
        spill.clear();
        stack[top++] = tree.m_root;
        while (top > 0) {
            const btDbvtNode* node = stack[--top];
            if (!Intersect(node->volume, box)) {
            } else if (!node->isinternal()) {
                visit(static_cast<const btDbvtProxy*>(node->data));
            } else if (top + 2 <= kDepth) {
                stack[top++] = node->childs[0];
                stack[top++] = node->childs[1];
            } else {
                // Deeper than the array: the rest of this tree's walk goes on in the spill.
                spill.assign(stack, stack + top);
                spill.push_back(node->childs[0]);
                spill.push_back(node->childs[1]);
                WalkSpill(spill, box, visit);
                top = 0;
            }
        }
    }
}

}  // namespace

struct PhysicsWorld::RayCollector : btCollisionWorld::RayResultCallback {
    std::span<RaycastHit> hits;
    int count = 0;
    Vector3 origin;
    Vector3 direction;
    float length = 0;
    LayerMask mask;
    QueryTriggers triggers = QueryTriggers::Collide;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(*ColliderOf(proxy), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        // A hit at the very start means the origin lies inside (or on) the shape.
        if (result.m_hitFraction <= 0) {
            return m_closestHitFraction;
        }
        RaycastHit hit;
        hit.collider = ColliderOf(result.m_collisionObject);
        hit.distance = result.m_hitFraction * length;
        hit.point = origin + direction * hit.distance;
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) {
            normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
        }
        hit.normal = detail::FromBullet(normal).Normalized();
        InsertNearest(hits, count, hit, [](const RaycastHit& h) { return h.distance; });
        m_collisionObject = result.m_collisionObject;
        if (count == static_cast<int>(hits.size())) {
            // Full: only nearer hits than the farthest kept can still matter.
            m_closestHitFraction = hits[count - 1].distance / length;
        }
        return m_closestHitFraction;
    }
};

/// Feeds every collider whose bounds meet a segment's bounds to the exact ray test.
struct PhysicsWorld::SegmentCandidates : btBroadphaseAabbCallback {
    SegmentCandidates(RayCollector& into, const btVector3& start, const btVector3& end)
        : collector(into), from(start), to(end) {}

    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!collector.needsCollision(object->getBroadphaseHandle())) {
            return true;
        }
        // Bounds are boxes stretched along the motion, so most candidates a ray meets are
        // balls it passes well clear of; the exact test costs some thirty times this check.
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
            ClearOfBall(from, to, object->getWorldTransform().getOrigin(),
                        static_cast<const btSphereShape*>(shape)->getRadius())) {
            return true;
        }
        // Most rays meet no candidate, so the ends are made transforms only here.
        const btMatrix3x3& identity = btMatrix3x3::getIdentity();
        btCollisionWorld::rayTestSingle(btTransform(identity, from), btTransform(identity, to),
                                        object, shape, object->getWorldTransform(), collector);
        return true;
    }

    RayCollector& collector;
    btVector3 from;
    btVector3 to;
};

struct PhysicsWorld::OverlapCollector : btCollisionWorld::ContactResultCallback {
    std::span<Collider*> results;
    int count = 0;
    const btCollisionObject* probe = nullptr;
    Vector3 center;
    LayerMask mask;
    QueryTriggers triggers = QueryTriggers::Collide;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(*ColliderOf(proxy), mask, triggers);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                             int, const btCollisionObjectWrapper* second, int, int) override {
        if (point.getDistance() > 0) {
            return 0;
        }
        const btCollisionObject* object = first->getCollisionObject() == probe
                                              ? second->getCollisionObject()
                                              : first->getCollisionObject();
        Collider* collider = ColliderOf(object);
        // Shapes with several contact points report more than once.
        for (int i = 0; i < count; ++i) {
            if (results[i] == collider) {
                return 0;
            }
        }
        InsertNearest(results, count, collider, [this](const Collider* c) {
            return (c->WorldCenter() - center).SqrMagnitude();
        });
        return 0;
    }
};

// Queries ----------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, QueryTriggers triggers) {
    RaycastHit nearest;
    if (RaycastNonAlloc(origin, direction, maxDistance, std::span(&nearest, 1), mask, triggers) ==
        0) {
        return false;
    }
    hit = nearest;
    return true;
}

int PhysicsWorld::RaycastNonAlloc(Vector3 origin, Vector3 direction, float maxDistance,
                                  std::span<RaycastHit> hits, LayerMask mask,
                                  QueryTriggers triggers) {
    const Vector3 unit = direction.Normalized();
    if (hits.empty() || !(maxDistance > 0) || unit == Vector3::Zero()) {
        return 0;
    }
    EnsureSynced();
    if (ColliderCount() == 0) {
        return 0;
    }
    // Hit distances are fractions of the ray, so an endless ray is cut where the world ends.
    const std::pair<Vector3, Vector3> bounds = WorldBounds();
    const Vector3 near = bounds.first - origin;
    const Vector3 far = bounds.second - origin;
    const Vector3 corner(std::max(std::abs(near.x), std::abs(far.x)),
                         std::max(std::abs(near.y), std::abs(far.y)),
                         std::max(std::abs(near.z), std::abs(far.z)));
    const float length = std::min(maxDistance, corner.Magnitude() + 1.0f);

    RayCollector collector;
    collector.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    collector.hits = hits;
    collector.origin = origin;
    collector.direction = unit;
    collector.length = length;
    collector.mask = mask;
    collector.triggers = triggers;
    const btVector3 from = detail::ToBullet(origin);
    const btVector3 to = detail::ToBullet(origin + unit * length);
    if (length <= kShortRay) {
        SegmentCandidates candidates(collector, from, to);
        btVector3 low = from;
        btVector3 high = from;
        low.setMin(to);
        high.setMax(to);
        const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
        std::size_t members = 0;
        if (const Collider* sole = SoleMember(mask, members)) {
            // A ray after one collider (a gun aimed at the player) tests its leaf as the walk
            // would, without the walk.
            const auto* proxy =
                static_cast<const btDbvtProxy*>(sole->body_->object.getBroadphaseHandle());
            if (Intersect(proxy->leaf->volume, box)) {
                candidates.process(proxy);
            }
        } else if (members > 0) {
            // Colliders that stopped moving rest in a tree of their own; most rays want none.
            const bool searchResting = (RestingLayers() & mask.value) != 0;
            auto visit = [&](const btBroadphaseProxy* proxy) { candidates.process(proxy); };
            const detail::LeafGrid* grid = ShortRayGrid(mask);
            if (grid == nullptr || !grid->VisitTouching(box, searchResting, visit)) {
                VisitProxiesTouching(bullet_->broadphase, box, searchResting, bullet_->stack,
                                     visit);
            }
        }
    } else {
        bullet_->world.rayTest(from, to, collector);
    }
    return collector.count;
}

const detail::LeafGrid* PhysicsWorld::ShortRayGrid(LayerMask mask) {
    auto& grid = bullet_->grid;
    if (grid.known && grid.mask == mask.value) {
        return &grid.cells;
    }
    if (!grid.asked || grid.askedMask != mask.value) {
        grid.asked = true;
        grid.askedMask = mask.value;
        return nullptr;
    }
    grid.cells.Clear();
    for (std::uint32_t bits = mask.value; bits != 0; bits &= bits - 1) {
        for (const Collider* c : byLayer_[std::countr_zero(bits)]) {
            grid.cells.Add(
                *static_cast<const btDbvtProxy*>(c->body_->object.getBroadphaseHandle()));
        }
    }
    grid.cells.Finish();
    grid.mask = mask.value;
    grid.known = true;
    return &grid.cells;
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                        LayerMask mask, QueryTriggers triggers) {
    if (results.empty() || !(radius >= 0)) {
        return 0;
    }
    EnsureSynced();
    btSphereShape shape(std::max(radius, detail::kMinExtent));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), detail::ToBullet(center)));

    OverlapCollector collector;
    collector.results = results;
    collector.probe = &probe;
    collector.center = center;
    collector.mask = mask;
    collector.triggers = triggers;
    bullet_->world.contactTest(&probe, collector);
    return collector.count;
}

}  // namespace aero
