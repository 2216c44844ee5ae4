#include "game/screens/on_top_ui.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "game/flow/game_flow_fixture.h"

namespace aero::test {
namespace {

/// The game scene's overlay, with the anchors it was built with.
class OnTopUITest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        overlay = engine.FindObjectOfType<OnTopUI>(true);
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->coinStartPosition && overlay->coinEndPosition);
        ASSERT_TRUE(overlay->xpStartPosition && overlay->xpEndPosition);
        ASSERT_TRUE(overlay->gemsStartPosition && overlay->gemsEndPosition);
    }

    /// The icons made and not yet destroyed, whether or not the list still names them.
    int LiveIcons() {
        int live = 0;
        for (Transform* child : overlay->transform().Children()) {
            const std::string& name = child->gameObject().Name();
            live += name.find("Icon") != std::string::npos ? 1 : 0;
        }
        return live;
    }
    /// How many of the icons in the list sit within a unit of `at`.
    int IconsAt(const Ref<Transform>& at) {
        int count = 0;
        for (const Ref<GameObject>& icon : overlay->coins) {
            if (icon && (icon->transform().Position() - at->Position()).Magnitude() < 1.f) {
                ++count;
            }
        }
        return count;
    }

    OnTopUI* overlay = nullptr;
};

TEST_F(OnTopUITest, FiveIconsLeaveOneAfterAnotherEasedInAndAreGoneAfter125Seconds) {
    events().OnAnimateCoins.Invoke();
    ASSERT_EQ(overlay->coins.size(), 5u);
    EXPECT_EQ(IconsAt(overlay->coinStartPosition), 5);
    EXPECT_EQ(LiveIcons(), 5);

    // Eased in over the whole 1.25 s: halfway, the timeline has played a quarter (0.3125 s), so
    // one icon has arrived and the second is on its way; three still wait.
    Seconds(0.625);
    EXPECT_EQ(IconsAt(overlay->coinEndPosition), 1);
    EXPECT_EQ(IconsAt(overlay->coinStartPosition), 3);
    const Vector3 arrived = overlay->coins.front()->transform().LocalScale();
    EXPECT_FLOAT_EQ(arrived.x, OnTopUI::kArrivalScale);
    EXPECT_FLOAT_EQ(arrived.z, 0.f);

    Seconds(0.6);
    EXPECT_EQ(LiveIcons(), 5) << "still flying at 1.225 s";
    Seconds(0.05);
    EXPECT_EQ(LiveIcons(), 0);
    EXPECT_TRUE(overlay->coins.empty());
}

TEST_F(OnTopUITest, FlyInsStartedTogetherFinishTogether) {
    events().OnAnimateCoins.Invoke();
    events().OnAnimateXp.Invoke();
    EXPECT_EQ(IconsAt(overlay->xpStartPosition), 5);
    Seconds(1.2);
    EXPECT_EQ(LiveIcons(), 10);
    Seconds(0.07);
    EXPECT_EQ(LiveIcons(), 0);
    EXPECT_TRUE(overlay->coins.empty());
}

TEST_F(OnTopUITest, TheFirstFlyInToFinishTakesTheIconsOfOneStillUnderWay) {
    events().OnAnimateCoins.Invoke();
    Seconds(0.5);
    events().OnAnimateGems.Invoke();
    EXPECT_EQ(IconsAt(overlay->gemsStartPosition), 5);
    EXPECT_EQ(LiveIcons(), 10);
    Seconds(0.77);  // the coin fly-in has completed
    EXPECT_EQ(LiveIcons(), 0);
    EXPECT_TRUE(overlay->coins.empty());
    Seconds(1);  // the gem fly-in completes over icons already gone
    EXPECT_EQ(LiveIcons(), 0);
}

}  // namespace
}  // namespace aero::test
