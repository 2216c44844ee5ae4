// What the frame walks visit, and the type queries' registry, checked against a plain scan.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "recording_behaviour.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

class Quiet : public Behaviour {};  // overrides no per-frame hook

TEST(FrameWalk, OnlyRunningBehavioursThatOverrideAHookAreWalked) {
    std::vector<std::string> journal;
    Engine engine;
    for (int i = 0; i < 20; ++i) {
        GameObject::Create("quiet")->AddComponent<Quiet>();
    }
    RecordingBehaviour* a = AddRecorder(*GameObject::Create("a"), journal, "a");
    AddRecorder(*GameObject::Create("b"), journal, "b");
    engine.Step(kFrame);
    EXPECT_EQ(engine.UpdatingBehaviourCount(), 2u) << "the quiet ones left after their first call";

    // An inactive object and a disabled behaviour both leave the walk at once: the counts are read
    // with no Step in between.
    a->gameObject().SetActive(false);
    EXPECT_EQ(engine.UpdatingBehaviourCount(), 1u);
    a->gameObject().SetActive(true);
    a->SetEnabled(false);
    EXPECT_EQ(engine.UpdatingBehaviourCount(), 1u);
    a->SetEnabled(true);
    journal.clear();
    engine.Step(kFrame);
    // Presence is checked first. Were b.Update missing, std::find would return end() and the order
    // check below would pass regardless. Other hooks may also be in the journal, so the match is
    // not exact.
    EXPECT_THAT(journal, ::testing::IsSupersetOf({"a.Update", "b.Update"}));
    EXPECT_LT(std::find(journal.begin(), journal.end(), "a.Update"),
              std::find(journal.begin(), journal.end(), "b.Update"))
        << "coming back keeps its place in the order";
}

/// Sleeps after each update; `order` places it among the others.
class Sleeper : public Behaviour {
  public:
    // Must be set before the first Update, which writes through it unchecked.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    int order = 0;
    Sleeper* wakes = nullptr;  // woken from this one's next update
    bool sleeps = false;

    int ExecutionOrder() const override { return order; }
    void Wake() { WakeUpdate(); }

  protected:
    void Update() override {
        journal->push_back(name);
        if (wakes != nullptr) {
            // The pointer is cleared as it is used, so the target is woken once and not again in
            // every later frame.
            std::exchange(wakes, nullptr)->Wake();
        }
        // The flag stays set, so a woken sleeper updates once and goes back to sleep. This is why
        // it appears in only one of the two frames each case checks.
        if (sleeps) {
            SleepUpdate();
        }
    }
};

