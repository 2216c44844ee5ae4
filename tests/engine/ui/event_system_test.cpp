/*
 * Pointer and text input is queued on the event system, and nothing reaches a widget until a frame
 * runs, so the tests queue input, call Frame() and then compare what was heard. Recorder
 * components write tagged lines such as "A.Enter" into one journal shared by the fixture, which
 * makes the order of events across several objects visible in a single list. Take() empties that
 * list, so an expectation covers what happened since the previous Take(). Hit testing through
 * RaycastAll is checked without a frame, because it answers at once from the current layout.
 */
#include "engine/ui/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "ui_test_scene.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EventSystemTest : public UiTest {
  protected:
    std::vector<std::string> journal;

    PointerRecorder* Recorder(GameObject* object, std::string tag) {
        return object->AddComponent<PointerRecorder>(journal, std::move(tag));
    }
    DragRecorder* Dragger(GameObject* object, std::string tag) {
        return object->AddComponent<DragRecorder>(journal, std::move(tag));
    }
    // The exchange hands back the collected lines and leaves the journal empty in one step, so
    // lines already checked cannot turn up in the next expectation.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

// The defaults describe a live, uncovered button that is expected to receive no click. A row that
// expects none therefore spells out its flags just up to the one it changes, while the first row
// must list them all to reach its click count of 1.
struct ClickCase {
    const char* name;
    Vector2 down;
    Vector2 up;
    bool interactable = true;
    bool active = true;
    bool raycastTarget = true;
    bool covered = false;  // an opaque panel drawn over the button
    int clicks = 0;
};

// The button spans 100 to 200 on both axes, so (180, 120) is a release inside although it is not
// where the press landed, and (400, 150) is outside.
TEST_F(EventSystemTest, ButtonClicksOnlyOnPressAndReleaseInsideWhileInteractable) {
    const ClickCase cases[] = {
        {"down and up inside", {150, 150}, {180, 120}, true, true, true, false, 1},
        {"released outside", {150, 150}, {400, 150}},
        {"pressed outside, released inside", {400, 150}, {150, 150}},
        {"not interactable", {150, 150}, {150, 150}, false},
        {"inactive object", {150, 150}, {150, 150}, true, false},
        {"graphic is no raycast target", {150, 150}, {150, 150}, true, true, false},
        {"covered by a later sibling", {150, 150}, {150, 150}, true, true, true, true},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = Panel("Button", 100, 100, 100, 100);
        auto* button = object->AddComponent<Button>();
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        button->interactable = c.interactable;
        object->SetActive(c.active);
        object->GetComponent<Image>()->raycastTarget = c.raycastTarget;
        // The cover is created after the button under the same parent, which puts it on top, and
        // its 300 by 300 area contains both pointer positions of that row.
        GameObject* cover = c.covered ? Panel("Cover", 0, 0, 300, 300) : nullptr;

        Events().PointerDown(c.down);
        Events().PointerUp(c.up);
        EXPECT_EQ(clicks, 0) << "input waits for the next frame";
        Frame();
        EXPECT_EQ(clicks, c.clicks);

        Destroy(object);
        // The cover is null in the rows that do not ask for one, so this call relies on Destroy
        // accepting null.
        Destroy(cover);
        // Moves the mouse off both panels before the next row, so that a new button at the same
        // place does not start with the pointer already resting there.
        Events().PointerMove({1500, 1000});
        Frame();
    }
}

// ClickAt works through a pointer of its own with id -1, while the mouse keeps id 0. The journal
// shows that pointer going through a whole cycle, from Enter to Exit, within one frame.
TEST_F(EventSystemTest, ClickAtPressesAndReleasesWithoutDisturbingTheMouse) {
    GameObject* object = Panel("Button", 100, 100, 100, 100);
    auto* button = object->AddComponent<Button>();
    Recorder(object, "B");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Events().PointerMove({500, 500});
    Events().ClickAt({150, 150});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(Take(),
                ElementsAre("B.Enter#-1", "B.Down#-1", "B.Up#-1", "B.Click#-1", "B.Exit#-1"));
    // The synthetic pointer has already left the button, so neither the pressed nor the
    // highlighted state may outlast the frame.
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FALSE(button->IsHighlighted());
    EXPECT_FALSE(Events().IsPointerOverGameObject()) << "the mouse stayed where it was";
}

