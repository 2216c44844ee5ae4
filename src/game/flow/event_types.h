#pragma once

#include "game/flow/game_event.h"
#include "game/flow/game_states.h"

namespace aero {

/// The four event types of the event channel.
class PlainEvent : public GameEvent<> {};
class IntEvent : public GameEvent<int> {};
class IntIntEvent : public GameEvent<int, int> {};
class GameStateEvent : public GameEvent<GameStates> {};

}  // namespace aero
