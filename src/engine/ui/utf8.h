#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace aero::detail {

/// Code points of `text`; a malformed byte sequence gives one U+FFFD and decoding resumes after it.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
std::size_t CountCodePoints(std::string_view text);
/// Removes the last code point; false when `text` was empty.
bool PopLastCodePoint(std::string& text);
/// The first `count` code points of `text`.
std::string TruncateCodePoints(std::string_view text, std::size_t count);

}  // namespace aero::detail
