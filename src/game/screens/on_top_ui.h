#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"

namespace aero {

class GameEvents;
class GameObject;
class ObjectTemplate;
class Transform;

/// The overlay above every screen that plays the reward fly-ins: five copies of the reward's icon
/// leave its start anchor one after another and fly to its end anchor, shrinking, over 1.25 s
/// eased in (slow to fast) as a whole; then every icon of every fly-in is removed.
class OnTopUI : public Behaviour {
  public:
    static constexpr int kIconCount = 5;
    static constexpr float kFlightSeconds = 0.25f;
    static constexpr float kArrivalScale = 0.75f;

    GameEvents* gameEvents = nullptr;
    const ObjectTemplate* coinTemplate = nullptr;
    Ref<Transform> coinStartPosition;
    Ref<Transform> coinEndPosition;
    const ObjectTemplate* xpTemplate = nullptr;
    Ref<Transform> xpStartPosition;
    Ref<Transform> xpEndPosition;
    const ObjectTemplate* gemsTemplate = nullptr;
    Ref<Transform> gemsStartPosition;
    Ref<Transform> gemsEndPosition;
    /// Every icon made and not yet removed, of all fly-ins: the first to finish removes them all.
    std::vector<Ref<GameObject>> coins;

    void AnimateCoin();
    void AnimateXP();
    void AnimateGems();
    /// Five copies of `image` at `startPos` flying to `endPos` (world positions).
    void AnimateUIImage(const ObjectTemplate& image, Vector3 startPos, Vector3 endPos);

  protected:
    void Start() override;

  private:
    void Animate(const ObjectTemplate* image, const Ref<Transform>& start,
                 const Ref<Transform>& end);
    void RemoveIcons();
};

}  // namespace aero
