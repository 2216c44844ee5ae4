/*
 * Splits a binding's group list and tests the binding against a mask, which is itself a binding
 * with only the wanted fields filled in. Matches splits both sides through Groups, so stray
 * separators count for neither.
 */
#include "engine/input/input_binding.h"

#include <algorithm>

#include "engine/input/device_layout.h"

namespace aero {

std::vector<std::string> InputBinding::Groups() const {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= groups.size()) {
        const std::size_t end = std::min(groups.find(';', start), groups.size());
        if (end > start) {
            result.push_back(groups.substr(start, end - start));
        }
        // Steps past the separator; after the last group it exceeds the size and ends the loop.
        // "A;;B" yields "A" and "B".
        start = end + 1;
    }
    return result;
}

bool InputBinding::Matches(const InputBinding& mask) const {
    auto same = [](const std::string& maskField, const std::string& field) {
        return maskField.empty() || detail::ToLower(maskField) == detail::ToLower(field);
    };
    if (!same(mask.path, path) || !same(mask.action, action) || !same(mask.name, name) ||
        !same(mask.id, id)) {
        return false;
    }
    // A mask without groups skips the loop and matches.
    const std::vector<std::string> own = Groups();
    for (const std::string& group : mask.Groups()) {
        const bool found = std::any_of(own.begin(), own.end(), [&](const std::string& g) {
            return detail::ToLower(g) == detail::ToLower(group);
        });
        if (!found) {
            return false;
        }
    }
    return true;
}

InputBinding InputBinding::MaskByGroup(std::string group) {
    InputBinding mask;
    mask.groups = std::move(group);
    return mask;
}

}  // namespace aero
