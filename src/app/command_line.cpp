/*
 * Turns the argument list into a CommandLine through one table, whose entries tell whether a flag
 * takes a value and hold the function that checks and stores it. ParseCommandLine walks the list
 * once and stops at the first argument that fails, with that function's message as the result's
 * error. Rules that join several flags are checked after the walk, so they hold for any order of
 * the flags. The help text is a literal of its own, so a flag added to the table has to be
 * described there by hand.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "engine/net/url.h"

namespace aero {
namespace {

// A row of the flag table. The function gets the value's text, or the flag's own name when
// takesValue is false. An empty string is its only sign of success, so a refusal must return some
// text.
struct Flag {
    bool takesValue;
    std::function<std::string(CommandLine&, const std::string&)> apply;  // returns an error or ""
};

// Accepts a decimal number only if it fills the whole text: "1.5" passes, while "1.5s" stops the
// parser before the "s" and is refused. Empty text fails as well. The option is written after
// every check, so a refused value leaves it unchanged.
std::string ParseSeconds(CommandLine& options, const std::string& text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan". NaN compares false with both limits and would slip
    // through the range test, so isfinite has to rule it out. The upper limit is seven days, 7 *
    // 24 * 3600 = 604800 seconds, the number the message repeats.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0.0 || value > 7.0 * 24 * 3600) {
        return "--seconds expects a number of seconds from 0 to 604800, got '" + text + "'";
    }
    options.seconds = value;
    return "";
}

// Reads into an unsigned type, for which from_chars accepts no minus sign, so "-1" fails at its
// first character. A number above the 64-bit range sets the error code too, and both cases give
// the same message. Zero is a valid seed; the optional tells it apart from no seed at all.
std::string ParseSeed(CommandLine& options, const std::string& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return "--seed expects a non-negative whole number, got '" + text + "'";
    }
    options.seed = value;
    return "";
}

// Builds the function for a whole-number flag, so that such flags share one check and differ in
// name, limit and the member they fill. The returned function keeps the flag pointer, not a copy
// of its text, so the name must live as long as the table; the string literals passed here do.
std::function<std::string(CommandLine&, const std::string&)> PositiveInt(const char* flag, int max,
                                                                         int CommandLine::*field) {
    return [flag, max, field](CommandLine& options, const std::string& text) {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Both limits are inclusive: with a max of 16384, "16384" passes, while "0" and "16385"
        // are refused. Text too large for an int sets the error code and leaves value at 0, so it
        // is refused as well.
        if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > max) {
            return std::string(flag) + " expects a whole number from 1 to " + std::to_string(max) +
                   ", got '" + text + "'";
        }
        options.*field = value;
        return std::string();
    };
}

// The flag's own name is passed in place of a value (see ParseCommandLine).
std::string IslandCommand(CommandLine& options, const std::string& flag) {
    // The island and cloud flags share this one option, so when several are given the last one is
    // kept.
    options.islandCommand = flag;
    return "";
}

// The table is built on the first call and then kept for the life of the program, so iterators
// into it stay valid. Names are matched whole and with their case: an abbreviation such as
// "--head" is not found.
const std::map<std::string, Flag>& Flags() {
    static const std::map<std::string, Flag> flags = {
        {"--help",
         {false,
          [](CommandLine& o, const std::string&) {
              // Help is only noted here and does not end the parsing, so a bad argument after it
              // still gives an error.
              o.help = true;
              return std::string();
          }}},
        {"--headless",
         {false,
          [](CommandLine& o, const std::string&) {
              o.headless = true;
              return std::string();
          }}},
        {"--seconds", {true, ParseSeconds}},
        {"--seed", {true, ParseSeed}},
        {"--data-dir",
         {true,
          [](CommandLine& o, const std::string& v) {
              // Both "--data-dir=" and an empty argument arrive here as empty text.
              if (v.empty()) {
                  // The lambda's return type is deduced, so every return in it must have the same
                  // type. A bare literal would be a const char* and would not compile beside the
                  // std::string returned below.
                  return std::string("--data-dir expects a folder path");
              }
              o.dataDir = v;
              return std::string();
          }}},
        {"--backend",
         {true,
          [](CommandLine& o, const std::string& v) {
              // The parsed form serves only the two checks; the option keeps the text as it was
              // typed.
              net::Url url;
              std::string error;
              if (!net::ParseUrl(v, url, error)) {
                  return "--backend: " + error;
              }
              if (std::string problem = net::TransportProblem(url); !problem.empty()) {
                  return "--backend: " + problem;
              }
              // Having a value here is what makes BackendLink use this address instead of creating
              // the embedded server.
              o.backend = v;
              return std::string();
          }}},
        {"--offline",
         {false,
          [](CommandLine& o, const std::string&) {
              o.offline = true;
              return std::string();
          }}},
        {"--input-script",
         {true,
          [](CommandLine& o, const std::string& v) {
              if (v.empty()) {
                  return std::string("--input-script expects a file path");
              }
              o.inputScript = v;
              return std::string();
          }}},
        {"--record-input",
         {true,
          [](CommandLine& o, const std::string& v) {
              if (v.empty()) {
                  return std::string("--record-input expects a file path");
              }
              o.recordInput = v;
              return std::string();
          }}},
        {"--screenshot-every",
         {true, PositiveInt("--screenshot-every", 1000000, &CommandLine::screenshotEvery)}},
        {"--order-planes",
         {true,
          [](CommandLine& o, const std::string& v) {
              if (v.empty()) {
                  return std::string("--order-planes expects a planes file");
              }
              o.orderPlanes = v;
              return std::string();
          }}},
        {"--export-catalog",
         {false,
          [](CommandLine& o, const std::string&) {
              o.exportCatalog = true;
              return std::string();
          }}},
        {"--setup-game-sound",
         {false,
          [](CommandLine& o, const std::string&) {
              o.setupGameSound = true;
              return std::string();
          }}},
        {"--add-sound-to-all-buttons",
         {false,
          [](CommandLine& o, const std::string&) {
              o.addSoundToAllButtons = true;
              return std::string();
          }}},
        {"--autoplay",
         {false,
          [](CommandLine& o, const std::string&) {
              o.autoplay = true;
              return std::string();
          }}},
        {"--autoplay-home",
         {false,
          [](CommandLine& o, const std::string&) {
              // Sets both options, so the flag works without --autoplay beside it.
              o.autoplay = true;
              o.autoplayHome = true;
              return std::string();
          }}},
        {"--generate-islands", {false, IslandCommand}},
        {"--destroy-islands", {false, IslandCommand}},
        {"--generate-clouds", {false, IslandCommand}},
        {"--remove-clouds", {false, IslandCommand}},
        {"--generate-danger-zone", {false, IslandCommand}},
        {"--destroy-danger-zone", {false, IslandCommand}},
        {"--width", {true, PositiveInt("--width", 16384, &CommandLine::width)}},
        {"--height", {true, PositiveInt("--height", 16384, &CommandLine::height)}},
        {"--frames", {true, PositiveInt("--frames", 1000000, &CommandLine::frames)}},
        {"--fullscreen",
         {false,
          [](CommandLine& o, const std::string&) {
              o.fullscreen = true;
              return std::string();
          }}},
        {"--screenshot",
         {true,
          [](CommandLine& o, const std::string& v) {
              if (v.empty()) {
                  return std::string("--screenshot expects a PNG file path");
              }
              o.screenshot = v;
              return std::string();
          }}},
        {"--text-dump",
         {true,
          [](CommandLine& o, const std::string& v) {
              if (v.empty()) {
                  return std::string("--text-dump expects a file path");
              }
              o.textDump = v;
              return std::string();
          }}},
        {"--exit-when-ready",
         {false,
          [](CommandLine& o, const std::string&) {
              o.exitWhenReady = true;
              return std::string();
          }}},
        {"--scene",
         {true,
          [](CommandLine& o, const std::string& v) {
              // The comparison is exact, so "Planet" is refused too.
              if (v != "planet") {
                  return "--scene expects 'planet', got '" + v + "'";
              }
              o.scene = v;
              return std::string();
          }}},
        {"--noise-sample",
         {false,
          [](CommandLine& o, const std::string&) {
              o.noiseSample = true;
              return std::string();
          }}},
        {"--log-events",
         {false,
          [](CommandLine& o, const std::string&) {
              o.logEvents = true;
              return std::string();
          }}},
    };
    return flags;
}

}  // namespace

// The list must not include the program's name, since parsing starts at its first element and
// would report that as unknown. On failure the options hold whatever was stored before the bad
// argument, so callers should test ok() before using them.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first "=" only, so a value may contain more of them: "--data-dir=a=b"
        // gives the name "--data-dir" and the value "a=b". The value has to be copied out before
        // name is cut short.
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        const auto it = Flags().find(name);
        // Words without leading dashes end here too. The message quotes the argument as typed,
        // including any "=value" part.
        if (it == Flags().end()) {
            result.error = "unknown argument '" + args[i] + "' (see --help)";
            return result;
        }
        std::string value;
        if (it->second.takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, and stepping i keeps the loop
                // from reading it again as a flag. "--seed --headless" therefore hands
                // "--headless" to ParseSeed, which refuses it.
                value = args[++i];
            } else {
                result.error = name + " expects a value";
                return result;
            }
        } else if (inlineValue) {
            // "--headless=0" is an error, because ignoring the value would switch on what the
            // player meant to switch off.
            result.error = name + " takes no value";
            return result;
        } else {
            value = name;
        }
        // Each flag is applied as it is met, so a repeated one overwrites the earlier value:
        // "--width 800 --width 1024" leaves 1024.
        if (std::string error = it->second.apply(result.options, value); !error.empty()) {
            result.error = error;
            return result;
        }
    }
    // Only the first broken rule of this chain is reported. Seconds default to 0, so "--seconds 0"
    // counts the same as leaving the flag out. Help and the authoring commands are exempt because
    // they simulate no run: "--headless --noise-sample" passes without a length.
    if (result.options.headless && result.options.seconds <= 0.0 && !result.options.help &&
        !result.options.RunsAuthoringCommand()) {
        result.error = "--headless needs --seconds S (how long to simulate)";
    } else if (result.options.screenshotEvery > 0 && !result.options.screenshot) {
        // The flag's own check starts at 1, so a count above 0 means that it was given.
        result.error = "--screenshot-every needs --screenshot P (its frames are numbered after P)";
    } else if (result.options.textDump && !result.options.screenshot) {
        result.error = "--text-dump needs --screenshot P (it dumps that run's last frame)";
    } else if (result.options.scene && result.options.headless) {
        result.error = "--scene opens its scene in the window; it takes no --headless";
    } else if (result.options.exitWhenReady &&
               (result.options.headless || result.options.screenshot)) {
        result.error =
            "--exit-when-ready runs the window on its real clock; it takes neither "
            "--headless nor --screenshot";
    }
    return result;
}

// The raw literal starts right after its opening parenthesis, so the output has no blank first
// line, and it ends at the first closing parenthesis followed by a quote, a pair the text must not
// contain. Defaults such as 1280x720 and 60 frames are copies of the values in CommandLine and
// have to change with them.
std::string UsageText() {
    return R"(Usage: aerolancet [options]

Aerolancet, an arcade air-combat game.

Options:
  --help             show this text and exit
  --headless         run without a window, sound or GPU on a simulated 60 fps clock
  --seconds S        with --headless: simulate S seconds of game clock, then exit; in a window:
                     exit once the game clock reaches S
  --seed N           seed the game's random generator (same seed, same run)
  --data-dir D       keep stored settings in folder D instead of the user's data folder
  --backend URL      use the game server at URL (https://host[:port][/path]; plain http only
                     to this machine) instead of the one the game runs itself over the data
                     folder's server.db
  --offline          report no internet connection: the game asks no server anything
  --log-events       print each event-channel invocation as one JSON line on standard output,
                     and a closing {"summary":{...}} line with the run record
  --autoplay         a bot pilot flies the plane through the real input actions: starts runs,
                     chases and shoots enemies, restarts after each death (soak runs, demos)
  --autoplay-home    as --autoplay, but the bot leaves each end screen through HOME, so the
                     run's coins and experience reach the account, and starts the next from
                     the menu
  --width W, --height H
                     window size in pixels (default 1280x720)
  --fullscreen       cover the whole screen
  --screenshot P     render --frames N frames (default 60), save the last as PNG file P, exit
  --frames N         how many frames --screenshot renders
  --screenshot-every K
                     with --screenshot: also save every K-th frame as P with the frame number
                     before its extension (run-00060.png, run-00120.png, ...), to look at motion
  --text-dump F      with --screenshot: write the texts drawn in the last frame to F, one a line
  --exit-when-ready  exit once the start menu takes input, printing "first frame after S s"
                     and "ready after S s" (since the process started); for measuring cold start
  --input-script F   feed timed control values from file F, one JSON object per line:
                     {"t":1.0,"control":"<Keyboard>/enter","value":1} or "value":[0.5,0];
                     also {"t":1.0,"pointer":"down","position":[640,360]} (up, move) for the
                     interface, {"t":0,"screen":[1280,720]}, and {"frame":0.5}: a script with
                     frames is replayed headless on exactly those frames
  --record-input F   write what the player did to F as an input script with its frame times;
                     replayed with --headless --input-script F and the same seed, the run
                     repeats its event log
  --scene planet     open the procedural planet viewer instead of the game: fly round the
                     planet with A / D; N new continents, - / = resolution, M faces

Authoring commands (run instead of the game):
  --order-planes F   rank the planes of planes file F by power, weakest first, and print them
  --export-catalog   write the plane shop's catalog for the backend service, weakest plane
                     first at 50 coins each, to ShopCatalog.json in the data folder
                     (--data-dir), which aerolancet-server import-catalog loads
  --setup-game-sound rebuild the game sound player's ring of sources and print them
  --add-sound-to-all-buttons
                     give every active button of the game scene a click sound and print them
  --generate-islands, --destroy-islands, --generate-clouds, --remove-clouds,
  --generate-danger-zone, --destroy-danger-zone
                     run that island-field command on the game scene and print what it holds
  --noise-sample     read lines "x y z" from standard input and print the simplex noise
                     (seed 0) at each point, 9 significant digits, one a line

Exit status: 0 on success, 1 when a command fails, 2 for a bad argument or bad input (a data
file, script or folder that cannot be used).
)";
}

}  // namespace aero
