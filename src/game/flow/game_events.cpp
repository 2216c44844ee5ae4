/*
 * Hooks one tracer onto each event of the channel, so a sink sees the event's name and
 * JSON-encoded arguments before the listeners run.
 */
#include "game/flow/game_events.h"

#include <string>

namespace aero {
namespace {

std::string ArgJson(int value) {
    return std::to_string(value);
}
// The quotes make the name a JSON string; no escaping is needed because ToString yields plain
// words.
std::string ArgJson(GameStates state) {
    return "\"" + std::string(ToString(state)) + "\"";
}

template <class... Args>
void Trace(GameEvent<Args...>& event, std::string_view name, const GameEvents::TraceSink& sink) {
    // Clearing the tracer matters: a lambda wrapping an empty sink would throw
    // std::bad_function_call at the next Invoke.
    if (!sink) {
        event.SetTracer(nullptr);
        return;
    }
    // `name` is captured as a view, so callers must pass text that outlives the tracer, as string
    // literals do.
    event.SetTracer([name, sink](const Args&... args) {
        sink(name, std::vector<std::string>{ArgJson(args)...});
    });
}

}  // namespace

void GameEvents::SetTraceSink(TraceSink sink) {
    Trace(OnCoinUpdate, "OnCoinUpdate", sink);
    Trace(OnMissileShoot, "OnMissileShoot", sink);
    Trace(OnPlayerDamage, "OnPlayerDamage", sink);
    Trace(OnHealthIncrease, "OnHealthIncrease", sink);
    Trace(OnGameStateChange, "OnGameStateChange", sink);
    Trace(OnEnemyDeath, "OnEnemyDeath", sink);
    Trace(OnAnimateCoins, "OnAnimateCoins", sink);
    Trace(OnAnimateXp, "OnAnimateXp", sink);
    Trace(OnAnimateGems, "OnAnimateGems", sink);
    Trace(OnUserShopSuccess, "OnUserShopSuccess", sink);
}

}  // namespace aero