TEST_F(EventSystemTest, ThePointerObserverHearsEachPointerEventAsItIsDelivered) {
    std::vector<std::string> heard;
    Events().SetPointerObserver([&](EventSystem::PointerEventKind kind, Vector2 at, int id) {
        // Indexed by the numeric value of the event kind, so the names must stay in the order in
        // which the enum declares move, down and up.
        const char* names[] = {"move", "down", "up"};
        heard.push_back(std::string(names[static_cast<int>(kind)]) + " " + std::to_string(at.x) +
                        "," + std::to_string(at.y) + " #" + std::to_string(id));
    });
    Events().PointerMove({5, 6});
    Events().ClickAt({7, 8});
    Events().TextInput("typed text is not a pointer");
    EXPECT_THAT(heard, IsEmpty()) << "queued, not yet delivered";
    Frame();
    EXPECT_THAT(heard, ElementsAre("move 5.000000,6.000000 #0", "down 7.000000,8.000000 #-1",
                                   "up 7.000000,8.000000 #-1"));
    // An empty function takes the observer away, and the count below stays at three although
    // another move is delivered.
    Events().SetPointerObserver({});
    Events().PointerMove({1, 1});
    Frame();
    EXPECT_EQ(heard.size(), 3u) << "removed";
}

// P covers x from 0 to 400, A from 0 to 200 and B from 100 to 300. So x = 50 hits A, 150 hits both
// children, 250 hits B, and 350 hits the parent alone.
TEST_F(EventSystemTest, EnterAndExitFollowTheTopmostOfOverlappingWidgets) {
    GameObject* parent = Panel("P", 0, 0, 400, 200);
    GameObject* a = Panel("A", 0, 0, 200, 200, &parent->transform());
    GameObject* b = Panel("B", 100, 0, 200, 200, &parent->transform());
    Recorder(parent, "P");
    Recorder(a, "A");
    Recorder(b, "B");

    Events().PointerMove({50, 100});
    Frame();
    // Entering a child also enters its parent, and the child is told first.
    EXPECT_THAT(Take(), ElementsAre("A.Enter", "P.Enter"));
    EXPECT_EQ(Events().Pointer(0)->pointerEnter.Get(), a);

    Events().PointerMove({150, 100});  // the overlap: B is the later sibling, so on top
    Frame();
    // A and B share the parent, so the pointer never left P and P hears nothing.
    EXPECT_THAT(Take(), ElementsAre("A.Exit", "B.Enter"));

    Events().PointerMove({250, 100});
    // Both moves are delivered in the same frame. The first stays inside B and adds nothing, and
    // the second leaves it.
    Events().PointerMove({350, 100});  // only the parent is under the pointer here
    Frame();
    EXPECT_THAT(Take(), ElementsAre("B.Exit"));

    // The pointer is at x = 350 while the order changes, so A hears of it when the next move
    // brings the pointer into the overlap, where A now wins over B.
    a->transform().SetAsLastSibling();
    Events().PointerMove({150, 100});
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A.Enter"));
    // The list runs from the topmost object down, with the parent after its children.
    EXPECT_THAT(Events().RaycastAll({150, 100}), ElementsAre(a, b, parent));

    Events().PointerMove({1000, 900});
    Frame();
    EXPECT_THAT(Take(), ElementsAre("A.Exit", "P.Exit"));
}

TEST_F(EventSystemTest, DragBeginsPastTheThresholdAndEndsWithTheRelease) {
    GameObject* knob = Panel("Knob", 0, 0, 300, 100);
    DragRecorder* recorder = Dragger(knob, "K");

    Events().PointerDown({50, 50});
    Events().PointerMove({55, 50});  // within the 10-pixel threshold
    Frame();
    EXPECT_THAT(Take(), ElementsAre("K.Enter", "K.Down"));

    Events().PointerMove({70, 50});
    Events().PointerMove({90, 60});
    Frame();
    // The move to x = 70 is 20 pixels from the press and crosses the threshold. That one move both
    // begins the drag and counts as its first step, hence two Drag lines for two moves.
    EXPECT_THAT(Take(), ElementsAre("K.BeginDrag", "K.Drag", "K.Drag"));
    // The delta is measured from the previous move, (90, 60) minus (70, 50), and not from the
    // press position.
    EXPECT_EQ(recorder->last.delta, Vector2(20, 10));
    EXPECT_EQ(recorder->last.pressPosition, Vector2(50, 50));
    EXPECT_TRUE(recorder->last.dragging);

    // The release is 5 pixels away from the last move, so the drag gets a final step before the
    // Up.
    Events().PointerUp({95, 60});
    Frame();
    // Press and drag stayed on one object, so the release is still its click.
    EXPECT_THAT(Take(), ElementsAre("K.Drag", "K.Up", "K.Click", "K.EndDrag"));
    EXPECT_FALSE(Events().Pointer(0)->dragging);
}

