/*
 * Checks that painted country flags are opaque, distinct and colourful, and that leaderboard rows
 * pick them up by country code. The first test works on the painter's output directly, while the
 * second registers the flags as resources and reads them back through a row.
 */
#include "assets/sprites/flag_painter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/resources.h"
#include "game/backend/backend_data.h"

namespace aero::test {
namespace {

/// Colours (to 1/8 of the range) covering at least 3% of the flag each.
std::set<int> MainColours(const Sprite& flag) {
    std::vector<int> counts(512, 0);
    for (std::size_t i = 0; i + 3 < flag.pixels.size(); i += 4) {
        // The top three bits of each channel form a number from 0 to 511: (255, 128, 0) gives 7·64
        // + 4·8 + 0 = 480. Thin edge blends land in bins too small to reach the 3% floor.
        ++counts[(flag.pixels[i] >> 5) * 64 + (flag.pixels[i + 1] >> 5) * 8 +
                 (flag.pixels[i + 2] >> 5)];
    }
    std::set<int> main;
    // Multiplying first matters in integers, since 3 / 100 alone is 0. A 100 × 60 flag would need
    // 180 pixels.
    const int floor = flag.width * flag.height * 3 / 100;
    for (int c = 0; c < 512; ++c) {
        if (counts[c] >= floor) {
            main.insert(c);
        }
    }
    return main;
}

TEST(FlagPainterTest, AtLeastFortyCountriesHaveOpaqueDistinctFlagsOfTwoColoursOrMore) {
    const std::vector<std::string_view> codes = FlagPainter::Codes();
    EXPECT_GE(codes.size(), 40u);
    std::set<std::vector<std::uint8_t>> seen;
    for (std::string_view code : codes) {
        SCOPED_TRACE(std::string(code));
        ASSERT_EQ(code.size(), 2u);
        // The cast is needed because std::islower is undefined for negative char values.
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(code[0])) &&
                    std::islower(static_cast<unsigned char>(code[1])));
        const auto flag = FlagPainter::Paint(code);
        ASSERT_NE(flag, nullptr);
        EXPECT_EQ(flag->name, "Flags/" + std::string(code));
        ASSERT_TRUE(flag->HasPixels());
        EXPECT_EQ(flag->width, FlagPainter::kFlagWidth);
        EXPECT_EQ(flag->height, FlagPainter::kFlagHeight);
        for (std::size_t i = 3; i < flag->pixels.size(); i += 4) {
            ASSERT_EQ(flag->pixels[i], 255) << code << ": a hole at byte " << i;
        }
        EXPECT_GE(MainColours(*flag).size(), 2u);
        // The set holds whole pixel buffers, so insertion fails only on an exact copy of an
        // earlier flag.
        EXPECT_TRUE(seen.insert(flag->pixels).second) << "painted like another flag";
    }
    for (const char* common : {"us", "gb", "de", "fr", "in", "br", "jp", "cn", "ru", "es"}) {
        EXPECT_NE(FlagPainter::Paint(common), nullptr) << common;
    }
    EXPECT_EQ(FlagPainter::Paint("zz"), nullptr);
    EXPECT_EQ(FlagPainter::Paint("GB"), nullptr) << "codes are lower case";
}

TEST(FlagPainterTest, ABoardRowLoadsTheRegisteredFlagOfItsCodeInAnyCase) {
    // Has to come before the rows are built, as each row already holds its sprite once
    // constructed.
    FlagPainter::RegisterFlags();
    const struct {
        const char* code;
        const char* path;  // null for no flag
    } cases[] = {{"GB", "Flags/gb"}, {"us", "Flags/us"}, {"", nullptr}, {"XX", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const LeaderboardDataRow row(0, "Ace", 1, c.code, false);
        if (c.path == nullptr) {
            EXPECT_EQ(row.flagSprite, nullptr);
        } else {
            ASSERT_NE(row.flagSprite, nullptr);
            EXPECT_EQ(row.flagSprite->name, c.path);
            // Compares pointers: the row shares the registered sprite and does not paint its own.
            EXPECT_EQ(row.flagSprite, Resources::LoadSprite(c.path));
        }
    }
    // Resources are reached through static calls, so the flags would otherwise stay registered for
    // later tests.
    Resources::Clear();
}

}  // namespace
}  // namespace aero::test
