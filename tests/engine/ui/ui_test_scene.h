/*
 * Supplies the scene and helpers that UI tests share: a fixture with an engine and a canvas,
 * components that record the pointer events they receive, and a sprite factory. Tests place panels
 * on the canvas, send input through the event system, step a frame and then read either the
 * component under test or the recorders' journal. Recorders can write to one journal, which then
 * shows the order of events across objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/begin_drag_handler.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/end_drag_handler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_enter_handler.h"
#include "engine/ui/pointer_exit_handler.h"
#include "engine/ui/pointer_up_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace aero::test {

/// An engine with one screen-sized canvas at the reference resolution, where screen pixels and
/// canvas units coincide.
class UiTest : public ::testing::Test {
  protected:
    // The engine is a member, so it is fully constructed before this body creates the first
    // object.
    UiTest() {
        canvasObject = CreateUIObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    /// A raycast-target image whose bottom-left corner sits at `x, y` in its parent's rect
    /// (measured from the parent's bottom-left corner).
    GameObject* Panel(const std::string& name, float x, float y, float width, float height,
                      Transform* parent = nullptr) {
        // Without a parent the panel goes straight onto the canvas, where its coordinates are also
        // screen pixels.
        GameObject* object = CreateUIObject(name, parent ? parent : &canvasObject->transform());
        RectTransform* rect = RectTransform::Of(*object);
        // With both anchors and the pivot at the parent's bottom-left corner, the size delta is
        // the plain size and the anchored position is the offset of the panel's own corner. For
        // example, 100, 100, 200, 20 covers x from 100 to 300 and y from 100 to 120. Other anchors
        // would make both values relative to a stretched area.
        rect->SetAnchors(Vector2::Zero(), Vector2::Zero());
        rect->SetPivot(Vector2::Zero());
        rect->SetSizeDelta({width, height});
        rect->SetAnchoredPosition({x, y});
        object->AddComponent<Image>();
        return object;
    }

    // Advances the engine by one frame of a sixtieth of a second; tests call it after sending
    // input and before checking the outcome.
    void Frame() { engine.Step(1.0 / 60.0); }
    EventSystem& Events() { return EventSystem::Current(); }

    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

/// Logs every pointer event it receives as "<tag>.<Event>", with "#<id>" for pointers other
/// than the mouse, and keeps the data of the last one.
class PointerRecorder : public Behaviour,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
  public:
    PointerRecorder(std::vector<std::string>& into, std::string name)
        : journal(&into), tag(std::move(name)) {}

    // Not owned: the vector must outlive the recorder, which writes to it on each event.
    std::vector<std::string>* journal;
    std::string tag;
    PointerEventData last;

    void OnPointerEnter(const PointerEventData& e) override { Log("Enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Log("Exit", e); }
    void OnPointerDown(const PointerEventData& e) override { Log("Down", e); }
    void OnPointerUp(const PointerEventData& e) override { Log("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { Log("Click", e); }

  protected:
    // Pointer id 0 is the mouse and gets no suffix, so tag "a" yields "a.Down" for the mouse and
    // "a.Down#2" for pointer 2. The event data is copied, so it can be examined after the handler
    // has returned.
    void Log(const char* event, const PointerEventData& e) {
        last = e;
        journal->push_back(tag + "." + event +
                           (e.pointerId ? "#" + std::to_string(e.pointerId) : ""));
    }
};

/// A PointerRecorder that also takes drags.
class DragRecorder : public PointerRecorder,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
  public:
    using PointerRecorder::PointerRecorder;

    // The drag handlers are kept out of the base class so that a test can choose between an object
    // that implements them and one that does not. They share its Log, so drags and presses land in
    // the same journal in order.
    void OnBeginDrag(const PointerEventData& e) override { Log("BeginDrag", e); }
    void OnDrag(const PointerEventData& e) override { Log("Drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Log("EndDrag", e); }
};

// Sets only the name and the size, enough for tests that tell sprites apart or look at their
// dimensions.
inline std::shared_ptr<Sprite> MakeSprite(std::string name, int width, int height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width;
    sprite->height = height;
    return sprite;
}

}  // namespace aero::test
