/*
 * Tests how enemy waves are timed, sized, placed and cleared away, first with a lone spawner and
 * then in a scene with real planes. In the first part, probe planes record every spawn and keep
 * the roster's counts, while tests announce game states and kill probes at chosen times. A death
 * is answered inside its own announcement, so the wave it brings can be read straight after the
 * kill. Times count from the start of the run and must not go backwards, as the clock only moves
 * forward.
 */
#include "game/director/enemy_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/diag/log.h"
#include "engine/pool/object_pool.h"
#include "engine/random/random.h"
#include "game/combat/alive.h"
#include "game/combat/gain_coin.h"
#include "game/combat/gain_health.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_controller.h"
#include "game/plane/plane_data_list.h"
#include "game/screens/canvas_manager.h"
#include "scenes/config/game_data.h"
#include "scenes/config/game_layers.h"
#include "scenes/enemy_spawner.h"
#include "scenes/layouts/screens.h"
#include "scenes/templates/enemy_templates.h"
#include "scenes/templates/plane_models.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

/// One instance the pool handed out for an enemy template.
struct SpawnRecord {
    // Copied from the probe, whose template decides whether it is a boss.
    bool boss = false;
    Vector3 position;
    Quaternion rotation;
    const Transform* parent = nullptr;
};

// GoogleTest finds this function by its name and argument type, and uses it to print a record when
// a matcher fails.
void PrintTo(const SpawnRecord& r, std::ostream* os) {
    *os << (r.boss ? "boss" : "plane") << " at (" << r.position.x << ", " << r.position.y << ", "
        << r.position.z << ")";
}

/// An enemy plane reduced to its books: it lists and counts itself at spawn and, when killed,
/// lowers the count, counts the kill, announces the death, unlists itself and goes back to the
/// pool, in the order an enemy plane's death does.
class EnemyProbe : public Behaviour {
  public:
    // This field and the three pointers are filled in by AddProbe while the template builds the
    // object. They must be set before the first spawn, because OnSpawned writes through them.
    bool boss = false;
    GameEvents* events = nullptr;
    std::vector<SpawnRecord>* spawns = nullptr;
    int* despawns = nullptr;

    void Kill() {
        EnemyRoster& roster = *EnemyRoster::Instance;
        // The count goes down before the announcement because the spawner decides by it. With 2
        // planes, it reads 1 when the death is heard, and a wave of 2 brings it to 3.
        --roster.EnemyCount;
        roster.SetEnemyKilled(roster.EnemyKilled() + 1);
        events->OnEnemyDeath.Invoke();
        // The wave has already been added to the list by now, so the dead plane has to be removed
        // by identity and not by its position at the end.
        EnemyRoster::Unlist(roster.activeEnemiesList, gameObject());
        ObjectPool::Current().Despawn(gameObject());
    }

  protected:
    // Runs each time the pool hands the plane out, so a reused plane is listed and counted again.
    // The pose and parent are already set here, which the record depends on.
    void OnSpawned() override {
        EnemyRoster& roster = *EnemyRoster::Instance;
        roster.activeEnemiesList.emplace_back(&gameObject());
        ++roster.EnemyCount;
        spawns->push_back(
            {boss, transform().Position(), transform().Rotation(), transform().Parent()});
    }
    void OnDespawned() override { ++*despawns; }
};

/// A spawner on its own, with probe planes for its templates and a player standing still at
/// `kPlayerAt`; pickups are the real coin and heart behaviours without trigger volumes. States are
/// announced on the channel, so no game manager is involved.
class EnemyManagerTest : public ::testing::Test {
  protected:
    // Away from zero on every axis, so a wave placed around the world's origin would not pass for
    // one around the player.
    static constexpr Vector3 kPlayerAt{3.f, 420.f, -7.f};

    EnemyManagerTest() {
        Log::SetEnabled(true);
        Log::SetSink([this](LogLevel, std::string_view line) { logLines.emplace_back(line); });
        run().gameEvents = &events();
        // Stays open to the end of the constructor, so it spans both the creation of the spawner
        // and the wiring of its fields.
        Engine::ConstructionScope scope(engine);
        player = GameObject::Create("Player");
        player->transform().SetPosition(kPlayerAt);
        spawner = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
        spawner->gameEvents = &events();
        spawner->gameloopData = &run();
        spawner->AIPlaneTemplate = &fighter;
        spawner->AIBossPlaneTemplate = &boss;
        spawner->player = &player->transform();
    }

