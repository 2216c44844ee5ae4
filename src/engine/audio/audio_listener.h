#pragma once

#include "engine/core/behaviour.h"

namespace aero {

class AudioSystem;

/// The ears of the scene, placed on the camera. While enabled, its world pose is sent to the sound
/// device once per frame after everything else has moved; with several enabled, the most recently
/// enabled wins.
class AudioListener : public Behaviour {
  public:
    AudioListener() = default;
    ~AudioListener() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace aero
