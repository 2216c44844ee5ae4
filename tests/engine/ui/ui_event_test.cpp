/*
 * Checks how an event keeps and runs its listeners: in the order added, from a list fixed when the
 * invocation starts, and without those whose owner has been destroyed. Listeners write to local
 * logs or counters, which show both who ran and when.
 */
#include "engine/ui/ui_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

TEST(UiEvent, ListenersRunInOrderAndOneAddedTwiceRunsTwice) {
    UiEvent<int> event;
    std::vector<std::string> calls;
    auto log = [&](int v) { calls.push_back("log " + std::to_string(v)); };
    const auto first = event.AddListener(log);
    event.AddListener([&](int v) { calls.push_back("other " + std::to_string(v)); });
    event.AddListener(log);
    event.Invoke(7);
    EXPECT_THAT(calls, ElementsAre("log 7", "other 7", "log 7"));

    calls.clear();
    // Both copies of the logging listener are alike, so only the id tells them apart; the later
    // copy must survive and still run after "other".
    EXPECT_TRUE(event.RemoveListener(first));
    EXPECT_FALSE(event.RemoveListener(first)) << "an id removes one entry once";
    event.Invoke(8);
    EXPECT_THAT(calls, ElementsAre("other 8", "log 8"));

    event.RemoveAllListeners();
    event.Invoke(9);
    EXPECT_THAT(calls, ElementsAre("other 8", "log 8"));
}

TEST(UiEvent, InvocationRunsTheListAsItStoodWhenItBegan) {
    UiEvent<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only when
    // invoked, after the real id has been assigned.
    UiEvent<>::ListenerId second = 0;
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveListener(second);
        event.AddListener([&] { calls.push_back("added"); });
    });
    second = event.AddListener([&] { calls.push_back("second"); });

    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    // The first listener runs again and adds one more entry, but that one also has to wait for a
    // later invocation, so "added" appears once.
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("first", "added"));
}

TEST(UiEvent, ListenerOfADestroyedOwnerIsSkippedAndDropped) {
    Engine engine;
    GameObject* owner = GameObject::Create("owner");
    UiEvent<> event;
    int ownerCalls = 0;
    int freeCalls = 0;
    event.AddListener(*owner, [&] { ++ownerCalls; });
    event.AddListener([&] { ++freeCalls; });
    event.Invoke();
    Destroy(owner);  // skipped from now on, before the end of the frame deletes it
    event.Invoke();
    EXPECT_EQ(ownerCalls, 1);
    EXPECT_EQ(freeCalls, 2);
    // The count shows that the dead owner's entry has left the list, not merely been passed over;
    // the listener without an owner stays.
    EXPECT_EQ(event.ListenerCount(), 1u);
}

}  // namespace
}  // namespace aero::test
