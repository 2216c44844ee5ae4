#pragma once

#include <vector>

#include "game/world/generated_template.h"

namespace aero {

class GameEvents;
class IslandGeneration;
class ObjectTemplate;

/// The models of the game scene's island field, made on first use and kept for the program's life.
/// Each root carries its model name, by which the renderer attaches meshes.
///
/// Islands are authored about one unit across, their top at local y = 0; scalable ones are sized
/// 8 to 15 times by the build. The atoll and the lighthouse rock are authored at their final size
/// (the root's scale) and are never scaled: the atoll's lagoon and the lighthouse must stay in
/// proportion to the planes.
/// Clouds are authored lying in their local x–y plane, because the build pitches every cloud by
/// 90° about x to lie flat; the danger cloud is placed unrotated and is authored upright.
class IslandField {
  public:
    static constexpr const char* kGeneratorName = "IslandGeneration";
    static constexpr const char* kRoundIslandModel = "island_round";
    static constexpr const char* kLongIslandModel = "island_long";
    static constexpr const char* kTwinIslandModel = "island_twin";
    static constexpr const char* kAtollModel = "island_atoll";
    static constexpr const char* kLighthouseRockModel = "island_lighthouse_rock";
    static constexpr const char* kCloudModel = "cloud";
    static constexpr const char* kDangerCloudModel = "danger_cloud";

    /// The fixed scales of the models that are not scaled by the build.
    static constexpr float kAtollScale = 14.f;
    static constexpr float kLighthouseRockScale = 9.f;
    /// Between the plane parked at the origin on the menu and the islands at −50, so that no cloud
    /// cuts through the plane seen by the stage camera.
    static constexpr float kCloudHeight = -25.f;

    static const ObjectTemplate& RoundIsland();
    static const ObjectTemplate& LongIsland();
    static const ObjectTemplate& TwinIsland();
    static const ObjectTemplate& Atoll();
    static const ObjectTemplate& LighthouseRock();
    static const ObjectTemplate& Cloud();
    static const ObjectTemplate& DangerCloud();

    /// Every island model once, the atoll and the lighthouse rock with canBeScaled off.
    static std::vector<GeneratedTemplate> IslandTemplates();
};

/// Creates, in the active scene, the "IslandGeneration" object at the origin with the generator
/// listening on `events`, IslandField's templates and clouds at kCloudHeight; its other settings
/// keep the generator's defaults (a 5 × 5 grid 100 apart at −50, 20 clouds over a 300 disc, a
/// 12-cloud danger ring of radius 30).
IslandGeneration* BuildIslandField(GameEvents& events);

}  // namespace aero
