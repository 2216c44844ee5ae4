#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <type_traits>

#include "platform/core/object.h"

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
        Add(owner, KeyOf(method), [owner, method](Args... args) { (owner->*method)(args...); });
    }

    template <class T>
    void RemoveListener(T* owner, void (T::*method)(Args...)) {
        const ObjectId ownerId = OwnerId(owner);
        const MethodKey key = KeyOf(method);
        for (auto& listener : listeners_) {
            if (listener.removedAt == kNever && listener.owner == ownerId && listener.hasKey &&
                listener.key == key) {
                Remove(listener);
                return;
            }
        }
    }

    /// Adds a free handler; `owner` (may be null) only decides when it is skipped.
    ListenerId AddListener(Object* owner, std::function<void(Args...)> handler) {
        return Add(owner, std::nullopt, std::move(handler));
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
        // A deque keeps entries in place while handlers append; later entries postdate the
        // snapshot.
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            const Listener& listener = listeners_[i];
            if (listener.addedAt > snapshot) {
                break;
            }
            if (listener.removedAt < snapshot) {
                continue;
            }
            if (listener.owner != 0 && ObjectRegistry::Find(listener.owner) == nullptr) {
                continue;
            }
            listener.call(args...);
        }
        if (--depth_ == 0) {
            Compact();
        }
    }

    /// Listeners added and not removed (including those of deleted owners, until invoked).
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
    struct Listener {
        ObjectId owner;
        bool hasKey;
        MethodKey key;
        std::uint64_t addedAt;
        std::uint64_t removedAt;
        std::function<void(Args...)> call;
    };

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

    template <class T>
    ListenerId Add(T* owner, std::optional<MethodKey> key, std::function<void(Args...)> call) {
        // Stamped after every running snapshot, so running invocations pass it by.
        const std::uint64_t stamp = ++clock_;
        listeners_.push_back({OwnerId(owner), key.has_value(), key.value_or(MethodKey{}), stamp,
                              kNever, std::move(call)});
        return stamp;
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

    std::deque<Listener> listeners_;
    Tracer tracer_;
    std::uint64_t clock_ = 0;
    int depth_ = 0;
};

}  // namespace aero
