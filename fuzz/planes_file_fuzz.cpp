/*
 * Parses arbitrary bytes as a plane list and checks each accepted plane against fixed bounds and
 * against the list's own reference plane; a refusal must carry a short message.
 */
#include <cmath>

#include "fuzz_support.h"
#include "game/plane/plane_data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using aero::fuzz::Require;
    try {
        const aero::PlaneDataList planes =
            aero::PlaneDataFile::Parse(aero::fuzz::Text(data, size), "planes.json");
        Require(!planes.list.empty(), "an accepted file holds a plane");
        // Holds the upper limits for speed and health, so an accepted list must have it set.
        const aero::PlaneData& max = *planes.maxPlaneData;
        for (const auto& plane : planes.list) {
            Require(std::isfinite(plane->maxForwardSpeed) && plane->maxForwardSpeed > 0.f &&
                        plane->maxForwardSpeed <= max.maxForwardSpeed,
                    "a plane's speed is finite, positive and within the reference");
            // The floor keeps one over the cooldown at 100 or less; a NaN fails the comparison as
            // well.
            Require(plane->bulletCooldownTime >= 0.01f && plane->missileCooldownTime >= 0.01f,
                    "cooldowns give a finite rate");
            Require(plane->numberOfBulletFired >= 1 && plane->numberOfBulletFired <= 32,
                    "a volley has a bounded number of bullets");
            Require(plane->maxHealth >= 1 && plane->maxHealth <= max.maxHealth,
                    "health is positive and within the reference");
        }
    } catch (const aero::PlaneDataFileError& error) {
        aero::fuzz::RequireShortMessage(error.what());
    }
    return 0;
}
