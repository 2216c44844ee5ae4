#pragma once

#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/flow/game_screens.h"
#include "game/flow/single_instance.h"
#include "game/screens/canvas_id.h"
#include "game/screens/view.h"

namespace aero {

/// Switches between the full screens, keeps the history of screens shown and steps back through it.
class CanvasManager : public Behaviour, public GameScreens {
  public:
    /// Set when a manager wakes; the last one woken wins.
    static inline SingleInstance<CanvasManager> instance;

    std::vector<View> canvasList;
    std::map<CanvasID, Ref<Canvas>> canvasDictionery;
    std::vector<Ref<Canvas>> history;
    Ref<Canvas> activeCanvas;

    /// Hides every screen, then shows and records `id`. An unmapped id throws std::out_of_range
    /// after the screens were hidden, recording nothing.
    void Show(CanvasID id);
    /// Back to the previous screen; does nothing with a single entry. Leaves activeCanvas alone.
    void Back();
    void ShowEndScreen() override { Show(CanvasID::ENDSCREEN); }
    void ShowGameScreen() override { Show(CanvasID::MAINGAME); }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace aero
