/*
 * Checks the arithmetic on plane records: the per-minute rates derived from cooldowns, the power
 * score, and the ranking built from that score. Records are made in code, without a data file, so
 * each expected number can be worked out from the values beside it. The ranking test calls
 * orderPlaneData twice on one list to show that each run replaces the earlier result.
 */
#include "game/plane/plane_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/plane/plane_data_list.h"

namespace aero::test {
namespace {

// Sets the id and the six values that enter Power; the remaining fields keep their defaults.
std::shared_ptr<PlaneData> Plane(std::string id, float speed, int health, float turn,
                                 float gunCooldown, int bullets, float missileCooldown) {
    auto data = std::make_shared<PlaneData>();
    data->id = std::move(id);
    data->maxForwardSpeed = speed;
    data->maxHealth = health;
    data->yRotationSpeed = turn;
    data->bulletCooldownTime = gunCooldown;
    data->numberOfBulletFired = bullets;
    data->missileCooldownTime = missileCooldown;
    return data;
}

TEST(PlaneData, RatesAreRoundedPerMinuteWithHalvesToEven) {
    struct Case {
        float cooldown;
        int rate;
    };
    // 60 / 24 = 2.5 goes down to 2 and 60 / 40 = 1.5 goes up to 2, both to the even neighbour.
    // Rounding halves upwards would give 3 for the first. 60 / 0.35 is about 171.43, hence 171.
    const Case cases[] = {{0.4f, 150},         {0.8f, 75}, {0.35f, 171}, {24.f, 2} /* 2.5 */,
                          {40.f, 2} /* 1.5 */, {20.f, 3},  {7.f, 9} /* 8.57 */};
    for (const Case& c : cases) {
        PlaneData data;
        data.bulletCooldownTime = c.cooldown;
        data.missileCooldownTime = c.cooldown;
        EXPECT_EQ(data.fireRate(), c.rate) << "cooldown " << c.cooldown;
        EXPECT_EQ(data.missileRate(), c.rate) << "cooldown " << c.cooldown;
    }
}

TEST(PlaneDataList, PowerAddsSpeedHealthTurnBulletsPerSecondAndMissilesPerMinute) {
    struct Case {
        float speed;
        int health;
        float turn, gunCooldown;
        int bullets;
        float missileCooldown, power;
    };
    // The last two terms are bullets / gun cooldown and 60 / missile cooldown. In the third row
    // these are 3 / 0.25 = 12 and 60 / 6 = 10.
    const Case cases[] = {
        {300, 100, 60, 0.5f, 2, 20, 467},  // 300 + 100 + 60 + 4 + 3
        {199, 50, 30, 1.f, 1, 60, 281},    // 199 + 50 + 30 + 1 + 1
        {250, 120, 90, 0.25f, 3, 6, 482},  // 250 + 120 + 90 + 12 + 10
        {200, 100, 50, 0.4f, 0, 30, 352},  // no guns: 200 + 100 + 50 + 0 + 2
    };
    for (const Case& c : cases) {
        const auto data =
            Plane("p", c.speed, c.health, c.turn, c.gunCooldown, c.bullets, c.missileCooldown);
        EXPECT_FLOAT_EQ(PlaneDataList::Power(*data), c.power)
            << c.speed << " km/h, " << c.health << " hp, " << c.turn << " deg/s, " << c.bullets
            << " bullets every " << c.gunCooldown << " s, a missile every " << c.missileCooldown
            << " s";
    }
}

TEST(PlaneDataList, OrderingRanksWeakestFirstAndKeepsTiesInListOrder) {
    PlaneDataList planes;
    planes.list = {
        Plane("strong", 300, 200, 100, 0.5f, 2, 20),  // 607
        Plane("tie-a", 250, 100, 60, 0.5f, 2, 20),    // 417
        Plane("weak", 199, 50, 30, 1, 1, 60),         // 281
        Plane("tie-b", 240, 110, 60, 0.5f, 2, 20),    // 417
        Plane("tie-c", 250, 100, 60, 0.5f, 2, 20),    // 417
    };
    // If the ranking were appended to, this entry would remain and the order below would have six
    // ids instead of five.
    planes.listOrderByPowers.emplace_back(0.f, planes.list[0]);  // stale entry from a past run

    planes.orderPlaneData();
    std::vector<std::string> order;
    for (const ListOrderByPower& entry : planes.listOrderByPowers) {
        order.push_back(entry.data->id);
        EXPECT_FLOAT_EQ(entry.power, PlaneDataList::Power(*entry.data)) << entry.data->id;
    }
    EXPECT_THAT(order, ::testing::ElementsAre("weak", "tie-a", "tie-b", "tie-c", "strong"));
    EXPECT_EQ(planes.listOrderByPowers[0].data, planes.list[2]) << "the same record, not a copy";

    // An empty list must clear the old ranking too.
    planes.list.clear();
    planes.orderPlaneData();
    EXPECT_TRUE(planes.listOrderByPowers.empty());
}

}  // namespace
}  // namespace aero::test
