/*
 * Turns the adapter map into one log line in name order, for example "a: Ready (up); b: NotReady",
 * with no parentheses for a source without a description.
 */
#include "engine/ads/initialization_status.h"

namespace aero {

std::string InitializationStatus::ToString() const {
    if (adapterStatusMap.empty()) {
        return "no ad sources";
    }
    std::string text;
    for (const auto& [name, status] : adapterStatusMap) {
        if (!text.empty()) {
            text += "; ";
        }
        text += name;
        text +=
            status.initializationState == AdapterStatus::State::Ready ? ": Ready" : ": NotReady";
        if (!status.description.empty()) {
            text += " (" + status.description + ")";
        }
    }
    return text;
}

}  // namespace aero
