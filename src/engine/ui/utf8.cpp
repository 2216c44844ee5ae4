/*
 * Converts between UTF-8 bytes and code points and edits strings by whole code points. Counting
 * and truncating go through the decoder, so a malformed sequence counts as one replacement
 * character there, while removing the last code point works on the bytes directly.
 */
#include "engine/ui/utf8.h"

namespace aero::detail {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        }
        // A stray continuation byte or an impossible lead leaves length at 0 and fails here, as
        // does a sequence cut off by the end of the text.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            valid = IsContinuation(byte);
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            code = (code << 6) | (byte & 0x3F);
        }
        // Overlong forms and surrogates are rejected so every code point has one spelling.
        valid = valid && code >= minimum && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (valid) {
            out.push_back(code);
            i += length;
        } else {
            out.push_back(kReplacement);
            // Always moves past the bad lead, so the loop ends, then past its continuation bytes:
            // E2 82 41 gives one U+FFFD and then 'A'.
            ++i;
            while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) {
                ++i;
            }
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t code) {
    // Values that UTF-8 cannot carry are written as U+FFFD, so the output stays decodable.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = kReplacement;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into
        // the continuation.
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t CountCodePoints(std::string_view text) {
    return DecodeUtf8(text).size();
}

bool PopLastCodePoint(std::string& text) {
    if (text.empty()) {
        return false;
    }
    // Steps back over continuation bytes to the lead, taking four bytes at most: in 61 C3 A9 it
    // stops at C3 and leaves "a".
    std::size_t end = text.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end])) &&
           text.size() - end < 4) {
        --end;
    }
    text.erase(end);
    return true;
}

// Decodes and encodes again, so malformed input comes out as U+FFFD rather than as its original
// bytes. A count of 0 gives an empty string.
std::string TruncateCodePoints(std::string_view text, std::size_t count) {
    std::string out;
    std::size_t taken = 0;
    for (char32_t code : DecodeUtf8(text)) {
        if (taken++ == count) {
            break;
        }
        AppendUtf8(out, code);
    }
    return out;
}

}  // namespace aero::detail
