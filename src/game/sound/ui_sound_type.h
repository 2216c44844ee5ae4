#pragma once

#include <cstdint>
#include <string_view>

namespace aero {

/// The interface sounds UISound plays: button clicks and the end screen's tallies.
enum class UISoundType : std::int32_t {
    button_default = 0,
    button_positive = 1,
    button_negative = 2,
    notification = 3,
    ui_rise = 4,
};

/// The value's name as written ("button_default"); "unknown" outside the enumeration.
constexpr std::string_view ToString(UISoundType type) {
    switch (type) {
        case UISoundType::button_default:
            return "button_default";
        case UISoundType::button_positive:
            return "button_positive";
        case UISoundType::button_negative:
            return "button_negative";
        case UISoundType::notification:
            return "notification";
        case UISoundType::ui_rise:
            return "ui_rise";
    }
    return "unknown";
}

}  // namespace aero
