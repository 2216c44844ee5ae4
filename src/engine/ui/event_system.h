#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_event_data.h"

namespace aero {

class Engine;
class GameObject;

/// Routes pointers, text and keys to interface objects.
///
/// Input is injected (by the window, by tests) and queued; it is delivered at the start of the
/// next frame, in order, so handlers run on the main thread between frames. Positions are screen
/// pixels with the origin at the bottom-left and y up.
///
/// Hit-testing looks at the active, enabled, raycast-target graphics under the enabled root
/// canvases, topmost first: higher canvas sortOrder (ties: the canvas enabled later), then
/// hierarchy order (children over their parent, later siblings over earlier ones). Press, click,
/// drag and up events go to the first object at or above the hit one that has a handler for
/// them; enter and exit go to every object on the hovered chain that changes. Each pointer id
/// is tracked on its own. Id 0 is the mouse, which keeps hovering after a release; any other id
/// is a touch, which leaves (exit events) when it is lifted.
///
/// While a modal root is up (a panel over the game), the topmost one is the whole interface:
/// pointers hit only objects inside it, and typed text and keys reach the selected field only
/// when that is inside it. Putting one up drops a selection outside it.
class EventSystem : public EngineService {
  public:
    static constexpr int kMousePointerId = 0;
    /// The pointer ClickAt uses, so a synthetic click never disturbs the mouse's hover state.
    static constexpr int kClickPointerId = -1;

    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The current engine's event system, created on first use.
    static EventSystem& Current();

    void PointerMove(Vector2 screenPos, int pointerId = kMousePointerId);
    void PointerDown(Vector2 screenPos, int pointerId = kMousePointerId);
    void PointerUp(Vector2 screenPos, int pointerId = kMousePointerId);
    enum class PointerEventKind { Move, Down, Up };
    /// Hears every pointer event as it is delivered, in order: what a recording of the player
    /// needs. One observer; an empty function removes it.
    using PointerObserver = std::function<void(PointerEventKind, Vector2 screenPos, int pointerId)>;
    void SetPointerObserver(PointerObserver observer) { pointerObserver_ = std::move(observer); }

    /// A press and release at `screenPos`, delivered at the start of the next frame.
    void ClickAt(Vector2 screenPos);
    /// Typed text for the selected object's input field.
    void TextInput(std::string utf8);
    void KeyPress(InputField::Key key);

    /// The topmost raycast target at a screen point, or null.
    GameObject* Raycast(Vector2 screenPos) const;
    /// Every raycast target at a screen point, topmost first; under a modal root, only its own.
    std::vector<GameObject*> RaycastAll(Vector2 screenPos) const;
    /// The state of a pointer that has been seen and not lifted (a touch) or the mouse; else null.
    const PointerEventData* Pointer(int pointerId) const;
    /// Whether the pointer was over a raycast target at its last event.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

    using ModalId = std::uint64_t;
    ModalId PushModal(GameObject& root);
    /// Takes root `id` down wherever it is in the stack; false when it is not up.
    bool PopModal(ModalId id);
    /// The topmost modal root still alive, or null: a destroyed root no longer counts.
    GameObject* ModalRoot() const;

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    /// Deselects the old object, then selects the new one (null selects nothing).
    void SetSelectedGameObject(GameObject* object);

    Vector2 ScreenSize() const { return screenSize_; }
    /// Re-lays every enabled root canvas; Canvas::SetScreenSize forwards here.
    void SetScreenSize(Vector2 size);
    /// Enabled canvases, in the order they were enabled.
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    /// Pixels a pressed pointer must move before a drag begins (unless the handler opts out).
    float dragThreshold = 10.f;

    void OnInput() override;

  private:
    friend class Canvas;

    struct Event {
        enum class Kind { Move, Down, Up, Text, Key };
        Kind kind;
        Vector2 position;
        int pointerId = 0;
        std::string text;
        InputField::Key key = InputField::Key::Enter;
    };
    struct PointerState {
        PointerEventData data;
        /// The hovered object and its ancestors, deepest first.
        std::vector<Ref<GameObject>> hovered;
        bool seen = false;  // the first event of a pointer has no delta
    };

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void Deliver(const Event& event);
    PointerState& StateFor(int pointerId);
    void ProcessMove(PointerState& state, Vector2 position);
    void ProcessPress(PointerState& state);
    void ProcessRelease(PointerState& state);
    void UpdateHover(PointerState& state, GameObject* target);
    InputField* SelectedInputField() const;
    /// Inside the topmost modal root, or anywhere while none is up.
    bool Reachable(const GameObject* object) const;

    Engine& engine_;
    std::vector<Event> queue_;
    PointerObserver pointerObserver_;
    std::map<int, PointerState> pointers_;
    std::vector<Canvas*> canvases_;
    Ref<GameObject> selected_;
    std::vector<std::pair<ModalId, Ref<GameObject>>> modals_;  // the topmost last
    ModalId nextModalId_ = 1;
    bool selecting_ = false;
    Ref<GameObject> pendingSelection_;
    bool hasPendingSelection_ = false;
    Vector2 screenSize_ = Canvas::kReferenceResolution;
};

}  // namespace aero
