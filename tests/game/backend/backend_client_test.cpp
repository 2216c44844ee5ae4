/*
 * Checks how a login answer is read from JSON: the account id and token are required, while the
 * profile and email are optional, and an empty value must remain distinct from an absent one.
 */
#include "game/backend/backend_client.h"

#include <gtest/gtest.h>

namespace aero {
namespace {

TEST(BackendClient, ALoginAnswerTellsMissingPartsFromEmptyOnes) {
    struct Case {
        const char* body;
        bool hasProfile;
        std::optional<std::string> email;
    };
    const Case cases[] = {
        {R"({"accountId":"a","sessionToken":"t","profile":{"displayName":""},"email":""})", true,
         ""},
        {R"({"accountId":"a","sessionToken":"t","profile":{"displayName":"Ace"},"email":"x@y.z"})",
         true, "x@y.z"},
        {R"({"accountId":"a","sessionToken":"t"})", false, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string token;
        const LoginResult result = BackendClient::ReadLogin(c.body, token);
        EXPECT_EQ(result.accountId, "a") << c.body;
        EXPECT_EQ(token, "t") << c.body;
        EXPECT_EQ(result.profile.has_value(), c.hasProfile) << c.body;
        EXPECT_EQ(result.email, c.email) << c.body;
    }
    std::string token;
    // Leaving out the account id must raise the JSON library's own exception instead of returning
    // a result with an empty id.
    EXPECT_THROW(BackendClient::ReadLogin(R"({"sessionToken":"t"})", token),
                 nlohmann::json::exception);
}

}  // namespace
}  // namespace aero
