#pragma once

#include <string>
#include <vector>

namespace aero {

/// One binding of an action as written in the description. A composite ("isComposite", path
/// "2DVector") is followed by its parts ("isPartOfComposite", named "left", "right" …).
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;  // ";"-separated binding groups
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    std::vector<std::string> Groups() const;
    /// A mask matches when each of its non-empty fields does: path, action, name and id compare
    /// case-insensitively, and every group of the mask must be one of this binding's groups.
    bool Matches(const InputBinding& mask) const;
    static InputBinding MaskByGroup(std::string group);
};

}  // namespace aero