    // The sink holds a pointer to this fixture and would outlast it, so it is removed before the
    // members are destroyed.
    ~EnemyManagerTest() override { Log::SetSink(nullptr); }

    GameEvents& events() { return engine.Asset<GameEvents>(); }
    GameloopData& run() { return engine.Asset<GameloopData>(); }
    void Announce(GameStates state) { events().OnGameStateChange.Invoke(state); }

    /// After some time on the menu, so that the age of a run differs from the clock.
    void StartRun() {
        clock.Seconds(30.0);
        runStart = clock.Now();
        Announce(GameStates::GameStarted);
    }
    /// Runs frames until `seconds` into the current run.
    void At(double seconds) { clock.Until(runStart + seconds); }

    // The index is checked, so asking for a plane that is not there throws instead of reading past
    // the list.
    EnemyProbe& Listed(std::size_t index) {
        return *spawner->activeEnemiesList.at(index)->GetComponent<EnemyProbe>();
    }
    /// Kills the first listed plane and gives what the spawner sent in reply.
    std::vector<SpawnRecord> KillOne() {
        // Whatever is added beyond this size during the kill is the reply. It is returned as a
        // copy, so later spawns cannot change it.
        const std::size_t before = spawns.size();
        Listed(0).Kill();
        return {spawns.begin() + static_cast<std::ptrdiff_t>(before), spawns.end()};
    }

    static int Bosses(const std::vector<SpawnRecord>& wave) {
        return static_cast<int>(
            std::count_if(wave.begin(), wave.end(), [](const SpawnRecord& r) { return r.boss; }));
    }
    static int Planes(const std::vector<SpawnRecord>& wave) {
        return static_cast<int>(wave.size()) - Bosses(wave);
    }

    std::vector<std::string> logLines;
    Engine engine;
    FrameClock clock{engine};
    std::vector<SpawnRecord> spawns;
    int despawns = 0;
    // The templates capture this fixture, because the probes they build report to its list and its
    // counter.
    ObjectTemplate fighter{"ProbeFighter", [this](GameObject& root) { AddProbe(root, false); }};
    ObjectTemplate boss{"ProbeBoss", [this](GameObject& root) { AddProbe(root, true); }};
    ObjectTemplate coin{"ProbeCoin", [](GameObject& root) { root.AddComponent<GainCoin>(); }};
    ObjectTemplate heart{"ProbeHeart", [](GameObject& root) { root.AddComponent<GainHealth>(); }};
    GameObject* player = nullptr;
    EnemyManager* spawner = nullptr;
    double runStart = 0.0;

  private:
    void AddProbe(GameObject& root, bool isBoss) {
        auto* probe = root.AddComponent<EnemyProbe>();
        probe->boss = isBoss;
        probe->events = &events();
        probe->spawns = &spawns;
        probe->despawns = &despawns;
    }
};

TEST_F(EnemyManagerTest, WakingMakesItTheSharedSpawnerAndDestroyingClearsThat) {
    EXPECT_EQ(EnemyManager::Instance, spawner);
    // The spawner is also the roster that planes and pickups write to. The cast compares the
    // pointers as the base type.
    EXPECT_EQ(EnemyRoster::Instance, static_cast<EnemyRoster*>(spawner));
    Destroy(&spawner->gameObject());
    clock.Frames(1);
    EXPECT_EQ(EnemyManager::Instance, nullptr);
    EXPECT_EQ(EnemyRoster::Instance, nullptr);
}

