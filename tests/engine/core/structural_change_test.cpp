// Changing the scene while the engine walks it: destroying, creating, re-parenting and loading
// from inside hooks, and the frame order those changes wait for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/engine_service.h"
#include "engine/core/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_recorder.h"
#include "recording_behaviour.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Creates an object with a single recorder on it. The object's name and the journal tag are the
// same string, so a journal entry or an error message points to the same object.
RecordingBehaviour* Recorded(std::vector<std::string>& journal, const std::string& tag,
                             int order = 0, Transform* parent = nullptr) {
    return AddRecorder(*GameObject::Create(tag, parent), journal, tag, order);
}

TEST(StructuralChange, DestroyAndCreateFromUpdateWaitForTheirSafePoints) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    RecordingBehaviour* a = Recorded(journal, "a", 0);
    RecordingBehaviour* b = Recorded(journal, "b", 1);
    Recorded(journal, "c", 2);
    // The first frame uses up the Start calls, so the journal read after the clear holds just what
    // the change under test causes.
    engine.Step(kFrame);
    journal.clear();

    a->onUpdate = [&] {
        // Clearing the reaction makes it run once; otherwise each later frame would destroy and
        // create again. The recorder runs a copy, so the closure survives its own removal.
        a->onUpdate = nullptr;
        Destroy(&b->gameObject());
        Recorded(journal, "n", -5);  // earlier in order than everyone, yet waits for next frame
    };
    engine.Step(kFrame);
    EXPECT_THAT(WithoutFixed(journal),
                ElementsAre("a.Update", "n.Awake", "n.OnEnable", "c.Update", "a.LateUpdate",
                            "c.LateUpdate", "b.OnDisable", "b.OnDestroy"))
        << "b reads as destroyed at once; n wakes inside the call and starts next frame";
    journal.clear();
    // Order -5 now puts n first in both phases. Its Start comes in this frame, just ahead of its
    // first Update.
    engine.Step(kFrame);
    EXPECT_THAT(WithoutFixed(journal), ElementsAre("n.Start", "n.Update", "a.Update", "c.Update",
                                                   "n.LateUpdate", "a.LateUpdate", "c.LateUpdate"));
}

// Runs the reaction from inside the end-of-frame teardown, where the list of dying objects grows
// while it is being worked through. The entry b.OnDestroy is logged before the reaction, so n
// wakes after it, and c is torn down in the same frame once b's hook has returned.
TEST(StructuralChange, OnDestroyMayDestroyAndCreateButNotParentToTheDying) {
    std::vector<std::string> journal;
    Engine engine;
    RecordingBehaviour* b = Recorded(journal, "b");
    RecordingBehaviour* c = Recorded(journal, "c");
    std::string refusal;
    b->onDestroy = [&] {
        Destroy(&c->gameObject());
        Recorded(journal, "n");
        // The refusal is caught here so that it does not escape through the hook and cut the
        // teardown short; the text is kept and checked after the frame.
        try {
            GameObject::Create("orphan", &b->transform());
        } catch (const std::logic_error& e) {
            refusal = e.what();
        }
    };
    engine.Step(kFrame);
    journal.clear();

    Destroy(&b->gameObject());
    engine.Step(kFrame);
    EXPECT_THAT(WithoutFixed(journal),
                ElementsAre("c.Update", "c.LateUpdate", "b.OnDisable", "b.OnDestroy", "n.Awake",
                            "n.OnEnable", "c.OnDisable", "c.OnDestroy"))
        << "b reads as destroyed from the Destroy call on";
    EXPECT_THAT(refusal, HasSubstr("'b': it is being destroyed"));
    EXPECT_EQ(engine.ObjectCount(), 1u) << "only n is left, and no orphan";
    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(WithoutFixed(journal), ElementsAre("n.Start", "n.Update", "n.LateUpdate"));
}

