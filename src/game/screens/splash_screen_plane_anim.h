#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

namespace aero {

class AsyncOperation;
class RectTransform;
class Slider;

/// The splash: grows the picture into view, and only once it has fully grown loads the game scene
/// in the background while the loading bar follows the load's progress.
class SplashScreenPlaneAnim : public Behaviour {
  public:
    static constexpr int kGameSceneBuildIndex = 1;
    static constexpr float kBarFollowSeconds = 0.2f;

    Vector3 startPos;
    float time = 1.f;
    Ref<Slider> loadingBar;
    Ref<RectTransform> picture;

    /// Starts the background load of `index`, then eases the bar towards its progress each frame
    /// until the load is done.
    Routine LoadScene(int index);

    /// The load under way, or null before the picture has grown.
    const std::shared_ptr<AsyncOperation>& Operation() const { return operation_; }

  protected:
    void Start() override;

  private:
    std::shared_ptr<AsyncOperation> operation_;
};

}  // namespace aero
