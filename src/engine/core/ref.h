#pragma once

#include <type_traits>

#include "engine/core/object.h"

namespace aero {

/// A weak reference to a registered object.
///
/// "Is it gone?" has one answer: IsDestroyed(), true from the moment Destroy was asked for (and
/// for a null or deleted object); testing the reference as a bool answers the same, negated.
/// Get() reaches the object until the end of the frame deletes it, so code that runs while an
/// object is being torn down (its OnDestroy, its siblings') can still read it; a non-null Get()
/// does not mean alive.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : 0) {}

    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    /// The object until it is deleted at the end of the frame, else null.
    T* Get() const { return static_cast<T*>(ObjectRegistry::Find(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    /// Alive: not null, not deleted, and not waiting to be deleted.
    explicit operator bool() const { return !IsDestroyed(); }

    /// Null, deleted, or waiting to be deleted at the end of the frame.
    bool IsDestroyed() const {
        T* object = Get();
        return object == nullptr || object->IsDestroyed();
    }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

  private:
    ObjectId id_ = 0;
};

}  // namespace aero
