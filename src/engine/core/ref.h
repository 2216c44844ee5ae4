#pragma once

#include <type_traits>

#include "engine/core/object.h"

namespace aero {

/// A weak reference to a registered object: null once the object has been deleted.
/// It does not read null merely because Destroy was asked for; IsDestroyed() tells that.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? object->Id() : 0) {}

    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Find(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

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
