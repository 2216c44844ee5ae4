#pragma once

namespace aero {

class GameEvents;
class GameloopData;
class GoalList;
class GoalManager;
class Transform;

/// The game's level goals: the engine's GoalList asset, read from the data folder's goals.json
/// the first time (GoalListFileError naming the file and entry when it is missing or malformed).
/// The asset keeps its goals across scene reloads, so later calls read nothing.
GoalList& GameGoals();

/// Builds the goal interface and the GoalManager that drives it, in the active scene:
/// - under `menuScreen`, the goal panel (top right): the level badge with the level number and
///   the two goal lines;
/// - under `endScreen`, the goal score card (opaque, hidden until a run ends; the end screen's
///   builder places it beside the run's own card): the
///   passed or failed headline, kills, time and score rows, each a value text with its target
///   beside it over a bar background holding its filled bar (horizontal, from the left), and the
///   next-goal button, whose caption says when it replays the level.
/// The manager subscribes to `events` and reads its first goal when it starts.
GoalManager* BuildGoalUI(Transform& menuScreen, Transform& endScreen, GameEvents& events,
                         GameloopData& run, GoalList& goals);

}  // namespace aero
