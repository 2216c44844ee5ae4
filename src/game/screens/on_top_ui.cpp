/*
 * Plays reward icons flying between two anchors when a reward event fires. The three handlers
 * differ only in the template and anchors they hand to Animate, which drops the request if one of
 * these is missing. AnimateUIImage then builds the icons and the sequence that moves them, and
 * RemoveIcons empties the shared list when a sequence completes.
 */
#include "game/screens/on_top_ui.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/quaternion.h"
#include "engine/tween/tweens.h"
#include "game/flow/game_events.h"

namespace aero {

void OnTopUI::Start() {
    if (gameEvents != nullptr) {
        gameEvents->OnAnimateCoins.AddListener(this, &OnTopUI::AnimateCoin);
        gameEvents->OnAnimateXp.AddListener(this, &OnTopUI::AnimateXP);
        gameEvents->OnAnimateGems.AddListener(this, &OnTopUI::AnimateGems);
    }
}

void OnTopUI::AnimateCoin() {
    Animate(coinTemplate, coinStartPosition, coinEndPosition);
}

void OnTopUI::AnimateXP() {
    Animate(xpTemplate, xpStartPosition, xpEndPosition);
}

void OnTopUI::AnimateGems() {
    Animate(gemsTemplate, gemsStartPosition, gemsEndPosition);
}

void OnTopUI::Animate(const ObjectTemplate* image, const Ref<Transform>& start,
                      const Ref<Transform>& end) {
    const Transform* from = start.Get();
    const Transform* to = end.Get();
    if (image != nullptr && from != nullptr && to != nullptr) {
        // The anchors' positions as they stand now: the panels under them may have moved.
        AnimateUIImage(*image, from->Position(), to->Position());
    }
}

void OnTopUI::AnimateUIImage(const ObjectTemplate& image, Vector3 startPos, Vector3 endPos) {
    const Sequence sequence = Tweens::NewSequence(this);
    // All the copies are made now and wait on top of each other at the start, since each flight is
    // appended behind the one before; the joined scale runs beside its own flight.
    for (int i = 0; i < kIconCount; ++i) {
        GameObject* copy = image.Instantiate(startPos, Quaternion::Identity(), &transform());
        coins.emplace_back(copy);
        Transform& icon = copy->transform();
        sequence.Append(Tweens::Move(icon, endPos, kFlightSeconds));
        sequence.Join(
            Tweens::Scale(icon, Vector3(kArrivalScale, kArrivalScale, 0.f), kFlightSeconds));
    }
    sequence.SetEase(Ease::InQuad).OnComplete([this] { RemoveIcons(); });
}

void OnTopUI::RemoveIcons() {
    // A Ref whose icon is already gone gives null and is skipped.
    for (const Ref<GameObject>& icon : coins) {
        if (GameObject* object = icon.Get()) {
            Destroy(object);
        }
    }
    coins.clear();
}

}  // namespace aero
