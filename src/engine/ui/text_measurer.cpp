/*
 * Estimates a text's size from its line count and the code points in its longest line.
 */
#include "engine/ui/text_measurer.h"

#include <algorithm>
#include <cstddef>

#include "engine/ui/utf8.h"

namespace aero {

Vector2 ApproximateTextMeasure(std::string_view text, float fontSize, bool bold) {
    if (text.empty()) {
        return Vector2::Zero();
    }
    std::size_t lines = 1;
    std::size_t longest = 0;
    std::size_t current = 0;
    for (char32_t code : detail::DecodeUtf8(text)) {
        if (code == U'\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    // At size 10, "ab\nabcd" gives 22 by 24: four advances of 5.5 and two lines of 12. A trailing
    // '\n' counts as another line.
    const float advance = fontSize * (bold ? 0.6f : 0.55f);
    return {advance * static_cast<float>(longest), fontSize * 1.2f * static_cast<float>(lines)};
}

}  // namespace aero
