/*
 * Runs an EmbeddedBackend over a temporary folder and talks to it through the HTTP client. The
 * client's backend source calls the embedded server's Url, so the first request is what starts it,
 * and Ask turns the callback interface into a plain blocking call. One test launches twice on the
 * same folder to show what is kept between starts. The other signs a purchase receipt with a fresh
 * key pair and expects its gems on the account.
 */
#include "app/embedded_backend.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <stdlib.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/http_client.h"
#include "game/plane/plane_catalog.h"
#include "game/plane/plane_data_file.h"
#include "scenes/config/game_data.h"
#include "support/temp_folder.h"

namespace aero::test {
namespace {

/// Sends one request and waits for its callback; the answer's body, or "" on failure.
std::string Ask(net::HttpClient& client, const std::string& path, const std::string& body,
                const std::string& token = "") {
    net::HttpRequest request;
    // The body decides the method: an empty one makes a GET, anything else a POST.
    request.method = body.empty() ? "GET" : "POST";
    request.url = path;
    request.body = body;
    if (!token.empty()) {
        request.headers.emplace_back("X-Session-Token", token);
    }
    // An unset value means that no callback has run yet, which an empty string could not express,
    // since an answer may have an empty body.
    std::optional<std::string> answer;
    client.Send(
        request, [&](const net::HttpResponse& r) { answer = r.body; },
        [&](const net::NetFailure& f) {
            ADD_FAILURE() << path << ": " << f.message;
            answer = "";
        });
    // The callbacks run from RunCallbacks, so the loop has to keep calling it. A failure sets an
    // empty answer and ends the wait at once instead of after 20 seconds. A timeout also returns
    // "", which the callers notice because it neither equals the expected body nor parses as JSON.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answer && std::chrono::steady_clock::now() < end) {
        client.RunCallbacks();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return answer.value_or("");
}

TEST(EmbeddedBackend, StartsOnFirstUseAndSellsThePlanesOfTheDataFile) {
    TempFolder folder{"aero-embedded"};
    PlaneDataList planes = PlaneDataFile::Load(GameDataFile("planes.json"));
    // This must come before listOrderByPowers is read, as the items of the shop are compared with
    // that list position by position.
    planes.orderPlaneData();
    ASSERT_FALSE(planes.listOrderByPowers.empty());
    int exports = 0;
    auto catalog = [&planes, &exports] {
        ++exports;
        return PlaneCatalogJson(planes);
    };
    // The server and the client are created anew in each pass while the folder outlives them, so
    // the second pass acts as a restart on existing data. That is why newlyCreated must be true in
    // pass 0 and false in pass 1.
    for (int launch = 0; launch < 2; ++launch) {
        auto embedded = std::make_shared<EmbeddedBackend>(folder.path, catalog);
        EXPECT_FALSE(embedded->Started()) << "nothing starts before the first request";
        net::HttpClient client;
        client.SetBackendSource([embedded](std::string& p) { return embedded->Url(p); });
        EXPECT_EQ(Ask(client, "/healthz", ""), R"({"status":"ok"})");
        EXPECT_TRUE(embedded->Started());
        const auto login = nlohmann::json::parse(
            Ask(client, "/v1/login/custom-id", R"({"customId":"device-e","createAccount":true})"));
        EXPECT_EQ(login["newlyCreated"], launch == 0) << "the database is kept in the data folder";
        const auto items =
            nlohmann::json::parse(Ask(client, "/v1/catalog/items", R"({"catalogVersion":"Shop"})",
                                      login["sessionToken"]))["items"];
        // Stops the test on a different count, so the loop below cannot index past the end of the
        // plane list.
        ASSERT_EQ(items.size(), planes.listOrderByPowers.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const PlaneData& plane = *planes.listOrderByPowers[i].data;
            EXPECT_EQ(items[i]["itemId"], plane.id) << i;
            EXPECT_EQ(items[i]["displayName"], plane.planeName) << i;
            EXPECT_EQ(items[i]["prices"], nlohmann::json({{"CN", 50}})) << i;
        }
    }
    EXPECT_EQ(exports, 1) << "the catalog is imported on the first start only";
    EXPECT_TRUE(std::filesystem::exists(folder.path / EmbeddedBackend::kDatabaseFile));
}

std::string Base64(const unsigned char* bytes, std::size_t size) {
    // The length given by libsodium includes the closing NUL, which pop_back removes afterwards. A
    // 32-byte key needs 44 characters, so the string starts with 45 and ends with 44.
    std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

TEST(EmbeddedBackend, CreditsTheGemsOfReceiptsSignedByTheTrustedStore) {
    // sodium_init returns 0 the first time, 1 when it has already run and -1 on failure, so both 0
    // and 1 are fine. It has to succeed before the key pair is made.
    ASSERT_GE(sodium_init(), 0);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    TempFolder folder{"aero-embedded"};
    auto embedded = std::make_shared<EmbeddedBackend>(folder.path, nullptr);
    // The key and the product's gem count are handed over before the first request, and so before
    // the server starts.
    embedded->TrustStore(Base64(publicKey, sizeof publicKey),
                         {{"com.quellmoor.aerolancet.Gems_75", 75}});
    net::HttpClient client;
    client.SetBackendSource([embedded](std::string& p) { return embedded->Url(p); });
    const std::string token = nlohmann::json::parse(
        Ask(client, "/v1/login/custom-id",
            R"({"customId":"device-g","createAccount":true})"))["sessionToken"];
    // The signature covers these exact bytes, and the receipt carries the same string in Base64.
    // Building the JSON a second time could change its spacing or key order, and the signature
    // would no longer match.
    const std::string payload =
        R"({"productId":"com.quellmoor.aerolancet.Gems_75","transactionId":"t-1","purchasedAt":1})";
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(payload.data()),
                         payload.size(), secretKey);
    const nlohmann::json grant = {
        {"amount", 75},
        {"currencyCode", "GM"},
        {"reason", "gem_pack"},
        {"receipt",
         {{"store", "sandbox"},
          {"payload",
           Base64(reinterpret_cast<const unsigned char*>(payload.data()), payload.size())},
          {"signature", Base64(signature, sizeof signature)}}}};
    const auto answer = nlohmann::json::parse(Ask(client, "/v1/currency/add", grant.dump(), token));
    EXPECT_EQ(answer["balance"], 75) << answer;
}

}  // namespace
}  // namespace aero::test
