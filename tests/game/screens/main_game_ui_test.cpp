/*
 * Drives the in-game display through the shared game events and a simulated clock, then reads back
 * its labels and missile gauge. On opening, the display takes full health and the missile cooldown
 * from the plane; after that, events set new targets that it counts or fills towards over the
 * following frames. Tests therefore open the screen first, raise an event, and advance the clock
 * before they read. Checks placed just before and just after an expected end time pin down how
 * long each animation lasts.
 */
#include "game/screens/main_game_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/flow/game_events.h"
#include "game/plane/plane_controller.h"
#include "scenes/layouts/hud_screen.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

/// The display on its own screen over a bare player plane, on a 60 fps clock.
class MainGameUITest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* planeObject = GameObject::Create("Plane");
        // Kept inactive while the component is added and its fields are set, so the plane becomes
        // active only with its events, health and cooldown in place.
        planeObject->SetActive(false);
        plane = planeObject->AddComponent<PlaneController>();
        plane->gameEvents = &events();
        plane->maxHealth = 150;
        plane->missileCooldownTime = 4.f;
        planeObject->SetActive(true);

        screen = CreateUIObject("MainGameCanvas");
        screen->AddComponent<Canvas>();
        // Hidden before the display is built, so that a test's own Open call is the first opening.
        screen->SetActive(false);
        hud = BuildHud(screen->transform(), events());
    }

    void Open() { screen->SetActive(true); }
    void Close() { screen->SetActive(false); }
    // The label must hold a number: std::stoi throws on text that does not start with one.
    int Coins() const { return std::stoi(hud->coinText->text); }
    int Health() const { return std::stoi(hud->healthText->text); }
    float Fill() const { return hud->missileFillCircle->FillAmount(); }
    float RingScale() const { return hud->missileCircle->LocalScale().x; }
    GameEvents& events() { return engine.Asset<GameEvents>(); }

    Engine engine;
    FrameClock clock{engine};
    PlaneController* plane = nullptr;
    GameObject* screen = nullptr;
    MainGameUI* hud = nullptr;
};

TEST_F(MainGameUITest, FirstOpeningShowsNoCoinsFullHealthAndThePlanesCooldown) {
    Open();
    EXPECT_EQ(hud->coinText->text, "0");
    EXPECT_EQ(hud->healthText->text, "150");
    EXPECT_EQ(hud->MissileFillTime(), 4.f);
}

TEST_F(MainGameUITest, CoinsCountUpOverOneSecondAndResetTheLabelScale) {
    Open();
    clock.Frames(1);
    // An enlarged scale stands in for one left by an unfinished animation; the event must reset it
    // at once, before another frame runs.
    hud->coinText->transform().SetLocalScale({2, 2, 2});
    events().OnCoinUpdate.Invoke(10);
    EXPECT_EQ(hud->coinText->transform().LocalScale().x, 1.f);
    int previous = 0;
    // At 60 fps, 66 frames are 1.1 s, just past the one-second count, and frame 30 is its half-way
    // point at 0.5 s.
    for (int frame = 1; frame <= 66; ++frame) {
        clock.Frames(1);
        EXPECT_GE(Coins(), previous) << "frame " << frame;
        previous = Coins();
        if (frame == 30) {
            EXPECT_GT(Coins(), 0) << "half-way the count is under way";
            EXPECT_LT(Coins(), 10) << "half-way the count has not arrived";
        }
    }
    EXPECT_EQ(Coins(), 10);
}

TEST_F(MainGameUITest, ASecondPickupCountsOnFromTheFirstTotalNotFromTheLabel) {
    Open();
    events().OnCoinUpdate.Invoke(100);
    clock.Seconds(0.25);
    ASSERT_LT(Coins(), 90) << "the first count is still short of its total";
    events().OnCoinUpdate.Invoke(200);
    clock.Frames(1);
    // The second count starts at 100, the first total, although the label was still below 90. One
    // frame in, it may have moved only a little towards 200, hence the upper bound of 115.
    EXPECT_GE(Coins(), 100);
    EXPECT_LT(Coins(), 115);
    clock.Seconds(1.1);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(hud->OldScore(), 200);
}

TEST_F(MainGameUITest, HealthCountsDownOnDamageAndUpOnHealing) {
    Open();
    struct Step {
        bool damage;
        int health;
    };
    // From 150 the targets go down, up, then down to zero, so both events are covered as well as
    // the lowest value.
    const Step steps[] = {{true, 120}, {false, 140}, {true, 0}};
    int shown = 150;
    for (const Step& step : steps) {
        if (step.damage) {
            events().OnPlayerDamage.Invoke(150, step.health);
        } else {
            events().OnHealthIncrease.Invoke(step.health);
        }
        // Half a second lands inside the one-second count; the further 0.6 s brings it to 1.1 s,
        // past the end.
        clock.Seconds(0.5);
        EXPECT_NE(Health(), shown) << "to " << step.health << ": counting has begun";
        EXPECT_NE(Health(), step.health) << "to " << step.health << ": not there yet";
        clock.Seconds(0.6);
        EXPECT_EQ(Health(), step.health) << "to " << step.health;
        shown = step.health;
    }
}

