#pragma once

#include "engine/core/event.h"

namespace aero {

/// The listeners a widget invokes (a button's click, a slider's new value). Widgets follow the
/// engine's one event rule; see Event.
template <class... Args>
using UiEvent = Event<Args...>;

}  // namespace aero