TEST(StructuralChange, TriggerCallbacksMayDestroyTheOtherSideAndCreateNewBodies) {
    std::vector<std::string> journal;
    Engine engine;
    // The zone's radius of 1 and the plane's 0.5 add up to 1.5, while the centres are 0.5 apart,
    // so the two overlap from the first step. The fresh body sits just as far off on the other
    // side and overlaps the zone too.
    auto* zone = AddBody<SphereCollider>("zone", {0, 0, 0}, 1.0f);
    zone->SetIsTrigger(true);
    auto* plane = AddBody<SphereCollider>("plane", {0.5f, 0, 0}, 0.5f);
    Ref<GameObject> planeRef = &plane->gameObject();
    bool reacted = false;
    zone->gameObject().AddComponent<TriggerRecorder>(journal, [&](Collider& other) {
        // exchange returns the old value, so the first contact goes on and later ones stop here.
        // Without this the contact with the fresh body would destroy it and add yet another, step
        // after step.
        if (std::exchange(reacted, true)) {
            return;
        }
        Destroy(&other.gameObject());
        AddBody<SphereCollider>("fresh", {-0.5f, 0, 0}, 0.5f)
            ->gameObject()
            .AddComponent<TriggerRecorder>(journal);
    });

    FixedStep(engine);
    // The plane has no recorder, so the pair gives one entry. The body made in the callback is not
    // reported until the next step.
    EXPECT_THAT(journal, ElementsAre("zone <- plane"));
    EXPECT_EQ(planeRef.Get(), nullptr) << "deleted at the end of the frame";
    journal.clear();
    FixedStep(engine);
    // Now both sides record. The test does not fix which of them hears first.
    EXPECT_THAT(journal, ::testing::UnorderedElementsAre("zone <- fresh", "fresh <- zone"));
    EXPECT_EQ(engine.ObjectCount(), 2u) << "the zone and the first fresh body";
}

TEST(StructuralChange, ASceneLoadAskedForInUpdateReplacesTheSceneAtTheEndOfTheFrame) {
    std::vector<std::string> journal;
    Engine engine;
    engine.Scenes().Register({"Next", 1, {}, [&](Scene&) { Recorded(journal, "next"); }});
    RecordingBehaviour* a = Recorded(journal, "a", 0);
    Recorded(journal, "b", 1);
    engine.Step(kFrame);
    journal.clear();

    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        // The request only takes effect after the LateUpdate calls, so b still gets its full turn
        // in the old scene. The late object wakes but is gone before any frame could start it,
        // hence no late.Start.
        engine.Scenes().LoadScene("Next");
        Recorded(journal, "late");  // made in the old scene, so it goes with it
    };
    engine.Step(kFrame);
    EXPECT_THAT(
        WithoutFixed(journal),
        ElementsAre("a.Update", "late.Awake", "late.OnEnable", "b.Update", "a.LateUpdate",
                    "b.LateUpdate", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy",
                    "late.OnDisable", "late.OnDestroy", "next.Awake", "next.OnEnable"));
    EXPECT_EQ(engine.ActiveScene().Name(), "Next");
    EXPECT_EQ(engine.ObjectCount(), 1u);
    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(WithoutFixed(journal), ElementsAre("next.Start", "next.Update", "next.LateUpdate"));
}

TEST(StructuralChange, ReparentingDuringAWalkTakesEffectAtOnceAndTheWalkGoesOn) {
    std::vector<std::string> journal;
    Engine engine;
    GameObject* shelf = GameObject::Create("shelf");
    RecordingBehaviour* a = Recorded(journal, "a", 0);
    RecordingBehaviour* b = Recorded(journal, "b", 1);
    RecordingBehaviour* c = Recorded(journal, "c", 2);
    RecordingBehaviour* d = Recorded(journal, "d", 3);
    engine.Step(kFrame);
    // Moving d under the shelf and switching the shelf off disables d without destroying it. The
    // OnDisable this logs is cleared below.
    d->transform().SetParent(&shelf->transform());
    shelf->SetActive(false);
    journal.clear();

    a->onUpdate = [&] {
        a->onUpdate = nullptr;
        b->transform().SetParent(&shelf->transform());  // b leaves before its turn
        d->transform().SetParent(nullptr);              // d comes back ahead of the walk
    };
    c->onUpdate = [&] {
        c->onUpdate = nullptr;
        b->transform().SetParent(nullptr);  // back, but behind the walk: its turn has passed
    };
    // With orders a 0, b 1, c 2 and d 3, the walk stands at 0 when b leaves and d returns, so d is
    // still to come and gets its Update. It stands at 2 when b returns, so b misses Update but
    // takes part in LateUpdate, which is a walk of its own. Neither starts again, as both started
    // in the first frame.
    engine.Step(kFrame);
    EXPECT_THAT(
        WithoutFixed(journal),
        ElementsAre("a.Update", "b.OnDisable", "d.OnEnable", "c.Update", "b.OnEnable", "d.Update",
                    "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate"));
}

