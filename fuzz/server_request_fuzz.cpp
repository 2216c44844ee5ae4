// libFuzzer target: one request through the service's handlers (routing, body parsing, checks,
// the operations themselves) over an SQLite database. Input: a path selector byte, a token
// selector byte, then the body. The service trusts one store key, made from a seed of 32 bytes
// of 0x2A, so the corpus's signed receipt (corpus/server_request/grant_receipt) reaches the
// checks behind the signature.
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "protocol/messages.h"
#include "server/economy.h"
#include "server/schema.h"
#include "server/secrets.h"
#include "server/service.h"

using namespace aero::server;

namespace {

// The same seed gives the same key pair in every run, which keeps a receipt signed earlier valid;
// another seed would make the service refuse it. The encoded length counts the terminating null,
// so text can be returned as a C string.
std::string FuzzStoreKey() {
    unsigned char seed[crypto_sign_SEEDBYTES];
    std::fill(std::begin(seed), std::end(seed), 0x2A);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(publicKey, secretKey, seed);
    char text[sodium_base64_ENCODED_LEN(sizeof publicKey, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, publicKey, sizeof publicKey,
                      sodium_base64_VARIANT_ORIGINAL);
    return text;
}

// One world serves every input of the process, so accounts and purchases pile up and a finding can
// depend on the inputs before it. Members are destroyed in reverse order, so the connection goes
// before the store that opened it.
struct World {
    std::unique_ptr<Store> store;
    std::unique_ptr<Connection> db;
    std::unique_ptr<Service> service;
    std::string token;

    World() {
        InitSecrets();
        // The process id in the folder name gives parallel jobs a database each.
        auto dir =
            std::filesystem::temp_directory_path() / ("aero-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        store = OpenStore("sqlite:" + (dir / "fuzz.db").string());
        db = store->Open();
        Migrate(*db);
        TitleSettings title;
        // All inputs come from the same peer, so ordinary rate limits would soon turn them away
        // before they reach a handler.
        title.tokenRatePerSecond = title.addressRatePerSecond = title.burst = 1e9;
        title.storePublicKeys = {FuzzStoreKey()};
        title.gemProducts = {{"com.quellmoor.aerolancet.Gems_75", 75}};
        service = std::make_unique<Service>(title, nullptr);
        {
            Transaction tx(*db, true);
            // Gives the purchase path one item that exists, at 50 CN.
            ImportCatalog(
                *db, title, "Shop",
                R"({"Catalog":[{"ItemId":"Plane_1","VirtualCurrencyPrices":{"CN":50}}]})");
            tx.Commit();
        }
        ServiceRequest login{"POST",
                             aero::protocol::kLoginPath,
                             R"({"customId":"fuzz","createAccount":true})",
                             "",
                             "",
                             "fuzz"};
        // The login creates the account whose session the inputs borrow, so it has to follow the
        // migration.
        token = nlohmann::json::parse(service->Handle(*db, login).body)["sessionToken"];
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    static const char* kPaths[] = {aero::protocol::kLoginPath,
                                   aero::protocol::kDisplayNamePath,
                                   aero::protocol::kRecoveryPath,
                                   aero::protocol::kLeaderboardPath,
                                   aero::protocol::kStatisticsPath,
                                   aero::protocol::kInventoryPath,
                                   aero::protocol::kAddCurrencyPath,
                                   aero::protocol::kCatalogPath,
                                   aero::protocol::kPurchasePath,
                                   aero::protocol::kHealthPath,
                                   "/v1/unknown"};
    if (size < 2) {
        return 0;
    }
    ServiceRequest request;
    // The top bit picks the method and the whole byte picks the path: 0x85 is 133, and 133 % 11 =
    // 1, so it is a GET on the display name path.
    request.method = data[0] & 0x80 ? "GET" : "POST";
    request.target = kPaths[data[0] % std::size(kPaths)];
    // An odd byte sends the valid session token; otherwise the two selector bytes stand in as a
    // token.
    request.token = data[1] & 1 ? world.token : std::string(reinterpret_cast<const char*>(data), 2);
    // The key is the byte in decimal, so 3 sends the session token with key "3". Few distinct keys
    // exist, so inputs often repeat one and exercise the replay of a request.
    request.idempotencyKey = data[1] & 2 ? std::to_string(data[1]) : "";
    request.body.assign(reinterpret_cast<const char*>(data + 2), size - 2);
    request.peer = "fuzz";
    ServiceAnswer answer = world.service->Handle(*world.db, request);
    // Refusals with other statuses pass as long as their body is JSON. Parsing without exceptions
    // yields a discarded value for bad text, an empty body included.
    if (answer.status == 500 || nlohmann::json::parse(answer.body, nullptr, false).is_discarded()) {
        // A handler failed inside or answered something that is not JSON.
        __builtin_trap();
    }
    return 0;
}
