#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/flow/game_states.h"
#include "game/world/generated_template.h"

namespace aero {

class GameEvents;
class GameObject;
class ObjectTemplate;

/// The generated scenery of the game scene: a square grid of islands, each shifted, turned and
/// sized at random, and a scatter of clouds. Built 0.5 s after start and again 1 s after every
/// change to MainMenu; each build destroys the previous field first. It can also build a ring of
/// danger clouds, which only the authoring commands ask for.
///
/// Islands and clouds are children of the generator; the danger-zone container is a free object
/// at the world origin holding its clouds. Nothing here uses the object pool.
class IslandGeneration : public Behaviour {
  public:
    GameEvents* gameEvents = nullptr;
    /// Must hold at least one entry when a field is built.
    std::vector<GeneratedTemplate> islandTemplates;
    int rows = 5;     // along world z
    int columns = 5;  // along world x
    int gap = 100;
    /// Largest random shift of an island along each horizontal axis.
    float randomGaps = 10.f;
    int height = -50;
    const ObjectTemplate* cloudTemplate = nullptr;
    int numberOfClouds = 20;
    int cloudAreaRadius = 300;
    float cloudHeight = 0.f;
    const ObjectTemplate* dangerCloud = nullptr;
    int numObjects = 12;
    float dangerZoneRadius = 30.f;
    /// World height of the danger-zone clouds.
    float groundHeight = 0.f;

    /// The islands of the current field.
    std::vector<Ref<GameObject>> generatedObjects;
    /// The clouds of the current field.
    std::vector<Ref<GameObject>> clouds;
    /// The "DangerZone" container first, then its clouds.
    std::vector<Ref<GameObject>> dangerZoneClouds;

    /// Waits `waitTime` seconds, then builds the islands and the clouds. An empty template list
    /// ends the routine after the old islands are gone (logged as an error); the clouds stay.
    Routine GenerateBackground(float waitTime);

    /// Replaces the islands and moves the generator so that the grid is centred on the origin.
    /// std::out_of_range when islandTemplates is empty (the old islands are gone by then).
    void GenerateIslands();
    /// Does nothing to an empty field; otherwise also moves the generator to the origin.
    void DestroyIslands();
    void GenerateClouds();
    void RemoveClouds();
    /// Replaces the ring, centred on the generator's position at the time of the call.
    void GenerateDangerZone();
    void DestroyDangerZone();

    /// The point at whole-degree angle `a` (from +z towards +x) on a horizontal circle about
    /// `centre`, at groundHeight rather than the centre's height.
    Vector3 RandomCircle(Vector3 centre, float radius, int a) const;

    void HandleGameStateChange(GameStates state);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    bool subscribed_ = false;
};

}  // namespace aero
