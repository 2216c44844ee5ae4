// A headless run of the program against its embedded backend: open the plane shop, press the
// video button, watch the sandbox ad to the end, close it; the reward is on the server.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/embedded_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_flow_fixture.h"
#include "game/screens/purchase_item_ui.h"
#include "game/screens/rewarded_ad_panel.h"
#include "program_runner.h"
#include "server/sql.h"

namespace aero::test {
namespace {

constexpr float kWidth = 1280.f;
constexpr float kHeight = 720.f;

/// Where the game scene, laid out at 1280 × 720, puts the buttons the run presses.
class RewardedAdRunTest : public GameFlowTest {
  protected:
    void TearDown() override {
        Canvas::SetScreenSize(Canvas::kReferenceResolution.x, Canvas::kReferenceResolution.y);
        GameFlowTest::TearDown();
    }

    /// The screen pixel at the middle of `object`, through its root canvas.
    static std::string PixelOf(const GameObject& object, const Canvas& canvas) {
        const auto corners = RectTransform::Of(object)->WorldCorners();
        const Vector2 pixel = canvas.CanvasToScreen(
            {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        std::ostringstream out;
        out << "[" << static_cast<int>(pixel.x) << "," << static_cast<int>(pixel.y) << "]";
        return out.str();
    }

    static std::string Click(double t, const std::string& at) {
        std::ostringstream out;
        out << "{\"t\":" << t << ",\"pointer\":\"down\",\"position\":" << at << "}\n"
            << "{\"t\":" << t + 0.1 << ",\"pointer\":\"up\",\"position\":" << at << "}\n";
        return out.str();
    }
};

TEST_F(RewardedAdRunTest, AnAdWatchedToTheEndPutsItsCoinsOnTheServer) {
    Canvas::SetScreenSize(kWidth, kHeight);
    // Shown, so the shop lays its panel out.
    screens().Show(CanvasID::SHOP);
    Frames(1);
    auto* shop = engine.FindObjectOfType<PurchaseItemUI>(true);
    auto* panel = engine.FindObjectOfType<RewardedAdPanel>(true);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(panel, nullptr);
    const std::string video = PixelOf(shop->watchVideoButton->gameObject(),
                                      *screens().canvasDictionery.at(CanvasID::SHOP));
    const std::string close =
        PixelOf(panel->closeButton->gameObject(), *panel->gameObject().GetComponent<Canvas>());

    const fs::path dir = ArtifactDir() / "rewarded_ad_run";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "watch-ad.jsonl";
    {
        // The README's script: open the shop, press the video button at 4 s.
        std::ifstream watch(fs::path(AERO_SOURCE_DIR) / "docs" / "watch-ad.jsonl");
        std::stringstream shipped;
        shipped << watch.rdbuf();
        ASSERT_NE(shipped.str().find(Click(4.0, video)), std::string::npos)
            << "docs/watch-ad.jsonl must press the video button, now at " << video;
        // The test unit of data/ads.json: loaded 2 s after start, a video of 15 s, 10 coins.
        std::ofstream(script) << shipped.str() << Click(20.5, close);
    }
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(AERO_BINARY) +
                                " --headless --seconds 23 --data-dir " + (dir / "data").string() +
                                " --input-script " + script.string() + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    auto connection =
        server::OpenStore("sqlite:" + (dir / "data" / EmbeddedBackend::kDatabaseFile).string())
            ->Open();
    const server::SqlResult rows = connection->Run(
        "SELECT delta, reason FROM ledger WHERE currency = 'CN' AND reason <> 'starting_balance'");
    ASSERT_EQ(rows.Size(), 1u) << "one grant, from the ad";
    EXPECT_EQ(rows.Int(0, 0), 10);
    EXPECT_EQ(rows.Text(0, 1), "grant:rewarded_ad");
}

}  // namespace
}  // namespace aero::test
