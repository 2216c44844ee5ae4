/*
 * Checks what Event does when its listeners change under it: by removal, addition, the owner's
 * destruction or a nested Invoke. Hearer methods and lambdas write to a shared log, which shows
 * who ran and in what order. A listener is tied to an owner object or, for a bare function, known
 * by the id AddListener returns.
 */
#include "engine/core/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

class Hearer : public Behaviour {
  public:
    std::vector<std::string>* log = nullptr;
    void Hear(int value) { log->push_back(Name() + ":" + std::to_string(value)); }
};

// GameObject::Create takes no engine, so one must be alive at the call. The log is kept by pointer
// and must outlive every later Hear.
Hearer* MakeHearer(std::vector<std::string>& log, const std::string& name) {
    auto* hearer = GameObject::Create(name)->AddComponent<Hearer>();
    hearer->SetName(name);
    hearer->log = &log;
    return hearer;
}

TEST(Event, RemovalDuringAnInvocationTakesEffectFromTheNextOne) {
    // Both kinds of listener: the removed one still runs in the invocation that removed it.
    std::vector<std::string> log;
    Engine engine;
    Event<int> event;
    Hearer* method = MakeHearer(log, "method");
    // Captured by reference and filled in later: the remover has to be registered before the
    // listener it removes, whose id does not exist yet.
    Event<int>::ListenerId function = 0;
    std::vector<bool> removals;
    event.AddListener(nullptr, [&](int) {
        log.push_back("remover");
        event.RemoveListener(method, &Hearer::Hear);
        // The remover runs in both invocations. The id is found in the first and already gone in
        // the second, hence true, then false.
        removals.push_back(event.RemoveListener(function));
    });
    event.AddListener(method, &Hearer::Hear);
    function = event.AddListener([&](int v) { log.push_back("function:" + std::to_string(v)); });
    event.Invoke(1);
    EXPECT_THAT(log, ElementsAre("remover", "method:1", "function:1"));
    log.clear();
    event.Invoke(2);
    EXPECT_THAT(log, ElementsAre("remover"));
    EXPECT_THAT(removals, ElementsAre(true, false)) << "an id removes its listener once";
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Event, AnOwnerMarkedForDestroyIsSkippedAtOnceEvenMidInvocation) {
    std::vector<std::string> log;
    Engine engine;
    Event<int> event;
    Hearer* killer = MakeHearer(log, "killer");
    Hearer* victim = MakeHearer(log, "victim");
    event.AddListener(killer, &Hearer::Hear);
    // Marking the object is enough; no Step runs in this test. Both of victim's listeners, the
    // method and the owned function, are skipped, which takes the counts from four to two.
    event.AddListener(nullptr, [&](int) { Destroy(&victim->gameObject()); });
    event.AddListener(victim, &Hearer::Hear);
    event.AddListener(*victim, [&](int) { log.push_back("victim's function"); });
    event.Invoke(1);
    EXPECT_THAT(log, ElementsAre("killer:1")) << "the destroy is asked for before victim's turn";
    EXPECT_EQ(event.ListenerCount(), 2u);
    EXPECT_EQ(event.StoredCount(), 2u) << "dropped, not only skipped";
}

TEST(Event, ListenersOfGoneOwnersDoNotPileUpAcrossSceneLoadsWithoutInvocations) {
    // A long-lived event that each scene subscribes to but that is rarely raised.
    std::vector<std::string> log;
    Engine engine;
    Event<int> event;
    for (int load = 0; load < 200; ++load) {
        Hearer* hearer = MakeHearer(log, "scene object");
        event.AddListener(hearer, &Hearer::Hear);
        Destroy(&hearer->gameObject());
        // The step carries out the destroy, so the owner is really gone before the next round
        // subscribes.
        engine.Step(1.0 / 60);
    }
    EXPECT_EQ(event.ListenerCount(), 0u);
    // StoredCount may include entries of dead owners, which ListenerCount leaves out. After 200
    // rounds without an Invoke some may still wait, but their number stays bounded; the Invoke
    // below drops the rest.
    EXPECT_LE(event.StoredCount(), 32u);
    event.Invoke(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(event.StoredCount(), 0u);
}

TEST(Event, NestedInvocationsEachRunTheListAsTheyFoundIt) {
    std::vector<std::string> log;
    Engine engine;
    Event<int> event;
    Hearer* early = MakeHearer(log, "early");
    Hearer* added = MakeHearer(log, "added");
    event.AddListener(early, &Hearer::Hear);
    event.AddListener(nullptr, [&](int value) {
        // Only the value 1 recurses, so the inner call with 2 ends by itself. The outer call does
        // not reach "added", which joined after it began, and had already run "early" before its
        // removal.
        if (value == 1) {
            event.AddListener(added, &Hearer::Hear);
            event.RemoveListener(early, &Hearer::Hear);
            event.Invoke(2);
        }
    });
    event.Invoke(1);
    EXPECT_THAT(log, ElementsAre("early:1", "added:2"))
        << "the inner call began after both changes";
    log.clear();
    event.Invoke(3);
    EXPECT_THAT(log, ElementsAre("added:3"));
}

}  // namespace
}  // namespace aero::test
