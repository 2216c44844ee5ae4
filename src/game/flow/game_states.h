/*
 * Numbers the game's top-level states and turns each into the name that event traces print.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace aero {

/// The game's top-level state. Only GameManager::ChangeState changes it.
enum class GameStates : std::int32_t {
    MainMenu = 0,
    GameStarted = 1,
    GameEnded = 2,
    None = 3,
};

constexpr std::string_view ToString(GameStates state) {
    switch (state) {
        case GameStates::MainMenu:
            return "MainMenu";
        case GameStates::GameStarted:
            return "GameStarted";
        case GameStates::GameEnded:
            return "GameEnded";
        case GameStates::None:
            return "None";
    }
    // Reached only by a number cast to the enum without an enumerator, such as 7.
    return "Unknown";
}

}  // namespace aero
