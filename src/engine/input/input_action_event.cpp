/*
 * Keeps a list of handlers and calls them in the order they were added. Entries are shared
 * pointers so that a call in progress, working on its own copy of the list, sees the removed flag
 * set by Remove or Clear. Handlers tied to a destroyed owner are skipped, then dropped once the
 * call has gone through its copy.
 */
#include "engine/input/input_action_event.h"

#include <algorithm>

namespace aero {
namespace {

bool OwnerGone(ObjectId owner) {
    // 0 marks a handler added without an owner, which never expires.
    if (owner == 0) {
        return false;
    }
    const Object* object = ObjectRegistry::Find(owner);
    return !object || object->IsDestroyed();
}

}  // namespace

InputActionEvent::HandlerId InputActionEvent::Add(Handler handler) {
    const HandlerId id = nextId_++;
    entries_.push_back(std::make_shared<Entry>(Entry{id, 0, std::move(handler)}));
    return id;
}

InputActionEvent::HandlerId InputActionEvent::Add(const Object& owner, Handler handler) {
    const HandlerId id = nextId_++;
    entries_.push_back(std::make_shared<Entry>(Entry{id, owner.Id(), std::move(handler)}));
    return id;
}

bool InputActionEvent::Remove(HandlerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

void InputActionEvent::Clear() {
    for (const auto& entry : entries_) {
        entry->removed = true;
    }
    entries_.clear();
}

void InputActionEvent::Invoke(const InputActionCallbackContext& context) {
    // The copy lets handlers add or remove others mid-call without breaking the loop; one added
    // now is first heard by a later Invoke.
    const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    bool sawGoneOwner = false;
    for (const auto& entry : snapshot) {
        if (entry->removed) {
            continue;
        }
        if (OwnerGone(entry->owner)) {
            sawGoneOwner = true;
            continue;
        }
        entry->call(context);
    }
    if (sawGoneOwner) {
        std::erase_if(entries_, [](const auto& entry) {
            if (OwnerGone(entry->owner)) {
                // An outer Invoke may still hold this entry in its copy and skips it by this flag.
                entry->removed = true;
                return true;
            }
            return false;
        });
    }
}

}  // namespace aero
