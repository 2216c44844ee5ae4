#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/event.h"
#include "engine/input/input_action_callback_context.h"

namespace aero {

/// The handlers of one phase of an action (its started, performed or canceled list). Handlers
/// follow the engine's one event rule (see Event): a handler added twice runs twice, a call runs
/// the list as it stood when the call began, and a handler whose owner has been destroyed is
/// skipped and dropped. Only the action raises it.
class InputActionEvent {
  public:
    using Handler = std::function<void(const InputActionCallbackContext&)>;
    using HandlerId = std::uint64_t;

    /// Ids start at 1, so a stored 0 can mean "no handler".
    HandlerId Add(Handler handler) { return event_.AddListener(std::move(handler)); }
    /// The handler is skipped, and dropped, once `owner` is destroyed.
    HandlerId Add(const Object& owner, Handler handler) {
        return event_.AddListener(owner, std::move(handler));
    }
    /// False when no handler has that id (already removed, or never added).
    bool Remove(HandlerId id) { return event_.RemoveListener(id); }
    void Clear() { event_.RemoveAllListeners(); }
    std::size_t Count() const { return event_.ListenerCount(); }

  private:
    friend class InputAction;
    void Invoke(const InputActionCallbackContext& context) { event_.Invoke(context); }

    Event<const InputActionCallbackContext&> event_;
};

}  // namespace aero