TEST(StructuralChange, AdvancingTheClockFromInsideAFrameIsRefused) {
    std::vector<std::string> journal;
    Engine engine;
    RecordingBehaviour* a = Recorded(journal, "a");
    engine.Step(kFrame);
    // The inner Step throws inside a's Update, and the exception travels out through the outer
    // Step to the catch below.
    a->onUpdate = [&] { engine.Step(kFrame); };
    try {
        engine.Step(kFrame);
        ADD_FAILURE() << "a nested frame ran";
    } catch (const std::logic_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Engine::AdvanceTo was called from inside a frame"));
    }
    // The reaction does not clear itself, so it would throw again in the next frame. That frame
    // also shows that the failed one left no mark of a frame still running.
    a->onUpdate = nullptr;
    journal.clear();
    engine.Step(kFrame);
    EXPECT_THAT(WithoutFixed(journal), ElementsAre("a.Update", "a.LateUpdate"))
        << "the next frame runs as usual";
}

/// Logs the engine's service phases into the journal it is given.
class PhaseLog : public EngineService {
  public:
    explicit PhaseLog(Engine&) {}
    std::vector<std::string>* journal = nullptr;
    void OnInput() override { Log("input"); }
    void OnFixedStep(float) override { Log("physics"); }
    void OnAfterUpdate(float) override { Log("tweens"); }
    void OnBeforeEndOfFrame() override { Log("before end"); }
    void OnDraw() override { Log("draw"); }

  private:
    // The journal is set only after the service has been obtained, so a phase that runs without
    // one logs nothing.
    void Log(const char* what) {
        if (journal) {
            journal->push_back(what);
        }
    }
};

class Resumer : public Behaviour {
  public:
    explicit Resumer(std::vector<std::string>& journal) : journal_(journal) {}

  protected:
    void Start() override {
        StartCoroutine(Loop());
        // A delay of zero still does not run within the same frame's Start; the entry appears in
        // the second frame, after the resumed routine.
        Invoke("call", 0.f, [this] { journal_.push_back("delayed"); });
    }

  private:
    Routine Loop() {
        co_await NextFrame();
        journal_.push_back("routine");
    }
    std::vector<std::string>& journal_;
};

TEST(StructuralChange, AFrameRunsItsPhasesInTheDocumentedOrder) {
    std::vector<std::string> journal;
    Engine engine;
    engine.Service<PhaseLog>().journal = &journal;
    engine.Scenes().Register({"Next", 1, {}, [&](Scene&) { Recorded(journal, "next"); }});
    RecordingBehaviour* a = Recorded(journal, "a");
    a->gameObject().AddComponent<Resumer>(journal);
    engine.Step(0.02);  // one fixed step; Start runs, the routine and the call wait
    journal.clear();

    a->onUpdate = [&] { engine.Scenes().LoadScene("Next"); };
    // The old scene is torn down and the new one awake before the draw, so the draw already
    // belongs to the new scene, though next has not started yet.
    engine.Step(0.02);
    EXPECT_THAT(journal,
                ElementsAre("input", "a.FixedUpdate", "physics", "a.Update", "routine", "delayed",
                            "tweens", "a.LateUpdate", "before end", "a.OnDisable", "a.OnDestroy",
                            "next.Awake", "next.OnEnable", "draw"));
}

}  // namespace
}  // namespace aero::test