// A sleeping behaviour leaves the Update walk and, woken, updates just as if it had stayed in it
// doing nothing: in the same frame when woken by one that runs before it, in the next otherwise.
TEST(FrameWalk, ASleeperComesBackInItsPlace) {
    struct Case {
        const char* waker;  // "early", "late" or "" for between two frames
        std::vector<std::string> wokenFrame;
        std::vector<std::string> nextFrame;
    };
    const Case cases[] = {
        {"early", {"early", "sleeper", "late"}, {"early", "late"}},
        {"late", {"early", "late"}, {"early", "sleeper", "late"}},
        {"", {"early", "sleeper", "late"}, {"early", "late"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;
        Engine engine;
        auto make = [&](const char* name, int order) {
            auto* b = GameObject::Create(name)->AddComponent<Sleeper>();
            b->journal = &journal;
            b->name = name;
            b->order = order;
            return b;
        };
        // Created in the reverse of their execution order, so the expected sequence cannot come
        // from creation order.
        Sleeper* late = make("late", 1);
        Sleeper* sleeper = make("sleeper", 0);
        Sleeper* early = make("early", -1);
        sleeper->sleeps = true;
        // The sleeper updates once, then sleeps, which leaves two of the three in the walk.
        engine.Step(kFrame);
        engine.Step(kFrame);
        EXPECT_EQ(engine.UpdatingBehaviourCount(), 2u) << c.waker;
        journal.clear();
        engine.Step(kFrame);
        EXPECT_THAT(journal, ElementsAre("early", "late")) << c.waker;
        // An early or late waker acts during the next Step, in its own Update. The remaining case
        // wakes the sleeper right here, before that Step begins.
        if (std::string(c.waker) == "early") {
            early->wakes = sleeper;
        } else if (std::string(c.waker) == "late") {
            late->wakes = sleeper;
        } else {
            sleeper->Wake();
        }
        journal.clear();
        engine.Step(kFrame);
        EXPECT_EQ(journal, c.wokenFrame) << "woken by " << c.waker;
        journal.clear();
        engine.Step(kFrame);
        EXPECT_EQ(journal, c.nextFrame) << "woken by " << c.waker;
    }
}

// Type queries -----------------------------------------------------------------------------------

class Marker {
  public:
    // Names casts from Marker across to Component, and dynamic_cast needs a polymorphic source
    // type for that.
    virtual ~Marker() = default;
};
class Tagged : public Behaviour {};
// Matches queries for Tagged through its base class and for Marker through an interface that is
// itself no Component.
class Special : public Tagged, public Marker {};

/// One step of a scenario; the engine's objects are found by name.
using Change = std::function<void(Engine&, std::vector<GameObject*>&)>;

// The steps build on each other and must run in order from the first, since later ones index
// objects made earlier. The list of made objects is never compacted: made[1] still holds o1's
// pointer after its deletion, so no later step may use it. The last destroy removes only o3's
// Tagged component; the object and its child o6 stay.
const std::vector<Change> kChanges = {
    [](Engine& e, std::vector<GameObject*>& made) {
        for (const char* name : {"o0", "o1", "o2", "o3", "o4", "o5"}) {
            made.push_back(e.CreateObject(name));
            made.back()->AddComponent<Tagged>();
        }
    },
    [](Engine&, std::vector<GameObject*>& made) { made[4]->AddComponent<Special>(); },
    [](Engine&, std::vector<GameObject*>& made) { made[0]->AddComponent<Special>(); },
    [](Engine& e, std::vector<GameObject*>& made) { e.Destroy(made[1]); },  // read gone at once
    [](Engine& e, std::vector<GameObject*>&) { e.Step(kFrame); },  // deleting o1 moves o5 to 1
    [](Engine&, std::vector<GameObject*>& made) { made[2]->SetActive(false); },
    [](Engine& e, std::vector<GameObject*>& made) {
        made.push_back(e.CreateObject("o6", &made[3]->transform()));
        made.back()->AddComponent<Special>();
    },
    [](Engine& e, std::vector<GameObject*>& made) { e.Destroy(made[3]->GetComponent<Tagged>()); },
    [](Engine& e, std::vector<GameObject*>&) { e.Step(kFrame); },
};

// Results are held as object names, because two engines that went through the same changes have
// different pointers.
struct Answers {
    std::vector<std::string> active;
    std::vector<std::string> all;
    std::vector<std::string> markers;
    std::string first;
    friend bool operator==(const Answers&, const Answers&) = default;
};

// Gives one name per component, so an object with two matches is listed twice. Each item must also
// be a Component, as the result of the cast is used without a null check.
template <class T>
std::vector<std::string> Names(const std::vector<T*>& found) {
    std::vector<std::string> names;
    for (T* item : found) {
        names.push_back(dynamic_cast<Component*>(item)->gameObject().Name());
    }
    return names;
}

// Passing true includes inactive objects: once o2 is switched off, it appears in "all" but not in
// "active".
Answers Ask(Engine& engine) {
    Tagged* first = engine.FindObjectOfType<Tagged>();
    return {
        Names(engine.FindObjectsOfType<Tagged>()), Names(engine.FindObjectsOfType<Tagged>(true)),
        Names(engine.FindObjectsOfType<Marker>(true)), first ? first->gameObject().Name() : "none"};
}

TEST(TypeQueries, AgreeWithAFreshScanAfterEveryKindOfChange) {
    // Every prefix of the changes is tried, so a disagreement shows up at the first change that
    // causes it.
    for (std::size_t steps = 1; steps <= kChanges.size(); ++steps) {
        SCOPED_TRACE(::testing::Message() << "after " << steps << " changes");
        Answers kept;
        {
            Engine engine;  // asked after every change, so its registry follows along
            std::vector<GameObject*> made;
            for (std::size_t i = 0; i < steps; ++i) {
                kChanges[i](engine, made);
                // Only the last answer is compared. The earlier calls matter because they make the
                // registry exist before the next change, which it must then follow.
                kept = Ask(engine);
            }
        }
        Answers fresh;
        {
            Engine engine;  // asked once at the end: its first query scans the scene
            std::vector<GameObject*> made;
            for (std::size_t i = 0; i < steps; ++i) {
                kChanges[i](engine, made);
            }
            fresh = Ask(engine);
        }
        EXPECT_EQ(kept.active, fresh.active);
        EXPECT_EQ(kept.all, fresh.all);
        EXPECT_EQ(kept.markers, fresh.markers);
        EXPECT_EQ(kept.first, fresh.first);
    }
}

TEST(TypeQueries, SkipDestroyedAndInactiveObjectsAndFindBasesAndInterfaces) {
    Engine engine;
    std::vector<GameObject*> made;
    // After six changes o0 and o4 carry both a Tagged and a Special, so they are listed twice. The
    // object order is o0, o5, o2, o3, o4.
    for (std::size_t i = 0; i < 6; ++i) {
        kChanges[i](engine, made);
    }
    const Answers answers = Ask(engine);
    // o1 was destroyed; o5 took its place in the object order; o2 is inactive.
    EXPECT_THAT(answers.active, ElementsAre("o0", "o0", "o5", "o3", "o4", "o4"));
    EXPECT_THAT(answers.all, ElementsAre("o0", "o0", "o5", "o2", "o3", "o4", "o4"));
    EXPECT_THAT(answers.markers, ElementsAre("o0", "o4"));
    EXPECT_EQ(answers.first, "o0");
}

}  // namespace
}  // namespace aero::test
