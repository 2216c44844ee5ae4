#pragma once

namespace aero {

class ObjectTemplate;

/// One entry of the island field's template list.
struct GeneratedTemplate {
    const ObjectTemplate* model = nullptr;
    /// Whether copies get a random uniform scale; models authored at their final size opt out.
    bool canBeScaled = true;
};

}  // namespace aero
