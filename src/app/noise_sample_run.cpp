/*
 * Evaluates the planet noise at points read from a stream, one result line for each input line.
 * ParsePoint checks a whole line before anything is computed, and the first bad line ends the run;
 * empty input succeeds and prints nothing.
 */
#include "app/noise_sample_run.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/planet/noise.h"

namespace aero {
namespace {

// Fills `coordinates` from left to right. "1 2 3" passes; "1 2" fails because no third number is
// left, and "1,2,3" because a comma follows the first. The carriage return counts as blank so that
// lines ending in CRLF are read too.
bool ParsePoint(std::string_view line, float (&coordinates)[3]) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::size_t at = 0;
    for (float& value : coordinates) {
        while (at < line.size() && blank(line[at])) {
            ++at;
        }
        const auto [end, error] =
            std::from_chars(line.data() + at, line.data() + line.size(), value);
        // The error test comes first because `value` stays unset when parsing fails. `from_chars`
        // also accepts "inf" and "nan", which `isfinite` turns away.
        if (error != std::errc() || !std::isfinite(value) ||
            (end != line.data() + line.size() && !blank(*end))) {
            return false;
        }
        at = static_cast<std::size_t>(end - line.data());
    }
    while (at < line.size() && blank(line[at])) {
        ++at;
    }
    // Anything but blanks after the third number, such as the 4 in "1 2 3 4", makes the line
    // invalid.
    return at == line.size();
}

}  // namespace

int RunNoiseSample(std::istream& in, std::ostream& out, std::ostream& err) {
    const PlanetGeneration::Noise noise;
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        float p[3];
        if (!ParsePoint(line, p)) {
            // Pushes out the results so far before the message appears on the other stream.
            out.flush();
            err << "aerolancet: --noise-sample: line " << number
                << ": expected three finite numbers \"x y z\", got '" << line << "'\n";
            return 2;
        }
        char text[32];
        std::snprintf(text, sizeof text, "%.9g\n",
                      static_cast<double>(noise.Evaluate({p[0], p[1], p[2]})));
        out << text;
    }
    return 0;
}

}  // namespace aero
