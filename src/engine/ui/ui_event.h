#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace aero {

/// A list of listeners that a widget invokes (a button's click, a slider's new value).
/// Every AddListener adds an entry, so a function added twice runs twice. Invoke runs the list as
/// it stood when the call began: listeners added or removed by a listener take effect from the
/// next call, except that a listener whose owner has been destroyed is skipped at once.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    ListenerId AddListener(Listener listener) { return Add(std::move(listener), 0); }
    /// The listener is skipped, and dropped, once `owner` is destroyed.
    ListenerId AddListener(const Object& owner, Listener listener) {
        return Add(std::move(listener), owner.Id());
    }
    /// False when no listener has that id (already removed, or never added).
    bool RemoveListener(ListenerId id) {
        return std::erase_if(entries_, [&](const Entry& e) { return e.id == id; }) > 0;
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t ListenerCount() const { return entries_.size(); }

    void Invoke(Args... args) {
        const std::vector<Entry> snapshot = entries_;
        bool sawDeadOwner = false;
        for (const Entry& entry : snapshot) {
            if (entry.owner != 0 && !OwnerAlive(entry.owner)) {
                sawDeadOwner = true;
                continue;
            }
            (*entry.call)(args...);
        }
        if (sawDeadOwner) {
            std::erase_if(entries_,
                          [](const Entry& e) { return e.owner != 0 && !OwnerAlive(e.owner); });
        }
    }

  private:
    struct Entry {
        ListenerId id;
        ObjectId owner;
        // Shared so that a snapshot costs no copies of the functions themselves.
        std::shared_ptr<const Listener> call;
    };

    static bool OwnerAlive(ObjectId owner) {
        const Object* object = ObjectRegistry::Find(owner);
        return object && !object->IsDestroyed();
    }

    ListenerId Add(Listener listener, ObjectId owner) {
        const ListenerId id = nextId_++;
        entries_.push_back({id, owner, std::make_shared<const Listener>(std::move(listener))});
        return id;
    }

    std::vector<Entry> entries_;
    ListenerId nextId_ = 1;  // zero is never issued, so a stored zero means "no listener"
};

}  // namespace aero
