#pragma once

#include <concepts>

#include "engine/core/object.h"

namespace aero {

/// The class-wide single instance of a behaviour (`GameManager::Instance`,
/// `CanvasManager::instance` and the like): the one way game code stores and reaches it.
///
/// The behaviour claims it when it wakes and releases it when it is destroyed; a release by a
/// behaviour that no longer holds it changes nothing, so a later claimant stays reachable. It
/// holds a handle, not an owning pointer: once the claimant is deleted it reads null, even if the
/// release was missed. T may be an interface; the claim then names the object whose life it
/// follows.
template <class T>
class SingleInstance {
  public:
    T* Get() const { return ObjectRegistry::Find(holder_) != nullptr ? current_ : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

    /// From the claimant's Awake.
    void Claim(T& claimant) requires std::derived_from<T, Object> { Claim(claimant, claimant); }
    void Claim(T& claimant, const Object& lifetime) {
        current_ = &claimant;
        holder_ = lifetime.Id();
    }
    /// From the claimant's OnDestroy; does nothing unless `lifetime` still holds the instance.
    void Release(const Object& lifetime) {
        if (holder_ == lifetime.Id()) {
            current_ = nullptr;
            holder_ = 0;
        }
    }

  private:
    T* current_ = nullptr;
    ObjectId holder_ = 0;
};

}  // namespace aero
