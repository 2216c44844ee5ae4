/*
 * Steps an engine and checks when behaviours receive their hooks, from waking to destruction, and
 * how references, scene loads and templates fit in. Where order matters, recorders append entries
 * such as "a.Awake" to a journal, which is cleared between phases so that each check sees only
 * what the latest action caused. GameObject::Create names no engine, so each test keeps its own
 * Engine alive while it builds objects.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "recording_behaviour.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Compares everything after the first dot, so "Update" keeps "a.Update" but not "a.LateUpdate" or
// "a.FixedUpdate". The order of the entries is preserved. An entry without a dot is compared
// whole, since npos + 1 wraps to 0.
std::vector<std::string> Only(const std::vector<std::string>& journal, std::string_view hook) {
    std::vector<std::string> out;
    for (const auto& entry : journal) {
        if (entry.substr(entry.find('.') + 1) == hook) {
            out.push_back(entry);
        }
    }
    return out;
}

TEST(Lifecycle, AddingToActiveObjectWakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    GameObject* object = GameObject::Create("a");
    AddRecorder(*object, journal, "a");
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
    journal.clear();
    engine.Step(kFrame);
    // Start runs in the same frame as the first Update. The exact match also requires that this
    // first frame holds no fixed step.
    EXPECT_THAT(journal, ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
}

TEST(Lifecycle, ConstructionScopeWakesEveryoneInExecutionOrderBeforeAnyStart) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    {
        // While the scope is open, added behaviours stay asleep; the end of the block wakes them,
        // sorted as -20, -10, 5. Each gets its Awake and OnEnable as a pair before the next one
        // wakes.
        Engine::ConstructionScope scope(engine);
        AddRecorder(*GameObject::Create("late"), journal, "late", 5);
        AddRecorder(*GameObject::Create("first"), journal, "first", -20);
        AddRecorder(*GameObject::Create("second"), journal, "second", -10);
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_THAT(journal, ElementsAre("first.Awake", "first.OnEnable", "second.Awake",
                                     "second.OnEnable", "late.Awake", "late.OnEnable"));
    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(Only(journal, "Start"), ElementsAre("first.Start", "second.Start", "late.Start"));
    EXPECT_THAT(Only(journal, "Update"),
                ElementsAre("first.Update", "second.Update", "late.Update"));
}

TEST(Lifecycle, FixedStepsRunAtTwentyMillisecondsCountedNotAccumulated) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    AddRecorder(*GameObject::Create("a"), journal, "a");
    int fixed = 0;
    for (int frame = 0; frame < 600; ++frame) {
        journal.clear();
        // Each target time is computed afresh from the frame number, so no rounding error builds
        // up. The last is 600 / 60 = 10 s, and 10 / 0.02 = 500. A frame is shorter than a fixed
        // step, so some frames contain none.
        engine.AdvanceTo((frame + 1) / 60.0);
        fixed += static_cast<int>(Only(journal, "FixedUpdate").size());
    }
    // Ten seconds at 60 fps hold exactly 500 fixed steps.
    EXPECT_EQ(fixed, 500);
}

TEST(Lifecycle, DeactivationDisablesChildrenAndReactivationDoesNotWakeTwice) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    AddRecorder(*parent, journal, "p");
    AddRecorder(*child, journal, "c");
    engine.Step(kFrame);
    journal.clear();

    parent->SetActive(false);
    EXPECT_THAT(journal, ElementsAre("p.OnDisable", "c.OnDisable"));
    // ActiveInHierarchy also depends on the parents, while ActiveSelf is the object's own switch,
    // which the parent's change leaves alone.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    journal.clear();
    engine.Step(kFrame);
    EXPECT_TRUE(journal.empty()) << "inactive objects get no updates";

    parent->SetActive(true);
    // Awake and Start are missing here because both already ran before the deactivation.
    EXPECT_THAT(journal, ElementsAre("p.OnEnable", "c.OnEnable"));
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenFirstActivated) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    GameObject* object = GameObject::Create("a");
    object->SetActive(false);
    // Added to an inactive object, the recorder does not wake, and the step below shows that
    // passing frames do not wake it either.
    AddRecorder(*object, journal, "a");
    engine.Step(kFrame);
    EXPECT_TRUE(journal.empty());
    object->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
}

TEST(Lifecycle, DisabledBehaviourStartsWhenFirstEnabled) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    GameObject* object = GameObject::Create("a");
    // Adding to an active object would enable the recorder at once. With the object inactive, it
    // can be disabled before it ever wakes.
    object->SetActive(false);
    auto* recorder = AddRecorder(*object, journal, "a");
    recorder->SetEnabled(false);
    object->SetActive(true);
    engine.Step(kFrame);
    // Awake needs only an active object; OnEnable and Start need the behaviour itself enabled as
    // well.
    EXPECT_THAT(journal, ElementsAre("a.Awake"));
    journal.clear();
    recorder->SetEnabled(true);
    engine.Step(kFrame);
    EXPECT_THAT(WithoutFixed(journal),
                ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

// Behaviours that woke but wait for their first enable keep their place in the start order
// however many frames pass and however many others start meanwhile: enabled together, they start
// in execution order, ties in the order they woke, whichever way each was enabled.
TEST(Lifecycle, WaitingBehavioursStartInOrderWhenEnabledFramesLater) {
    struct Case {
        const char* name;
        std::vector<std::string> enabled;  // in the order they are enabled
        std::vector<std::string> starts;
    };
    // b starts first because -5 comes before 5; a precedes c because it woke earlier. In the third
    // case c is enabled but its object is still inactive, so only a starts. In the fourth,
    // activating the object releases b while c stays disabled.
    const Case cases[] = {
        {"all three, last first", {"c", "b", "a"}, {"b.Start", "a.Start", "c.Start"}},
        {"all three, first first", {"a", "b", "c"}, {"b.Start", "a.Start", "c.Start"}},
        {"enabled on an inactive object waits still", {"c", "a"}, {"a.Start"}},
        {"activated with one still disabled", {"b"}, {"b.Start"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
        Engine engine;
        // a and c share an order and b runs earlier; a waits disabled, b on an inactive object,
        // and c both disabled and on it.
        GameObject* holder = GameObject::Create("holder");
        GameObject* inactive = GameObject::Create("inactive");
        RecordingBehaviour* a = AddRecorder(*holder, journal, "a", 5);
        a->SetEnabled(false);
        AddRecorder(*inactive, journal, "b", -5);
        RecordingBehaviour* third = AddRecorder(*inactive, journal, "c", 5);
        third->SetEnabled(false);
        // Comes after b and c were added, so both have already woken and only their Start is
        // outstanding. No frame has run yet, so b, though enabled until now, has not started.
        inactive->SetActive(false);
        for (int frame = 0; frame < 4; ++frame) {
            AddRecorder(*GameObject::Create("other"), journal, "other");
            engine.Step(kFrame);
        }
        journal.clear();
        for (const std::string& name : c.enabled) {
            if (name == "a") {
                a->SetEnabled(true);
            } else if (name == "b") {
                // Activates the object that c sits on as well, but c still waits for its own
                // SetEnabled.
                inactive->SetActive(true);
            } else {
                third->SetEnabled(true);
            }
        }
        engine.Step(kFrame);
        EXPECT_THAT(Only(journal, "Start"), ElementsAreArray(c.starts)) << c.name;
    }
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadNull) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    AddRecorder(*parent, journal, "p");
    AddRecorder(*child, journal, "c");
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    engine.Step(kFrame);
    journal.clear();

    // The mark reaches the child at once, so both references read as destroyed although neither
    // object has been deleted and no hook has run.
    Destroy(parent);
    EXPECT_NE(parentRef.Get(), nullptr) << "reachable until the end of the frame";
    EXPECT_TRUE(parentRef.IsDestroyed());
    EXPECT_FALSE(parentRef) << "a bool test answers as IsDestroyed does";
    EXPECT_TRUE(childRef.IsDestroyed());
    EXPECT_TRUE(journal.empty());
    engine.Step(kFrame);
    // No update entries appear: marked objects are passed over for the rest of the frame. Every
    // OnDisable comes before the first OnDestroy, and the parent goes before the child in both.
    EXPECT_THAT(journal, ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_EQ(parentRef.Get(), nullptr);
    EXPECT_EQ(childRef.Get(), nullptr);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(Lifecycle, RefToAReusedSlotStaysNull) {
    Engine engine;
    Ref<GameObject> old = GameObject::Create("old");
    Destroy(old.Get());
    engine.Step(kFrame);
    GameObject* fresh = GameObject::Create("fresh");
    EXPECT_FALSE(old);
    // The new object may take the freed slot, but its id must still differ, or the old reference
    // would come to point at it.
    EXPECT_NE(old.Id(), fresh->Id());
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    class Spawner : public Behaviour {
      public:
        explicit Spawner(std::vector<std::string>& journal) : journal_(journal) {}

      protected:
        void Update() override {
            // Without this flag every frame would spawn another "n", and the second journal would
            // contain further Awake entries.
            if (!spawned_) {
                spawned_ = true;
                AddRecorder(*GameObject::Create("n"), journal_, "n");
            }
        }

      private:
        std::vector<std::string>& journal_;
        bool spawned_ = false;
    };
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    GameObject::Create("s")->AddComponent<Spawner>(journal);
    engine.Step(kFrame);
    // Waking happens inside the spawner's Update, but the new object gets no Start, Update or
    // LateUpdate in the frame that created it.
    EXPECT_THAT(journal, ElementsAre("n.Awake", "n.OnEnable"));
    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(WithoutFixed(journal), ElementsAre("n.Start", "n.Update", "n.LateUpdate"));
}

TEST(Lifecycle, SceneLoadReplacesObjectsExceptSurvivorsAndWakesAllBeforeStarts) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    // The fields are the scene's name, its build index, its preparation jobs and the function that
    // creates its objects. LoadScene accepts either the name or the index.
    engine.Scenes().Register(
        {"Menu", 0, {}, [&](Scene&) { AddRecorder(*GameObject::Create("m"), journal, "m"); }});
    engine.Scenes().Register({"Game", 1, {}, [&](Scene&) {
                                  AddRecorder(*GameObject::Create("g1"), journal, "g1", 0);
                                  AddRecorder(*GameObject::Create("g0"), journal, "g0", -10);
                              }});
    GameObject* keeper = GameObject::Create("keeper");
    AddRecorder(*keeper, journal, "keep");
    // Without this call the load of a new scene would destroy the keeper, as it does m.
    engine.DontDestroyOnLoad(*keeper);
    engine.Scenes().LoadScene("Menu");
    engine.Step(kFrame);
    EXPECT_EQ(engine.ActiveScene().Name(), "Menu");
    journal.clear();

    engine.Scenes().LoadScene(1);
    EXPECT_TRUE(journal.empty()) << "the load waits for the end of the frame";
    engine.Step(kFrame);
    EXPECT_THAT(Only(journal, "OnDestroy"), ElementsAre("m.OnDestroy"));
    // The same frame first logs updates and the teardown of the old scene, so the wake-ups are its
    // last four entries. g1 is created first, but g0 wakes before it because of its order of -10.
    const std::vector<std::string> woke(journal.end() - 4, journal.end());
    EXPECT_THAT(woke, ElementsAre("g0.Awake", "g0.OnEnable", "g1.Awake", "g1.OnEnable"));
    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(Only(journal, "Start"), ElementsAre("g0.Start", "g1.Start"));
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1);
    // The keeper was created before either scene's objects and outlived both loads, so it is the
    // first match.
    EXPECT_EQ(engine.FindObjectOfType<RecordingBehaviour>()->tag, "keep");
}

TEST(Lifecycle, AsyncLoadReportsProgressPerPreparationJob) {
    Engine engine;
    int prepared = 0;
    engine.Scenes().Register(
        {"Game", 1, {[&] { ++prepared; }, [&] { ++prepared; }, [&] { ++prepared; }}, nullptr});
    auto operation = engine.Scenes().LoadSceneAsync(1);
    std::vector<float> progress;
    // One job runs per step and the three share 0.9 of the progress, giving 0.3, 0.6 and 0.9. The
    // fourth step finishes the load and reports 1. The scene has no build function, so preparation
    // is all it does.
    while (!operation->IsDone()) {
        engine.Step(kFrame);
        progress.push_back(operation->Progress());
    }
    EXPECT_EQ(prepared, 3);
    EXPECT_THAT(progress, ElementsAre(::testing::FloatEq(0.3f), ::testing::FloatEq(0.6f),
                                      ::testing::FloatEq(0.9f), 1.0f));
    EXPECT_EQ(engine.ActiveScene().Name(), "Game");
}

TEST(Lifecycle, UnknownSceneIsAClearError) {
    Engine engine;
    // The error is thrown by the call itself, not at the end of the frame when a valid load would
    // take place.
    EXPECT_THROW(engine.Scenes().LoadScene("Nowhere"), std::invalid_argument);
    EXPECT_THROW(engine.Scenes().LoadScene(7), std::invalid_argument);
}

TEST(Lifecycle, TemplateInstancesWakeAfterTheBuilderSetTheirFields) {
    class Configured : public Behaviour {
      public:
        int value = 0;
        // Starts at -1 so that a missing Awake can be told from one that ran before the builder
        // set the field, which would leave 0.
        int seenAtAwake = -1;

      protected:
        void Awake() override { seenAtAwake = value; }
    };
    Engine engine;
    // The builder receives the root of each new instance. Its components wake only after it
    // returns, unlike those added directly to an active object.
    ObjectTemplate recipe("Thing", [](GameObject& root) {
        root.AddComponent<Configured>()->value = 42;
        GameObject::Create("Child", &root.transform());
    });
    GameObject* a = recipe.Instantiate({1, 2, 3}, Quaternion::Identity());
    GameObject* b = recipe.Instantiate();
    EXPECT_EQ(a->GetComponent<Configured>()->seenAtAwake, 42);
    EXPECT_EQ(a->transform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(a->Name(), "Thing");
    EXPECT_NE(a->transform().Find("Child"), nullptr);
    a->GetComponent<Configured>()->value = 7;
    EXPECT_EQ(b->GetComponent<Configured>()->value, 42) << "each copy starts from the template";
}

}  // namespace
}  // namespace aero::test
