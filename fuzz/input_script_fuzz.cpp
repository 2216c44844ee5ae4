/*
 * Parses arbitrary bytes as an input script and checks that accepted entries are ordered, finite
 * and bounded, and that a refusal carries a short message.
 */
#include <cmath>
#include <stdexcept>

#include "engine/input/input_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using aero::fuzz::Require;
    try {
        const aero::InputScript script = aero::InputScript::Parse(aero::fuzz::Text(data, size));
        double last = 0.0;
        for (const aero::InputScript::Entry& entry : script.entries) {
            // With last starting at 0, a negative first time fails too; equal times pass, so 1, 1,
            // 2 is in order.
            Require(std::isfinite(entry.t) && entry.t >= last, "times are finite and in order");
            Require(std::isfinite(entry.value.x) && std::isfinite(entry.value.y),
                    "values are finite");
            Require(std::fabs(entry.value.x) <= 100000.f && std::fabs(entry.value.y) <= 100000.f,
                    "values are within a control's range");
            last = entry.t;
        }
    } catch (const std::invalid_argument& error) {
        aero::fuzz::RequireShortMessage(error.what());
    }
    return 0;
}
