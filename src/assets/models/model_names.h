#pragma once

namespace aero {

/// Names of the models that the game's templates and the model library must agree on.
struct ModelNames {
    static constexpr const char* kFighterModel = "enemy_fighter";
    static constexpr const char* kBossModel = "enemy_boss";
    static constexpr const char* kCoinModel = "Coin";
    static constexpr const char* kHeartModel = "Heart";
    static constexpr const char* kLauncherBaseModel = "ground_launcher_base";
    static constexpr const char* kLauncherTurretModel = "ground_launcher_turret";
    static constexpr const char* kPlayerBulletModel = "PlayerBullet";
    static constexpr const char* kEnemyBulletModel = "EnemyBullet";
    static constexpr const char* kPlayerMissileModel = "PlayerMissile";
    static constexpr const char* kEnemyMissileModel = "EnemyMissile";
};

}  // namespace aero
