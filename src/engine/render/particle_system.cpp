/*
 * Simulates particles on the CPU: Update passes the frame time to Simulate, which ages and moves
 * the live ones, then has AdvanceEmission walk the emission cycle. That splits the frame at cycle
 * ends, EmitBetween turns each stretch into particle counts, and Emit caps them and creates the
 * particles through EmitOne. playing_ and emitting_ are separate, because particles may outlive
 * emission. A system with nothing left to do puts its update to sleep, so whatever starts it again
 * must wake it, as PlaySelf and Emit do.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/random/random.h"
#include "engine/random/visual_random.h"
#include "engine/render/render_registry.h"

namespace aero {

namespace {

// Keeps cycles above zero length: with a cycle of 0, a looping system would never use up the frame
// in AdvanceEmission's loop.
constexpr float kMinDuration = 0.05f;

/// The game's generator, seen through the same calls as a VisualRandom.
struct GameDraws {
    float Range(float min, float max) { return Random::Range(min, max); }
    float Value() { return Random::Value(); }
    Vector2 InsideUnitCircle() { return Random::InsideUnitCircle(); }
    Vector3 OnUnitSphere() { return Random::OnUnitSphere(); }
};

VisualRandom& VisualDraws() {
    // One generator shared by all visualOnly systems and seeded alike in each run, so what a
    // system draws depends on which others emitted before it.
    static VisualRandom generator(0x5eed'ef7ec75ull);
    return generator;
}

bool IsNegativeZero(float value) {
    // -0 equals 0 in a comparison, so the sign bit has to tell them apart.
    return value == 0.0f && std::signbit(value);
}

bool HasNegativeZero(Vector3 v) {
    return IsNegativeZero(v.x) || IsNegativeZero(v.y) || IsNegativeZero(v.z);
}

template <class Draws>
float Draw(Draws& draws, const ParticleSystem::MinMax& range) {
    return draws.Range(range.min, range.max);
}

}  // namespace

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->PlaySelf();
    }
}

void ParticleSystem::Stop(bool clearParticles, bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->StopSelf(clearParticles);
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* system : Targets(withChildren)) {
        system->particles_.clear();
    }
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) {
        return {this};
    }
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::PlaySelf() {
    // Returning while emitting keeps a repeated Play from restarting the cycle and firing its
    // bursts again.
    if (emitting_ || !IsActiveAndEnabled()) {
        return;
    }
    playing_ = true;
    emitting_ = true;
    WakeUpdate();
    time_ = 0.0f;
    rateCarry_ = 0.0f;
    burstsFired_.assign(emission.bursts.size(), 0);
}

void ParticleSystem::StopSelf(bool clearParticles) {
    playing_ = false;
    emitting_ = false;
    if (clearParticles) {
        particles_.clear();
    }
}

void ParticleSystem::OnEnable() {
    gameObject().GetEngine().Service<RenderRegistry>().Join(*this);
    if (playOnAwake) {
        PlaySelf();
    }
}

void ParticleSystem::OnDisable() {
    gameObject().GetEngine().Service<RenderRegistry>().Leave(*this);
    StopSelf(true);
}

void ParticleSystem::Update() {
    Simulate(static_cast<float>(gameObject().GetEngine().DeltaTime()));
}

Vector3 ParticleSystem::FallOver(float deltaTime) const {
    Vector3 gravity = kGravity * gravityModifier;
    if (simulationSpace == SimulationSpace::Local) {
        // kGravity is a world direction, while Local velocities are in the system's own axes;
        // without the turn, a tilted system's particles would fall sideways.
        gravity = transform().InverseTransformDirection(gravity);
    }
    return gravity * deltaTime;
}

void ParticleSystem::Simulate(float deltaTime) {
    if (!particles_.empty()) {
        // With no gravity the fall is a vector of signed zeros, and adding one changes only a
        // velocity component that is itself -0: the turn into the system's space is worked out
        // only for such a particle.
        const bool weightless = gravityModifier == 0.0f && std::isfinite(deltaTime);
        std::optional<Vector3> fall;
        if (!weightless) {
            fall = FallOver(deltaTime);
        }
        // Through raw pointers, so the loop need not reload the vector after every store.
        Particle* p = particles_.data();
        Particle* end = p + particles_.size();
        while (p != end) {
            p->remainingLifetime -= deltaTime;
            // The last live particle overwrites a dead one and p stays put, so the moved particle
            // is aged next: [A, B, C] with A dead becomes [C, B], and C is handled before B.
            if (p->remainingLifetime <= 0.0f) {
                *p = *--end;
                continue;
            }
            if (!weightless || HasNegativeZero(p->velocity)) {
                if (!fall) {
                    fall = FallOver(deltaTime);
                }
                // Velocity changes before position, so the new speed already counts this frame:
                // from rest, with gravityModifier 1 and 0.1 s, velocity.y becomes -0.981 and the
                // particle drops 0.0981 in World space.
                p->velocity += *fall;
            }
            p->position += p->velocity * deltaTime;
            ++p;
        }
        particles_.resize(static_cast<std::size_t>(end - particles_.data()));
    }
    // Must follow the loop: emission may grow particles_ and move its storage, which would
    // invalidate p and end.
    if (emitting_) {
        AdvanceEmission(deltaTime);
    }
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
    // Most of a crowd's systems wait for their next shot or explosion; until then an update
    // would change nothing.
    if (!playing_ && !emitting_ && particles_.empty()) {
        SleepUpdate();
    }
}

void ParticleSystem::AdvanceEmission(float deltaTime) {
    float cycle = std::max(duration, kMinDuration);
    // The burst list is a public setting and may change in mid-cycle; entries added at the end
    // start as not yet fired.
    if (burstsFired_.size() != emission.bursts.size()) {
        burstsFired_.resize(emission.bursts.size(), 0);
    }
    float left = deltaTime;
    // One frame may span several cycles. With a looping cycle of 1 s, time_ 0.75 and a frame of
    // 1.5 s, it emits over 0.75 to 1, then 0 to 1, then 0 to 0.25, and time_ ends at 0.25.
    while (emitting_) {
        float end = time_ + left;
        if (end < cycle) {
            EmitBetween(time_, end);
            time_ = end;
            return;
        }
        EmitBetween(time_, cycle);
        left = end - cycle;
        if (!looping) {
            time_ = cycle;
            emitting_ = false;
            return;
        }
        time_ = 0.0f;
        std::fill(burstsFired_.begin(), burstsFired_.end(), 0);
    }
}

void ParticleSystem::EmitBetween(float from, float to) {
    if (!emission.enabled) {
        return;
    }
    // At 10 per second and frames of 0.25 s, the first frame makes 2.5 due: 2 are emitted and 0.5
    // carried, so the next emits 3.
    rateCarry_ += std::max(0.0f, emission.rateOverTime) * (to - from);
    int due = static_cast<int>(std::floor(rateCarry_));
    rateCarry_ -= static_cast<float>(due);
    Emit(due);
    for (std::size_t b = 0; b < emission.bursts.size(); ++b) {
        const Burst& burst = emission.bursts[b];
        int& fired = burstsFired_[b];
        // The fired count, not `from`, prevents repeats. With time 0.5, interval 0.25 and 3
        // cycles, shots fall at 0.5, 0.75 and 1; in a 1 s cycle the third never fires, as the end
        // is excluded.
        while (fired < burst.cycles &&
               burst.time + static_cast<float>(fired) * std::max(0.0f, burst.interval) < to) {
            Emit(burst.count);
            ++fired;
        }
    }
}

void ParticleSystem::Emit(int count) {
    // Lowering maxParticles below the live count makes the difference negative; it then counts as
    // no room, and live particles are not removed.
    int room = std::max(0, maxParticles - ParticleCount());
    count = std::min(count, room);
    if (count <= 0) {
        return;
    }
    WakeUpdate();
    // The buffer grows to what the effect really holds (a few dozen for most) rather than to
    // maxParticles at once: a crowd holds thousands of systems, and room for a thousand particles
    // each would scatter the objects of a frame over many megabytes.
    // The cone's spread is the same for every particle of the call.
    const float coneAngle = Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad;
    // The cap of 89 degrees keeps the cosine above zero, so a cone's direction always has some +z
    // and never has zero length.
    const ConeSpread cone{std::sin(coneAngle), std::cos(coneAngle)};
    GameDraws game;
    for (int i = 0; i < count; ++i) {
        if (visualOnly) {
            EmitOne(VisualDraws(), cone);
        } else {
            EmitOne(game, cone);
        }
    }
}

template <class Draws>
void ParticleSystem::EmitOne(Draws& draws, ConeSpread cone) {
    // A fixed order of draws, so that one seed always gives the same effect.
    Particle p;
    p.startLifetime = Draw(draws, startLifetime);
    p.remainingLifetime = p.startLifetime;
    float speed = Draw(draws, startSpeed);
    p.startSize = Draw(draws, startSize);
    p.startColor = Color::Lerp(startColor.min, startColor.max, draws.Value());

    Vector3 position;
    Vector3 direction;
    if (shape.type == ShapeType::Sphere) {
        direction = draws.OnUnitSphere();
        // The cube root spreads particles evenly through the volume: a draw of 0.125 gives half
        // the radius, and the half-size ball holds an eighth of the volume.
        position = direction * (shape.radius * std::cbrt(draws.Value()));
    } else {
        Vector2 disc = draws.InsideUnitCircle();
        position = Vector3(disc.x * shape.radius, disc.y * shape.radius, 0.0f);
        // The same disc point sets place and tilt, so paths fan out without crossing the axis: the
        // centre flies straight along +z, the rim leans by the full angle.
        direction = Vector3(disc.x * cone.spread, disc.y * cone.spread, cone.along).Normalized();
    }

    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(position);
        p.velocity = transform().TransformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    // Tested after all the draws, so a particle without a lifetime is dropped yet uses as many
    // random numbers as one that is kept.
    if (p.startLifetime > 0.0f) {
        particles_.push_back(p);
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    return simulationSpace == SimulationSpace::Local ? transform().TransformPoint(particle.position)
                                                     : particle.position;
}

Color ParticleSystem::CurrentColor(const Particle& particle) const {
    if (!colorOverLifetime) {
        return particle.startColor;
    }
    Color over = colorOverLifetime->Evaluate(particle.NormalizedAge());
    const Color& s = particle.startColor;
    // Channels multiply, alpha included: a start alpha of 0.5 under a gradient alpha of 0.5 gives
    // 0.25.
    return {s.r * over.r, s.g * over.g, s.b * over.b, s.a * over.a};
}

float ParticleSystem::CurrentSize(const Particle& particle) const {
    // With start size 2 and endSizeMultiplier 0, a particle halfway through its life has size 1.
    return particle.startSize * Mathf::Lerp(1.0f, endSizeMultiplier, particle.NormalizedAge());
}

}  // namespace aero
