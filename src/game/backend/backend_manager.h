#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_event.h"
#include "game/backend/backend_data.h"
#include "game/backend/currency.h"
#include "game/backend/item_list.h"
#include "game/flow/game_states.h"
#include "game/flow/single_instance.h"

namespace aero {

class BackendClient;
class GameEvents;
struct LoginResult;

namespace protocol {
struct AddCurrencyAnswer;
struct CatalogAnswer;
struct DisplayNameAnswer;
struct InventoryAnswer;
struct LeaderboardAnswer;
struct PurchaseAnswer;
struct RecoveryAnswer;
struct StatisticsAnswer;
struct StoreReceipt;
}  // namespace protocol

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
    /// A grant the service files under `reason` and may limit by it: those of "rewarded_ad" are
    /// capped per account and day. Its answer and failure go where AddVirtualCurrency's go.
    void AddVirtualCurrencyForReason(int amount, CurrencyCode code, const std::string& reason);
    /// The grant of a gem pack bought in the store: it carries the store's receipt, which the
    /// service checks before it credits anything. Answered as AddVirtualCurrency is.
    void AddVirtualCurrency(int amount, CurrencyCode code, const protocol::StoreReceipt& receipt);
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

    /// The client's callbacks for `method`: they reach this manager only while it lives, so an
    /// answer that lands after a scene reload is dropped.
    template <class Answer>
    std::function<void(const Answer&)> Call(void (BackendManager::*method)(const Answer&));
    std::function<void(const std::string&)> Call(
        void (BackendManager::*method)(const std::string&));
    BackendClient& Client();
    /// A snackbar of LENGTH_SHORT that hides by itself.
    static void ShowShortSnackbar(const std::string& text);

    // Login and profile.
    void Login();
    void LoginSuccess(const LoginResult& result);
    void DisplaynameUpdateSuccess(const protocol::DisplayNameAnswer& result);
    void DisplayNameUpdateError(const std::string& error);
    void AddUsernameEmailPassword(const std::string& email, const std::string& username,
                                  const std::string& password);
    void UsernamePasswordSuccess(const protocol::RecoveryAnswer& result);
    void UsernamePasswordError(const std::string& error);
    /// The shared failure handler: a snackbar and the error log.
    void OnBackendError(const std::string& error);
    /// A grant or score kept from an earlier session reached the server after this login.
    void ResentWriteAccepted(const std::string& path);

    // Leaderboard.
    void GetLeaderboardSuccess(const protocol::LeaderboardAnswer& result);
    void LeaderboardUpdateSuccess(const protocol::StatisticsAnswer& result);

    // Currency, catalog, inventory and purchases.
    void OnGetUserInventorySucess(const protocol::InventoryAnswer& result);
    void OnGetUserInventoryError(const std::string& error);
    void AddVirtualCurrencySuccess(const protocol::AddCurrencyAnswer& result);
    void UserCatalogueSucess(const protocol::CatalogAnswer& result);
    void UserCatalogueError(const std::string& error);
    void UserInventorySuccess(const protocol::InventoryAnswer& result);
    void UserInventoryError(const std::string& error);
    void OnPurchaseSucess(const protocol::PurchaseAnswer& result);
    void OnPurchaseError(const std::string& error);

    BackendClient* client_ = nullptr;
};

template <class Answer>
std::function<void(const Answer&)> BackendManager::Call(
    void (BackendManager::*method)(const Answer&)) {
    return [self = Ref<BackendManager>(this), method](const Answer& answer) {
        if (self) {
            ((*self).*method)(answer);
        }
    };
}

}  // namespace aero
