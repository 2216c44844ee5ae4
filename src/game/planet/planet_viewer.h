#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/planet/planet.h"

namespace aero::PlanetGeneration {

/// The planet viewer's keys: N moves the continents to a new random place and rebuilds, − and =
/// halve and double the resolution (2 to 256), M steps through the face masks. The status label
/// shows the planet's settings and how long its last build took.
class PlanetViewer : public Behaviour {
  public:
    static constexpr int kMinResolution = 2;
    static constexpr int kMaxResolution = 256;

    Ref<Planet> planet;
    Ref<Text> status;

    /// The key actions, for scripts and tests as for the keyboard.
    void NewSeed();
    void ChangeResolution(int steps);
    void NextMask();
    /// Builds the planet now, timing it.
    void Rebuild();

    double lastBuildMilliseconds = 0;

  protected:
    void Start() override;
    void Update() override;

  private:
    bool Pressed(const char* key, bool& was) const;
    void ShowStatus();

    bool newSeedHeld_ = false;
    bool smallerHeld_ = false;
    bool largerHeld_ = false;
    bool maskHeld_ = false;
};

/// The mask's name as the viewer shows it ("All", "Top" …).
std::string FaceRenderMaskName(Planet::FaceRenderMask mask);

}  // namespace aero::PlanetGeneration
