/*
 * Decides whether text from a client has an acceptable form, without changing it or looking
 * anything up. Display names may hold any script and are measured in code points by
 * PrintableLength; the other checks accept ASCII only and count bytes. No state is kept, so the
 * functions can be called from any thread.
 */
#include "server/validation.h"

#include <algorithm>

namespace aero::server {

namespace {

bool AsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

int PrintableLength(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        char32_t cp;
        // The lead byte gives the number of continuation bytes and the top bits of the code point.
        // A stray continuation byte or a lead from 0xF8 up matches no branch.
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return -1;
        }
        // Refuses a sequence cut off by the end of the text before the loop below reads past it.
        if (i + extra >= text.size()) {
            return -1;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return -1;
            }
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        // The minimum for each length refuses overlong forms, such as C0 AF for the slash 0x2F.
        // Surrogates and values above 0x10FFFF are not valid UTF-8 either.
        if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return -1;
        }
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
            return -1;
        }
        i += extra + 1;
        ++count;
    }
    return count;
}

bool ValidDisplayName(std::string_view name) {
    int length = PrintableLength(name);
    // The length test comes first because front() and back() need a non-empty view; it also turns
    // away the -1 of invalid text.
    return length >= 3 && length <= 25 && name.front() != ' ' && name.back() != ' ';
}

bool ValidUsername(std::string_view name) {
    return name.size() >= 3 && name.size() <= 20 &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return AsciiAlnum(c) || c == '_' || c == '-' || c == '.'; });
}

bool ValidEmail(std::string_view email) {
    if (email.size() > 254) {
        return false;
    }
    std::size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || email.find('@', at + 1) != std::string::npos) {
        return false;
    }
    std::string_view local = email.substr(0, at);
    std::string_view domain = email.substr(at + 1);
    auto localOk = [](char c) {
        return AsciiAlnum(c) || std::string_view("._%+-'").find(c) != std::string_view::npos;
    };
    if (local.size() > 64 || !std::all_of(local.begin(), local.end(), localOk)) {
        return false;
    }
    std::size_t dot = domain.rfind('.');
    // At least two characters must follow the last dot: "a.co" passes and "a.c" does not. This
    // also guarantees the domain is not empty when front() is called below.
    if (dot == std::string_view::npos || dot == 0 || domain.size() - dot - 1 < 2) {
        return false;
    }
    if (domain.find("..") != std::string_view::npos || domain.front() == '-') {
        return false;
    }
    return std::all_of(domain.begin(), domain.end(),
                       [](char c) { return AsciiAlnum(c) || c == '.' || c == '-'; });
}

bool ValidCustomId(std::string_view id) {
    return !id.empty() && id.size() <= 100 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

std::string CountryOrNone(std::string_view code) {
    // Only the form is checked, so an unassigned pair such as "QQ" is returned as it is.
    if (code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z') {
        return std::string(code);
    }
    return "";
}

}  // namespace aero::server
