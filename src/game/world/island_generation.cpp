/*
 * Builds and clears the scenery around the world origin: a grid of islands, a scatter of clouds
 * and, on request, a ring of danger clouds. Start and each change to MainMenu launch
 * GenerateBackground, which waits, builds the islands and then the clouds. Each generate method
 * first calls its own destroy method, and the lists of references are what those destroy methods
 * work from, so every new object has to be added to its list. Islands come before clouds because
 * building them moves the generator, which would carry its child clouds along.
 */
#include "game/world/island_generation.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/diag/log.h"
#include "engine/math/mathf.h"
#include "engine/random/random.h"
#include "game/flow/extension_methods.h"
#include "game/flow/game_events.h"

namespace aero {
namespace {

// Skips references whose object is already gone and empties the list, so a second call on the same
// list does nothing.
void DestroyAll(Engine& engine, std::vector<Ref<GameObject>>& objects) {
    for (const Ref<GameObject>& ref : objects) {
        if (GameObject* object = ref.Get()) {
            engine.Destroy(object);
        }
    }
    objects.clear();
}

}  // namespace

void IslandGeneration::Start() {
    // Does not depend on `gameEvents`: without it this first build still happens, but no menu
    // change triggers another.
    StartCoroutine(GenerateBackground(0.5f));
    if (gameEvents) {
        gameEvents->OnGameStateChange.AddListener(this, &IslandGeneration::HandleGameStateChange);
        subscribed_ = true;
    }
}

void IslandGeneration::OnDestroy() {
    // An object destroyed before Start ran has added no listener, and `subscribed_` keeps it from
    // removing one.
    if (subscribed_ && gameEvents) {
        gameEvents->OnGameStateChange.RemoveListener(this,
                                                     &IslandGeneration::HandleGameStateChange);
        subscribed_ = false;
    }
}

void IslandGeneration::HandleGameStateChange(GameStates state) {
    // A field built for the menu stays through the run and the end screen.
    if (state == GameStates::MainMenu) {
        StartCoroutine(GenerateBackground(1.f));
    }
}

Routine IslandGeneration::GenerateBackground(float waitTime) {
    co_await WaitSeconds(waitTime);
    try {
        GenerateIslands();
    } catch (const std::out_of_range& error) {
        // A scene without island templates keeps playing, with no islands and its old clouds.
        Log::Error(std::string("IslandGeneration: ") + error.what());
        co_return;
    }
    GenerateClouds();
}

void IslandGeneration::GenerateIslands() {
    DestroyIslands();
    // Only a single-row or single-column layout of three or more islands reaches this index, and
    // then that one island stays on its grid point.
    const int middle = rows * columns / 2 + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const GeneratedTemplate& entry = ExtensionMethods::RandomItem(islandTemplates);
            GameObject* island = entry.model->Instantiate(&transform());
            Transform& t = island->transform();
            // World coordinates: with a gap of 100, row 2 and column 3 give (300, -50, 200), which
            // the final shift of a 5 by 5 grid turns into (100, -50, 0).
            t.SetPosition(Vector3(static_cast<float>(c * gap), static_cast<float>(height),
                                  static_cast<float>(r * gap)));
            generatedObjects.emplace_back(island);
            // In the default 5 by 5 grid `middle` is 25 / 2 + 1 = 13, above every index, so all
            // islands are shifted. With 10 for `randomGaps` and a gap of 100, neighbours in a row
            // stay at least 80 apart along x.
            if (c != middle && r != middle) {
                const float dx = Random::Range(-randomGaps, randomGaps);
                t.SetPosition(t.Position() + Vector3(dx, 0.f, 0.f));
                const float dz = Random::Range(-randomGaps, randomGaps);
                t.SetPosition(t.Position() + Vector3(0.f, 0.f, dz));
            }
            if (entry.canBeScaled) {
                // The factor replaces the scale the copy came with and does not multiply it.
                const float s = Random::Range(8.f, 15.f);
                t.SetLocalScale(Vector3(s, s, s));
            }
            // Only the turn about y is random; the copy keeps its own x and z angles.
            const Vector3 euler = t.EulerAngles();
            t.SetEulerAngles(Vector3(euler.x, Random::Range(-360.f, 360.f), euler.z));
        }
    }
    // Islands were placed at world positions, so these moves carry the grid onto the origin (and
    // a first build also shifts it by the negative of wherever the scene put the generator).
    transform().SetPosition(Vector3::Zero());
    // Integer division puts column `columns / 2` at x = 0. Before the random shifts, 5 columns
    // span -200 to 200 and 4 columns span -200 to 100; rows do the same along z.
    transform().SetPosition(Vector3(static_cast<float>(-(columns / 2) * gap), 0.f,
                                    static_cast<float>(-(rows / 2) * gap)));
}

void IslandGeneration::DestroyIslands() {
    // The early return leaves the generator where it stands, so GenerateIslands zeroes the
    // position itself.
    if (generatedObjects.empty()) {
        return;
    }
    DestroyAll(gameObject().GetEngine(), generatedObjects);
    transform().SetPosition(Vector3::Zero());
}

void IslandGeneration::GenerateClouds() {
    RemoveClouds();
    const auto radius = static_cast<float>(cloudAreaRadius);
    for (int i = 0; i < numberOfClouds; ++i) {
        const Vector2 p = Random::InsideUnitCircle();
        GameObject* cloud = cloudTemplate->Instantiate(&transform());
        clouds.emplace_back(cloud);
        // Set in world space, so the scatter is centred on the origin even though the parent has
        // been shifted; the y of the disc point becomes world z.
        cloud->transform().SetPosition(Vector3(p.x * radius, cloudHeight, p.y * radius));
        cloud->transform().SetEulerAngles(Vector3(90.f, Random::Range(-360.f, 360.f), 0.f));
    }
}

void IslandGeneration::RemoveClouds() {
    DestroyAll(gameObject().GetEngine(), clouds);
}

void IslandGeneration::GenerateDangerZone() {
    DestroyDangerZone();
    Engine& engine = gameObject().GetEngine();
    GameObject* container = engine.CreateObject("DangerZone");
    // Listed with its clouds so that DestroyDangerZone removes the container too.
    dangerZoneClouds.emplace_back(container);
    const Vector3 centre = transform().Position();
    for (int i = 0; i < numObjects; ++i) {
        // Whole degrees: 12 objects stand 30 apart, from 0 to 330. With 7 the step is 51 and the
        // last stands at 306, leaving 54 degrees to the first. A count of zero never reaches the
        // division.
        const int a = 360 / numObjects * i;
        GameObject* cloud = engine.Instantiate(
            *dangerCloud, RandomCircle(centre, dangerZoneRadius, a), Quaternion::Identity());
        cloud->transform().SetParent(&container->transform(), true);
        dangerZoneClouds.emplace_back(cloud);
    }
}

void IslandGeneration::DestroyDangerZone() {
    DestroyAll(gameObject().GetEngine(), dangerZoneClouds);
}

// Sine goes to x and cosine to z, so with a radius of 30 angle 0 lies 30 along +z from the centre
// and angle 90 lies 30 along +x.
Vector3 IslandGeneration::RandomCircle(Vector3 centre, float radius, int a) const {
    const float angle = static_cast<float>(a) * Mathf::Deg2Rad;
    return Vector3(centre.x + radius * std::sin(angle), groundHeight,
                   centre.z + radius * std::cos(angle));
}

}  // namespace aero
