/*
 * Holds WriteLeaderboardAnswer to what nlohmann::json produces for the same answer. The bytes must
 * match for ordinary and awkward values, and text that is not UTF-8 must raise the same exception
 * type from both.
 */
#include "server/answer_json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace aero::server {
namespace {

namespace p = protocol;

p::LeaderboardEntry Entry(std::string id, std::int64_t position, std::int64_t value,
                          std::string name, std::vector<std::string> countries) {
    p::LeaderboardEntry e;
    e.accountId = std::move(id);
    e.position = position;
    e.statValue = value;
    e.profile.displayName = std::move(name);
    for (std::string& c : countries) {
        e.profile.locations.push_back({std::move(c)});
    }
    return e;
}

TEST(LeaderboardAnswerJson, WritesTheBytesOfTheJsonTree) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* what;
        std::vector<p::LeaderboardEntry> entries;
    };
    // The lowest int64_t is spelled -kMax - 1 because its magnitude does not fit the type as a
    // positive number.
    const Case cases[] = {
        {"no entries", {}},
        {"plain rows",
         {Entry("00000000000000C6", 0, 500, "Pilot 198", {"FR"}),
          Entry("0000000000011502", 1, 0, "", {})}},
        {"extreme numbers", {Entry("A", kMax, -kMax - 1, "Ann", {"GB", "DE"})}},
        {"quotes, backslashes and controls",
         {Entry("B", 3, 7, "say \"hi\" \\ now\t\n\x01\x1f\x7f", {"\"x"})}},
        {"UTF-8", {Entry("C", 4, 8, "Zoë 飛行士 🚀", {"FR"})}},
    };
    for (const Case& c : cases) {
        p::LeaderboardAnswer answer{c.entries};
        // Starting with old text catches a writer that appends to the string instead of replacing
        // its content.
        std::string out = "left over";
        WriteLeaderboardAnswer(answer, out);
        EXPECT_EQ(out, nlohmann::json(answer).dump()) << c.what;
    }
}

TEST(LeaderboardAnswerJson, RefusesTextThatIsNotUtf8AsTheTreeDoes) {
    // The byte C3 opens a two-byte UTF-8 sequence, and the name ends before the second byte.
    p::LeaderboardAnswer answer{{Entry("A", 0, 1, "bad \xC3", {})}};
    std::string out;
    EXPECT_THROW(nlohmann::json(answer).dump(), nlohmann::json::type_error);
    EXPECT_THROW(WriteLeaderboardAnswer(answer, out), nlohmann::json::type_error);
}

}  // namespace
}  // namespace aero::server
