#include "game/plane/plane_data.h"

#include "engine/math/mathf.h"

namespace aero {

// Interaction() is in plane_data_interaction.cpp, so that what reads records (the planes file, its
// tools and fuzz targets) links without the game's flow.

int PlaneData::fireRate() const {
    return Mathf::RoundToInt(60.f / bulletCooldownTime);
}

int PlaneData::missileRate() const {
    return Mathf::RoundToInt(60.f / missileCooldownTime);
}

}  // namespace aero
