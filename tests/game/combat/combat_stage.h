#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/diag/log.h"
#include "engine/pool/object_pool.h"
#include "engine/random/random.h"
#include "engine/time/time.h"
#include "game/combat/enemy_roster.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_controller.h"
#include "support/frame_clock.h"

namespace aero::test {

/// One pool spawn as a SpawnLog saw it.
struct SpawnRecord {
    double clock;
    Vector3 position;
    Quaternion rotation;
    GameObject* object;
};

/// Put on a test template: records every spawn of its instances.
class SpawnLog : public Behaviour {
  public:
    std::vector<SpawnRecord>* log = nullptr;

  protected:
    void OnSpawned() override {
        log->push_back(
            {Time::NowPrecise(), transform().Position(), transform().Rotation(), &gameObject()});
    }
};

/// A template whose instances only record their spawns into `log`.
inline ObjectTemplate LoggedTemplate(std::string name, std::vector<SpawnRecord>& log) {
    return ObjectTemplate(std::move(name),
                          [&log](GameObject& root) { root.AddComponent<SpawnLog>()->log = &log; });
}

/// What enemies and pickups work against: a 60 fps clock, the event channel and run record, the
/// spawner's books, and (on request) the game manager and the player's plane, all without the
/// game scene.
class CombatStage : public ::testing::Test {
  protected:
    static constexpr float kWorldRadius = 400.f;
    static constexpr float kFlyHeight = 20.f;
    static constexpr float kFlightRadius = kWorldRadius + kFlyHeight;

    CombatStage() {
        Random::InitState(7);
        run.gameEvents = &events;
        roster.gameloopData = &run;
        {
            Engine::ConstructionScope scope(engine);
            rosterHolder = GameObject::Create("EnemyRoster");
        }
        EnemyRoster::Instance.Claim(roster, *rosterHolder);
        clock.Frames(1);
    }
    ~CombatStage() override {
        EnemyRoster::Instance.Release(*rosterHolder);
        // The game manager switches the program-wide log off when it wakes.
        Log::SetEnabled(true);
    }

    /// The player's plane, parked: no game manager state makes it fly.
    PlaneController& AddPlayer(Vector3 position, int health = 100, int maxHealth = 100) {
        Engine::ConstructionScope scope(engine);
        GameObject* object = GameObject::Create("Player");
        object->transform().SetPosition(position);
        auto* plane = object->AddComponent<PlaneController>();
        plane->gameEvents = &events;
        plane->worldRadius = kWorldRadius;
        plane->flyHeight = kFlyHeight;
        plane->maxHealth = maxHealth;
        plane->currentHealth = health;
        return *plane;
    }

    /// Already in the menu state, so that its start announces nothing and parks no plane.
    GameManager& AddManager(const ObjectTemplate* coinTemplate) {
        Engine::ConstructionScope scope(engine);
        auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->gameEvents = &events;
        manager->gameloopData = &run;
        manager->coinTemplate = coinTemplate;
        manager->gameStates = GameStates::MainMenu;
        return *manager;
    }

    NullAudioBackend& Audio() { return *engine.Service<AudioSystem>().NullBackend(); }
    /// Voices ever played with `clip`.
    std::vector<NullAudioBackend::Voice> PlayedWith(const std::shared_ptr<AudioClip>& clip) {
        std::vector<NullAudioBackend::Voice> found;
        for (const auto& voice : Audio().Played()) {
            if (voice.clip == clip) {
                found.push_back(voice);
            }
        }
        return found;
    }

    static std::shared_ptr<AudioClip> Clip(std::string name) {
        return AudioClip::FromSamples(std::move(name), std::vector<float>(4410, 0.1f));
    }

    // Declared first, so they outlive the engine: its teardown disables the behaviours that
    // listen on them.
    GameEvents events;
    GameloopData run;
    EnemyRoster roster;
    Engine engine;
    FrameClock clock{engine};
    ObjectPool& pool = ObjectPool::Current();
    GameObject* rosterHolder = nullptr;  // whose life the roster's claim follows
};

}  // namespace aero::test