TEST_F(EnemyManagerTest, RunOpensWithOneWaveAroundThePlayerAndTheLockOut) {
    StartRun();
    ASSERT_THAT(spawns, SizeIs(2));
    EXPECT_EQ(Bosses(spawns), 0);
    EXPECT_EQ(spawner->EnemyCount, 2);
    EXPECT_THAT(spawner->activeEnemiesList, SizeIs(2));
    for (const SpawnRecord& record : spawns) {
        EXPECT_EQ(record.parent, &spawner->transform());
        // Planes are spawned without a turn of their own, whatever direction they will fly in.
        EXPECT_EQ(record.rotation, Quaternion::Identity());
    }

    EXPECT_TRUE(spawner->isSpawning);
    // The two times lie just before and just after the end of the 5 s lock-out that the opening
    // wave began.
    At(4.9);
    EXPECT_TRUE(spawner->isSpawning);
    At(5.1);
    EXPECT_FALSE(spawner->isSpawning);
    EXPECT_THAT(spawns, SizeIs(2)) << "only deaths bring later waves";
    EXPECT_THAT(logLines, IsEmpty()) << "no boss in the first two minutes";
}

TEST_F(EnemyManagerTest, PlanesComeLevelWithThePlayerBetweenTheRadiiOnBothSidesOfEachAxis) {
    // The opening wave uses whatever size is set. With equal odds for the quadrants, 64 draws miss
    // one about once in 25 million runs, so the last check does not fail by chance.
    spawner->newSpawnAmount = 64;
    StartRun();
    ASSERT_THAT(spawns, SizeIs(64));
    bool seen[2][2] = {};  // [x offset positive][z offset positive]
    for (const SpawnRecord& record : spawns) {
        const Vector3 offset = record.position - kPlayerAt;
        SCOPED_TRACE(::testing::Message()
                     << "offset " << offset.x << ", " << offset.y << ", " << offset.z);
        EXPECT_NEAR(offset.y, 0.f, 1e-4f);
        // Each axis keeps its own distance of 20 to 50, so a plane is between about 28 and 71
        // units away in total and none appears straight along an axis.
        EXPECT_GE(std::abs(offset.x), 20.f - 1e-3f);
        EXPECT_LE(std::abs(offset.x), 50.f + 1e-3f);
        EXPECT_GE(std::abs(offset.z), 20.f - 1e-3f);
        EXPECT_LE(std::abs(offset.z), 50.f + 1e-3f);
        seen[offset.x > 0][offset.z > 0] = true;
    }
    EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[1][0] && seen[1][1]) << "every quadrant";
}

TEST_F(EnemyManagerTest, WavesFollowThePlayerWhereverItIs) {
    StartRun();
    const Vector3 moved{-300.f, 12.f, 250.f};
    // Moved after the opening wave, so the next one can be right only if the position is read anew
    // for each wave.
    player->transform().SetPosition(moved);
    At(6.0);
    const std::vector<SpawnRecord> wave = KillOne();
    ASSERT_THAT(wave, SizeIs(2));
    for (const SpawnRecord& record : wave) {
        EXPECT_NEAR(record.position.y, moved.y, 1e-4f);
        EXPECT_LE(std::abs(record.position.x - moved.x), 50.f + 1e-3f);
        EXPECT_LE(std::abs(record.position.z - moved.z), 50.f + 1e-3f);
    }
}

/// One step of a script of kills: the time into the run, the planes the death brings and the
/// planes alive once that wave (if any) is out.
struct KillStep {
    // May repeat from one step to the next but must not decrease.
    double at;
    int wave;
    int aliveAfter;
};
std::ostream& operator<<(std::ostream& os, const KillStep& k) {
    return os << "kill at " << k.at << " s, expecting a wave of " << k.wave << " and "
              << k.aliveAfter << " alive";
}

class KillScriptTest : public EnemyManagerTest {
  protected:
    // Each step kills one plane, so `aliveAfter` is the previous count minus 1 plus the wave, and
    // an error in one row shows in those after it.
    void Play(const std::vector<KillStep>& script) {
        for (const KillStep& step : script) {
            SCOPED_TRACE(::testing::Message() << step);
            At(step.at);
            EXPECT_THAT(KillOne(), SizeIs(step.wave));
            EXPECT_EQ(spawner->EnemyCount, step.aliveAfter);
        }
    }
};

TEST_F(KillScriptTest, AWaveComesAtOnceWhileAtMostTwoAreLeftAndTheLockOutHasPassed) {
    StartRun();
    // The run opens with 2 planes, so the counts go 2 − 1 + 2 = 3, then 3 − 1 + 2 = 4, and then 4
    // − 1 = 3 without a wave.
    Play({
        {6.0, 2, 3},   // one left
        {12.0, 2, 4},  // two left
        {18.0, 0, 3},  // three left
        {18.0, 2, 4},  // two left again
        {18.0, 0, 3},  // three left
        {18.0, 0, 2},  // two left, but the wave a moment ago still locks out
    });
}

