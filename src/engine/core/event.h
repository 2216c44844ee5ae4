#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace aero {

/// A multicast list of listeners, invoked synchronously on the caller's thread in the order added.
/// Every event of the engine and the game (widget events, input action phases, the game's event
/// channel) is one of these, so they share one rule:
///
/// - Adding the same listener twice makes it run twice per invocation.
/// - An invocation runs the list as it stood when the invocation began: listeners added or removed
///   by a handler take effect from the next invocation (nested invocations included).
/// - A listener may name an owning object. Once that owner is destroyed (from the moment Destroy
///   is asked for, not only once it is deleted) its listener is skipped, and it is dropped from the
///   list, so lists do not grow with every scene load.
template <class... Args>
class Event {
  public:
    using ListenerId = std::uint64_t;
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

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
        Append(std::move(listener));
    }

    /// Adds a handler; `owner` (may be null) only decides when it is skipped and dropped.
    ListenerId AddListener(const Object* owner, Function handler) {
        Listener listener = MakeListener(owner ? owner->Id() : 0);
        listener.function = std::make_unique<Function>(std::move(handler));
        listener.target = listener.function.get();
        listener.thunk = [](void* target, const MethodKey&, Args... args) {
            (*static_cast<Function*>(target))(args...);
        };
        const ListenerId id = listener.addedAt;
        Append(std::move(listener));
        return id;
    }
    ListenerId AddListener(const Object& owner, Function handler) {
        return AddListener(&owner, std::move(handler));
    }
    /// A handler with no owner: it runs until removed.
    ListenerId AddListener(Function handler) { return AddListener(nullptr, std::move(handler)); }

    /// Removes one listener added as this pair; one that is not on the list is ignored.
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

    /// False when no listener has that id (already removed, or never added). Ids start at 1, so a
    /// stored 0 can mean "no listener".
    bool RemoveListener(ListenerId id) {
        for (auto& listener : listeners_) {
            if (listener.addedAt == id && listener.removedAt == kNever) {
                Remove(listener);
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        const std::uint64_t now = ++clock_;
        for (auto& listener : listeners_) {
            if (listener.removedAt == kNever) {
                listener.removedAt = now;
            }
        }
        compactDue_ = true;
        if (depth_ == 0) {
            Compact();
        }
    }

    /// Listeners on the list: added, not removed, and whose owner has not yet been seen gone.
    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const auto& listener : listeners_) {
            count += listener.removedAt == kNever && !OwnerGone(listener.owner) ? 1 : 0;
        }
        return count;
    }

    /// Entries held, including removed ones and those of gone owners not yet swept out.
    std::size_t StoredCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        const std::uint64_t snapshot = ++clock_;
        ++depth_;
        bool sawGoneOwner = false;
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            // Copied out: a handler may append and so move the stored entries. A function handler
            // lives on the heap and stays put.
            const Listener& stored = listeners_[i];
            if (stored.addedAt > snapshot) {
                break;  // entries after it were added later still
            }
            if (stored.removedAt < snapshot) {
                continue;
            }
            if (OwnerGone(stored.owner)) {
                sawGoneOwner = true;
                continue;
            }
            const auto thunk = stored.thunk;
            void* const target = stored.target;
            const MethodKey key = stored.key;
            thunk(target, key, args...);
        }
        --depth_;
        if (sawGoneOwner) {
            DropGoneOwners();
        }
        if (depth_ == 0 && compactDue_) {
            Compact();
        }
    }

  private:
    static constexpr std::uint64_t kNever = UINT64_MAX;
    struct MethodKey {
        unsigned char bytes[sizeof(void(Event::*)())] = {};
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
        std::unique_ptr<Function> function;
    };

    static bool OwnerGone(ObjectId owner) {
        if (owner == 0) {
            return false;
        }
        const Object* object = ObjectRegistry::Find(owner);
        return object == nullptr || object->IsDestroyed();
    }

    Listener MakeListener(ObjectId owner) {
        Listener listener;
        listener.owner = owner;
        // Stamped after every running snapshot, so running invocations pass it by.
        listener.addedAt = ++clock_;
        return listener;
    }

    void Append(Listener listener) {
        // Lists of a long-lived event collect the listeners of every scene that came and went;
        // sweeping whenever the list has doubled keeps that bounded at no cost per call.
        if (listeners_.size() >= sweepAt_) {
            DropGoneOwners();
            sweepAt_ = std::max<std::size_t>(16, listeners_.size() * 2);
        }
        listeners_.push_back(std::move(listener));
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
        compactDue_ = true;
        if (depth_ == 0) {
            Compact();
        }
    }

    void DropGoneOwners() {
        const std::uint64_t now = ++clock_;
        for (auto& listener : listeners_) {
            if (listener.removedAt == kNever && OwnerGone(listener.owner)) {
                listener.removedAt = now;
                compactDue_ = true;
            }
        }
        if (depth_ == 0) {
            Compact();
        }
    }

    void Compact() {
        compactDue_ = false;
        std::erase_if(listeners_, [](const Listener& l) { return l.removedAt != kNever; });
    }

    std::vector<Listener> listeners_;
    std::uint64_t clock_ = 0;
    std::size_t sweepAt_ = 16;
    int depth_ = 0;
    bool compactDue_ = false;
};

}  // namespace aero
