/*
 * Logs the device in at start and turns the client's answers into cached profile data, notices to
 * the screens and snackbars. Start checks reachability first; a successful login then fills
 * backendData and asks for the balances, the catalog and the leaderboard. Requests take callbacks
 * built by Call, which lead each answer back to a handler of this class. Awake must run before any
 * request, because it sets the pointer that Client dereferences.
 */
#include "game/backend/backend_manager.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/device/device_id.h"
#include "engine/device/device_info.h"
#include "engine/device/reachability.h"
#include "engine/diag/log.h"
#include "game/backend/backend_client.h"
#include "game/flow/game_events.h"
#include "game/notices/snackbar.h"

namespace aero {

// The overload for handlers that take a plain string: the failure handlers, and
// ResentWriteAccepted, whose text is a path.
std::function<void(const std::string&)> BackendManager::Call(
    void (BackendManager::*method)(const std::string&)) {
    return [self = Ref<BackendManager>(this), method](const std::string& text) {
        if (self) {
            ((*self).*method)(text);
        }
    };
}

BackendClient& BackendManager::Client() {
    return *client_;
}

void BackendManager::ShowShortSnackbar(const std::string& text) {
    ExtensionMethods::Show(Snackbar::MakeSnackbar(text, Snackbar::LENGTH_SHORT), true);
}

void BackendManager::Awake() {
    instance.Claim(*this);
    client_ = &Engine::Current().Asset<BackendClient>();
}

void BackendManager::Start() {
    gameEvents->OnGameStateChange.AddListener(this, &BackendManager::HandleGameStateChange);
    // The result comes through a callback, so the manager may be gone by then; the Ref is tested
    // before anything is touched.
    Reachability::Check([self = Ref<BackendManager>(this)](bool reachable) {
        if (!self) {
            return;
        }
        if (reachable) {
            self->Login();
            return;
        }
        // The button only dismisses it; the game goes on without a login.
        ExtensionMethods::Show(Snackbar::MakeSnackbar("Unable to login.Please check connection!",
                                                      Snackbar::LENGTH_LONG, [] {}),
                               false);
    });
}

void BackendManager::OnDestroy() {
    if (gameEvents) {
        gameEvents->OnGameStateChange.RemoveListener(this, &BackendManager::HandleGameStateChange);
    }
    instance.Release(*this);
}

void BackendManager::HandleGameStateChange(GameStates) {}

void BackendManager::Login() {
    std::string deviceId;
    try {
        // DeviceId::Get reports failure by throwing. Without an identifier there is no account to
        // ask for, so the login ends here and no request is sent.
        deviceId = DeviceId::Get();
    } catch (const std::runtime_error& error) {
        OnBackendError(error.what());
        return;
    }
    Client().Login(deviceId, DeviceInfo::CountryCode(), Call(&BackendManager::LoginSuccess),
                   Call(&BackendManager::OnBackendError),
                   Call(&BackendManager::ResentWriteAccepted));
}

void BackendManager::LoginSuccess(const LoginResult& result) {
    // Stored before GetLeaderboard is called, because GetLeaderboardSuccess compares each row's
    // account with it to find the player.
    loggedInPlayerID = result.accountId;
    if (result.profile) {
        backendData->displayName = result.profile->displayName;
    }
    // An absent e-mail leaves the flag as it was, while one that is present but empty sets it to
    // false.
    if (result.email) {
        backendData->hasEmailPasswordRecovery = !result.email->empty();
    }
    OnLoginSuccess.Invoke();
    GetVirtualCurrency();
    GetUserCatalogue();
    GetLeaderboard();
}

// Reads again only what the write changed: the balances after a grant, the rows after a score. Any
// other path is ignored.
void BackendManager::ResentWriteAccepted(const std::string& path) {
    // The reads this login started may have been answered before the write landed.
    if (path == protocol::kAddCurrencyPath) {
        GetVirtualCurrency();
    } else if (path == protocol::kStatisticsPath) {
        GetLeaderboard();
    }
}

void BackendManager::SubmitDisplayName(const std::string& newUsername) {
    Client().UpdateDisplayName(newUsername, Call(&BackendManager::DisplaynameUpdateSuccess),
                               Call(&BackendManager::DisplayNameUpdateError));
}

void BackendManager::DisplaynameUpdateSuccess(const protocol::DisplayNameAnswer& result) {
    // The cache takes the name from the server's answer, not the text that was submitted.
    backendData->displayName = result.displayName;
    OnDisplayNameUpdateSuccess.Invoke();
}

void BackendManager::DisplayNameUpdateError(const std::string& error) {
    OnDisplayNameUpdateError.Invoke(error);
}

void BackendManager::AddUsernameEmailPassword(const std::string& email, const std::string& username,
                                              const std::string& password) {
    Client().AddRecovery({email, username, password},
                         Call(&BackendManager::UsernamePasswordSuccess),
                         Call(&BackendManager::UsernamePasswordError));
}

void BackendManager::UsernamePasswordSuccess(const protocol::RecoveryAnswer&) {
    backendData->hasEmailPasswordRecovery = true;
    OnEmailRecoveryAdded.Invoke();
    ShowShortSnackbar("Successfully added email and password!");
}

void BackendManager::UsernamePasswordError(const std::string& error) {
    ExtensionMethods::Show(Snackbar::MakeSnackbar("Error : " + error, Snackbar::LENGTH_LONG, [] {}),
                           true);
}

void BackendManager::OnBackendError(const std::string& error) {
    ShowShortSnackbar("Network error :" + error);
    Log::Error("BACKEND ERROR :" + error);
}

}  // namespace aero
