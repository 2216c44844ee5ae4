#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/ui/ui_event.h"
#include "game/backend/backend_data.h"
#include "game/backend/currency.h"
#include "game/backend/item_list.h"
#include "game/flow/game_states.h"
#include "game/flow/single_instance.h"

namespace aero {

class GameEvents;

/// The one behaviour that talks to the backend service: logs the device in when the game starts,
/// caches what it learns in the shared assets and tells the screens through its notices. Every
/// request is asynchronous; answers arrive on the main thread between frames.
class BackendManager : public Behaviour {
  public:
    static inline SingleInstance<BackendManager> instance;
    /// The statistic that forms the leaderboard.
    static inline const std::string leaderboardName = "XP";

    GameEvents* gameEvents = nullptr;
    BackendData* backendData = nullptr;
    ItemList* shop = nullptr;
    ItemList* inventory = nullptr;
    int numberOfRows = 10;

    Event<> OnLoginSuccess;
    Event<> OnEmailRecoveryAdded;
    Event<> OnLeaderboardSuccess;
    Event<> OnDisplayNameUpdateSuccess;
    Event<const std::string&> OnDisplayNameUpdateError;
    /// An engine event, so listeners may also be wired in the scene.
    UiEvent<> OnUserInventorySuccess;
    Event<> OnVirtualCurrencyUpdate;

    std::string loggedInPlayerID;
    bool didPuchaseHappened = false;

    /// Sends the name as given; the leaderboard screen checks its length first.
    void SubmitDisplayName(const std::string& newUsername);

    void GetLeaderboard();
    /// Posts the run's experience to the leaderboard statistic.
    void SendLeaderboard(int xp);

    void GetVirtualCurrency();
    void AddVirtualCurrency(int amount, CurrencyCode code);
    /// Reads the catalog once per launch; later calls raise OnUserShopSuccess at once.
    void GetUserCatalogue();
    void GetUserInventory();
    void PurchaseItemFromCatalogue(const Item& item);

    int ExecutionOrder() const override { return -20; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void HandleGameStateChange(GameStates state);
};

}  // namespace aero
