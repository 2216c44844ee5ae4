/*
 * Grows the picture from zero scale and uses the tween's completion to start the coroutine that
 * loads the game scene. LoadScene then polls the load once a frame and each time starts a short
 * tween of the bar towards the progress of that moment.
 */
#include "game/screens/splash_screen_plane_anim.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace aero {

void SplashScreenPlaneAnim::Start() {
    transform().SetPosition(startPos);
    RectTransform* grown = picture.Get();
    // Without a picture there is no tween to complete, so the load has to be started directly.
    if (grown == nullptr) {
        StartCoroutine(LoadScene(kGameSceneBuildIndex));
        return;
    }
    grown->SetLocalScale(Vector3::Zero());
    Tweens::Scale(*grown, 1.f, time).SetEase(Ease::InOutQuad).OnComplete([this] {
        StartCoroutine(LoadScene(kGameSceneBuildIndex));
    });
}

Routine SplashScreenPlaneAnim::LoadScene(int index) {
    operation_ = Engine::Current().Scenes().LoadSceneAsync(index);
    // The coroutine keeps its own share of the operation, so the loop does not depend on the
    // member staying unchanged.
    const std::shared_ptr<AsyncOperation> operation = operation_;
    while (!operation->IsDone()) {
        if (Slider* bar = loadingBar.Get()) {
            // Earlier frames' tweens run on; this newest one writes last, so the bar follows
            // the latest progress.
            const Ref<Slider> barRef = bar;
            // The callbacks look the bar up through a Ref each time, since it may be destroyed
            // while a tween still runs.
            Tweens::To(
                bar, [barRef] { return barRef ? barRef->Value() : 0.f; },
                [barRef](float value) {
                    if (Slider* slider = barRef.Get()) {
                        slider->SetValue(value);
                    }
                },
                operation->Progress(), kBarFollowSeconds);
        }
        co_await NextFrame();
    }
}

}  // namespace aero
