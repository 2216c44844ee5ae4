#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace aero {

/// The gem packs on sale; the gem shop's tiles name the pack they sell by this value.
enum class ProductName : std::int32_t {
    Gems_20 = 0,
    Gems_75 = 1,
    Gems_120 = 2,
    Gems_250 = 3,
    Gems_1000 = 4,
};

/// The value's name, e.g. "Gems_120".
std::string_view ToString(ProductName name);
/// The value named `text` exactly; none for any other text.
std::optional<ProductName> ParseProductName(std::string_view text);

}  // namespace aero
