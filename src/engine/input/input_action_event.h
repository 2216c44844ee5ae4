#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input_action_callback_context.h"

namespace aero {

/// The handlers of one phase of an action (its started, performed or canceled list).
/// Each Add adds an entry, so a handler added twice runs twice. A call runs the list as it stood
/// when the call began: a handler added meanwhile runs from the next call on, while one removed
/// meanwhile, or whose owner has been destroyed, is skipped at once.
class InputActionEvent {
  public:
    using Handler = std::function<void(const InputActionCallbackContext&)>;
    using HandlerId = std::uint64_t;

    InputActionEvent() = default;
    InputActionEvent(const InputActionEvent&) = delete;
    InputActionEvent& operator=(const InputActionEvent&) = delete;

    /// Ids start at 1, so a stored 0 can mean "no handler".
    HandlerId Add(Handler handler);
    /// The handler is skipped, and dropped, once `owner` is destroyed.
    HandlerId Add(const Object& owner, Handler handler);
    /// False when no handler has that id (already removed, or never added).
    bool Remove(HandlerId id);
    void Clear();
    std::size_t Count() const { return entries_.size(); }

  private:
    friend class InputAction;

    struct Entry {
        HandlerId id;
        ObjectId owner;
        Handler call;
        bool removed = false;
    };

    void Invoke(const InputActionCallbackContext& context);

    // Shared so that a call in progress sees removals made by its handlers, and keeps alive a
    // handler that removes itself while it runs.
    std::vector<std::shared_ptr<Entry>> entries_;
    HandlerId nextId_ = 1;
};

}  // namespace aero
