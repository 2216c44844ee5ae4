/*
 * Pins down how events treat their listeners: they run in the order they were added, fall silent
 * when their owner is deleted, and each invocation works with the listeners present when it began.
 * Listener components and lambdas write to a log, whose order shows which handlers ran and with
 * which values. The last test reads invocations through a trace sink instead of through listeners.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "game/flow/game_events.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

class Listener : public Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnInt(int value) { log->push_back(name + ":" + std::to_string(value)); }
    void OnPlain() { log->push_back(name); }
};

// The listener keeps a pointer to the log, so the log must outlive it; the tests declare the log
// before the engine for that reason. An engine must exist before this is called, because it
// creates a game object.
Listener* MakeListener(std::vector<std::string>& log, std::string name) {
    auto* listener = GameObject::Create(name)->AddComponent<Listener>();
    listener->log = &log;
    listener->name = std::move(name);
    return listener;
}

TEST(GameEvent, RunsListenersInOrderWithDuplicatesTwiceAndRemovesByOwnerAndHandler) {
    std::vector<std::string> log;
    Engine engine;
    IntEvent event;
    event.Invoke(1);  // no listeners: nothing happens
    Listener* a = MakeListener(log, "a");
    Listener* b = MakeListener(log, "b");
    event.AddListener(a, &Listener::OnInt);
    event.AddListener(b, &Listener::OnInt);
    event.AddListener(a, &Listener::OnInt);
    event.Invoke(7);
    EXPECT_THAT(log, ElementsAre("a:7", "b:7", "a:7"));

    log.clear();
    // Adding the same handler twice makes two entries, and one removal takes away one of them, so
    // a still runs once for the value 8.
    event.RemoveListener(a, &Listener::OnInt);  // takes one of the two
    event.RemoveListener(b, &Listener::OnInt);
    event.RemoveListener(b, &Listener::OnInt);  // not on the list: nothing
    event.Invoke(8);
    EXPECT_THAT(log, ElementsAre("a:8"));
}

TEST(GameEvent, ListenerOfADeletedOwnerIsSkippedAndTheRestStillRunInOrder) {
    std::vector<std::string> log;
    Engine engine;
    PlainEvent event;
    Listener* a = MakeListener(log, "a");
    Listener* gone = MakeListener(log, "gone");
    Listener* c = MakeListener(log, "c");
    event.AddListener(a, &Listener::OnPlain);
    event.AddListener(gone, &Listener::OnPlain);
    event.AddListener(c, &Listener::OnPlain);
    Destroy(&gone->gameObject());
    // The step gives the engine a frame to carry out the deletion. The listener is never removed
    // from the event, so the event itself has to notice that its owner is gone.
    engine.Step(1.0 / 60);
    event.Invoke();
    EXPECT_THAT(log, ElementsAre("a", "c"));
}

TEST(GameEvent, ChangesMadeByHandlersTakeEffectFromTheNextInvocation) {
    std::vector<std::string> log;
    Engine engine;
    PlainEvent event;
    Listener* late = MakeListener(log, "late");
    Listener* removed = MakeListener(log, "removed");
    // This handler has no owner and changes the list while it is being run. In the first
    // invocation removed still runs and late does not. The second adds late once more, but that
    // extra entry waits for a third invocation, so late is logged once.
    event.AddListener(nullptr, [&] {
        log.push_back("adder");
        event.AddListener(late, &Listener::OnPlain);
        event.RemoveListener(removed, &Listener::OnPlain);
    });
    event.AddListener(removed, &Listener::OnPlain);
    event.Invoke();
    EXPECT_THAT(log, ElementsAre("adder", "removed"));
    log.clear();
    event.Invoke();
    EXPECT_THAT(log, ElementsAre("adder", "late"));
}

TEST(GameEvent, NestedInvocationSeesListenersAddedBeforeItBegan) {
    std::vector<std::string> log;
    Engine engine;
    IntEvent event;
    Listener* added = MakeListener(log, "added");
    bool nested = false;
    event.AddListener(nullptr, [&](int value) {
        log.push_back("outer:" + std::to_string(value));
        // The flag stops the handler from invoking the event again when the inner call reaches it.
        if (!nested) {
            nested = true;
            event.AddListener(added, &Listener::OnInt);
            event.Invoke(2);
        }
    });
    // The outer invocation began with one listener, and the inner one begins after added has
    // joined. So added receives 2 but never 1, even though the outer invocation finishes later.
    event.Invoke(1);
    EXPECT_THAT(log, ElementsAre("outer:1", "outer:2", "added:2"));
}

TEST(GameEvents, TraceSinkSeesEveryInvocationWithEncodedArguments) {
    GameEvents events;
    std::vector<std::string> seen;
    events.SetTraceSink([&](std::string_view name, const std::vector<std::string>& args) {
        std::string line(name);
        for (const auto& arg : args) {
            line += " " + arg;
        }
        seen.push_back(line);
    });
    // None of these events has a listener, yet the sink sees them all. Integers arrive as plain
    // digits, a game state as its name in quotes, and an event without arguments as an empty list.
    events.OnPlayerDamage.Invoke(100, 0);
    events.OnGameStateChange.Invoke(GameStates::GameStarted);
    events.OnEnemyDeath.Invoke();
    EXPECT_THAT(seen, ElementsAre("OnPlayerDamage 100 0", "OnGameStateChange \"GameStarted\"",
                                  "OnEnemyDeath"));
}

}  // namespace
}  // namespace aero::test
