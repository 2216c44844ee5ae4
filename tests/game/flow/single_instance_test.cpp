/*
 * Checks a static holder that points at the current instance of a behaviour or of an interface.
 * Waking claims the holder and replaces any earlier claimant, and deleting the claimant empties it
 * even when no release was made. The holders are static and outlive each test's engine, so a claim
 * left behind would be visible to later cases.
 */
#include "game/flow/single_instance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

/// Claims at wake; releases at destroy unless told to forget, as a careless subclass might.
class Claimer : public Behaviour {
  public:
    static inline SingleInstance<Claimer> Instance;
    bool releases = true;

  protected:
    void Awake() override { Instance.Claim(*this); }
    void OnDestroy() override {
        if (releases) {
            // Passing the caller lets the holder ignore a release from an instance that has been
            // replaced: when A goes after B has claimed, B stays.
            Instance.Release(*this);
        }
    }
};

/// A service interface whose claim follows the life of the behaviour that implements it.
class Service {
  public:
    static inline SingleInstance<Service> Instance;
    virtual int Answer() const = 0;

  protected:
    // Protected and not virtual, so nobody can delete the object through the interface; its life
    // belongs to the behaviour.
    ~Service() = default;
};

class ServiceProvider : public Behaviour, public Service {
  public:
    int Answer() const override { return 42; }

  protected:
    // The same object is passed in two roles: the service to hand out and the behaviour whose
    // deletion ends the claim.
    void Awake() override { Service::Instance.Claim(*this, *this); }
};

class SingleInstanceTest : public ::testing::Test {
  protected:
    // Activity is set before the component is added, so an inactive object's claimer does not wake
    // and claim. The releases flag can be set afterwards because it is read only in OnDestroy.
    Claimer* Add(const std::string& name, bool active, bool releases = true) {
        GameObject* object = engine.CreateObject(name);
        object->SetActive(active);
        Claimer* claimer = object->AddComponent<Claimer>();
        claimer->releases = releases;
        return claimer;
    }
    // Steps one frame so that the deletion has taken effect on return; the pointer must not be
    // dereferenced after that.
    void Destroy(Claimer* claimer) {
        engine.Destroy(&claimer->gameObject());
        clock.Frames(1);
    }

    Engine engine;
    FrameClock clock{engine};
};

TEST_F(SingleInstanceTest, IsSetAtWakeNotAtCreation) {
    Claimer* sleeper = Add("Sleeper", false);
    EXPECT_EQ(Claimer::Instance.Get(), nullptr) << "created inactive, it has not woken";
    sleeper->gameObject().SetActive(true);
    EXPECT_EQ(Claimer::Instance.Get(), sleeper);
}

TEST_F(SingleInstanceTest, NeverPointsAtADestroyedBehaviour) {
    struct Case {
        const char* name;
        std::vector<const char*> woken;  // claim in this order
        const char* destroyed;           // then this one goes
        bool releases;                   // whether its OnDestroy releases
        const char* expected;            // holder afterwards, or null
    };
    // Losing the latest claimant leaves null instead of falling back to the earlier one: with A
    // then B woken, B's end does not bring A back.
    const Case cases[] = {
        {"the only claimant goes", {"A"}, "A", true, nullptr},
        {"the only claimant goes without releasing", {"A"}, "A", false, nullptr},
        {"an overwritten claimant goes", {"A", "B"}, "A", true, "B"},
        {"the latest claimant goes", {"A", "B"}, "B", true, nullptr},
        {"one that never woke goes", {"A"}, "Sleeper", true, "A"},
    };
    for (const Case& c : cases) {
        std::vector<Claimer*> claimers;
        Claimer* destroyed = nullptr;
        for (const char* name : c.woken) {
            // Only the claimer about to be destroyed may skip its release; the others always
            // release.
            claimers.push_back(Add(name, true, std::string(name) != c.destroyed || c.releases));
            if (std::string(name) == c.destroyed) {
                destroyed = claimers.back();
            }
        }
        // A name missing from the woken list belongs to one that never wakes, so it is created
        // inactive and its end must leave A in place.
        if (destroyed == nullptr) {
            destroyed = Add(c.destroyed, false, c.releases);
        }
        Destroy(destroyed);
        Claimer* held = Claimer::Instance;
        const std::string holder = held != nullptr ? held->gameObject().Name() : "null";
        EXPECT_EQ(holder, c.expected != nullptr ? c.expected : "null") << c.name;
        for (Claimer* claimer : claimers) {
            // The destroyed claimer is already deleted, so its pointer is only compared. Removing
            // the rest leaves the holder empty for the next case.
            if (claimer != destroyed) {
                Destroy(claimer);
            }
        }
        EXPECT_EQ(Claimer::Instance.Get(), nullptr) << c.name << ": all gone";
    }
}

TEST_F(SingleInstanceTest, AnInterfaceClaimFollowsTheLifeOfItsBehaviour) {
    GameObject* object = engine.CreateObject("Provider");
    object->AddComponent<ServiceProvider>();
    ASSERT_NE(Service::Instance.Get(), nullptr);
    EXPECT_EQ(Service::Instance->Answer(), 42);
    engine.Destroy(object);
    clock.Frames(1);
    EXPECT_EQ(Service::Instance.Get(), nullptr) << "no release was written; deletion suffices";
}

}  // namespace
}  // namespace aero::test