// The press lands on the item, but the drag handler sits on its parent. Once the drag begins
// there, the item loses its press and the button must not click, even though the release is still
// inside it.
TEST_F(EventSystemTest, DragOfAParentTakesThePressFromAButtonInside) {
    GameObject* list = Panel("List", 0, 0, 400, 400);
    GameObject* item = Panel("Item", 0, 0, 400, 100, &list->transform());
    Dragger(list, "L");
    Recorder(item, "I");
    auto* button = item->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Events().PointerDown({200, 50});
    Events().PointerMove({200, 80});
    Events().PointerUp({200, 90});
    Frame();
    // I.Up comes right after L.BeginDrag, before the real release, because the press is withdrawn
    // from the item. The second L.Drag belongs to the release, 10 pixels further on.
    EXPECT_THAT(Take(), ElementsAre("I.Enter", "L.Enter", "I.Down", "L.BeginDrag", "I.Up", "L.Drag",
                                    "L.Drag", "L.EndDrag"));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(EventSystemTest, TouchPointersAreTrackedIndependently) {
    GameObject* a = Panel("A", 0, 0, 100, 100);
    GameObject* b = Panel("B", 200, 0, 100, 100);
    Recorder(a, "A");
    Recorder(b, "B");

    Events().PointerDown({50, 50}, 1);
    Events().PointerDown({250, 50}, 2);
    Events().PointerMove({260, 50}, 1);  // touch 1 slides onto B, still holding A's press
    Events().PointerUp({250, 50}, 2);
    Events().PointerUp({260, 50}, 1);
    Frame();
    // Events follow the order of the queue, not the touch. Touch 1 is lifted over B, yet its Up
    // goes to A, which holds the press. Neither object gets a click from touch 1, since press and
    // release were on different objects.
    EXPECT_THAT(Take(), ElementsAre("A.Enter#1", "A.Down#1",            //
                                    "B.Enter#2", "B.Down#2",            //
                                    "A.Exit#1", "B.Enter#1",            //
                                    "B.Up#2", "B.Click#2", "B.Exit#2",  //
                                    "A.Up#1", "B.Exit#1"));
    // This differs from the mouse, whose pointer 0 can still be read after a release.
    EXPECT_EQ(Events().Pointer(1), nullptr) << "a lifted touch is forgotten";
    EXPECT_EQ(Events().Pointer(2), nullptr);
}

TEST_F(EventSystemTest, HitTestingHonoursCanvasOrderScaleAndCollapsedRects) {
    GameObject* low = Panel("Low", 0, 0, 500, 500);
    GameObject* overlayObject = CreateUIObject("Overlay");
    overlayObject->AddComponent<Canvas>()->sortOrder = 10;
    GameObject* high = Panel("High", 0, 0, 200, 200, &overlayObject->transform());
    // The overlay has order 10, so its panel is in front while the scene's canvas is at 5 and
    // behind once that canvas is at 20.
    canvas->sortOrder = 5;
    EXPECT_THAT(Events().RaycastAll({100, 100}), ElementsAre(high, low));
    canvas->sortOrder = 20;
    EXPECT_THAT(Events().RaycastAll({100, 100}), ElementsAre(low, high));

    // At twice the reference resolution a screen pixel is half a canvas unit.
    Canvas::SetScreenSize(3840, 2160);
    // The scale is 2, so pixel 900 is canvas unit 450 and falls inside the 500-unit panel, whereas
    // pixel 1100 is unit 550 and misses it.
    EXPECT_THAT(Events().RaycastAll({900, 900}), ElementsAre(low));
    EXPECT_THAT(Events().RaycastAll({1100, 1100}), IsEmpty());

    // A pop-up tweening in from zero scale cannot be hit until it has a size.
    Canvas::SetScreenSize(1920, 1080);
    high->transform().SetLocalScale({0, 0, 1});
    EXPECT_THAT(Events().RaycastAll({100, 100}), ElementsAre(low));
    // Half scale shrinks the 200-unit panel to 100 units from its bottom-left corner, so 90 hits
    // it and 110 does not.
    high->transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_THAT(Events().RaycastAll({90, 90}), ElementsAre(low, high));
    EXPECT_THAT(Events().RaycastAll({110, 110}), ElementsAre(low));

    // Switching off the canvas object takes the panel below it out of hit testing, although the
    // panel itself was not touched.
    overlayObject->SetActive(false);
    EXPECT_THAT(Events().RaycastAll({90, 90}), ElementsAre(low));
}

// The object goes away between press and release. The later move and release must find neither a
// press nor a hover to report, so not even an Exit or Up is expected.
TEST_F(EventSystemTest, ObjectsDestroyedMidPressHearNothingMore) {
    GameObject* object = Panel("Button", 0, 0, 100, 100);
    Recorder(object, "B");
    Events().PointerDown({50, 50});
    Frame();
    // Drops the Enter and Down of the live object, so that the final check sees just what follows
    // the destruction.
    Take();
    Destroy(object);
    Frame();
    Events().PointerMove({60, 50});
    Events().PointerUp({60, 50});
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_FALSE(Events().IsPointerOverGameObject());
}

}  // namespace
}  // namespace aero::test
