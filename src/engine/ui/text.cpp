/*
 * Measures text through one program-wide measurer, falling back to the approximate measure while
 * none is installed.
 */
#include "engine/ui/text.h"

#include <utility>

namespace aero {
namespace {

// Starts out as an empty std::function, which tests false in Measure and so selects the fallback.
TextMeasurer& InstalledMeasurer() {
    static TextMeasurer measurer;
    return measurer;
}

}  // namespace

Vector2 Text::PreferredSize() const {
    return Measure(text, fontSize, bold);
}

void Text::SetMeasurer(TextMeasurer measurer) {
    InstalledMeasurer() = std::move(measurer);
}

Vector2 Text::Measure(std::string_view text, float fontSize, bool bold) {
    const TextMeasurer& measurer = InstalledMeasurer();
    return measurer ? measurer(text, fontSize, bold) : ApproximateTextMeasure(text, fontSize, bold);
}

}  // namespace aero
