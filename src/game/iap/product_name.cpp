/*
 * Translates pack names to text and back through one shared table, so the two directions cannot
 * disagree.
 */
#include "game/iap/product_name.h"

#include <array>
#include <utility>

namespace aero {
namespace {

// A new pack needs a row and a larger size. Raising the size alone would add a zeroed row, making
// empty text parse as Gems_20.
constexpr std::array<std::pair<ProductName, std::string_view>, 5> kNames{{
    {ProductName::Gems_20, "Gems_20"},
    {ProductName::Gems_75, "Gems_75"},
    {ProductName::Gems_120, "Gems_120"},
    {ProductName::Gems_250, "Gems_250"},
    {ProductName::Gems_1000, "Gems_1000"},
}};

}  // namespace

std::string_view ToString(ProductName name) {
    for (const auto& [value, text] : kNames) {
        if (value == name) {
            return text;
        }
    }
    // Reached only by a value that has no row in the table.
    return "";
}

std::optional<ProductName> ParseProductName(std::string_view text) {
    for (const auto& [value, name] : kNames) {
        if (name == text) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace aero
