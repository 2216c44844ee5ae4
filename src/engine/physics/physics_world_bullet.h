#pragma once

#include <vector>

// The Bullet side of the physics world, shared by its step and its queries.

#include "engine/physics/collider.h"
#include "engine/physics/collider_body.h"
#include "engine/physics/leaf_grid.h"
#include "engine/physics/physics_world.h"

namespace aero {
namespace detail {

inline Collider* ColliderOf(const btCollisionObject* object) {
    return static_cast<Collider*>(object->getUserPointer());
}

inline Collider* ColliderOf(const btBroadphaseProxy* proxy) {
    return ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

}  // namespace detail

struct PhysicsWorld::PairFilter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override {
        return world->ShouldPair(*detail::ColliderOf(proxy0), *detail::ColliderOf(proxy1));
    }
};

struct PhysicsWorld::Bullet {
    static btDefaultCollisionConstructionInfo PoolSizes() {
        // The game keeps a few hundred pairs at most; Bullet's default pools are ten times that.
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }

    Bullet() : configuration(PoolSizes()), dispatcher(&configuration) {
        // Most colliders move every step: search pairs once per step, tree against tree, and
        // stretch each moving proxy along its motion so that most steps need no re-insert.
        // Together they halve the broadphase's share of a step under the game's load.
        broadphase.m_deferedcollide = true;
        broadphase.setVelocityPrediction(1.0f);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    PairFilter filter;
    // The short-ray queries' walk through the broadphase trees; kept so that they allocate nothing.
    std::vector<const btDbvtNode*> stack;
    // The short rays' grid over the colliders of one mask, built once a second ray after the
    // same mask comes before the trees change again: most rays of a frame are the player's
    // bullets, while a ray asked once is cheaper walked.
    struct {
        detail::LeafGrid cells;
        std::uint32_t mask = 0;
        bool known = false;  // cells holds mask's colliders as the trees are now
        std::uint32_t askedMask = 0;
        bool asked = false;  // a short ray after askedMask came since the trees changed
    } grid;
};

}  // namespace aero
