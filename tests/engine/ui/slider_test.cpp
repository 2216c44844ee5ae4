/*
 * Drives a slider through simulated pointer input and direct setter calls, then compares its
 * value, its notifications and the places of its fill and handle. The fixture's listener appends
 * each notified value to a shared list, so tests clear that list after their setup and before the
 * step they measure. Pointer tests run a frame before reading results.
 */
#include "engine/ui/slider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "ui_test_scene.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pointwise;

/// A 200 × 20 slider from x = 100 to x = 300, with a stretched fill and a 20-wide handle.
class SliderTest : public UiTest {
  protected:
    // Width 200 over a range of 0 to 10 makes one unit 20 pixels, so a press at x = 150 means (150
    // - 100) / 20 = 2.5. The fill has no size of its own, which leaves its edges exactly on its
    // anchors. The listener comes last, so nothing done while building the slider reaches the
    // list.
    SliderTest() {
        GameObject* object = Panel("Slider", 100, 100, 200, 20);
        slider = object->AddComponent<Slider>();
        fill = RectTransform::Of(*CreateUIObject("Fill", &object->transform()));
        fill->SetSizeDelta(Vector2::Zero());
        handle = RectTransform::Of(*CreateUIObject("Handle", &object->transform()));
        handle->SetSizeDelta({20, 0});
        handle->gameObject().AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->SetMaxValue(10);
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }

    // Corner 0 gives the left edge and corner 2, diagonally opposite, the right edge.
    float FillLeft() const { return fill->WorldCorners()[0].x; }
    float FillRight() const { return fill->WorldCorners()[2].x; }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

struct PressCase {
    const char* name;
    bool wholeNumbers;
    Slider::Direction direction;
    float pressX;
    float value;
    float fillLeft, fillRight, handleX;
};

TEST_F(SliderTest, PressSetsTheValueFromThePointerAndMovesFillAndHandle) {
    using D = Slider::Direction;
    // With whole numbers, x = 150 gives 2.5, which rounds to 2, and the handle lands at 100 + 2 *
    // 20 = 140 rather than under the pointer. From right to left the same press counts from the
    // other end: 10 - 2.5 = 7.5, with the fill reaching from 150 to 300.
    const PressCase cases[] = {
        {"quarter", false, D::LeftToRight, 150, 2.5f, 100, 150, 150},
        {"three quarters", false, D::LeftToRight, 250, 7.5f, 100, 250, 250},
        {"whole numbers round half to even", true, D::LeftToRight, 150, 2, 100, 140, 140},
        {"whole numbers round up past half", true, D::LeftToRight, 170, 4, 100, 180, 180},
        {"right to left", false, D::RightToLeft, 150, 7.5f, 150, 300, 150},
        {"past the right end clamps", false, D::LeftToRight, 400, 10, 100, 300, 300},
        {"past the left end clamps", false, D::LeftToRight, 20, 0, 100, 100, 100},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        slider->SetWholeNumbers(c.wholeNumbers);
        slider->direction = c.direction;
        // No case expects 5, so each must produce a notification. Clearing the list afterwards
        // drops whatever the mode switch above may have reported for the previous case's value.
        slider->SetValueWithoutNotify(5);
        values.clear();

        Events().PointerDown({c.pressX, 110});
        Events().PointerUp({c.pressX, 110});
        Frame();
        if (c.pressX < 100 || c.pressX > 300) {
            // Presses outside miss the slider; drag in from inside to reach the ends.
            EXPECT_THAT(values, IsEmpty());
            // A press at x = 200 is exactly 5, the value already set, so the drag to the end is
            // what brings the change.
            Events().PointerDown({200, 110});
            Events().PointerMove({c.pressX, 110});
            Events().PointerUp({c.pressX, 110});
            Frame();
        }
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        ASSERT_FALSE(values.empty());
        EXPECT_FLOAT_EQ(values.back(), c.value);
        EXPECT_NEAR(FillLeft(), c.fillLeft, 1e-3);
        EXPECT_NEAR(FillRight(), c.fillRight, 1e-3);
        EXPECT_NEAR(handle->Position().x, c.handleX, 1e-3);
    }
}

TEST_F(SliderTest, DragFollowsEveryMoveWithNoThreshold) {
    Events().PointerDown({150, 110});
    // Only 3.125 pixels of travel, yet it must count: 53.125 / 20 = 2.65625. The release at the
    // last position adds no fourth entry.
    Events().PointerMove({153.125f, 110});
    Events().PointerMove({260, 125});  // above the rect: only x counts
    Events().PointerUp({260, 125});
    Frame();
    EXPECT_THAT(values, Pointwise(FloatNear(1e-4f), {2.5f, 2.65625f, 8.f}));
}

TEST_F(SliderTest, NotInteractableIgnoresPointers) {
    slider->interactable = false;
    Events().PointerDown({250, 110});
    Events().PointerMove({280, 110});
    Events().PointerUp({280, 110});
    Frame();
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_THAT(values, IsEmpty());
}

struct ClampCase {
    float min, max;
    bool whole;
    float set;
    float value;
};

TEST_F(SliderTest, ValueIsClampedAndSnappedAndNotifiesOnlyOnChange) {
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.51 is past the half
    // and gives 3. Not-a-number falls back to the minimum.
    const ClampCase cases[] = {
        {0, 10, false, 12, 10},
        {0, 10, false, -3, 0},
        {0, 10, false, 4.25f, 4.25f},
        {0, 10, true, 2.5f, 2},
        {0, 10, true, 3.5f, 4},
        {0, 10, true, 2.51f, 3},
        {-5, 5, false, std::numeric_limits<float>::quiet_NaN(), -5},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "[" << c.min << ", " << c.max << "] whole " << c.whole << " set " << c.set);
        slider->SetWholeNumbers(false);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        // The starting value lies inside each range and differs from each expected result (7 for
        // the ranges from 0, 1 for the one from -5), so the first SetValue is a real change. The
        // repeated call must then stay silent.
        slider->SetValueWithoutNotify(c.min == 0 ? 7 : 1);
        values.clear();
        slider->SetValue(c.set);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.value);
        EXPECT_THAT(values, ElementsAre(c.value)) << "one notification for one change";
    }

    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(false);
    slider->SetValue(8);
    values.clear();
    // The value 8 drops to the new maximum of 4, and 4 of 4 puts the fill's right edge at the
    // slider's end, x = 300.
    slider->SetMaxValue(4);
    EXPECT_THAT(values, ElementsAre(4.f)) << "a shrinking range re-clamps the value";
    EXPECT_NEAR(FillRight(), 300, 1e-3) << "and shows it full";
}

}  // namespace
}  // namespace aero::test
