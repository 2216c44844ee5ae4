/*
 * Handles the viewer's keys and its status label. Update polls the keys once a frame, and each
 * action changes a setting on the planet and then calls Rebuild, which times GeneratePlanet and
 * refreshes the label. The public actions check the planet reference themselves, so a script can
 * call them without a key press.
 */
#include "game/planet/planet_viewer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "engine/input/input_system.h"
#include "engine/input/keyboard.h"
#include "engine/random/random.h"

namespace aero::PlanetGeneration {

std::string FaceRenderMaskName(Planet::FaceRenderMask mask) {
    static const std::array<const char*, 7> names = {"All",   "Top",   "Bottom", "Left",
                                                     "Right", "Front", "Back"};
    // The names are indexed by the enum's value, so their order must follow it; at() throws on a
    // value past the last name.
    return names.at(static_cast<std::size_t>(mask));
}

void PlanetViewer::Start() {
    ShowStatus();
}

bool PlanetViewer::Pressed(const char* key, bool& was) const {
    // True only in the frame a key goes down. The caller's flag carries the state to the next
    // frame, so each key needs its own flag and a call every frame; without it a held key would
    // rebuild the planet each frame.
    const bool down = InputSystem::Current().GetKeyboard().GetControl(key).IsPressed();
    const bool pressed = down && !was;
    was = down;
    return pressed;
}

void PlanetViewer::Update() {
    if (Pressed("n", newSeedHeld_)) {
        NewSeed();
    }
    if (Pressed("minus", smallerHeld_)) {
        ChangeResolution(-1);
    }
    if (Pressed("equals", largerHeld_)) {
        ChangeResolution(1);
    }
    if (Pressed("m", maskHeld_)) {
        NextMask();
    }
}

void PlanetViewer::NewSeed() {
    Planet* p = planet.Get();
    if (!p || !p->shapeSettings || p->shapeSettings->noiseLayers.empty()) {
        return;
    }
    p->shapeSettings->noiseLayers[0].noiseSettings.simpleNoiseSettings.center = {
        Random::Range(0.0f, 40.0f), 0, 0};
    Rebuild();
}

void PlanetViewer::ChangeResolution(int steps) {
    Planet* p = planet.Get();
    if (!p) {
        return;
    }
    int resolution = p->resolution;
    for (; steps > 0; --steps) {
        resolution *= 2;
    }
    for (; steps < 0; ++steps) {
        resolution /= 2;
    }
    // Halving 3 gives 1, which is raised to 2; doubling 200 gives 400, which is cut to 256. At a
    // limit the result equals the old resolution and no rebuild is spent.
    resolution = std::clamp(resolution, kMinResolution, kMaxResolution);
    if (resolution != p->resolution) {
        p->resolution = resolution;
        Rebuild();
    }
}

void PlanetViewer::NextMask() {
    Planet* p = planet.Get();
    if (!p) {
        return;
    }
    // The 7 matches the number of names in FaceRenderMaskName: after 6 (Back) comes 7 % 7 = 0
    // (All).
    p->faceRenderMask =
        static_cast<Planet::FaceRenderMask>((static_cast<int>(p->faceRenderMask) + 1) % 7);
    Rebuild();
}

void PlanetViewer::Rebuild() {
    Planet* p = planet.Get();
    if (!p) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    p->GeneratePlanet();
    lastBuildMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ShowStatus();
}

void PlanetViewer::ShowStatus() {
    const Planet* p = planet.Get();
    Text* label = status.Get();
    if (!p || !label) {
        return;
    }
    const float center =
        p->shapeSettings && !p->shapeSettings->noiseLayers.empty()
            ? p->shapeSettings->noiseLayers[0].noiseSettings.simpleNoiseSettings.center.x
            : 0.0f;
    char line[160];
    std::snprintf(line, sizeof line, "Resolution %d   Faces %s   Continents at %.1f", p->resolution,
                  FaceRenderMaskName(p->faceRenderMask).c_str(), center);
    label->text = line;
    // The first build is the planet's own, at its start, and is not timed here.
    if (lastBuildMilliseconds > 0) {
        std::snprintf(line, sizeof line, "   Built in %.1f ms", lastBuildMilliseconds);
        label->text += line;
    }
}

}  // namespace aero::PlanetGeneration
