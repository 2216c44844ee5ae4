/*
 * Two authoring commands that change the loaded scene through its sound components and then print
 * the outcome. Each one looks up its component, returns 1 with a message on `err` when there is
 * none, lets the component do the work and builds its report from the state left behind. PathOf
 * names the objects in both reports.
 */
#include "game/sound/sound_authoring.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "game/sound/game_sound.h"
#include "game/sound/ui_button_sound.h"
#include "game/sound/ui_sound.h"

namespace aero {
namespace {

/// "Canvas/Panel/StartButton": the object's names from its root down.
std::string PathOf(const GameObject& object) {
    std::string path = object.Name();
    // Each parent's name goes in front, so the climb starts at the object and still ends with the
    // root first; a root object gives just its own name.
    for (Transform* t = object.transform().Parent(); t; t = t->Parent()) {
        path = t->gameObject().Name() + "/" + path;
    }
    return path;
}

}  // namespace

int RunSetupGameSound(Engine& engine, std::ostream& out, std::ostream& err) {
    auto* gameSound = engine.FindObjectOfType<GameSound>(true);
    if (!gameSound) {
        err << "setup-game-sound: the scene has no GameSound\n";
        return 1;
    }
    // Read before SetupGameSound changes the list, because afterwards size() gives the number of
    // sources made.
    const std::size_t removed = gameSound->sources.size();
    gameSound->SetupGameSound();
    out << "GameSound '" << PathOf(gameSound->gameObject()) << "': removed " << removed
        << " sources, made " << gameSound->sources.size() << "\n";
    for (const Ref<AudioSource>& ref : gameSound->sources) {
        const AudioSource& source = *ref;
        const Vector3 p = source.transform().Position();
        out << "  " << PathOf(source.gameObject()) << ": spatial blend " << source.spatialBlend
            << ", play on awake " << (source.playOnAwake ? "on" : "off") << ", at (" << p.x << ", "
            << p.y << ", " << p.z << ")\n";
    }
    return 0;
}

int RunAddSoundToAllButtons(Engine& engine, std::ostream& out, std::ostream& err) {
    auto* uiSound = engine.FindObjectOfType<UISound>(true);
    if (!uiSound) {
        err << "add-sound-to-all-buttons: the scene has no UISound\n";
        return 1;
    }
    const std::vector<UIButtonSound*> added = uiSound->AddSoundToAllButtons();
    int buttons = 0;
    std::vector<const GameObject*> listed;
    for (Button* button : engine.FindObjectsOfType<Button>()) {
        // An object with two buttons still carries one sound.
        if (std::find(listed.begin(), listed.end(), &button->gameObject()) != listed.end()) {
            continue;
        }
        listed.push_back(&button->gameObject());
        const auto* sound = button->gameObject().GetComponent<UIButtonSound>();
        // The call above has already visited the active buttons, so `sound` is set here; finding
        // the same pointer in `added` tells a new sound from a kept one.
        const bool isNew = std::find(added.begin(), added.end(), sound) != added.end();
        out << PathOf(button->gameObject()) << ": " << ToString(sound->type) << " ("
            << (isNew ? "added" : "kept") << ")\n";
        ++buttons;
    }
    // Both numbers count objects, not Button components: 5 objects with 2 added leave 3 kept.
    out << buttons << " active buttons: " << added.size() << " added, "
        << buttons - static_cast<int>(added.size()) << " kept their sound\n";
    return 0;
}

}  // namespace aero
