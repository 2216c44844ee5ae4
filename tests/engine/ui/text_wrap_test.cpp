#include "engine/ui/text_wrap.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"

namespace aero::test {
namespace {

// The approximate measure gives a plain code point 0.55 em, 11 units at size 20: a width of 55
// holds five.
TEST(TextWrapTest, BreaksBetweenWordsWhereTheNextWouldNotFit) {
    const struct {
        const char* text;
        float width;
        const char* wrapped;
    } cases[] = {
        {"aa bb cc", 55, "aa bb\ncc"},
        {"aa bb cc", 88, "aa bb cc"},
        {"aaaaaaaa bb", 55, "aaaaaaaa\nbb"},    // a long word keeps a line of its own
        {"aa\nbb cc dd", 55, "aa\nbb cc\ndd"},  // breaks already there stay
        {"aa  bb", 55, "aa bb"},                // runs of spaces fold to one
        {"", 55, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapText(c.text, c.width, 20, false), c.wrapped)
            << "text: \"" << c.text << "\" width " << c.width;
    }
}

TEST(TextWrapTest, NoLineOfALongTextIsWiderThanAsked) {
    const std::string text =
        "A racing engine bolted to a kite. Nothing in the sky catches the Wren, and its nose gun "
        "chatters faster than any other.";
    const std::string wrapped = WrapText(text, 300, 22, true);
    std::size_t start = 0;
    int lines = 0;
    while (start <= wrapped.size()) {
        const std::size_t end = std::min(wrapped.find('\n', start), wrapped.size());
        EXPECT_LE(Text::Measure(wrapped.substr(start, end - start), 22, true).x, 300.f)
            << "line " << lines;
        ++lines;
        start = end + 1;
    }
    EXPECT_GT(lines, 2);
}

}  // namespace
}  // namespace aero::test
