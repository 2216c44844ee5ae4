#include "scenes/content_prewarm.h"

#include <string_view>

#include "assets/models/model_library.h"
#include "assets/soundbank/sound_bank.h"
#include "assets/sprites/ui_sprite_library.h"

namespace aero {

ContentPrewarm::ContentPrewarm() {
    // Each cache is a function-local static, so a caller on another thread blocks until the
    // worker's build is done rather than building it twice. None of them draws on the game's
    // random sequence, so building them here cannot change a seeded run.
    // The bank's clips make their samples when first read; the music loop is most of the work,
    // so it has a worker of its own.
    workers_.emplace_back([] { SoundBank::Shared().music->FloatSamples(); });
    workers_.emplace_back([] {
        for (const auto& clip : SoundBank::Shared().AllClips()) {
            clip->FloatSamples();
        }
    });
    workers_.emplace_back([] { ModelLibrary::ModelNames(); });
    workers_.emplace_back([] {
        for (std::string_view name : UiSpriteLibrary::Names()) {
            UiSpriteLibrary::Find(name);
        }
    });
}

}  // namespace aero
