/*
 * Layout is checked by setting anchors, pivots, sizes and positions and comparing the resulting
 * rects with values worked out by hand. A rect keeps its anchored position and size delta, and its
 * local position and size follow from these and the parent, so the tests change the parent or the
 * screen size and read the results again. The effect is immediate, and no frame is run. Positions
 * are in canvas units with the origin at the bottom left, and the canvas scale converts them to
 * screen pixels.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas.h"
#include "ui_test_scene.h"

namespace aero::test {
namespace {

constexpr float kTolerance = 1e-3f;

// Each axis is compared separately, and the label tells which of the many values in a table row
// was wrong.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << ": " << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << ": " << actual << " vs " << expected;
}

// The anchors are fractions of the parent, and the size delta is added to the span between them,
// so a negative delta leaves margins in a stretched rect.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    // In a 400 × 200 parent with a centred pivot, then after the parent becomes 800 × 100.
    Vector2 local, size, localAfterResize, sizeAfterResize;
};

// In the last row the anchors span x from 0 to 200 and y from -100 to 100 in the parent's space.
// The size is 200 + 10 by 200 + 0. The pivot picks the point (50, 50) in that span, and the
// anchored position moves it to (53, 54). In the 800 by 100 parent the span is 0 to 400 by -50 to
// 50, which gives (103, 29).
const LayoutCase kLayoutCases[] = {
    {"centred",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {100, 50},
     {10, 20},
     {10, 20},
     {100, 50},
     {10, 20},
     {100, 50}},
    {"bottom-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {100, 50},
     {5, 5},
     {-195, -95},
     {100, 50},
     {-395, -45},
     {100, 50}},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {100, 50},
     {-10, -10},
     {190, 90},
     {100, 50},
     {390, 40},
     {100, 50}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {-20, -40},
     {0, 0},
     {0, 0},
     {380, 160},
     {0, 0},
     {780, 60}},
    {"horizontal band, left pivot",
     {0, .5f},
     {1, .5f},
     {0, .5f},
     {0, 30},
     {10, 0},
     {-190, 0},
     {400, 30},
     {-390, 0},
     {800, 30}},
    {"right half, off-centre pivot",
     {.5f, 0},
     {1, 1},
     {.25f, .75f},
     {10, 0},
     {3, 4},
     {53, 54},
     {210, 200},
     {103, 29},
     {410, 100}},
};

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndAnchoredPositionPlaceTheRectAndSurviveParentResize) {
    GameObject* parentObject = CreateUIObject("Parent", &canvasObject->transform());
    RectTransform* parent = RectTransform::Of(*parentObject);
    parent->SetSizeDelta({400, 200});
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        // The previous row left the parent at 800 by 100, so the first size has to be restored
        // before the new child is measured.
        parent->SetSizeDelta({400, 200});
        RectTransform* rect = RectTransform::Of(*CreateUIObject(c.name, &parent->transform()));
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchored);

        ExpectNear(rect->LocalPosition().ToVector2(), c.local, "local position");
        ExpectNear(rect->Size(), c.size, "size");
        const Rect local = rect->Rect();
        // The rect is given relative to the pivot, so its minimum is minus the pivot times the
        // size: (-52.5, -150) for the last row.
        ExpectNear(local.Min(), {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y}, "rect min");
        ExpectNear(local.Size(), c.size, "rect size");

        // Nothing is set on the child after this. The stored values must read back unchanged while
        // the local position and the size move with the parent.
        parent->SetSizeDelta({800, 100});
        ExpectNear(rect->AnchoredPosition(), c.anchored, "anchored position kept");
        ExpectNear(rect->SizeDelta(), c.sizeDelta, "size delta kept");
        ExpectNear(rect->LocalPosition().ToVector2(), c.localAfterResize, "local after resize");
        ExpectNear(rect->Size(), c.sizeAfterResize, "size after resize");
        Destroy(&rect->gameObject());
    }
}

TEST_F(RectTransformTest, WorldPositionIsCanvasUnitsFromTheBottomLeftAndMovesAnchoredPosition) {
    GameObject* panel = Panel("Snackbar", 100, 40, 300, 80);
    RectTransform* rect = RectTransform::Of(*panel);
    ExpectNear(rect->Position().ToVector2(), {100, 40}, "world position of a bottom-left pivot");

    // Sliding below the bottom edge is a world write; the anchored position follows it.
    rect->SetPosition({100, -80, 0});
    ExpectNear(rect->AnchoredPosition(), {100, -80}, "anchored after a world move");
    // The corners run clockwise from the bottom left. With a height of 80, a bottom at -80 puts
    // the top edge exactly on 0.
    const auto corners = rect->WorldCorners();
    ExpectNear(corners[0].ToVector2(), {100, -80}, "bottom-left");
    ExpectNear(corners[1].ToVector2(), {100, 0}, "top-left");
    ExpectNear(corners[2].ToVector2(), {400, 0}, "top-right");
    ExpectNear(corners[3].ToVector2(), {400, -80}, "bottom-right");

    rect->SetLocalScale({0.5f, 2.f, 1.f});
    // The pivot is at the bottom left, so that corner stays put: 100 + 300 × 0.5 = 250 and -80 +
    // 80 × 2 = 80.
    ExpectNear(rect->WorldCorners()[2].ToVector2(), {250, 80}, "top-right scaled about the pivot");
}

TEST_F(RectTransformTest, OffsetsInsetAStretchedRectFromItsParentEdges) {
    RectTransform* rect = RectTransform::Of(*CreateUIObject("Inset", &canvasObject->transform()));
    rect->SetAnchors(Vector2::Zero(), Vector2::One());
    // An off-centre pivot is chosen to show that the offsets are measured from the parent's edges,
    // whatever the pivot is.
    rect->SetPivot({0.2f, 0.7f});
    rect->SetOffsetMin({10, 20});
    rect->SetOffsetMax({-30, -40});
    ExpectNear(rect->WorldCorners()[0].ToVector2(), {10, 20}, "bottom-left inset");
    // The canvas is 1920 by 1080 units here, and the negative offsets pull the corner in by 30 and
    // 40.
    ExpectNear(rect->WorldCorners()[2].ToVector2(), {1890, 1040}, "top-right inset");
    ExpectNear(rect->OffsetMin(), {10, 20}, "offset min reads back");
    ExpectNear(rect->OffsetMax(), {-30, -40}, "offset max reads back");

    // Changes the width alone. The height stays at what the offsets left, 1040 - 20 = 1020.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_NEAR(rect->Size().x, 500, kTolerance);
    EXPECT_NEAR(rect->Size().y, 1020, kTolerance);
}

TEST_F(RectTransformTest, ReparentingKeepingLayoutKeepsAnchoredValuesNotTheWorldPosition) {
    GameObject* left = Panel("Left", 0, 0, 200, 200);
    GameObject* right = Panel("Right", 1000, 500, 400, 400);
    RectTransform* child = RectTransform::Of(*CreateUIObject("Child", &left->transform()));
    child->SetAnchors(Vector2::Zero(), Vector2::One());
    child->SetSizeDelta({-20, -20});
    child->SetAnchoredPosition({5, 0});

    child->SetParentKeepingLayout(&right->transform());
    ExpectNear(child->AnchoredPosition(), {5, 0}, "anchored");
    ExpectNear(child->Size(), {380, 380}, "stretched to the new parent");
    // The margin of 20 is split evenly, 10 on each side, and the anchored 5 is added to x: 1000 +
    // 10 + 5 and 500 + 10.
    ExpectNear(child->WorldCorners()[0].ToVector2(), {1015, 510}, "placed in the new parent");
}

struct ScreenCase {
    Vector2 screen;
    float scale;
};

TEST_F(RectTransformTest, CanvasScalesFromTheReferenceResolutionAndRelaysItsChildren) {
    // A HUD: a stretched frame with 20-unit margins and a badge in the frame's top-right corner.
    RectTransform* frame = RectTransform::Of(*CreateUIObject("Frame", &canvasObject->transform()));
    frame->SetAnchors(Vector2::Zero(), Vector2::One());
    frame->SetSizeDelta({-40, -40});
    RectTransform* badge = RectTransform::Of(*CreateUIObject("Badge", &frame->transform()));
    badge->SetAnchors(Vector2::One(), Vector2::One());
    badge->SetPivot(Vector2::One());
    badge->SetSizeDelta({50, 50});
    badge->SetAnchoredPosition({-5, -5});

    // The scale is the square root of width / 1920 times height / 1080. For 1280 by 720 both
    // ratios are 2/3, and so is the scale.
    const ScreenCase cases[] = {
        {{1920, 1080}, 1.f},
        {{3840, 2160}, 2.f},
        {{1280, 720}, 2.f / 3.f},
        {{2560, 1080}, std::sqrt(4.f / 3.f)},  // wider: the geometric blend of 4/3 and 1
        {{1080, 1920}, 1.f},                   // portrait: 0.5625 × 1.777… = 1
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "screen " << c.screen);
        Canvas::SetScreenSize(c.screen.x, c.screen.y);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, kTolerance);
        // The canvas grows or shrinks so that its size times the scale fills the screen: 1280 by
        // 720 at 2/3 is again 1920 by 1080 units.
        const Vector2 size = c.screen / c.scale;
        ExpectNear(canvas->RootRect().Size(), size, "canvas size");
        ExpectNear(canvas->RootRect().WorldCorners()[0].ToVector2(), {0, 0}, "canvas origin");
        ExpectNear(canvas->ScreenToCanvas(c.screen), size, "screen corner in canvas units");
        ExpectNear(canvas->CanvasToScreen(size * 0.5f), c.screen * 0.5f, "canvas centre on screen");
        ExpectNear(frame->Size(), size - Vector2(40, 40), "frame keeps its margins");
        // The badge's corner is 20 units in from the frame's margin and 5 more from its own
        // anchored position, at any screen size.
        ExpectNear(badge->WorldCorners()[2].ToVector2(), size - Vector2(25, 25), "badge corner");
    }
}

// The object is made with GameObject::Create and not with the scene's UI helper, so it has no rect
// for the canvas to lay out, and adding the canvas throws.
TEST_F(RectTransformTest, CanvasNeedsARectTransform) {
    GameObject* plain = GameObject::Create("Plain");
    EXPECT_THROW(plain->AddComponent<Canvas>(), std::logic_error);
}

}  // namespace
}  // namespace aero::test
