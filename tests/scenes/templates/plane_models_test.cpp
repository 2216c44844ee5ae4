/*
 * Checks that the plane records in the shipped JSON file become usable models and can be flown.
 * Loading attaches a named template to a record, and the tests instantiate it to look for its
 * parts and gun pivots. The gun point arithmetic and the lookup by name are then tested without
 * any game object. The last test builds the player plane from the loaded list and swaps it through
 * the records. Tests that create game objects construct an Engine first and keep it alive to their
 * end.
 */
#include "scenes/templates/plane_models.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "game/flow/game_events.h"
#include "game/plane/plane_controller.h"
#include "game/plane/plane_data_list.h"

namespace aero::test {
namespace {

const std::filesystem::path kShippedPlanes =
    std::filesystem::path(AERO_SOURCE_DIR) / "data" / "planes.json";

TEST(PlaneModels, EveryShippedPlaneGetsANamedModelWithItsGunPoints) {
    Engine engine;
    const PlaneDataList planes = PlaneModels::LoadPlanes(kShippedPlanes);
    std::set<std::string> names;
    for (const auto& record : planes.list) {
        SCOPED_TRACE(record->id);
        ASSERT_NE(record->visualModel, nullptr);
        // insert reports false in second for a name already in the set, so two records sharing a
        // model fail here.
        EXPECT_TRUE(names.insert(record->visualModel->Name()).second) << "one model per plane";
        EXPECT_EQ(PlaneModels::Find(record->visualModel->Name()), record->visualModel);

        GameObject* model = record->visualModel->Instantiate();
        const Transform& root = model->transform();
        EXPECT_EQ(model->Name(), record->visualModel->Name());
        EXPECT_NE(root.Find("Body"), nullptr);
        EXPECT_NE(root.Find("Propeller"), nullptr);
        const int guns = record->numberOfBulletFired;
        std::set<std::pair<float, float>> spots;
        // Running to at least 2 lets a single-gun plane be checked for the absence of both Pivot1
        // and Pivot2. With three guns, i goes from 1 to 3 and a pivot is required each time.
        for (int i = 1; i <= std::max(guns, 2); ++i) {
            const Transform* pivot = root.Find("Pivot" + std::to_string(i));
            if (guns == 1 || i > guns) {
                EXPECT_EQ(pivot, nullptr) << "Pivot" << i;
                continue;
            }
            ASSERT_NE(pivot, nullptr) << "Pivot" << i;
            const Vector3 at = pivot->LocalPosition();
            // Height is left out of the pair, so two guns that differ only in y count as stacked.
            EXPECT_TRUE(spots.insert({at.x, at.z}).second) << "guns side by side, not stacked";
            EXPECT_LT(std::abs(at.x), 2.f) << "on the wings";
        }
    }
}

TEST(PlaneModels, GunPointsPairOnTheWingsWithAnOddOneOnTheNose) {
    EXPECT_LT(PlaneModels::GunPoint(0, 2).x, 0.f);
    EXPECT_EQ(PlaneModels::GunPoint(1, 2).x, -PlaneModels::GunPoint(0, 2).x);
    EXPECT_EQ(PlaneModels::GunPoint(2, 3).x, 0.f);
    EXPECT_GT(PlaneModels::GunPoint(2, 3).z, PlaneModels::GunPoint(0, 3).z) << "ahead of the wings";
    // With four guns, index 2 opens the second pair, which must sit farther out than the first.
    EXPECT_GT(std::abs(PlaneModels::GunPoint(2, 4).x), std::abs(PlaneModels::GunPoint(0, 4).x));
}

TEST(PlaneModels, AModelNameKeepsItsGunCount) {
    const ObjectTemplate& first = PlaneModels::Get("models_test_pair", 2);
    // Comparing addresses shows that a repeated Get returns the existing template instead of
    // building another.
    EXPECT_EQ(&PlaneModels::Get("models_test_pair", 2), &first);
    EXPECT_THROW(PlaneModels::Get("models_test_pair", 3), std::invalid_argument);
    EXPECT_EQ(PlaneModels::Find("models_test_none"), nullptr);
}

TEST(BuildPlayerPlane, ConfiguresTheSphereTheEventsAndTheFirstPlane) {
    Engine engine;
    auto& events = engine.Asset<GameEvents>();
    const PlaneDataList planes = PlaneModels::LoadPlanes(kShippedPlanes);
    PlaneController* plane = BuildPlayerPlane(events, planes);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(PlaneController::Instance, plane);
    EXPECT_EQ(plane->worldRadius, PlaneModels::kWorldRadius);
    EXPECT_EQ(plane->flyHeight, PlaneModels::kFlyHeight);
    EXPECT_EQ(plane->gameEvents, &events);
    // The controller points at the record inside the list and not at a copy.
    EXPECT_EQ(plane->data, planes.list.front().get());
    EXPECT_EQ(plane->currentHealth, planes.list.front()->maxHealth) << "woke with its data";
    ASSERT_NE(plane->visual.Get(), nullptr);
    EXPECT_EQ(plane->visual->Name(), planes.list.front()->visualModel->Name());
    EXPECT_EQ(events.OnGameStateChange.ListenerCount(), 1u);

    // Every shipped record can be flown: its gun points are all there.
    for (const auto& record : planes.list) {
        plane->InstantiateNewPlane(*record);
        // A single-gun model has no Pivot child, yet one non-null entry is still expected for it.
        ASSERT_EQ(plane->pivots.size(), static_cast<std::size_t>(record->numberOfBulletFired));
        for (const Ref<Transform>& pivot : plane->pivots) {
            EXPECT_NE(pivot.Get(), nullptr) << record->id;
        }
    }

    PlaneDataList empty;
    EXPECT_THROW(BuildPlayerPlane(events, empty), std::invalid_argument);
}

}  // namespace
}  // namespace aero::test