TEST_F(MainGameUITest, TheClockShowsTimeSinceTheDisplayWasLastOpened) {
    // These three seconds pass before the opening and must not appear: the 65 s that follow read
    // as 00:01:05.
    clock.Seconds(3);
    Open();
    clock.Seconds(65);
    EXPECT_EQ(hud->timestampText->text, "00:01:05");
    Close();
    clock.Seconds(10);
    Open();
    clock.Seconds(2);
    EXPECT_EQ(hud->timestampText->text, "00:00:02");
}

TEST_F(MainGameUITest, TheGaugeRefillsOverTheCooldownThenPopsOnce) {
    Open();
    clock.Frames(1);
    events().OnMissileShoot.Invoke();
    EXPECT_EQ(Fill(), 0.f);
    // The checks fall at 2, 3.95, 4.05, 4.1 and 4.3 s after the shot: filling, nearly full, full,
    // in the middle of the pop, and back at normal size.
    clock.Seconds(2);
    EXPECT_GT(Fill(), 0.f);
    EXPECT_LT(Fill(), 1.f);
    clock.Seconds(1.95);
    EXPECT_LT(Fill(), 1.f) << "still filling just before the cooldown ends";
    EXPECT_EQ(RingScale(), 1.f);
    clock.Seconds(0.1);
    EXPECT_EQ(Fill(), 1.f);
    clock.Seconds(0.05);
    EXPECT_GT(RingScale(), 1.05f) << "the ready pop";
    EXPECT_LE(RingScale(), MainGameUI::kReadyPopScale + 1e-4f);
    clock.Seconds(0.2);
    EXPECT_EQ(RingScale(), 1.f);
    EXPECT_EQ(Fill(), 1.f);
}

TEST_F(MainGameUITest, OpeningShowsHowFarTheMissileCooldownHasRunAndFillsUntilReady) {
    struct Case {
        double sinceLock;  // seconds from the plane's last missile lock to the opening
        float fill;        // at the opening
        double readyIn;    // seconds after the opening at which the gauge is full
    };
    // The plane's cooldown is 4 s; a fresh plane counts its first cooldown from when it appeared.
    for (const Case c : {Case{0.0, 0.f, 4.0}, Case{3.0, 0.75f, 1.0}, Case{9.0, 1.f, 0.0}}) {
        SCOPED_TRACE(::testing::Message() << c.sinceLock << " s after the lock");
        // The cases share one display, so it has to be closed for the next Open to work out the
        // gauge again.
        Close();
        // Only the plane's own timestamp is set and no shot event is raised, so the fill must come
        // from elapsed time over cooldown: 3 s of 4 gives 0.75 with 1 s left, and 9 s stops at 1.
        plane->lastMissileShootTime = static_cast<float>(clock.Now());
        clock.Seconds(c.sinceLock);
        Open();
        EXPECT_NEAR(Fill(), c.fill, 0.01f);
        if (c.readyIn > 0.0) {
            clock.Seconds(c.readyIn - 0.1);
            EXPECT_LT(Fill(), 1.f) << "not ready before the missile is";
        }
        clock.Seconds(0.15);
        EXPECT_EQ(Fill(), 1.f);
    }
}

TEST_F(MainGameUITest, AShotWhileFillingRestartsTheGaugeFromEmpty) {
    Open();
    events().OnMissileShoot.Invoke();
    clock.Seconds(3);
    ASSERT_GT(Fill(), 0.5f);
    events().OnMissileShoot.Invoke();
    EXPECT_EQ(Fill(), 0.f);
    // The first refill would have ended 1 s after the second shot, so a gauge still short of full
    // at 2 s shows that it was dropped.
    clock.Seconds(2);
    EXPECT_LT(Fill(), 1.f) << "the first refill no longer runs";
    clock.Seconds(2.1);
    EXPECT_EQ(Fill(), 1.f);
}

TEST_F(MainGameUITest, ReopeningShowsTheResetTotalAndReloadsThePlane) {
    Open();
    events().OnCoinUpdate.Invoke(7);
    events().OnPlayerDamage.Invoke(150, 30);
    clock.Seconds(1.1);
    Close();
    // The return to the menu zeroes the run while the display is hidden.
    events().OnCoinUpdate.Invoke(0);
    // Changed while the display is hidden, so the new values can only show if opening reads the
    // plane again; health must then read 200, not the 30 left by the damage.
    plane->maxHealth = 200;
    plane->missileCooldownTime = 6.f;
    clock.Seconds(1.1);
    Open();
    EXPECT_EQ(hud->coinText->text, "0");
    EXPECT_EQ(hud->healthText->text, "200");
    EXPECT_EQ(hud->MissileFillTime(), 6.f);
}

}  // namespace
}  // namespace aero::test
