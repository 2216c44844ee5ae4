/*
 * Checks the gem pack loader twice: on the shipped data file, whose packs, order and store ids are
 * fixed here, and on small broken files, each of which must be refused with a message naming the
 * problem. A change to the shipped packs therefore needs a matching change here.
 */
#include "game/iap/gem_product.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace aero::test {
namespace {

TEST(GemProductTest, TheShippedPacksInShopOrderWithTheirStoreIds) {
    const auto packs =
        LoadGemProducts(std::filesystem::path(AERO_SOURCE_DIR) / "data" / "gem_products.json");
    // A wrong count stops the test here, before the loop indexes five packs.
    ASSERT_EQ(packs.size(), 5u);
    const int gems[] = {20, 75, 120, 250, 1000};
    for (int i = 0; i < 5; ++i) {
        // Packs must come in the order of the ProductName values, since the loop index is cast
        // straight to one.
        EXPECT_EQ(packs[i].productName, static_cast<ProductName>(i));
        EXPECT_EQ(packs[i].gemsAwarded, gems[i]);
        EXPECT_EQ(packs[i].ProductID(),
                  "com.quellmoor.aerolancet." + std::string(ToString(packs[i].productName)));
    }
}

TEST(GemProductTest, ABadFileIsRefusedSayingWhereAndWhy) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("aerolancet-gems-" + std::to_string(::getpid()) + ".json");
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"[20, 75]", "one JSON object"},
        {R"({"com.other.Gems_20": 20})", "does not start with com.quellmoor.aerolancet."},
        {R"({"com.quellmoor.aerolancet.Gems_21": 21})", "\"Gems_21\" is not a gem pack's name"},
        {R"({"com.quellmoor.aerolancet.Gems_20": 0})", "above 0"},
        {R"({"com.quellmoor.aerolancet.Gems_20": "20"})", "whole number"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file. Opening it again empties the previous case's text.
        std::ofstream(file) << c.text;
        try {
            LoadGemProducts(file);
            // Records the failure without leaving the test, so the remaining cases and the file's
            // removal still run.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.text << ": " << error.what();
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace aero::test
