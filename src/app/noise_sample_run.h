#pragma once

#include <istream>
#include <ostream>

namespace aero {

/// --noise-sample: each line of `in` holds three numbers "x y z"; prints the planet noise (seed 0)
/// at that point with 9 significant digits, one a line, as it goes. A line that is not three
/// finite numbers stops it with a message naming the line: status 2 (0 otherwise).
int RunNoiseSample(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace aero
