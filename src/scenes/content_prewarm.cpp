#include "scenes/content_prewarm.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "assets/models/model_library.h"
#include "assets/soundbank/sound_bank.h"
#include "assets/sprites/ui_sprite_library.h"

namespace aero {
namespace {

constexpr int kWorkerNiceness = 10;
constexpr std::string_view kSplashSprites = "Splash/";

/// Runs `build` on a worker that yields to the main thread: the window, the first frame and the
/// splash come first, and the caches take what processor time is left.
template <class Build>
std::jthread Background(Build build) {
    return std::jthread([build] {
        // Per-thread niceness on Linux; elsewhere, or when refused, the worker runs as it is.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
        build();
    });
}

}  // namespace

ContentPrewarm::ContentPrewarm() {
    // Each cache is a function-local static, so a caller on another thread blocks until the
    // worker's build is done rather than building it twice. None of them draws on the game's
    // random sequence, so building them here cannot change a seeded run.
    // The bank's clips make their samples when first read; the music loop is most of the work,
    // so it has a worker of its own.
    workers_.push_back(Background([] { SoundBank::Shared().music->FloatSamples(); }));
    workers_.push_back(Background([] {
        for (const auto& clip : SoundBank::Shared().AllClips()) {
            clip->FloatSamples();
        }
    }));
    workers_.push_back(Background([this] {
        ModelLibrary::ModelNames();
        modelsReady_ = true;
    }));
    workers_.push_back(Background([] {
        // The splash's own sprites first: its first frame asks for them at once, and would
        // otherwise wait for this worker to finish whatever sprite it is painting.
        std::vector<std::string_view> names = UiSpriteLibrary::Names();
        std::stable_partition(names.begin(), names.end(), [](std::string_view name) {
            return name.starts_with(kSplashSprites);
        });
        for (std::string_view name : names) {
            UiSpriteLibrary::Find(name);
        }
    }));
}

}  // namespace aero
