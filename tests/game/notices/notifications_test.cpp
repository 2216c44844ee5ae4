/*
 * Follows the snackbar and the toast through their lives on a stepped clock: shown, replaced,
 * hidden, and for the snackbar rebuilt after a scene load. A test makes a message, moves the clock
 * with Until, which takes a point in time, or Seconds, which takes a duration, and then looks at
 * the panel. Each kind of message has one shared panel, so much of the checking is that an earlier
 * message leaves no timer or button action behind for the next.
 */
#include <gtest/gtest.h>

#include "engine/ui/resources.h"
#include "game/notices/snackbar.h"
#include "game/notices/toast.h"
#include "scenes/templates/notification_templates.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

class NotificationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterNotificationTemplates();
        engine.Scenes().Register({"LoadGame", 1, {}, nullptr});
    }
    // Resources are shared by the whole program and outlive this fixture's engine, so the
    // templates are cleared for the next test.
    void TearDown() override { Resources::Clear(); }

    bool SnackVisible() { return Snackbar::Instance()->snackObject->ActiveSelf(); }
    // The panel rests at +heightFromBottom and ends its slide at the negative of that, below the
    // screen's edge.
    float SnackY() { return Snackbar::Instance()->panelRect->Position().y; }
    Button& SnackButton() { return *Snackbar::Instance()->button; }

    Engine engine;
    // Declared after `engine`, which it is built over, and so destroyed before it.
    FrameClock clock{engine};
};

TEST_F(NotificationsTest, SelfHidingSnackbarStaysItsLengthThenSlidesOutInAFifthOfASecond) {
    ExtensionMethods::Show(Snackbar::MakeSnackbar("Saved", Snackbar::LENGTH_SHORT), true);
    const float rest = Snackbar::Instance()->heightFromBottom;
    EXPECT_GT(rest, 0.f);
    EXPECT_FALSE(SnackButton().gameObject().ActiveSelf()) << "no action, no button";
    clock.Until(2.5);
    EXPECT_TRUE(SnackVisible());
    EXPECT_FLOAT_EQ(SnackY(), rest);
    // Halfway through the slide, which runs from 2.5 to 2.7 s.
    clock.Until(2.6);
    EXPECT_LT(SnackY(), rest);
    EXPECT_TRUE(SnackVisible());
    clock.Until(2.7);
    EXPECT_FALSE(SnackVisible());
    EXPECT_FLOAT_EQ(SnackY(), -rest);
}

TEST_F(NotificationsTest, ASecondSnackbarReplacesTheFirstAndRestartsTheTiming) {
    ExtensionMethods::Show(Snackbar::MakeSnackbar("first", Snackbar::LENGTH_SHORT), true);
    clock.Until(1.0);
    ExtensionMethods::Show(Snackbar::MakeSnackbar("second", Snackbar::LENGTH_SHORT), true);
    EXPECT_EQ(Snackbar::Instance()->messageText->text, "second");
    // The first bar would have been gone by 2.7 s. The second, shown at 1.0, stays until 3.5 and
    // has slid out by 3.7.
    clock.Until(3.4);
    EXPECT_TRUE(SnackVisible()) << "the first one's hide must never run";
    clock.Until(3.7);
    EXPECT_FALSE(SnackVisible());
}

TEST_F(NotificationsTest, ActionButtonRunsOnceAndHidesTheBarAFifthOfASecondLater) {
    int actions = 0;
    ExtensionMethods::Show(
        Snackbar::MakeSnackbar("Offline", Snackbar::LENGTH_LONG, [&] { ++actions; }), false);
    EXPECT_TRUE(SnackButton().gameObject().ActiveSelf());
    clock.Until(10.0);
    EXPECT_TRUE(SnackVisible()) << "without self-hide it stays";
    SnackButton().onClick.Invoke();
    EXPECT_EQ(actions, 1);
    // The click starts the slide, which takes 0.2 s: halfway the bar still shows, after the second
    // step it is gone.
    clock.Seconds(0.1);
    EXPECT_TRUE(SnackVisible());
    clock.Seconds(0.1);
    EXPECT_FALSE(SnackVisible());
    // The action's listener is removed with the bar, so it can't run for a later message on the
    // same button.
    EXPECT_EQ(SnackButton().onClick.ListenerCount(), 0u);
}

