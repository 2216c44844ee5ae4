#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace aero {

/// What the program was asked to do.
struct CommandLine {
    bool help = false;
    bool headless = false;
    /// Headless: how long to simulate. Window: exit once the game clock reaches it (0: never).
    double seconds = 0.0;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    /// The remote game server; unset: the game runs its own over the data folder.
    std::optional<std::string> backend;
    /// The device reports no internet reachability.
    bool offline = false;
    bool logEvents = false;
    std::optional<std::string> inputScript;
    /// Write what the player did, frame by frame, to this file as an input script.
    std::optional<std::string> recordInput;
    bool autoplay = false;
    /// With the bot: leave each end screen through its HOME button, settling the run with the
    /// backend, rather than starting the next run straight from there.
    bool autoplayHome = false;
    /// Window runs: the window's size in pixels, and whether it covers the screen.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Window runs: render `frames` frames, write the last one to this PNG file and exit.
    std::optional<std::string> screenshot;
    int frames = 60;
    /// With --screenshot: also write every n-th frame, numbered, beside it (0: only the last).
    int screenshotEvery = 0;
    /// With --screenshot: the texts drawn in the last frame go to this file, one per line.
    std::optional<std::string> textDump;
    /// Window runs: exit as soon as the start menu takes input, printing how long that took.
    bool exitWhenReady = false;
    /// Authoring: rank the planes of this file by power and print the order.
    std::optional<std::string> orderPlanes;
    /// Authoring: write the shop catalog export of the game's planes to the data folder.
    bool exportCatalog = false;
    /// Authoring: rebuild the game sound's ring of sources and print them.
    bool setupGameSound = false;
    /// Authoring: give every active button of the game scene a click sound and print them.
    bool addSoundToAllButtons = false;
    /// Authoring: one of the island field's commands ("--generate-islands" …), run on the scene.
    std::optional<std::string> islandCommand;
    /// Window runs: open this scene instead of the game ("planet": the planet viewer).
    std::optional<std::string> scene;
    /// Print the simplex noise of each "x y z" line of standard input.
    bool noiseSample = false;

    bool RunsAuthoringCommand() const {
        return orderPlanes || exportCatalog || setupGameSound || addSoundToAllButtons ||
               islandCommand || noiseSample;
    }
};

/// The result of parsing: the options, or a message naming the offending argument.
struct ParsedCommandLine {
    CommandLine options;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The text of --help.
std::string UsageText();

}  // namespace aero
