#pragma once

#include <cstddef>
#include <limits>

namespace aero {

/// Where a drawable stands in its RenderRegistry list, so that leaving the list finds it at once
/// instead of searching it: pooled effects join and leave by the thousand in a crowded sky.
class RenderSlot {
  private:
    friend class RenderRegistry;
    static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    std::size_t index_ = kNone;
};

}  // namespace aero