TEST_F(NotificationsTest, TheNextSnackbarsButtonRunsOnlyItsOwnAction) {
    int first = 0;
    int second = 0;
    ExtensionMethods::Show(Snackbar::MakeSnackbar("one", 1.f, [&] { ++first; }), true);
    // The first bar times out unclicked at about 1.2 s. Its action must still leave the shared
    // button, or the click below would count in `first` too.
    clock.Until(2.0);
    EXPECT_FALSE(SnackVisible());
    ExtensionMethods::Show(Snackbar::MakeSnackbar("two", 1.f, [&] { ++second; }), true);
    SnackButton().onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(NotificationsTest, SnackbarIsCreatedOnDemandAndRebuildsItsPanelAfterASceneLoad) {
    // Has to come before the first Instance(), which would create the snackbar.
    EXPECT_EQ(engine.FindObjectOfType<Snackbar>(), nullptr);
    Snackbar* snackbar = Snackbar::Instance();
    EXPECT_EQ(snackbar->gameObject().Name(), "Snackbar");
    Snackbar::MakeSnackbar("hi", 1.f);
    // A Ref turns false once its object is destroyed, so it can be tested after the load where a
    // raw pointer would dangle.
    Ref<GameObject> oldPanel = snackbar->snackObject;
    engine.Scenes().LoadScene("LoadGame");
    clock.Frames(1);
    EXPECT_FALSE(oldPanel) << "the panel belongs to the scene";
    EXPECT_EQ(Snackbar::Instance(), snackbar) << "the behaviour survives";
    ExtensionMethods::Show(Snackbar::MakeSnackbar("again", 1.f), true);
    EXPECT_TRUE(SnackVisible());
}

TEST_F(NotificationsTest, ASecondSnackbarInAReloadedSceneDestroysItselfOnWaking) {
    Snackbar* first = Snackbar::Instance();
    // Held by Ref because the copy is expected to be gone after one frame.
    Ref<GameObject> copy = GameObject::Create("Snackbar copy");
    copy->AddComponent<Snackbar>();
    clock.Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Snackbar::Instance(), first);
}

TEST_F(NotificationsTest, ToastPopsInStaysThenShrinksAwayAndASecondRestartsFromZero) {
    Toast::MakeToast("Hello", 2.5f);
    RectTransform& rect = *Toast::panelRect;
    EXPECT_EQ(rect.LocalScale(), Vector3::Zero());
    clock.Until(0.1);
    EXPECT_GT(rect.LocalScale().x, 0.f);
    EXPECT_LT(rect.LocalScale().x, 1.f);
    clock.Until(2.5);
    EXPECT_FLOAT_EQ(rect.LocalScale().x, 1.f);
    clock.Until(2.6);
    EXPECT_LT(rect.LocalScale().x, 1.f);
    clock.Until(2.7);
    EXPECT_FALSE(Toast::toastObject->ActiveSelf());

    Toast::MakeToast("One", 2.5f);
    clock.Until(4.0);
    // The first toast, made at 2.7, is still in its stay at 4.0; the new one reuses the same
    // panel, so `rect` remains valid.
    Toast::MakeToast("Two", 2.5f);
    EXPECT_EQ(rect.LocalScale(), Vector3::Zero());
    EXPECT_EQ(Toast::messageText->text, "Two");
    // The second toast stays until 6.5 and is shrinking until 6.7, so it is still active here. The
    // first one's hide would have come at about 5.4.
    clock.Until(6.6);
    EXPECT_TRUE(Toast::toastObject->ActiveSelf()) << "the first toast's hide was cancelled";
}

}  // namespace
}  // namespace aero::test
