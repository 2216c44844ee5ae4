/*
 * Switches full screens by toggling the game objects of their canvases. Start turns the listed
 * views into a lookup by id and opens the start menu; from then on Show resolves ids through that
 * lookup and appends to the history, which Back pops.
 */
#include "game/screens/canvas_manager.h"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"

namespace aero {
namespace {

void SetCanvasActive(const Ref<Canvas>& canvas, bool active) {
    if (Canvas* c = canvas.Get()) {
        c->gameObject().SetActive(active);
    }
}

}  // namespace

void CanvasManager::Awake() {
    instance.Claim(*this);
    GameScreens::Instance.Claim(*this, *this);
}

void CanvasManager::Start() {
    for (const View& view : canvasList) {
        // emplace keeps the first entry and reports false for a repeated id, so a duplicate stops
        // startup instead of being ignored.
        if (!canvasDictionery.emplace(view.id, view.canvas).second) {
            throw std::invalid_argument("two screens are listed for canvas id " +
                                        std::to_string(static_cast<int>(view.id)));
        }
    }
    Show(CanvasID::STARTMENU);
}

void CanvasManager::OnDestroy() {
    instance.Release(*this);
    GameScreens::Instance.Release(*this);
}

void CanvasManager::Show(CanvasID id) {
    for (const View& view : canvasList) {
        SetCanvasActive(view.canvas, false);
    }
    auto it = canvasDictionery.find(id);
    if (it == canvasDictionery.end()) {
        throw std::out_of_range("no screen is mapped for canvas id " +
                                std::to_string(static_cast<int>(id)));
    }
    activeCanvas = it->second;
    history.push_back(it->second);
    SetCanvasActive(it->second, true);
}

void CanvasManager::Back() {
    // The bottom entry stays, so history.back() below remains valid: two entries become one, and
    // another call changes nothing.
    if (history.size() <= 1) {
        return;
    }
    SetCanvasActive(history.back(), false);
    history.pop_back();
    SetCanvasActive(history.back(), true);
}

}  // namespace aero
