#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"

namespace aero {

class Engine;

/// Re-uses instances of templates. A spawned instance is active and has heard OnSpawned; a
/// despawned one has heard OnDespawned and waits, inactive, for its next spawn with its fields as
/// they were. Every spawn and despawn starts a new pooled life (GameObject::Life), so delayed calls
/// and delayed despawns of an earlier life do nothing.
class ObjectPool : public EngineService {
  public:
    explicit ObjectPool(Engine& engine);

    /// The pool of the current engine.
    static ObjectPool& Current();

    GameObject* Spawn(const ObjectTemplate& source, Vector3 position, Quaternion rotation,
                      Transform* parent = nullptr);
    /// Returns the instance now. An object that did not come from the pool is destroyed instead.
    void Despawn(GameObject& instance);
    /// Returns the instance after `delaySeconds`, unless this life has already ended by then.
    void Despawn(GameObject& instance, float delaySeconds);

    bool IsSpawned(const GameObject& instance) const;
    std::size_t IdleCount(const ObjectTemplate& source) const;
    /// Instances the pool keeps track of, spawned or idle; one destroyed is forgotten once deleted.
    std::size_t MemberCount() const { return members_.size(); }

    void OnAfterUpdate(float deltaTime) override;
    void OnObjectDeleted(const GameObject& object) override;

  private:
    struct Member {
        std::uint64_t source = 0;  // the template's id
        bool spawned = false;
    };
    struct PendingDespawn {
        Ref<GameObject> instance;
        std::uint32_t life;
        double due;
        std::uint64_t requestedFrame;
        std::uint64_t order;  // when it was asked for, among all requests
    };
    /// The heap's order: soonest due on top, ties in the order asked.
    static bool DueLater(const PendingDespawn& a, const PendingDespawn& b);

    void Notify(GameObject& instance, bool spawned);

    Engine& engine_;
    std::unordered_map<ObjectId, Member> members_;
    std::unordered_map<std::uint64_t, std::vector<Ref<GameObject>>> idle_;
    // A heap, so that a frame looks only at what falls due: a crowd keeps thousands waiting.
    std::vector<PendingDespawn> pending_;
    std::vector<PendingDespawn> due_;  // kept so that steady play allocates nothing
    std::uint64_t requests_ = 0;
};

}  // namespace aero
