/*
 * Checks the guards that JsonText puts around the nlohmann JSON library. Parse refuses text with
 * NUL bytes, too much nesting or numbers out of range, and its JsonTextError names the line and
 * column. Excerpt and Cut shorten values so that such messages stay brief.
 */
#include "engine/json/json_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aero {
namespace {

using ::testing::HasSubstr;

TEST(JsonText, RefusesWhatTheLibraryWouldMisreadNamingWhere) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Columns count from 1 and start again after a newline. In the fourth case the outer object is
    // level 1 and takes 6 characters, so the last of the 64 braces after it, at column 70, opens
    // level 65.
    const std::vector<Case> cases = {
        {std::string("{}") + '\0' + "{", "line 1, column 3: holds a NUL byte"},
        {std::string("{\"a\":\n  \"b") + '\0' + "\"}", "line 2, column 5: holds a NUL byte"},
        {std::string(65, '[') + std::string(65, ']'), "line 1, column 65: nested deeper than 64"},
        {"{\"a\": " + std::string(64, '{') + "}", "line 1, column 70: nested deeper than 64"},
        {"[\n1e400]", "line 2, column 1: the number 1e400 is out of range"},
        {"[-1e400]", "line 1, column 2: the number -1e400 is out of range"},
        {"[1" + std::string(400, '0') + "]",
         "line 1, column 2: the number 1000000000000000000000000000000000000000… (401 "
         "characters) is out of range"},
        // The library stops at the character that ends the bad literal.
        {"{\"a\": tru}", "line 1, column 10: not valid JSON: syntax error"},
        {"", "line 1, column 1: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        try {
            JsonText::Parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const JsonTextError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
            // Holds for the 401-digit number too, which is why it is cut in the message.
            EXPECT_LT(std::string(error.what()).size(), 300u);
        }
    }
}

TEST(JsonText, KeepsBracketsInStringsAndDepthAtTheLimit) {
    const std::string deep = std::string(64, '[') + std::string(64, ']');
    EXPECT_EQ(JsonText::Parse(deep).dump(), deep);
    // Brackets inside strings are not nesting, even after an escaped quote. The last string is a
    // single escaped backslash, whose closing quote must still end it.
    const nlohmann::json strings = JsonText::Parse(R"(["[[[[", "\"{{{{", "\\"])");
    EXPECT_EQ(strings.size(), 3u);
    EXPECT_EQ(JsonText::Parse("[1e308]")[0].get<double>(), 1e308);
    // The second argument replaces the limit of 64: three levels are too many for 2.
    EXPECT_THROW(JsonText::Parse(std::string(3, '[') + std::string(3, ']'), 2), JsonTextError);
}

TEST(JsonText, ExcerptsAndCutsStayShort) {
    EXPECT_EQ(JsonText::Excerpt(nlohmann::json::array({1, 2})), "[1,2]");
    EXPECT_EQ(JsonText::Cut(std::string(40, 'a')), std::string(40, 'a'));
    EXPECT_EQ(JsonText::Cut(std::string(41, 'a')), std::string(40, 'a') + "… (41 characters)");
    // The excerpt is the JSON text, quotes included: 100 + 2 = 102 characters, and the opening
    // quote takes one of the 40 that are kept.
    EXPECT_EQ(JsonText::Excerpt(std::string(100, 'b')),
              "\"" + std::string(39, 'b') + "… (102 characters)");
}

}  // namespace
}  // namespace aero
