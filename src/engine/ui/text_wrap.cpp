/*
 * Wraps text greedily: each existing line is split at spaces and refilled word by word, with a
 * break put in when the next word would make it too wide.
 */
#include "engine/ui/text_wrap.h"

#include "engine/ui/text.h"

namespace aero {
namespace {

void WrapLine(std::string_view line, float width, float fontSize, bool bold, std::string& out) {
    std::string current;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        // Runs of spaces give empty words, which are skipped, so leading and trailing spaces
        // vanish and inner runs shrink to one.
        const std::string_view word = line.substr(start, end - start);
        start = end + 1;
        if (word.empty()) {
            continue;
        }
        std::string longer =
            current.empty() ? std::string(word) : current + " " + std::string(word);
        // The whole candidate line is measured, not a sum of words. With the approximate measure
        // at size 10 and width 30, "aa bb" (27.5) fits and "aa bb cc" (44) breaks before "cc".
        if (!current.empty() && Text::Measure(longer, fontSize, bold).x > width) {
            out += current;
            out += '\n';
            current = std::string(word);
        } else {
            current = std::move(longer);
        }
    }
    out += current;
}

}  // namespace

std::string WrapText(std::string_view text, float width, float fontSize, bool bold) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        WrapLine(text.substr(start, end == std::string_view::npos ? end : end - start), width,
                 fontSize, bold, out);
        // The last piece ends here without a break; text ending in '\n' reaches this with an empty
        // piece, so its final break is kept.
        if (end == std::string_view::npos) {
            return out;
        }
        out += '\n';
        start = end + 1;
    }
}

}  // namespace aero
