#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/render_slot.h"

namespace aero {

/// A CPU particle effect (muzzle flash, explosion, smoke, fire, radar pulse), simulated in Update
/// every frame whether or not anything draws it, so headless and window runs draw the same random
/// numbers from the game's one generator and replay alike under a seed.
///
/// States: Play starts an emission cycle of `duration` seconds (repeating when `looping`). Stop
/// ends emission at once; the particles already out live their lives unless cleared. A
/// non-looping system stops emitting when its cycle ends and stops playing when its last particle
/// dies. Enabling plays when `playOnAwake`; disabling stops and clears.
///
/// Each frame: live particles age by the frame time (dying once their lifetime is used up), fall
/// by gravity and move; then this frame's emission is added at age 0. Particles live in one flat
/// array of at most `maxParticles` (emission beyond that is dropped); their order is not kept.
class ParticleSystem : public Behaviour {
  public:
    /// A value drawn uniformly from [min, max] for each new particle.
    struct MinMax {
        float min = 1.0f;
        float max = 1.0f;
    };
    /// A colour picked for each new particle by one uniform draw between two colours.
    struct ColorRange {
        Color min = Color::White();
        Color max = Color::White();
    };
    /// `count` particles at `time` into each cycle, then `cycles` − 1 more times every `interval`.
    struct Burst {
        float time = 0.0f;
        int count = 30;
        int cycles = 1;
        float interval = 0.01f;
    };
    struct Emission {
        bool enabled = true;
        /// Particles per second, spread evenly; fractions carry over to the next frame.
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };
    enum class ShapeType {
        /// From inside a ball of `radius`, flying straight out.
        Sphere,
        /// From a disc of `radius` across the local z axis, flying along +z and spread up to
        /// `angle` degrees outwards at the disc's rim (and with no radius, anywhere within it).
        Cone,
    };
    struct Shape {
        ShapeType type = ShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f;
    };
    enum class SimulationSpace {
        /// Particles ride along with the system's transform.
        Local,
        /// Particles stay where they were emitted as the system moves on (smoke trails).
        World,
    };
    struct Particle {
        /// In the simulation space (local to the system's transform, or world).
        Vector3 position;
        Vector3 velocity;
        float startLifetime = 0.0f;
        float remainingLifetime = 0.0f;
        float startSize = 1.0f;
        Color startColor;

        float Age() const { return startLifetime - remainingLifetime; }
        /// 0 when emitted, 1 when it dies.
        float NormalizedAge() const { return startLifetime > 0.0f ? Age() / startLifetime : 1.0f; }
    };

    static constexpr Vector3 kGravity{0.0f, -9.81f, 0.0f};

  private:
    // What every update reads comes first, just after the behaviour's own fields, and the settings
    // of a frame with nothing to emit follow: a crowd updates thousands of systems a frame, and
    // each then costs a cache line or two.
    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    std::vector<int> burstsFired_;

  public:
    // Settings ---------------------------------------------------------------------------------
    /// Seconds per cycle; at least 0.05.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    /// Multiple of kGravity.
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    Emission emission;
    MinMax startLifetime{5.0f, 5.0f};
    MinMax startSpeed{5.0f, 5.0f};
    MinMax startSize{1.0f, 1.0f};
    ColorRange startColor;
    Shape shape;
    /// Multiplies the start colour over each particle's life, when set.
    std::optional<Gradient> colorOverLifetime;
    /// Size at death relative to the start size, reached linearly.
    float endSizeMultiplier = 1.0f;
    /// How the renderer draws the particles (usually additive or transparent).
    std::shared_ptr<Material> sharedMaterial;
    /// Draws from the effects' own VisualRandom instead of the game's Random: for effects that
    /// only decorate, so that adding or changing them leaves seeded runs as they were.
    bool visualOnly = false;

    // Control ----------------------------------------------------------------------------------
    /// Starts a fresh cycle unless already emitting; particles already out stay. Systems that are
    /// not active and enabled ignore it. `withChildren` reaches every system in the subtree.
    void Play(bool withChildren = true);
    /// Ends emission; with `clearParticles` the live particles go too.
    void Stop(bool clearParticles = false, bool withChildren = true);
    /// Removes the live particles; playing and emitting stay as they were.
    void Clear(bool withChildren = true);
    /// Emits `count` particles at once, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    /// Emitting, or particles still out.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> Particles() const { return particles_; }
    /// Seconds into the current cycle.
    float Time() const { return time_; }

    Vector3 WorldPosition(const Particle& particle) const;
    Color CurrentColor(const Particle& particle) const;
    float CurrentSize(const Particle& particle) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlaySelf();
    void StopSelf(bool clearParticles);
    void Simulate(float deltaTime);
    /// What gravity adds to a velocity over `deltaTime`, in the simulation space.
    Vector3 FallOver(float deltaTime) const;
    void AdvanceEmission(float deltaTime);
    void EmitBetween(float from, float to);
    /// Sine and cosine of the cone's clamped angle.
    struct ConeSpread {
        float spread;
        float along;
    };
    template <class Draws>
    void EmitOne(Draws& draws, ConeSpread cone);

    friend class RenderRegistry;
    RenderSlot renderSlot_;
};

}  // namespace aero