TEST_F(KillScriptTest, ADeathWithinTheLockOutQueuesNothingUntilALaterDeath) {
    StartRun();
    Play({{2.0, 0, 1}});
    At(50.0);
    EXPECT_THAT(spawns, SizeIs(2)) << "the refused death must not bring a wave later";
    // The last plane of the opening wave dies long after the lock-out, so the field is empty for a
    // moment and gets 2.
    Play({{50.0, 2, 2}});
}

TEST_F(KillScriptTest, AFieldEmptiedInsideTheLockOutGetsAWaveWhenTheLockOutEnds) {
    StartRun();
    // Unlike one refused death, two leave no plane whose death could ask for a wave later, so the
    // end of the lock-out must send one itself.
    Play({{1.0, 0, 1}, {2.0, 0, 0}});
    At(4.9);
    EXPECT_THAT(spawns, SizeIs(2));
    At(5.1);
    EXPECT_THAT(spawns, SizeIs(4)) << "otherwise the run would stall with nothing to fight";
}

TEST_F(KillScriptTest, ARunStartedFromTheEndScreenStillGetsWavesAfterKills) {
    StartRun();
    Announce(GameStates::GameEnded);
    EXPECT_EQ(spawner->EnemyCount, 0) << "the cleared field holds no planes";
    StartRun();
    // Had the first run's 2 planes stayed in the count, this kill would leave 3 and bring no wave.
    Play({{6.0, 2, 3}});
}

TEST_F(EnemyManagerTest, WithoutKillsNoPlaneBeyondTheFirstWaveEverComes) {
    StartRun();
    // Past the last growth at 420 s. The three steps take the size from 2 to 5 though nothing is
    // spawned with it.
    At(430.0);
    EXPECT_THAT(spawns, SizeIs(2));
    EXPECT_EQ(spawner->newSpawnAmount, 5) << "the pacing ran all the same";
}

/// A wave `at` seconds into the run, brought by killing one of the two first-wave planes.
struct WaveCase {
    double at;
    // Ordinary planes only; a boss comes on top, so a case of 3 and 1 is a wave of four.
    int planes;
    int bosses;
};
std::ostream& operator<<(std::ostream& os, const WaveCase& c) {
    return os << "wave at " << c.at << " s: " << c.planes << " planes, " << c.bosses << " boss";
}

class WaveSizeTest : public EnemyManagerTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveSizeTest, GrowsAtOneThreeAndSevenMinutesAndBringsABossAfterTwo) {
    const WaveCase c = GetParam();
    StartRun();
    At(c.at);
    // The kill leaves one plane, which is few enough for a wave, so the size depends on the time
    // alone.
    const std::vector<SpawnRecord> wave = KillOne();
    EXPECT_EQ(Planes(wave), c.planes);
    EXPECT_EQ(Bosses(wave), c.bosses);
}

// Pairs of times one second either side of 60, 120, 180 and 420 s, so a threshold that moves by
// more than a second fails on one side.
INSTANTIATE_TEST_SUITE_P(Pacing, WaveSizeTest,
                         ::testing::Values(WaveCase{59.0, 2, 0}, WaveCase{61.0, 3, 0},
                                           WaveCase{119.0, 3, 0}, WaveCase{121.0, 3, 1},
                                           WaveCase{179.0, 3, 1}, WaveCase{181.0, 4, 1},
                                           WaveCase{419.0, 4, 1}, WaveCase{421.0, 5, 1}));

TEST_F(EnemyManagerTest, EveryWaveAfterTwoMinutesBringsAnotherBoss) {
    StartRun();
    At(125.0);
    EXPECT_EQ(Bosses(KillOne()), 1);
    At(131.0);
    // The wave at 125 s left 1 + 3 + 1 = 5 alive. Killing down to 3 brings nothing, and the next
    // kill leaves 2 and brings the second wave, 6 s after the first and so past its lock-out.
    while (spawner->EnemyCount > 3) {
        Listed(0).Kill();
    }
    EXPECT_EQ(Bosses(KillOne()), 1);
    EXPECT_EQ(Bosses(spawns), 2) << "bosses are not limited in number";
    EXPECT_THAT(logLines, ElementsAre("BOSS PLANE!", "BOSS PLANE!"));
}

