#include <stdexcept>

#include "engine/input/input_action_parser.h"
#include "fuzz_support.h"

// The reading and checking of a description; building the set from it can refuse nothing more.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using aero::fuzz::Require;
    try {
        const aero::detail::InputActionDescription description =
            aero::detail::InputActionParser::Read(aero::fuzz::Text(data, size));
        for (const auto& map : description.maps) {
            for (const auto& action : map.actions) {
                for (const auto& slot : action.slots) {
                    Require(slot.bindingIndex < action.bindings.size(),
                            "a slot names one of its action's bindings");
                    for (const auto& part : slot.parts) {
                        Require(part.bindingIndex < action.bindings.size(),
                                "a composite part names one of its action's bindings");
                    }
                }
            }
        }
    } catch (const std::invalid_argument& error) {
        // Names quoted in the message are the description's own, so the limit grows with it.
        aero::fuzz::RequireShortMessage(error.what(), 2000 + 4 * size);
    }
    return 0;
}
