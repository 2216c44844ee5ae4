/*
 * Turns queued input into handler calls on interface objects. OnInput drains the queue and Deliver
 * applies each event: a move raycasts, updates the hovered chain and advances a drag, while a
 * press or release first runs as a move to its position and then settles the press, click and drag
 * targets. Each pointer id has its own PointerState; the selection, modal stack, canvas list and
 * screen size are shared between them. Handlers can destroy or disable objects in mid-event, so
 * the dispatch helper checks each component again just before calling it.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/begin_drag_handler.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/end_drag_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_enter_handler.h"
#include "engine/ui/pointer_exit_handler.h"
#include "engine/ui/pointer_up_handler.h"
#include "engine/ui/rect_transform.h"

namespace aero {
namespace {

// A Behaviour must be active and enabled to be called; any other component needs only an active
// object.
bool Receives(const Component& component) {
    if (component.IsDestroyed()) {
        return false;
    }
    if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component)) {
        return behaviour->IsActiveAndEnabled();
    }
    return component.gameObject().ActiveInHierarchy();
}

// Applies the same test as Execute, so FindHandler passes over an object whose matching handlers
// are all disabled and goes on to its parents.
template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (dynamic_cast<Handler*>(component.get()) && Receives(*component)) {
            return true;
        }
    }
    return false;
}

/// Calls `call` on every receiving handler on `object` (not its parents); false if none.
template <class Handler, class Call>
bool Execute(GameObject* object, Call call) {
    // Accepting null lets callers pass on an empty target, such as the previous selection when
    // there was none.
    if (!object || object->IsDestroyed()) {
        return false;
    }
    // Handlers may add or destroy components, so the list is copied and each entry re-checked.
    std::vector<std::pair<ObjectId, Handler*>> handlers;
    for (const auto& component : object->Components()) {
        if (auto* handler = dynamic_cast<Handler*>(component.get());
            handler && Receives(*component)) {
            handlers.emplace_back(component->Id(), handler);
        }
    }
    for (auto [id, handler] : handlers) {
        // The saved handler pointer may dangle after an earlier call, so it is only compared, not
        // followed, until the id has led to a live component that owns it.
        auto* component = static_cast<Component*>(ObjectRegistry::Find(id));
        if (component && dynamic_cast<Handler*>(component) == handler && Receives(*component)) {
            call(*handler);
        }
    }
    // Tells whether handlers were found at the start, even if an earlier call then kept the later
    // ones from running.
    return !handlers.empty();
}

/// The first object from `object` up its parents with a receiving Handler.
template <class Handler>
GameObject* FindHandler(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->Parent()) {
        if (HasHandler<Handler>(t->gameObject())) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

bool IsRaycastTarget(const GameObject& object) {
    for (const auto& component : object.Components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled() &&
            !graphic->IsDestroyed()) {
            return true;
        }
    }
    return false;
}

/// Appends hits under `transform`, topmost first: the reverse of drawing order.
void CollectHits(const Transform& transform, Vector2 canvasPoint, std::vector<GameObject*>& out) {
    GameObject& object = transform.gameObject();
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) {
        return;
    }
    // Children are searched before the object itself and last sibling first: a panel with children
    // A and B yields B's subtree, A's subtree, then the panel. The panel's own rect is not tested
    // first, so a child reaching outside it can still be hit.
    const auto& children = transform.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        CollectHits(**it, canvasPoint, out);
    }
    const RectTransform* rect = RectTransform::Of(object);
    if (rect && IsRaycastTarget(object) && rect->ContainsWorldPoint(canvasPoint)) {
        out.push_back(&object);
    }
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

EventSystem::~EventSystem() {
    // Canvases may outlive the event system; clearing their pointer keeps a later OnDisable from
    // calling into it.
    for (Canvas* canvas : canvases_) {
        canvas->eventSystem_ = nullptr;
    }
}

EventSystem& EventSystem::Current() {
    return Engine::Current().Service<EventSystem>();
}

// Injection ---------------------------------------------------------------------------------------

void EventSystem::PointerMove(Vector2 screenPos, int pointerId) {
    queue_.push_back({Event::Kind::Move, screenPos, pointerId, {}});
}

void EventSystem::PointerDown(Vector2 screenPos, int pointerId) {
    queue_.push_back({Event::Kind::Down, screenPos, pointerId, {}});
}

void EventSystem::PointerUp(Vector2 screenPos, int pointerId) {
    queue_.push_back({Event::Kind::Up, screenPos, pointerId, {}});
}

void EventSystem::ClickAt(Vector2 screenPos) {
    // Both events join the same batch. The release also lifts this pointer, so its hover ends and
    // the next click starts from a fresh state.
    PointerDown(screenPos, kClickPointerId);
    PointerUp(screenPos, kClickPointerId);
}

void EventSystem::TextInput(std::string utf8) {
    queue_.push_back({Event::Kind::Text, {}, 0, std::move(utf8)});
}

void EventSystem::KeyPress(InputField::Key key) {
    queue_.push_back({Event::Kind::Key, {}, 0, {}, key});
}

// The exchange empties the queue before the first delivery, so events pushed by handlers go into
// the member and cannot disturb the list being walked.
void EventSystem::OnInput() {
    // Handlers may inject more input; it waits for the next frame.
    for (const Event& event : std::exchange(queue_, {})) {
        // The observer hears an event before the handlers do, whether or not it hits anything.
        if (pointerObserver_) {
            switch (event.kind) {
                case Event::Kind::Move:
                    pointerObserver_(PointerEventKind::Move, event.position, event.pointerId);
                    break;
                case Event::Kind::Down:
                    pointerObserver_(PointerEventKind::Down, event.position, event.pointerId);
                    break;
                case Event::Kind::Up:
                    pointerObserver_(PointerEventKind::Up, event.position, event.pointerId);
                    break;
                case Event::Kind::Text:
                case Event::Kind::Key:
                    break;
            }
        }
        Deliver(event);
    }
}

void EventSystem::Deliver(const Event& event) {
    switch (event.kind) {
        case Event::Kind::Move:
            ProcessMove(StateFor(event.pointerId), event.position);
            break;
        case Event::Kind::Down: {
            PointerState& state = StateFor(event.pointerId);
            // The press must act on what lies under its own position, which may differ from the
            // last move, so the hit object and hover are refreshed first.
            ProcessMove(state, event.position);
            ProcessPress(state);
            break;
        }
        case Event::Kind::Up: {
            PointerState& state = StateFor(event.pointerId);
            // This move can still begin a drag or send a last OnDrag, and it finds the hit object
            // that decides whether the release is a click.
            ProcessMove(state, event.position);
            ProcessRelease(state);
            if (event.pointerId != kMousePointerId) {
                // The exits need the state, so they go out before the erase, which ends the life
                // of what `state` refers to.
                UpdateHover(state, nullptr);
                pointers_.erase(event.pointerId);
            }
            break;
        }
        case Event::Kind::Text:
            if (InputField* field = SelectedInputField()) {
                field->ProcessTextInput(event.text);
            }
            break;
        case Event::Kind::Key:
            if (InputField* field = SelectedInputField()) {
                field->ProcessKey(event.key);
            }
            break;
    }
}

EventSystem::PointerState& EventSystem::StateFor(int pointerId) {
    // References into a std::map stay valid when other pointers are added, so callers can hold the
    // result while handlers run.
    auto [it, added] = pointers_.try_emplace(pointerId);
    if (added) {
        it->second.data.pointerId = pointerId;
    }
    return it->second;
}

// Pointer processing ------------------------------------------------------------------------------

void EventSystem::ProcessMove(PointerState& state, Vector2 position) {
    PointerEventData& data = state.data;
    // Without `seen`, the first delta would be measured from a position the pointer never had.
    data.delta = state.seen ? position - data.position : Vector2::Zero();
    state.seen = true;
    data.position = position;
    data.hitObject = Raycast(position);
    UpdateHover(state, data.hitObject.Get());

    GameObject* drag = data.pointerDrag.Get();
    if (!data.pressed || !drag || drag->IsDestroyed()) {
        return;
    }
    // The delta test matters when the threshold is 0: a release at the press position also comes
    // through here and would otherwise begin a drag.
    if (!data.dragging && data.delta != Vector2::Zero()) {
        bool threshold = true;
        // If several drag handlers sit on the object, a single one that opts out removes the
        // threshold for all of them.
        Execute<IDragHandler>(
            drag, [&](IDragHandler& h) { threshold = threshold && h.UsesDragThreshold(); });
        const float needed = threshold ? dragThreshold : 0.f;
        // Squared lengths avoid a root, and the distance is taken from the press, not the last
        // move. With a threshold of 10, a press at (100, 100) and a move to (106, 108) gives 36 +
        // 64 = 100, which is just enough.
        if ((position - data.pressPosition).SqrMagnitude() >= needed * needed) {
            data.dragging = true;
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // A drag that belongs to another object (a scrolling parent) takes the press away.
            if (GameObject* press = data.pointerPress.Get(); press && press != drag) {
                Execute<IPointerUpHandler>(press,
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                // Clearing the press keeps ProcessRelease from sending a second up or a click.
                // When one object holds both press and drag, the press stays and a click may still
                // follow the drag.
                data.pointerPress = nullptr;
                data.eligibleForClick = false;
            }
        }
    }
    // The move that begins the drag also delivers its first OnDrag, right after OnBeginDrag.
    if (data.dragging) {
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::ProcessPress(PointerState& state) {
    PointerEventData& data = state.data;
    if (data.pressed) {
        return;  // a second press without a release: keep the first
    }
    data.pressed = true;
    data.dragging = false;
    data.eligibleForClick = true;
    data.pressPosition = data.position;
    data.delta = Vector2::Zero();
    GameObject* hit = data.hitObject.Get();

    // A press anywhere but on the selected object drops the selection (ending an edit).
    if (GameObject* selected = selected_.Get();
        selected && FindHandler<ISelectHandler>(hit) != selected) {
        // A hit on nothing counts as elsewhere too. This method only drops the selection; it does
        // not itself select the object that was hit.
        SetSelectedGameObject(nullptr);
    }

    // The nearest down handler takes the press, and a click handler is sought only when there is
    // none. Since ProcessRelease clicks only the pressed object, a child with just a down handler
    // keeps a clickable parent from being clicked.
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    if (press) {
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
        press = FindHandler<IPointerClickHandler>(hit);
    }
    data.pointerPress = press;
    // Sought apart from the press, so a button inside a draggable list can hold the press while
    // the list holds the drag.
    data.pointerDrag = FindHandler<IDragHandler>(hit);
}

void EventSystem::ProcessRelease(PointerState& state) {
    PointerEventData& data = state.data;
    if (!data.pressed) {
        return;
    }
    GameObject* press = data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The click handler is looked up from the hit object, so pressing a button's label and
    // releasing on its icon still clicks the button.
    if (press && data.eligibleForClick &&
        FindHandler<IPointerClickHandler>(data.hitObject.Get()) == press) {
        Execute<IPointerClickHandler>(press,
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging) {
        Execute<IEndDragHandler>(data.pointerDrag.Get(),
                                 [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    // Reset last, so that the up, click and end-drag handlers above still see this press's flags
    // and targets.
    data.pressed = false;
    data.dragging = false;
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.pointerDrag = nullptr;
}

void EventSystem::UpdateHover(PointerState& state, GameObject* target) {
    PointerEventData& data = state.data;
    // Only a non-null target takes this shortcut; a null one goes on, so that whatever is left in
    // the chain gets its exit.
    if (target && data.pointerEnter.Get() == target) {
        return;
    }
    // The deepest object of the old chain that the new target is also inside stays hovered.
    auto common = state.hovered.end();
    for (Transform* t = target ? &target->transform() : nullptr; t && common == state.hovered.end();
         t = t->Parent()) {
        common = std::find(state.hovered.begin(), state.hovered.end(),
                           Ref<GameObject>(&t->gameObject()));
    }
    // With the chain label, button, panel and a new target icon under the same panel, `common`
    // points at the panel: label and button leave, and icon enters. With no shared ancestor the
    // whole chain leaves.
    const std::vector<Ref<GameObject>> leaving(state.hovered.begin(), common);
    // The chain and pointerEnter change before the exit handlers run, which is why `leaving` is a
    // copy.
    state.hovered.erase(state.hovered.begin(), common);
    data.pointerEnter = target;
    for (const Ref<GameObject>& object : leaving) {
        Execute<IPointerExitHandler>(object.Get(),
                                     [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }

    // After the erase the front is the shared ancestor, so the walk up from the target stops there
    // and gathers only newly hovered objects.
    const GameObject* stop = state.hovered.empty() ? nullptr : state.hovered.front().Get();
    std::vector<Ref<GameObject>> entering;
    for (Transform* t = target ? &target->transform() : nullptr; t && &t->gameObject() != stop;
         t = t->Parent()) {
        entering.emplace_back(&t->gameObject());
    }
    // `entering` is deepest first like the chain, so putting it in front keeps that order.
    state.hovered.insert(state.hovered.begin(), entering.begin(), entering.end());
    for (const Ref<GameObject>& object : entering) {
        Execute<IPointerEnterHandler>(object.Get(),
                                      [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

// Queries -----------------------------------------------------------------------------------------

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 screenPos) const {
    std::vector<Canvas*> roots;
    // Walking backwards puts the canvas enabled last in front, and the stable sort keeps it there
    // among equal sortOrders. Nested canvases are left out because the walk from their root
    // already covers them.
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        if ((*it)->IsActiveAndEnabled() && !(*it)->IsDestroyed() && (*it)->IsRootCanvas()) {
            roots.push_back(*it);
        }
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder > b->sortOrder; });
    std::vector<GameObject*> hits;
    for (const Canvas* canvas : roots) {
        CollectHits(canvas->transform(), canvas->ScreenToCanvas(screenPos), hits);
    }
    // Filtering happens before Raycast takes the first hit, so an object drawn over the modal root
    // but outside it does not block the root.
    std::erase_if(hits, [this](const GameObject* hit) { return !Reachable(hit); });
    return hits;
}

GameObject* EventSystem::Raycast(Vector2 screenPos) const {
    const std::vector<GameObject*> hits = RaycastAll(screenPos);
    return hits.empty() ? nullptr : hits.front();
}

// For a touch the returned pointer is valid only until the lift, when Deliver erases the entry.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = Pointer(pointerId);
    return data && data->hitObject.Get() != nullptr;
}

// Selection ---------------------------------------------------------------------------------------

void EventSystem::SetSelectedGameObject(GameObject* object) {
    if (selecting_) {
        // Asked from a select or deselect handler (an end-of-edit listener moving focus on):
        // applied once the current change has been announced.
        pendingSelection_ = object;
        // A separate flag is needed because null is itself a valid request: select nothing. A
        // later request replaces an earlier one still waiting.
        hasPendingSelection_ = true;
        return;
    }
    selecting_ = true;
    // Each round announces one change and then takes up a request made during it; the loop ends
    // when a round leaves none.
    for (;;) {
        if (GameObject* previous = selected_.Get(); previous != object) {
            // Stored before either handler runs, so even OnDeselect already reads the new
            // selection.
            selected_ = object;
            Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
            Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
        }
        if (!hasPendingSelection_) {
            break;
        }
        hasPendingSelection_ = false;
        object = pendingSelection_.Get();
    }
    selecting_ = false;
}

InputField* EventSystem::SelectedInputField() const {
    GameObject* selected = selected_.Get();
    if (!selected || selected->IsDestroyed()) {
        return nullptr;
    }
    InputField* field = selected->GetComponent<InputField>();
    // Checked for each text or key event, so a field that is disabled, or selected outside the
    // modal root, stays selected but gets no typing.
    return field && field->IsActiveAndEnabled() && Reachable(selected) ? field : nullptr;
}

// Modal roots -------------------------------------------------------------------------------------

EventSystem::ModalId EventSystem::PushModal(GameObject& root) {
    // Each push gets its own id, so a root pushed twice has two entries that come down separately.
    const ModalId id = nextModalId_++;
    modals_.emplace_back(id, Ref<GameObject>(&root));
    // The new root is already on the stack, so the selection is tested against it. Nothing
    // selected counts as reachable and causes no call.
    if (!Reachable(selected_.Get())) {
        SetSelectedGameObject(nullptr);
    }
    return id;
}

bool EventSystem::PopModal(ModalId id) {
    return std::erase_if(modals_, [id](const auto& modal) { return modal.first == id; }) > 0;
}

GameObject* EventSystem::ModalRoot() const {
    // A root destroyed without being taken down no longer holds the interface.
    for (auto it = modals_.rbegin(); it != modals_.rend(); ++it) {
        // A dead root is skipped rather than erased, so its id can still be popped.
        if (GameObject* root = it->second.Get(); root != nullptr && !root->IsDestroyed()) {
            return root;
        }
    }
    return nullptr;
}

bool EventSystem::Reachable(const GameObject* object) const {
    const GameObject* root = ModalRoot();
    if (root == nullptr || object == nullptr) {
        return true;
    }
    // Starts at the object itself, so the root counts as inside.
    for (const Transform* t = &object->transform(); t != nullptr; t = t->Parent()) {
        if (&t->gameObject() == root) {
            return true;
        }
    }
    return false;
}

// Canvases ----------------------------------------------------------------------------------------

void EventSystem::AddCanvas(Canvas& canvas) {
    // Adding a listed canvas again changes nothing, so SetScreenSize lays it out once and its
    // place among equal sortOrders stays.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void EventSystem::SetScreenSize(Vector2 size) {
    // Written as a negated test so that NaN is refused too. ScaleFactorFor takes logarithms of the
    // size, which need positive values.
    if (!(size.x > 0.f && size.y > 0.f)) {
        throw std::invalid_argument(
            "EventSystem::SetScreenSize: the screen must have a positive size");
    }
    screenSize_ = size;
    // The copy keeps the loop valid should the canvas list change during the layout.
    for (Canvas* canvas : std::vector<Canvas*>(canvases_)) {
        canvas->ApplyScreenSize(size);
    }
}

}  // namespace aero