TEST_F(EnemyManagerTest, EndingTheRunReturnsEveryListedPlaneCoinAndHeartAndStopsTheRoutines) {
    StartRun();
    ObjectPool& pool = ObjectPool::Current();
    GameObject* expired = pool.Spawn(coin, kPlayerAt, Quaternion::Identity());
    At(6.0);
    KillOne();  // 1 left: a wave of 2, whose lock-out still runs at the end
    ASSERT_FALSE(pool.IsSpawned(*expired)) << "an uncollected coin leaves after 5 s, listed";
    // The pool hands the expired coin out again: it is listed a second time.
    GameObject* reused = pool.Spawn(coin, kPlayerAt, Quaternion::Identity());
    ASSERT_EQ(reused, expired);
    // The reused coin is put in once, though the spawner lists it twice: three coin entries stand
    // for two objects.
    std::vector<GameObject*> field{reused, pool.Spawn(coin, kPlayerAt, Quaternion::Identity()),
                                   pool.Spawn(heart, kPlayerAt, Quaternion::Identity())};
    // The objects are collected before the end of the run, because the spawner's lists are empty
    // afterwards. Despawned objects stay with the pool, so the pointers can still be asked about.
    for (const Ref<GameObject>& plane : spawner->activeEnemiesList) {
        field.push_back(plane.Get());
    }
    ASSERT_THAT(field, SizeIs(6));
    ASSERT_THAT(spawner->activeCoins, SizeIs(3));
    ASSERT_THAT(spawner->activeHearts, SizeIs(1));
    const int despawnsBefore = despawns;

    // The wave at 6 s locks out until 11 s, so the run ends in the middle of it.
    At(8.0);
    Announce(GameStates::GameEnded);
    for (GameObject* object : field) {
        EXPECT_FALSE(pool.IsSpawned(*object)) << object->Name();
    }
    EXPECT_THAT(spawner->activeEnemiesList, IsEmpty());
    EXPECT_THAT(spawner->activeCoins, IsEmpty());
    EXPECT_THAT(spawner->activeHearts, IsEmpty());
    // The killed plane was returned earlier, so these are the three still flying, each returned
    // exactly once.
    EXPECT_EQ(despawns - despawnsBefore, 3);
    EXPECT_EQ(spawner->EnemyCount, 0) << "the cleared field holds no planes";
    EXPECT_EQ(spawner->EnemyKilled(), 1);
    EXPECT_EQ(run().enemyKilled, 1);

    At(300.0);
    // 300 s lies past the growth at one and at three minutes, so a pacing left running would have
    // made this 4.
    EXPECT_EQ(spawner->newSpawnAmount, 2) << "the pacing stopped with the run";
    EXPECT_TRUE(spawner->isSpawning) << "the lock-out was cut off, not finished";
    EXPECT_THAT(spawns, SizeIs(4));
}

TEST_F(EnemyManagerTest, TheMenuResetsTheFlagAndCountersButNotTheWaveSize) {
    StartRun();
    At(61.0);
    // The first kill leaves 1 and brings 3, the second leaves 3 and brings none. The lock-out from
    // that wave is what still holds the flag when the run ends.
    KillOne();
    KillOne();
    ASSERT_EQ(spawner->EnemyKilled(), 2);
    ASSERT_EQ(run().enemyKilled, 2) << "the kill counter is mirrored into the run record";
    Announce(GameStates::GameEnded);
    ASSERT_TRUE(spawner->isSpawning);

    Announce(GameStates::MainMenu);
    EXPECT_FALSE(spawner->isSpawning);
    EXPECT_EQ(spawner->EnemyCount, 0);
    EXPECT_EQ(spawner->EnemyKilled(), 0);
    EXPECT_EQ(run().enemyKilled, 0);
    EXPECT_EQ(spawner->newSpawnAmount, 3);

    // The next run opens with the size the last one reached, and paces again from its own start.
    spawns.clear();
    // The new run starts 30 s later on the clock, so growth at 61 s can only come from counting
    // afresh.
    StartRun();
    EXPECT_THAT(spawns, SizeIs(3));
    At(59.0);
    EXPECT_EQ(spawner->newSpawnAmount, 3);
    At(61.0);
    EXPECT_EQ(spawner->newSpawnAmount, 4);
}

