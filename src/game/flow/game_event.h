#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace aero {

/// A multicast list of (owner, handler) listeners, invoked synchronously in the order added.
///
/// Invocation sees the list as it stood when the invocation began: listeners added or removed by a
/// handler take effect from the next invocation (nested ones included). A listener whose owner has
/// been deleted is skipped. Adding the same listener twice makes it run twice.
template <class... Args>
class GameEvent {
  public:
    using ListenerId = std::uint64_t;

    /// Adds `method` of `owner` as a listener; removable by the same pair.
    template <class T>
    void AddListener(T* owner, void (T::*method)(Args...)) {
        Listener listener = MakeListener(OwnerId(owner));
        listener.target = owner;
        listener.key = KeyOf(method);
        listener.hasKey = true;
        listener.thunk = [](void* target, const MethodKey& key, Args... args) {
            void (T::*bound)(Args...);
            std::memcpy(&bound, key.bytes, sizeof bound);
            (static_cast<T*>(target)->*bound)(args...);
        };
        listeners_.push_back(std::move(listener));
    }

    template <class T>
    void RemoveListener(T* owner, void (T::*method)(Args...)) {
        const ObjectId ownerId = OwnerId(owner);
        const MethodKey key = KeyOf(method);
        for (auto& listener : listeners_) {
            if (listener.removedAt == kNever && listener.hasKey && listener.target == owner &&
                listener.owner == ownerId && listener.key == key) {
                Remove(listener);
                return;
            }
        }
    }

    /// Adds a free handler; `owner` (may be null) only decides when it is skipped.
    ListenerId AddListener(Object* owner, std::function<void(Args...)> handler) {
        Listener listener = MakeListener(owner ? owner->Id() : 0);
        listener.function = std::make_unique<std::function<void(Args...)>>(std::move(handler));
        listener.target = listener.function.get();
        listener.thunk = [](void* target, const MethodKey&, Args... args) {
            (*static_cast<std::function<void(Args...)>*>(target))(args...);
        };
        const ListenerId id = listener.addedAt;
        listeners_.push_back(std::move(listener));
        return id;
    }

    void RemoveListener(ListenerId id) {
        for (auto& listener : listeners_) {
            if (listener.addedAt == id && listener.removedAt == kNever) {
                Remove(listener);
                return;
            }
        }
    }

    /// Observes every invocation before its listeners run (the event log of headless runs).
    using Tracer = std::function<void(const Args&...)>;
    void SetTracer(Tracer tracer) { tracer_ = std::move(tracer); }

    void Invoke(Args... args) {
        if (tracer_) {
            tracer_(args...);
        }
        const std::uint64_t snapshot = ++clock_;
        ++depth_;
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            // Copied out: a handler may append and so move the stored entries. A free handler's
            // function lives on the heap and stays put.
            const Listener& stored = listeners_[i];
            if (stored.addedAt > snapshot) {
                break;  // entries after it were added later still
            }
            if (stored.removedAt < snapshot ||
                (stored.owner != 0 && ObjectRegistry::Find(stored.owner) == nullptr)) {
                continue;
            }
            const auto thunk = stored.thunk;
            void* const target = stored.target;
            const MethodKey key = stored.key;
            thunk(target, key, args...);
        }
        if (--depth_ == 0) {
            Compact();
        }
    }

    /// Listeners added and not removed (including those of deleted owners, until removed).
    std::size_t ListenerCount() const {
        return std::count_if(listeners_.begin(), listeners_.end(),
                             [](const Listener& l) { return l.removedAt == kNever; });
    }

  private:
    static constexpr std::uint64_t kNever = UINT64_MAX;
    struct MethodKey {
        unsigned char bytes[sizeof(void(GameEvent::*)())] = {};
        friend bool operator==(const MethodKey& a, const MethodKey& b) {
            return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0;
        }
    };
    using Thunk = void (*)(void* target, const MethodKey& key, Args... args);
    struct Listener {
        ObjectId owner = 0;
        std::uint64_t addedAt = 0;
        std::uint64_t removedAt = kNever;
        void* target = nullptr;
        Thunk thunk = nullptr;
        MethodKey key;
        bool hasKey = false;
        std::unique_ptr<std::function<void(Args...)>> function;
    };

    Listener MakeListener(ObjectId owner) {
        Listener listener;
        listener.owner = owner;
        // Stamped after every running snapshot, so running invocations pass it by.
        listener.addedAt = ++clock_;
        return listener;
    }

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
        MethodKey key;
        std::memcpy(key.bytes, &method, sizeof(M));
        return key;
    }

    template <class T>
    static ObjectId OwnerId(T* owner) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return owner ? owner->Id() : 0;
        } else {
            return 0;
        }
    }

    void Remove(Listener& listener) {
        listener.removedAt = ++clock_;
        if (depth_ == 0) {
            Compact();
        }
    }

    void Compact() {
        std::erase_if(listeners_, [](const Listener& l) { return l.removedAt != kNever; });
    }

    std::vector<Listener> listeners_;
    Tracer tracer_;
    std::uint64_t clock_ = 0;
    int depth_ = 0;
};

}  // namespace aero
