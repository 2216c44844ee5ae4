/*
 * Recycles instances of templates: a spawn takes an idle instance or creates one, and a despawn
 * deactivates it and puts it back on its template's idle list. A member record per instance holds
 * the template's id and whether it is spawned, which tells repeated despawns and foreign objects
 * apart. Delayed despawns wait in a heap drained after each update, and each carries the life it
 * was asked in, so it lapses if the instance has been reused meanwhile.
 */
#include "engine/pool/object_pool.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"

namespace aero {

ObjectPool::ObjectPool(Engine& engine) : engine_(engine) {}

ObjectPool& ObjectPool::Current() {
    return Engine::Current().Service<ObjectPool>();
}

GameObject* ObjectPool::Spawn(const ObjectTemplate& source, Vector3 position, Quaternion rotation,
                              Transform* parent) {
    GameObject* instance = nullptr;
    auto& idle = idle_[source.Id()];
    while (!instance && !idle.empty()) {
        // Idle instances can vanish with their scene; those are simply forgotten.
        Ref<GameObject> candidate = idle.back();
        idle.pop_back();
        if (!candidate.IsDestroyed()) {
            instance = candidate.Get();
        } else {
            members_.erase(candidate.Id());
        }
    }
    if (instance) {
        // Placement and bookkeeping come before SetActive, so whatever activation triggers finds
        // the instance in its new place and marked as spawned.
        instance->transform().SetParent(parent, false);
        instance->transform().SetPositionAndRotation(position, rotation);
        instance->BeginNewLife();
        members_[instance->Id()].spawned = true;
        instance->SetActive(true);
    } else {
        instance = engine_.Instantiate(source, position, rotation, parent);
        instance->BeginNewLife();
        members_[instance->Id()] = Member{source.Id(), true};
    }
    Notify(*instance, true);
    return instance;
}

void ObjectPool::Despawn(GameObject& instance) {
    auto it = members_.find(instance.Id());
    if (it == members_.end()) {
        engine_.Destroy(&instance);
        return;
    }
    if (!it->second.spawned) {
        return;
    }
    // Cleared before the callbacks, so that an OnDespawned which despawns the same instance again
    // returns early instead of listing it as idle twice.
    it->second.spawned = false;
    // Copied because a callback may spawn, and an insertion into members_ can invalidate the
    // iterator.
    const std::uint64_t source = it->second.source;
    Notify(instance, false);
    // The life ends after the callbacks, so a delayed despawn requested inside OnDespawned lapses
    // too.
    instance.BeginNewLife();
    instance.SetActive(false);
    // Idle instances leave their parent so that they survive it.
    instance.transform().SetParent(nullptr, false);
    // Listed last, so a spawn made during the steps above cannot pick up this half-retired
    // instance.
    idle_[source].push_back(&instance);
}

void ObjectPool::Despawn(GameObject& instance, float delaySeconds) {
    double due = engine_.Clock() + delaySeconds;
    if (std::isnan(due)) {
        due = std::numeric_limits<double>::infinity();  // never due, and still ordered
    }
    pending_.push_back({&instance, instance.Life(), due, engine_.FrameCount(), requests_++});
    std::push_heap(pending_.begin(), pending_.end(), DueLater);
}

bool ObjectPool::DueLater(const PendingDespawn& a, const PendingDespawn& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

bool ObjectPool::IsSpawned(const GameObject& instance) const {
    auto it = members_.find(instance.Id());
    return it != members_.end() && it->second.spawned;
}

std::size_t ObjectPool::IdleCount(const ObjectTemplate& source) const {
    auto it = idle_.find(source.Id());
    if (it == idle_.end()) {
        return 0;
    }
    std::size_t count = 0;
    // Destroyed instances can linger in the list until they are deleted or a spawn pops them, so
    // its size alone would count too many.
    for (const auto& ref : it->second) {
        count += ref.IsDestroyed() ? 0 : 1;
    }
    return count;
}

void ObjectPool::OnObjectDeleted(const GameObject& object) {
    auto it = members_.find(object.Id());
    if (it == members_.end()) {
        return;
    }
    if (!it->second.spawned) {
        auto idle = idle_.find(it->second.source);
        if (idle != idle_.end()) {
            std::erase_if(idle->second,
                          [&](const Ref<GameObject>& ref) { return ref.Id() == object.Id(); });
        }
    }
    members_.erase(it);
}

void ObjectPool::OnAfterUpdate(float) {
    const double clock = engine_.Clock();
    const std::uint64_t frame = engine_.FrameCount();
    // Swapped out first: a despawn below may ask for another delayed one.
    std::vector<PendingDespawn> due = std::move(due_);
    due.clear();
    while (!pending_.empty() && pending_.front().due <= clock + kClockTolerance) {
        std::pop_heap(pending_.begin(), pending_.end(), DueLater);
        due.push_back(pending_.back());
        pending_.pop_back();
    }
    // Asked for in this very frame, they wait for the next one.
    const auto askedNow = std::partition(
        due.begin(), due.end(), [&](const PendingDespawn& p) { return p.requestedFrame < frame; });
    // Put back only once the drain is over: pushed inside that loop, a request already due would
    // be popped again at once, without end.
    for (auto p = askedNow; p != due.end(); ++p) {
        pending_.push_back(*p);
        std::push_heap(pending_.begin(), pending_.end(), DueLater);
    }
    due.erase(askedNow, due.end());
    // In the order asked, whenever each fell due.
    std::sort(due.begin(), due.end(),
              [](const PendingDespawn& a, const PendingDespawn& b) { return a.order < b.order; });
    for (auto& p : due) {
        GameObject* instance = p.instance.Get();
        // When two requests for one life fall due together, the first despawn starts a new life
        // and the second is skipped here.
        if (instance && !instance->IsDestroyed() && instance->Life() == p.life) {
            Despawn(*instance);
        }
    }
    due_ = std::move(due);
}

void ObjectPool::Notify(GameObject& instance, bool spawned) {
    for (Behaviour* behaviour : instance.GetComponentsInChildren<Behaviour>(true)) {
        if (spawned) {
            behaviour->OnSpawned();
        } else {
            behaviour->OnDespawned();
        }
    }
}

}  // namespace aero