TEST_F(EnemyManagerTest, ADisabledSpawnerHearsNothingAndComesBackWithoutALockOut) {
    StartRun();
    At(6.0);
    spawner->SetEnabled(false);
    // The probe lowers the roster's count itself, so the count stays right even though the spawner
    // does not react.
    EXPECT_THAT(KillOne(), IsEmpty()) << "one left, but the death is not heard";
    Announce(GameStates::GameStarted);
    EXPECT_THAT(spawns, SizeIs(2)) << "nor is the state";
    At(70.0);
    EXPECT_EQ(spawner->newSpawnAmount, 2) << "the pacing stopped with the spawner";

    spawner->SetEnabled(true);
    EXPECT_THAT(KillOne(), SizeIs(2));
    ASSERT_TRUE(spawner->isSpawning);
    // Disabled within the lock-out, which is then never finished: enabling lifts it.
    spawner->SetEnabled(false);
    spawner->SetEnabled(true);
    // Without this reset the flag would stay up for good, since the routine that would lower it
    // ended when the spawner was disabled.
    EXPECT_FALSE(spawner->isSpawning);
    EXPECT_THAT(KillOne(), SizeIs(2));
}

/// The spawner as BuildEnemyManager configures it, among the managers of the game scene that a
/// run of real enemy planes needs: screens, game manager (with the coin) and the player's plane.
/// The player is made too sturdy to die, and wounded, so that every dead enemy leaves a heart.
class EnemyManagerStageTest : public ::testing::Test {
  protected:
    static constexpr const char* kStageName = "SpawnerStage";

    void SetUp() override {
        // Where the planes appear, and so whether the player flies through a heart, is drawn.
        Random::InitState(1);
        GameLayers::Configure();
        engine.Scenes().Register(
            {kStageName, 1, {}, [](Scene&) {
                 // The builder captures nothing, so it reaches the engine and its shared assets
                 // through the current engine and not through the fixture.
                 Engine& current = Engine::Current();
                 auto& events = current.Asset<GameEvents>();
                 auto& run = current.Asset<GameloopData>();
                 run.gameEvents = &events;
                 auto& planes = current.Asset<PlaneDataList>();
                 // The plane list is an engine asset and outlives a scene, so it is read from the
                 // file only once.
                 if (planes.list.empty()) {
                     planes = PlaneModels::LoadPlanes(GameDataFile("planes.json"));
                 }
                 auto* screens = GameObject::Create("CanvasManager")->AddComponent<CanvasManager>();
                 screens->canvasList = BuildScreens();
                 auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
                 manager->gameEvents = &events;
                 manager->gameloopData = &run;
                 manager->coinTemplate = &EnemyTemplates::Coin();
                 BuildPlayerPlane(events, planes);
                 BuildEnemyManager(events, run);
             }});
        engine.Scenes().LoadScene(kStageName);
        clock.Frames(2);
    }
    // The log switch is global and outlives the engine, so it is put back on for the tests that
    // follow.
    void TearDown() override { Log::SetEnabled(true); }

    void StartRun() {
        GameManager::Instance->ChangeState(GameStates::GameStarted);
        runStart = clock.Now();
        PlaneController& plane = *PlaneController::Instance;
        // Set after the change of state, so starting the run cannot overwrite it. Half of the
        // maximum leaves the player wounded.
        plane.maxHealth = 1'000'000;
        plane.currentHealth = plane.maxHealth / 2;
    }
    void At(double seconds) { clock.Until(runStart + seconds); }
    Alive& ListedPlane(std::size_t index) {
        return *spawner().activeEnemiesList.at(index)->GetComponent<Alive>();
    }
    EnemyManager& spawner() { return *EnemyManager::Instance; }
    GameloopData& run() { return engine.Asset<GameloopData>(); }

    Engine engine;
    FrameClock clock{engine};
    double runStart = 0.0;
};

