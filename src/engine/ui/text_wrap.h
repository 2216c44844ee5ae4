#pragma once

#include <string>
#include <string_view>

namespace aero {

/// `text` with line breaks put between words so that no line is wider than `width` at
/// `fontSize`, measured as Text measures it. A word wider than `width` keeps a line of its own;
/// line breaks already in the text stay.
std::string WrapText(std::string_view text, float width, float fontSize, bool bold);

}  // namespace aero
