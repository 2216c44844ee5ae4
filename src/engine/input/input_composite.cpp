/*
 * Turns a composite's path into a kind, its part names into indices, and the parts' values into
 * one vector. The index from PartIndex is the position at which Combine expects that part's value,
 * so both depend on the order in Parts.
 */
#include "engine/input/input_composite.h"

#include <stdexcept>
#include <vector>

#include "engine/input/device_layout.h"

namespace aero::detail {
namespace {

// Names must stay lower case, since PartIndex lowers only the name it is given. Reordering them
// means changing Combine too.
const std::vector<std::string>& Parts(InputComposite::Kind kind) {
    static const std::vector<std::string> vector2D = {"up", "down", "left", "right"};
    static const std::vector<std::string> axis1D = {"negative", "positive"};
    return kind == InputComposite::Kind::Vector2D ? vector2D : axis1D;
}

}  // namespace

InputComposite InputComposite::Parse(std::string_view path) {
    const std::string lower = ToLower(path);
    if (lower == "2dvector" || lower == "dpad") {
        return {Kind::Vector2D};
    }
    if (lower == "1daxis" || lower == "axis") {
        return {Kind::Axis1D};
    }
    // The whole path is compared above, so "2DVector(mode=1)" lands here and gets the more
    // specific message.
    if (path.find('(') != std::string_view::npos) {
        throw std::invalid_argument("composite '" + std::string(path) +
                                    "': composites take no parameters");
    }
    throw std::invalid_argument("unknown composite '" + std::string(path) +
                                "' (known: 2DVector, 1DAxis)");
}

int InputComposite::PartIndex(std::string_view name) const {
    const std::string lower = ToLower(name);
    const auto& parts = Parts(kind);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == lower) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string InputComposite::PartNames() const {
    std::string names;
    for (const std::string& part : Parts(kind)) {
        names += (names.empty() ? "" : ", ") + part;
    }
    return names;
}

// Right and up both at 1 give (1, 1); opposite parts held equally cancel to 0. An axis ignores the
// last two entries.
Vector2 InputComposite::Combine(const std::array<float, kMaxParts>& parts) const {
    if (IsVector()) {
        return {parts[3] - parts[2], parts[0] - parts[1]};
    }
    return {parts[1] - parts[0], 0.0f};
}

}  // namespace aero::detail