TEST_F(EnemyManagerStageTest, ARealEnemyShotDownCountsOneKillAndBringsTheNextWave) {
    ASSERT_NE(EnemyManager::Instance, nullptr);
    StartRun();
    ASSERT_EQ(spawner().EnemyCount, 2);
    At(6.0);
    Alive& target = ListedPlane(0);
    target.ReduceHealth(1'000);
    At(7.0);
    target.ReduceHealth(1'000);  // a hit on the dying plane
    EXPECT_EQ(spawner().EnemyKilled(), 0) << "the kill counts when the plane blows up";

    // Goes frame by frame to stop in the very frame of the wave, before the new planes move. The
    // time limit ends the loop if no wave comes.
    while (spawner().EnemyCount < 3 && clock.Now() < runStart + 9.0) {
        clock.Frames(1);
    }
    // The wave came late in this frame and has not flown yet: it stands around the player.
    const Vector3 around = PlaneController::Instance->transform().Position();
    ASSERT_THAT(spawner().activeEnemiesList, SizeIs(3));
    // The dead plane is off the list, so entry 0 is the survivor, which has been flying, and 1 and
    // 2 are the new wave.
    for (std::size_t i = 1; i < 3; ++i) {
        const Vector3 offset = ListedPlane(i).transform().Position() - around;
        SCOPED_TRACE(::testing::Message()
                     << "offset " << offset.x << ", " << offset.y << ", " << offset.z);
        EXPECT_NEAR(offset.y, 0.f, 1e-3f);
        EXPECT_LE(std::abs(offset.x), 50.f + 1e-3f);
        EXPECT_LE(std::abs(offset.z), 50.f + 1e-3f);
    }

    At(9.0);
    EXPECT_EQ(spawner().EnemyKilled(), 1);
    EXPECT_EQ(run().enemyKilled, 1);
    EXPECT_EQ(spawner().EnemyCount, 3) << "one left, so a wave of two came";
    EXPECT_THAT(spawner().activeEnemiesList, SizeIs(3));
    EXPECT_THAT(spawner().activeHearts, SizeIs(1)) << "the wounded player gets a heart";
}

TEST_F(EnemyManagerStageTest, EndingARunClearsTheRealFieldAndAPlaneDyingThenIsNotCounted) {
    StartRun();
    At(6.0);
    ListedPlane(0).ReduceHealth(1'000);
    At(9.0);  // blown up: its coins and heart are out, and a wave of two came
    ASSERT_EQ(spawner().EnemyKilled(), 1);
    ListedPlane(0).ReduceHealth(1'000);  // dies for 2.75 s, but the run ends first
    // The plane hit at 9 s would blow up at 11.75 s, so it is still listed here, as one of the
    // three.
    At(10.0);

    std::vector<GameObject*> field;
    for (auto* list :
         {&spawner().activeEnemiesList, &spawner().activeCoins, &spawner().activeHearts}) {
        for (const Ref<GameObject>& entry : *list) {
            field.push_back(entry.Get());
        }
    }
    ASSERT_THAT(spawner().activeEnemiesList, SizeIs(3));
    ASSERT_THAT(spawner().activeHearts, SizeIs(1));
    ASSERT_THAT(spawner().activeCoins, Not(IsEmpty()));

    GameManager::Instance->ChangeState(GameStates::GameEnded);
    for (GameObject* object : field) {
        EXPECT_FALSE(ObjectPool::Current().IsSpawned(*object)) << object->Name();
    }
    EXPECT_THAT(spawner().activeEnemiesList, IsEmpty());
    EXPECT_THAT(spawner().activeCoins, IsEmpty());
    EXPECT_THAT(spawner().activeHearts, IsEmpty());

    // Well past 11.75 s, so a death left running after the clearing would have been counted by
    // now.
    At(15.0);
    EXPECT_EQ(spawner().EnemyKilled(), 1) << "a plane cleared away is not a kill";
    EXPECT_EQ(spawner().EnemyCount, 0);

    GameManager::Instance->ChangeState(GameStates::MainMenu);
    EXPECT_EQ(spawner().EnemyCount, 0);
    EXPECT_EQ(spawner().EnemyKilled(), 0);
    EXPECT_EQ(run().enemyKilled, 0);
}

}  // namespace
}  // namespace aero::test
