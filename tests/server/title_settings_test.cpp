/*
 * Checks how title settings read the store-related members: public keys, gem products and the
 * daily cap on ad coins. One test parses good values and then an empty object to pin the defaults.
 * The other feeds in one bad text after another and checks that each error names both the file and
 * the member at fault.
 */
#include "server/title_settings.h"

#include <gtest/gtest.h>

#include "server/test_store_keys.h"

namespace aero::server {
namespace {

TEST(TitleSettings, ReadsTheStoreMembers) {
    // The key differs on each run, so the JSON text is assembled around it.
    testing::TestStoreKeys keys;
    std::string text = R"({"storePublicKeys":[")" + keys.PublicKey() +
                       R"("],"gemProducts":{"com.quellmoor.aerolancet.Gems_20":20},)"
                       R"("adCoinDailyCap":120})";
    TitleSettings s = ParseTitleSettings(text, "title.json");
    EXPECT_EQ(s.storePublicKeys, std::vector<std::string>{keys.PublicKey()});
    EXPECT_EQ(s.gemProducts,
              (std::map<std::string, std::int64_t>{{"com.quellmoor.aerolancet.Gems_20", 20}}));
    EXPECT_EQ(s.adCoinDailyCap, 120);
    TitleSettings defaults = ParseTitleSettings("{}", "title.json");
    EXPECT_TRUE(defaults.storePublicKeys.empty());
    EXPECT_TRUE(defaults.gemProducts.empty());
    EXPECT_EQ(defaults.adCoinDailyCap, 500);
}

TEST(TitleSettings, BadStoreMembersAreNamed) {
    // Valid Base64, but of 31 bytes where an Ed25519 public key has 32, so it is the length that
    // gets refused.
    const std::string shortKey = testing::Base64(std::string(31, 'k'));
    struct Case {
        std::string text;
        // Text the error message must contain.
        const char* named;
    };
    // The gem amounts sit just outside the range on both sides: 0 is too few and 10001 is one over
    // the cap of 10000. The currencies case leaves out GM, which gem products need.
    const Case cases[] = {
        {R"({"storePublicKeys":["not a key"]})", "storePublicKeys[0]"},
        {R"({"storePublicKeys":[")" + shortKey + R"("]})", "storePublicKeys[0]"},
        {R"({"storePublicKeys":"one"})", "storePublicKeys"},
        {R"({"gemProducts":{"p":0}})", "gemProducts"},
        {R"({"gemProducts":{"p":10001}})", "grantCap (10000)"},
        {R"({"gemProducts":{"p":"20"}})", "gemProducts"},
        {R"({"gemProducts":{"has space":5}})", "product id"},
        {R"({"currencies":{"CN":{}},"gemProducts":{"p":5}})", "\"GM\" is not"},
        {R"({"adCoinDailyCap":-1})", "adCoinDailyCap"},
        {R"({"adCoinDailyCap":"many"})", "adCoinDailyCap"},
    };
    for (const Case& c : cases) {
        try {
            ParseTitleSettings(c.text, "title.json");
            // Reached only when the parser did not throw. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the file name as a prefix.
            EXPECT_EQ(message.rfind("title.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << c.text << " -> " << message;
        }
    }
}

}  // namespace
}  // namespace aero::server
