#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/flow/game_states.h"

namespace aero {

class BackendManager;
struct BackendData;
class GameEvents;
class GameObject;
class Text;

/// The player's coins, gems and experience on the header strip over the menus: shown in the main
/// menu and on the end screen, hidden during a run. Each new balance or experience total counts
/// over 1.2 s from the value last counted towards, so the first notice counts up from 0.
class StatsUI : public Behaviour {
  public:
    static constexpr float kCountSeconds = 1.2f;

    GameEvents* gameEvents = nullptr;
    BackendData* backendData = nullptr;
    /// The strip the state shows and hides; this behaviour sits outside it and keeps listening.
    Ref<GameObject> header;
    Ref<Text> coinValueText;
    Ref<Text> gemValueText;
    Ref<Text> xpValueText;
    int coins = 0;
    int gems = 0;
    int xp = 0;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void HandleStateChange(GameStates newState);
    void HandleVirtualCurrencyChange();
    void HandleLeaderboardChange();

    /// The manager whose notices this header follows, so it leaves the same one.
    Ref<BackendManager> _backend;
};

}  // namespace aero
