#include "game/plane/plane_animations.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "game/flow/game_events.h"

namespace aero {

void PlaneAnimations::Start() {
    gameEvents->OnGameStateChange.AddListener(this, &PlaneAnimations::HandleStateChange);
    StartBob();
}

void PlaneAnimations::HandleStateChange(GameStates state) {
    switch (state) {
        case GameStates::GameStarted:
            Tweens::Kill(transform());  // stops where it is
            break;
        case GameStates::MainMenu:
            StartBob();
            break;
        case GameStates::GameEnded:
        case GameStates::None:
            break;
    }
}

void PlaneAnimations::StartBob() {
    Transform& self = transform();
    // The first MainMenu may arrive just after Start began a bob; one bob at a time.
    Tweens::Kill(self);
    Tweens::MoveY(self, self.Position().y + kBobHeight, kBobSeconds)
        .SetEase(Ease::InOutQuart)
        .SetLoops(-1, LoopType::Yoyo);
}

}  // namespace aero
