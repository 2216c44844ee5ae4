/*
 * Turns typed game requests into JSON posts and their answers back into typed results or a failure
 * message. Login comes first: it obtains the session token that the other requests carry in a
 * header. Those requests take one of two paths: Call fails at once when logged out, while Write
 * puts its body in the retry queue, which the next successful login sends again. Answers that
 * cannot be read go to the failure callback, and either callback may be empty.
 */
#include "game/backend/backend_client.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/engine.h"
#include "engine/device/data_folder.h"
#include "engine/net/net_service.h"

namespace aero {

namespace {

constexpr const char* kUnreadableAnswer = "The game server's answer could not be read.";

/// The client's success callback for an answer of type `Answer`: an answer that does not read
/// as one goes to the failure callback instead.
template <class Answer>
net::HttpClient::Success ReadAs(BackendClient::Success<Answer> onSuccess,
                                BackendClient::Failure onFailure) {
    return [onSuccess = std::move(onSuccess),
            onFailure = std::move(onFailure)](const net::HttpResponse& response) {
        // Declared outside the try so that onSuccess runs after it; a JSON exception thrown by the
        // callback is then not mistaken for an unreadable answer.
        std::optional<Answer> answer;
        try {
            answer = nlohmann::json::parse(response.body).get<Answer>();
        } catch (const nlohmann::json::exception&) {
            if (onFailure) {
                onFailure(kUnreadableAnswer);
            }
            return;
        }
        if (onSuccess) {
            onSuccess(*answer);
        }
    };
}

// Reduces a transport failure to its message, so callers get the same kind of failure text whether
// the request or the reading of its answer went wrong.
net::HttpClient::Failure MessageOf(BackendClient::Failure onFailure) {
    return [onFailure = std::move(onFailure)](const net::NetFailure& failure) {
        if (onFailure) {
            onFailure(failure.message);
        }
    };
}

}  // namespace

// Throws a JSON exception when accountId or sessionToken is missing or has the wrong type. A
// profile that is absent or not an object, and an email that is absent or not a string, leave
// their optionals unset. A profile that is present must have a displayName, but its locations may
// be missing.
LoginResult BackendClient::ReadLogin(const std::string& body, std::string& sessionToken) {
    // The optional parts are told apart from empty ones.
    const nlohmann::json json = nlohmann::json::parse(body);
    LoginResult result;
    json.at("accountId").get_to(result.accountId);
    json.at("sessionToken").get_to(sessionToken);
    if (const auto profile = json.find("profile"); profile != json.end() && profile->is_object()) {
        result.profile = protocol::Profile{};
        profile->at("displayName").get_to(result.profile->displayName);
        if (const auto locations = profile->find("locations"); locations != profile->end()) {
            locations->get_to(result.profile->locations);
        }
    }
    if (const auto email = json.find("email"); email != json.end() && email->is_string()) {
        result.email = email->get<std::string>();
    }
    return result;
}

net::HttpClient& BackendClient::Http() {
    return Engine::Current().Service<NetService>().Client();
}

// The queue is created at first use and kept from then on, so the data folder is not asked for its
// path before a write or a login needs it.
net::RetryQueue& BackendClient::Unsent() {
    if (!unsent_) {
        unsent_ = std::make_unique<net::RetryQueue>(DataFolder::Path() / kUnsentWritesFile);
    }
    return *unsent_;
}

// Built anew for each send, so a request carries the token of the latest login.
net::RetryQueue::Headers BackendClient::Session() const {
    return {{protocol::kTokenHeader, token_}};
}

// The path for requests that are not kept for later. When logged out, onFailure runs before Call
// returns, and nothing is sent or counted in sent_. Otherwise onFailure is copied into both
// handlers, since either a bad answer or a failed request may need it.
template <class Answer, class Request>
void BackendClient::Call(const char* path, const Request& request, Success<Answer> onSuccess,
                         Failure onFailure) {
    if (!LoggedIn()) {
        if (onFailure) {
            onFailure(kNotLoggedIn);
        }
        return;
    }
    net::HttpRequest http;
    http.url = path;
    http.body = nlohmann::json(request).dump();
    http.headers = Session();
    ++sent_;
    Http().Send(std::move(http), ReadAs(std::move(onSuccess), onFailure), MessageOf(onFailure));
}

// The path for changes that should survive being logged out. The body is made before the login
// check because both branches hand it to the queue. When logged out, onFailure still runs, but
// there it means not sent yet rather than dropped: the body waits for Login to resend it.
template <class Answer, class Request>
void BackendClient::Write(const char* path, const Request& request, Success<Answer> onSuccess,
                          Failure onFailure) {
    std::string body = nlohmann::json(request).dump();
    if (!LoggedIn()) {
        Unsent().Keep(path, std::move(body));
        if (onFailure) {
            onFailure(kNotLoggedIn);
        }
        return;
    }
    ++sent_;
    Unsent().Send(Http(), path, std::move(body), Session(), ReadAs(std::move(onSuccess), onFailure),
                  MessageOf(onFailure));
}

// Sent without a session header or a login check, since this is the request that obtains the
// token. The answer's handler writes to this client's token and queue, so the client must still
// exist when the answer arrives.
void BackendClient::Login(const std::string& customId, const std::string& country,
                          Success<LoginResult> onSuccess, Failure onFailure, Resent resent) {
    protocol::LoginRequest login;
    login.customId = customId;
    login.createAccount = true;
    login.country = country;
    net::HttpRequest request;
    request.url = protocol::kLoginPath;
    request.body = nlohmann::json(login).dump();
    ++sent_;
    Http().Send(
        std::move(request),
        [this, onSuccess = std::move(onSuccess), onFailure,
         resent = std::move(resent)](const net::HttpResponse& response) {
            // Read into locals, so an answer that fails halfway leaves the current token_ as it
            // was.
            std::string token;
            LoginResult result;
            try {
                result = ReadLogin(response.body, token);
            } catch (const nlohmann::json::exception&) {
                if (onFailure) {
                    onFailure(kUnreadableAnswer);
                }
                return;
            }
            // Must come before Resend, whose Session() headers are built from token_.
            token_ = std::move(token);
            net::RetryQueue& unsent = Unsent();
            // Counts the writes that Resend is about to start. Those in flight were counted when
            // they were sent, so 5 pending with 2 in flight add 3. It is worked out before Resend,
            // which puts the waiting ones in flight.
            sent_ += static_cast<int>(unsent.Pending().size() - unsent.InFlight());
            unsent.Resend(Http(), Session(), resent);
            // Runs after the resend, so requests made by the callback follow the older writes.
            if (onSuccess) {
                onSuccess(result);
            }
        },
        MessageOf(onFailure));
}

void BackendClient::UpdateDisplayName(const std::string& displayName,
                                      Success<protocol::DisplayNameAnswer> onSuccess,
                                      Failure onFailure) {
    Call(protocol::kDisplayNamePath, protocol::DisplayNameRequest{displayName},
         std::move(onSuccess), std::move(onFailure));
}

void BackendClient::AddRecovery(const protocol::RecoveryRequest& request,
                                Success<protocol::RecoveryAnswer> onSuccess, Failure onFailure) {
    Call(protocol::kRecoveryPath, request, std::move(onSuccess), std::move(onFailure));
}

void BackendClient::GetLeaderboard(const std::string& statisticName, int maxResults,
                                   Success<protocol::LeaderboardAnswer> onSuccess,
                                   Failure onFailure) {
    Call(protocol::kLeaderboardPath, protocol::LeaderboardRequest{statisticName, maxResults},
         std::move(onSuccess), std::move(onFailure));
}

// Goes through Write, so a statistic reported while logged out is kept and sent after the next
// login.
void BackendClient::UpdateStatistic(const std::string& statisticName, std::int64_t value,
                                    Success<protocol::StatisticsAnswer> onSuccess,
                                    Failure onFailure) {
    Write(protocol::kStatisticsPath, protocol::StatisticsRequest{{{statisticName, value}}},
          std::move(onSuccess), std::move(onFailure));
}

void BackendClient::GetInventory(Success<protocol::InventoryAnswer> onSuccess, Failure onFailure) {
    // This request has no parameters; the empty object makes the body "{}".
    Call(protocol::kInventoryPath, nlohmann::json::object(), std::move(onSuccess),
         std::move(onFailure));
}

// Sets the reason and receipt for the next AddCurrency call, so it has to come directly before the
// grant it describes. Preparing twice keeps the later pair.
void BackendClient::PrepareNextGrant(std::string reason,
                                     std::optional<protocol::StoreReceipt> receipt) {
    nextGrantReason_ = std::move(reason);
    nextGrantReceipt_ = std::move(receipt);
}

void BackendClient::AddCurrency(std::int64_t amount, const std::string& currencyCode,
                                Success<protocol::AddCurrencyAnswer> onSuccess, Failure onFailure) {
    protocol::AddCurrencyRequest request;
    request.amount = amount;
    request.currencyCode = currencyCode;
    // Taking the values also clears them, so a later grant that was not prepared goes out with an
    // empty reason and no receipt instead of repeating these. They are used up even when logged
    // out, because the kept body already contains them.
    request.reason = std::exchange(nextGrantReason_, {});
    request.receipt = std::exchange(nextGrantReceipt_, std::nullopt);
    Write(protocol::kAddCurrencyPath, request, std::move(onSuccess), std::move(onFailure));
}

void BackendClient::GetCatalog(const std::string& catalogVersion,
                               Success<protocol::CatalogAnswer> onSuccess, Failure onFailure) {
    Call(protocol::kCatalogPath, protocol::CatalogRequest{catalogVersion}, std::move(onSuccess),
         std::move(onFailure));
}

// Uses Call, so a purchase tried while logged out fails and is not carried out at a later login.
void BackendClient::Purchase(const std::string& itemId, std::int64_t price,
                             const std::string& currencyCode,
                             Success<protocol::PurchaseAnswer> onSuccess, Failure onFailure) {
    Call(protocol::kPurchasePath, protocol::PurchaseRequest{itemId, price, currencyCode, ""},
         std::move(onSuccess), std::move(onFailure));
}

}  // namespace aero
