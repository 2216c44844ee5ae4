#pragma once

namespace aero {

class EnemyManager;
class GameEvents;
class GameloopData;

/// Creates, in the active scene, the "EnemyManager" object at the origin with the spawner that
/// sends EnemyTemplates' fighters and bosses, listening on `events` and mirroring its kills into
/// `run`. Its other settings keep the spawner's defaults. Enemy planes are spawned as its
/// children, so they go with the scene.
EnemyManager* BuildEnemyManager(GameEvents& events, GameloopData& run);

}  // namespace aero
