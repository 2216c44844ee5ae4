#pragma once

#include <cstdint>

namespace aero {

/// The game's two currencies; each value's name is the code the backend uses.
enum class CurrencyCode : std::int32_t {
    CN = 0,  // coins
    GM = 1,  // gems
};

/// The code text of `code`: "CN" or "GM".
constexpr const char* CurrencyName(CurrencyCode code) {
    return code == CurrencyCode::GM ? "GM" : "CN";
}

/// The two code texts the balance read looks up; the same texts CurrencyName gives.
struct CurrencyType {
    static constexpr const char* coinCode = "CN";
    static constexpr const char* gemCode = "GM";
};

}  // namespace aero
