#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/net/http_client.h"
#include "engine/net/retry_queue.h"
#include "protocol/messages.h"

namespace aero {

/// What the game reads of a login answer. The parts of the combined information are optional on
/// the wire: an answer without them leaves the matching cached value alone.
struct LoginResult {
    std::string accountId;
    /// Absent when the answer carries no player profile.
    std::optional<protocol::Profile> profile;
    /// The account's private e-mail; absent when the answer carries no private information.
    std::optional<std::string> email;
};

/// The game's side of the backend service: each operation is one HTTP request through the
/// engine's network client, and its answer is read with the protocol's types. The login's session
/// token goes with every later call. Coin grants and score posts are kept in the data folder until
/// the server has answered them, and go again after the next login.
///
/// An engine asset, so the unsent writes and the session outlive scene reloads and the client's
/// callbacks never outlive the queue they report to. Callbacks run on the main thread between
/// frames; a failure gets a sentence a player can read (the server's own message when it gave
/// one).
class BackendClient {
  public:
    template <class Answer>
    using Success = std::function<void(const Answer&)>;
    using Failure = std::function<void(const std::string& message)>;
    /// A kept write that went again after a login and was accepted: its path.
    using Resent = std::function<void(const std::string& path)>;

    static constexpr const char* kUnsentWritesFile = "unsent-writes.json";
    static constexpr const char* kNotLoggedIn = "You are not logged in to the game server.";

    BackendClient() = default;
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    /// Logs in with the device's identifier, creating the account on its first login. On success
    /// the session is kept and the unsent writes go again, each accepted one reported to `resent`.
    void Login(const std::string& customId, const std::string& country,
               Success<LoginResult> onSuccess, Failure onFailure, Resent resent = nullptr);
    void UpdateDisplayName(const std::string& displayName,
                           Success<protocol::DisplayNameAnswer> onSuccess, Failure onFailure);
    void AddRecovery(const protocol::RecoveryRequest& request,
                     Success<protocol::RecoveryAnswer> onSuccess, Failure onFailure);
    void GetLeaderboard(const std::string& statisticName, int maxResults,
                        Success<protocol::LeaderboardAnswer> onSuccess, Failure onFailure);
    /// Kept until answered: with no session it waits for the next login, and fails at once.
    void UpdateStatistic(const std::string& statisticName, std::int64_t value,
                         Success<protocol::StatisticsAnswer> onSuccess, Failure onFailure);
    void GetInventory(Success<protocol::InventoryAnswer> onSuccess, Failure onFailure);
    /// What the next AddCurrency carries besides amount and currency: why it is granted
    /// ("gem_pack", "rewarded_ad"; empty: the client's own) and, for gems, the store's receipt of
    /// the purchase, which the service requires. BackendManager's grant names only the amount
    /// and the currency, so the gem store and the rewarded ad set this just before asking it;
    /// the next grant uses it up.
    void PrepareNextGrant(std::string reason,
                          std::optional<protocol::StoreReceipt> receipt = std::nullopt);
    /// Kept until answered, like UpdateStatistic.
    void AddCurrency(std::int64_t amount, const std::string& currencyCode,
                     Success<protocol::AddCurrencyAnswer> onSuccess, Failure onFailure);
    void GetCatalog(const std::string& catalogVersion, Success<protocol::CatalogAnswer> onSuccess,
                    Failure onFailure);
    void Purchase(const std::string& itemId, std::int64_t price, const std::string& currencyCode,
                  Success<protocol::PurchaseAnswer> onSuccess, Failure onFailure);

    /// Reads a login answer's body; throws nlohmann::json::exception when it is not one.
    static LoginResult ReadLogin(const std::string& body, std::string& sessionToken);

    bool LoggedIn() const { return !token_.empty(); }
    /// HTTP requests this client has sent, resent writes included.
    int Sent() const { return sent_; }
    /// The writes not answered yet (kept in the data folder).
    net::RetryQueue& Unsent();

  private:
    net::HttpClient& Http();
    net::RetryQueue::Headers Session() const;
    /// Sends `request` to `path` with the session and reads the answer as `Answer`; without a
    /// session fails at once and sends nothing.
    template <class Answer, class Request>
    void Call(const char* path, const Request& request, Success<Answer> onSuccess,
              Failure onFailure);
    /// Keeps the write, then sends it when there is a session.
    template <class Answer, class Request>
    void Write(const char* path, const Request& request, Success<Answer> onSuccess,
               Failure onFailure);

    std::string token_;
    int sent_ = 0;
    std::string nextGrantReason_;
    std::optional<protocol::StoreReceipt> nextGrantReceipt_;
    std::unique_ptr<net::RetryQueue> unsent_;
};

}  // namespace aero
