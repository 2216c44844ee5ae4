/*
 * Runs particle systems inside an engine and checks their counts, states and motion after whole
 * frames. The tests start from a system with almost nothing switched on, set the fields a case is
 * about, step the engine, then read the count, the playing and emitting states or the particles
 * themselves. An Engine is constructed before any object is created. Random draws come from a
 * generator shared by the whole game, so tests that depend on its sequence seed it first.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/random/random.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

// A binary fraction, so frame clocks and emission rates add up exactly.

void Advance(Engine& engine, double seconds) {
    // Rounds to whole frames, so the time that passes can differ a little from the argument. At 64
    // frames a second 0.25 is 16 steps, while 0.15 is 9.6 frames and becomes 10 steps, or 0.15625
    // s. Less than half a frame would step nothing.
    for (long i = std::lround(seconds / kBinaryFrame); i > 0; --i) {
        engine.Step(kBinaryFrame);
    }
}

// A system that only does what the case asks: no rate emission, particles that outlive the test.
ParticleSystem& MakeSystem(const char* name = "fx", Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    auto* system = object->AddComponent<ParticleSystem>();
    system->emission.rateOverTime = 0.0f;
    // Equal bounds give a fixed lifetime. The longest run that keeps this one lasts 2.5 s, so no
    // particle dies and a count equals everything emitted so far.
    system->startLifetime = {10.0f, 10.0f};
    return *system;
}

TEST(ParticleSystem, EmissionCounts) {
    using Burst = ParticleSystem::Burst;
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> setup;
        double seconds;
        int expected;
    };
    const Case cases[] = {
        {"burst at 0 fires in the first frame",
         [](ParticleSystem& s) {
             s.emission.bursts = {Burst{0.0f, 30}};
         },
         kBinaryFrame, 30},
        {"later burst waits for its time",
         [](ParticleSystem& s) {
             s.emission.bursts = {Burst{0.5f, 12}};
         },
         0.25, 0},
        {"later burst fires at its time",
         [](ParticleSystem& s) {
             s.emission.bursts = {Burst{0.5f, 12}};
         },
         0.75, 12},
        {"burst cycles repeat at the interval",
         [](ParticleSystem& s) {
             // Ten particles, three cycles, 0.1 s apart, so bursts fall due at 0, 0.1 and 0.2. Ten
             // steps reach about 0.156 s, past the second but not the third, which gives 20.
             s.emission.bursts = {Burst{0.0f, 10, 3, 0.1f}};
         },
         0.15, 20},
        {"every burst cycle fires",
         [](ParticleSystem& s) {
             s.emission.bursts = {Burst{0.0f, 10, 3, 0.1f}};
         },
         0.5, 30},
        {"a looping system bursts every cycle",
         [](ParticleSystem& s) {
             // Burst times count from the start of the cycle, so one at 0 comes round at 0, 1 and
             // 2 s, and 2.5 s holds three of them.
             s.duration = 1.0f;
             s.emission.bursts = {Burst{0.0f, 5}};
         },
         2.5, 15},
        {"a one-shot system bursts once",
         [](ParticleSystem& s) {
             s.duration = 1.0f;
             s.looping = false;
             s.emission.bursts = {Burst{0.0f, 5}};
         },
         2.5, 5},
        {"max particles caps emission",
         [](ParticleSystem& s) {
             // The burst asks for 50 but there is room for 20, so it is cut short rather than
             // refused as a whole.
             s.maxParticles = 20;
             s.emission.bursts = {Burst{0.0f, 50}};
         },
         kBinaryFrame, 20},
        {"rate over time", [](ParticleSystem& s) { s.emission.rateOverTime = 10.0f; }, 1.0, 10},
        {"emission off",
         [](ParticleSystem& s) {
             // Both a rate and a burst are set, so the zero shows that the switch holds back both
             // sources.
             s.emission.enabled = false;
             s.emission.rateOverTime = 10.0f;
             s.emission.bursts = {Burst{0.0f, 5}};
         },
         1.0, 0},
    };
    for (const Case& c : cases) {
        Engine engine;
        ParticleSystem& system = MakeSystem();
        c.setup(system);
        Advance(engine, c.seconds);
        EXPECT_EQ(system.ParticleCount(), c.expected) << c.name;
    }
}

TEST(ParticleSystem, ParticlesDieWhenTheirLifetimeIsUsedUp) {
    Engine engine;
    ParticleSystem& system = MakeSystem();
    // The cycle ends at 0.5 s but the particles live for 1 s, so for a while the system no longer
    // emits yet still plays. The three Advance calls land before, inside and after that stretch,
    // at 0.25, 0.75 and 1.125 s.
    system.duration = 0.5f;
    system.looping = false;
    system.startLifetime = {1.0f, 1.0f};
    system.emission.bursts = {{0.0f, 10}};
    Advance(engine, 0.25);
    EXPECT_TRUE(system.IsEmitting());
    Advance(engine, 0.5);
    EXPECT_FALSE(system.IsEmitting()) << "the cycle is over";
    EXPECT_TRUE(system.IsPlaying()) << "while its particles live";
    EXPECT_EQ(system.ParticleCount(), 10);
    Advance(engine, 0.375);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsAlive());
}

TEST(ParticleSystem, StopEndsEmissionAndOptionallyClears) {
    for (bool clear : {false, true}) {
        Engine engine;
        ParticleSystem& system = MakeSystem();
        system.startLifetime = {1.0f, 1.0f};
        // Stop comes at 0.25 s, between the two bursts. The next check, at 0.75 s, would find 20
        // particles if the system were still emitting, and the one at 1.25 s is past the
        // survivors' lifetime.
        system.emission.bursts = {{0.0f, 10}, {0.5f, 10}};
        Advance(engine, 0.25);
        system.Stop(clear);
        EXPECT_FALSE(system.IsPlaying()) << "clear " << clear;
        EXPECT_FALSE(system.IsEmitting()) << "clear " << clear;
        EXPECT_EQ(system.ParticleCount(), clear ? 0 : 10) << "clear " << clear;
        Advance(engine, 0.5);
        EXPECT_EQ(system.ParticleCount(), clear ? 0 : 10) << "no burst after Stop; clear " << clear;
        Advance(engine, 0.5);
        EXPECT_EQ(system.ParticleCount(), 0) << "clear " << clear;

        // The burst at 0 had already fired, so ten new particles after one frame mean that Play
        // went back to the start of the cycle.
        system.Play();
        Advance(engine, kBinaryFrame);
        EXPECT_EQ(system.ParticleCount(), 10) << "Play starts a fresh cycle; clear " << clear;
    }
}

TEST(ParticleSystem, ControlReachesChildSystemsUnlessAskedNotTo) {
    Engine engine;
    ParticleSystem& parent = MakeSystem("explosion");
    ParticleSystem& child = MakeSystem("smoke", &parent.transform());
    for (ParticleSystem* s : {&parent, &child}) {
        s->emission.bursts = {{0.0f, 4}};
    }
    Advance(engine, kBinaryFrame);
    ASSERT_EQ(child.ParticleCount(), 4);

    // The first argument clears, the second says whether children follow. Left out, as in the next
    // Stop, it means they do.
    parent.Stop(true, false);
    EXPECT_EQ(parent.ParticleCount(), 0);
    EXPECT_EQ(child.ParticleCount(), 4);
    EXPECT_TRUE(child.IsEmitting());

    parent.Stop(true);
    EXPECT_EQ(child.ParticleCount(), 0);
    EXPECT_FALSE(child.IsEmitting());

    parent.Play(false);
    EXPECT_FALSE(child.IsPlaying());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    Advance(engine, kBinaryFrame);
    parent.Clear();
    EXPECT_EQ(parent.ParticleCount() + child.ParticleCount(), 0);
    EXPECT_TRUE(child.IsPlaying()) << "Clear leaves the state alone";
}

TEST(ParticleSystem, DisablingStopsAndClears) {
    Engine engine;
    ParticleSystem& system = MakeSystem();
    system.emission.bursts = {{0.0f, 4}};
    Advance(engine, kBinaryFrame);
    // No step follows: the particles must be gone as soon as the object is inactive, not at the
    // next frame.
    system.gameObject().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    system.gameObject().SetActive(true);
    EXPECT_TRUE(system.IsPlaying()) << "playOnAwake plays again on enable";
}

std::vector<Vector3> Simulated(uint64_t seed) {
    // Seeding comes first, so each call starts from a known point in the sequence whatever ran
    // before it.
    Random::InitState(seed);
    Engine engine;
    ParticleSystem& system = MakeSystem();
    system.shape.type = ParticleSystem::ShapeType::Sphere;
    // Unequal bounds make lifetime and speed depend on random draws, so a change in the number or
    // order of draws shows up in the positions.
    system.startLifetime = {0.5f, 2.0f};
    system.startSpeed = {1.0f, 3.0f};
    system.gravityModifier = 0.5f;
    system.emission.rateOverTime = 40.0f;
    system.emission.bursts = {{0.0f, 20}};
    Advance(engine, 1.0);
    std::vector<Vector3> positions;
    for (const auto& particle : system.Particles()) {
        positions.push_back(particle.position);
    }
    return positions;
}

TEST(ParticleSystem, SameSeedSameParticles) {
    std::vector<Vector3> first = Simulated(7);
    // Two empty lists would compare equal, so sameness means something only when there are
    // particles.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Simulated(7), first);
    EXPECT_NE(Simulated(8), first);
}

TEST(ParticleSystem, SimulationSpaceDecidesWhetherParticlesRideAlong) {
    struct Case {
        ParticleSystem::SimulationSpace space;
        float worldX;
    };
    const Case cases[] = {{ParticleSystem::SimulationSpace::Local, 10.0f},
                          {ParticleSystem::SimulationSpace::World, 0.0f}};
    for (const Case& c : cases) {
        Engine engine;
        ParticleSystem& system = MakeSystem();
        system.simulationSpace = c.space;
        // With both numbers at zero the particle leaves the origin along the object's forward axis
        // with no spread, which is what lets x be checked to 1e-4. The half turn about z leaves
        // that axis alone.
        system.shape = {ParticleSystem::ShapeType::Cone, 0.0f, 0.0f};
        system.startSpeed = {1.0f, 1.0f};
        system.gravityModifier = 1.0f;
        system.emission.bursts = {{0.0f, 1}};
        // Upside down: local gravity must still pull towards world down.
        system.transform().SetEulerAngles({0, 0, 180});
        // The burst has to fire before the move. Emitted afterwards, a world-space particle would
        // also start at x 10 and the two rows could not differ.
        Advance(engine, kBinaryFrame);
        system.transform().SetPosition({10, 0, 0});
        Advance(engine, 0.5);
        ASSERT_EQ(system.ParticleCount(), 1);
        Vector3 world = system.WorldPosition(system.Particles()[0]);
        EXPECT_NEAR(world.x, c.worldX, 1e-4f) << "space " << static_cast<int>(c.space);
        EXPECT_LT(world.y, -0.5f) << "space " << static_cast<int>(c.space);
        EXPECT_GT(world.z, 0.4f) << "space " << static_cast<int>(c.space);
    }
}

// Every step adds the fall to the velocity and then the velocity to the position, bit for bit,
// signed zeros included: particles emitted at no speed have -0 components, and with no gravity
// only the fall's signed zeros decide what they become.
TEST(ParticleSystem, EachStepMovesParticlesExactlyAsTheFallAndVelocityAdd) {
    using Space = ParticleSystem::SimulationSpace;
    struct Case {
        Space space;
        float gravityModifier;
        float speed;
        Vector3 parentEuler;
    };
    const Case cases[] = {
        {Space::Local, 0.0f, 0.0f, {0, 0, 180}},   {Space::Local, 0.0f, 0.0f, {30, 120, 75}},
        {Space::Local, -0.0f, 0.0f, {200, 10, 0}}, {Space::World, 0.0f, 0.0f, {30, 120, 75}},
        {Space::Local, 0.0f, 2.0f, {30, 120, 75}}, {Space::Local, 1.5f, 0.0f, {30, 120, 75}},
        {Space::World, -0.25f, 2.0f, {0, 90, 0}},
    };
    // Float comparison takes -0 and +0 as equal, so the raw bit patterns are compared instead.
    auto bits = [](Vector3 v) {
        return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                          std::bit_cast<std::uint32_t>(v.z)};
    };
    for (const Case& c : cases) {
        Engine engine;
        Random::InitState(3);
        GameObject* parent = GameObject::Create("parent");
        parent->transform().SetEulerAngles(c.parentEuler);
        ParticleSystem& system = MakeSystem("fx", &parent->transform());
        system.simulationSpace = c.space;
        system.gravityModifier = c.gravityModifier;
        system.startSpeed = {c.speed, c.speed};
        system.shape = {ParticleSystem::ShapeType::Sphere, 1.0f, 0.0f};
        Advance(engine, kFrame);
        // Emit adds the particles at once, and with no rate or burst set the count stays 40, so
        // index i means the same particle before and after a step.
        system.Emit(40);
        for (int step = 0; step < 3; ++step) {
            const std::vector<ParticleSystem::Particle> before(system.Particles().begin(),
                                                               system.Particles().end());
            Vector3 gravity = ParticleSystem::kGravity * c.gravityModifier;
            if (c.space == Space::Local) {
                // Local velocities are kept in the object's own axes, so world gravity is turned
                // into them. Scaling by the modifier first and by the frame time last matters,
                // because float operations in another order may round differently and the bits
                // would not match.
                gravity = system.transform().InverseTransformDirection(gravity);
            }
            const Vector3 fall = gravity * static_cast<float>(kFrame);
            engine.Step(kFrame);
            ASSERT_EQ(system.ParticleCount(), 40);
            for (std::size_t i = 0; i < before.size(); ++i) {
                // In float addition -0 + -0 stays -0 while -0 + +0 gives +0, so a step that
                // skipped a zero fall could leave the wrong sign behind.
                const Vector3 velocity = before[i].velocity + fall;
                const Vector3 position = before[i].position + velocity * static_cast<float>(kFrame);
                const ParticleSystem::Particle& after = system.Particles()[i];
                EXPECT_EQ(bits(after.velocity), bits(velocity))
                    << "modifier " << c.gravityModifier << " speed " << c.speed << " particle " << i
                    << " step " << step;
                EXPECT_EQ(bits(after.position), bits(position))
                    << "modifier " << c.gravityModifier << " speed " << c.speed << " particle " << i
                    << " step " << step;
            }
        }
    }
}

// Only what a system draws from the game's generator may move its sequence on; a visual-only
// system emits just as many particles from its own generator and leaves the sequence alone.
TEST(ParticleSystem, VisualOnlyLeavesTheGameSequenceAlone) {
    struct Case {
        bool visualOnly;
        ParticleSystem::ShapeType shape;
        bool sequenceMoves;
    };
    for (const Case c : {Case{false, ParticleSystem::ShapeType::Sphere, true},
                         Case{false, ParticleSystem::ShapeType::Cone, true},
                         Case{true, ParticleSystem::ShapeType::Sphere, false},
                         Case{true, ParticleSystem::ShapeType::Cone, false}}) {
        Engine engine;
        Random::InitState(7);
        // The first value after seed 7. The generator is then seeded again, so the next Value call
        // returns this same number unless creating the system or emitting drew something in
        // between.
        const float untouched = Random::Value();
        Random::InitState(7);
        ParticleSystem& system = MakeSystem();
        system.visualOnly = c.visualOnly;
        system.shape.type = c.shape;
        system.startSpeed = {1.0f, 3.0f};
        // No step is run, so the velocities read below are still the ones given at birth, within
        // the startSpeed range.
        system.Emit(12);
        EXPECT_EQ(system.ParticleCount(), 12) << "visual only: " << c.visualOnly;
        EXPECT_EQ(Random::Value() != untouched, c.sequenceMoves) << "visual only: " << c.visualOnly;
        for (const auto& particle : system.Particles()) {
            const float speed = particle.velocity.Magnitude();
            EXPECT_GE(speed, 1.0f - 1e-4f) << "visual only: " << c.visualOnly;
            EXPECT_LE(speed, 3.0f + 1e-4f) << "visual only: " << c.visualOnly;
        }
    }
}

}  // namespace
}  // namespace aero::test
