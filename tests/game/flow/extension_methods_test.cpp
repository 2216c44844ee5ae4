/*
 * Checks the helpers for time text, random picks and scale animations. The animation test alone
 * builds an engine and a frame clock, since its tweens are advanced by stepping frames.
 */
#include "game/flow/extension_methods.h"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

TEST(ExtensionMethods, SecondsToTimeFormat) {
    struct Case {
        float seconds;
        const char* text;
    };
    // A value just under a minute carries over, so 59.9996 becomes 00:01:00. Whole days are
    // dropped: 90061 s is one day plus 01:01:01, and 359999 s is four days plus 03:59:59.
    const Case cases[] = {
        {0.f, "00:00:00"},     {59.4f, "00:00:59"},   {59.9996f, "00:01:00"}, {3725.f, "01:02:05"},
        {90061.f, "01:01:01"}, {0.0004f, "00:00:00"}, {359999.f, "03:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionMethods::SecondsToTimeFormat(c.seconds), c.text) << c.seconds;
    }
}

TEST(ExtensionMethods, RandomItemCoversTheListAndRejectsAnEmptyOne) {
    // The fixed seed makes the draws repeatable, so the coverage check below cannot pass on one
    // run and fail on the next.
    Random::InitState(11);
    const std::vector<int> one{42};
    EXPECT_EQ(ExtensionMethods::RandomItem(one), 42);
    const std::vector<int> three{1, 2, 3};
    // Counts are indexed by the item itself, 1 to 3, so slot 0 stays unused.
    int seen[4] = {};
    for (int i = 0; i < 300; ++i) {
        ++seen[ExtensionMethods::RandomItem(three)];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    const std::vector<int> empty;
    try {
        ExtensionMethods::RandomItem(empty);
        FAIL() << "an empty list must be refused";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Cannot select a random item from an empty list");
    }
}

}  // namespace
}  // namespace aero::test

namespace aero::test {
namespace {

TEST(ExtensionMethods, PopUpAndScaleDownCloseAnimateScaleAndActivation) {
    Engine engine;
    FrameClock clock(engine);
    GameObject* card = CreateUIObject("Card");
    RectTransform& rect = *RectTransform::Of(*card);
    // The card starts inactive to show that the pop-up activates it as well as scaling it from 0.
    card->SetActive(false);

    ExtensionMethods::PopUpAnimation(rect, 0.3f);
    EXPECT_TRUE(card->ActiveSelf());
    EXPECT_EQ(rect.LocalScale(), Vector3::Zero());
    clock.Seconds(0.15);
    // Out-quadratic easing is at 1 − 0.5² = 0.75 halfway through, whereas a linear one would be at
    // about 0.5.
    EXPECT_GT(rect.LocalScale().x, 0.5f) << "the default ease is out-quadratic";
    EXPECT_LT(rect.LocalScale().x, 1.f);
    clock.Seconds(0.15);
    EXPECT_EQ(rect.LocalScale(), Vector3::One());

    ExtensionMethods::ScaleDownClose(rect, 0.2f);
    clock.Seconds(0.1);
    // Closing keeps the card active while it shrinks and deactivates it once the scale has reached
    // 0, so the animation stays visible.
    EXPECT_TRUE(card->ActiveSelf());
    clock.Seconds(0.1);
    EXPECT_EQ(rect.LocalScale(), Vector3::Zero());
    EXPECT_FALSE(card->ActiveSelf());
}

}  // namespace
}  // namespace aero::test
