// The screens' layout at the window shapes players use, measured with the shipped font. It lives
// with the programs' tests because only they may link the desktop layer that reads the font.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/fonts/font_atlas.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/backend/backend_assets.h"
#include "game/backend/backend_manager.h"
#include "game/controls/mobile_controls.h"
#include "game/flow/game_flow_fixture.h"
#include "game/iap/iap_gem_item.h"
#include "game/iap/purchase_prompt_panel.h"
#include "game/plane/plane_data_list.h"
#include "game/screens/controls_hint.h"
#include "game/screens/inventory.h"
#include "game/screens/leaderboard_ui.h"
#include "game/screens/rewarded_ad_panel.h"
#include "game/screens/start_ui.h"
#include "game/screens/stats_ui.h"
#include "scenes/layouts/ui_builder.h"

namespace aero::test {
namespace {

/// Room a caption keeps from the edges of the panel or button it sits on.
constexpr float kPadding = 10.f;
constexpr float kTolerance = 0.5f;

struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;

    bool Inside(const Box& outer, float inset = 0.f) const {
        return left >= outer.left + inset - kTolerance &&
               right <= outer.right - inset + kTolerance &&
               bottom >= outer.bottom + inset - kTolerance && top <= outer.top - inset + kTolerance;
    }
    bool Overlaps(const Box& other) const {
        return std::min(right, other.right) - std::max(left, other.left) > kTolerance &&
               std::min(top, other.top) - std::max(bottom, other.bottom) > kTolerance;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.left << ", " << b.bottom << " .. " << b.right << ", " << b.top << "]";
}

Box WorldBox(const RectTransform& rect) {
    const auto c = rect.WorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}

/// The box the text's lines take, aligned in its rect as drawn.
Box InkBox(const Text& text, const Box& rect, const RectTransform& transform) {
    const float scale = transform.Size().x > 0 ? (rect.right - rect.left) / transform.Size().x : 1;
    const Vector2 size = Text::Measure(text.text, text.fontSize, text.bold) * scale;
    const int column = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;
    const float left = column == 0   ? rect.left
                       : column == 1 ? (rect.left + rect.right - size.x) * 0.5f
                                     : rect.right - size.x;
    const float top = row == 0   ? rect.top
                      : row == 1 ? (rect.top + rect.bottom + size.y) * 0.5f
                                 : rect.bottom + size.y;
    return {left, top - size.y, left + size.x, top};
}

/// One drawn element: an image's rect or a text's lines.
struct Element {
    std::string path;
    std::string name;
    Box box;
    Box rect;
    bool isText = false;
    const Element* parent = nullptr;   // the nearest image drawn beneath it, if any
    const Element* onImage = nullptr;  // for a text: the image its own object's parent draws
};

// Parts that reach past what holds them by design: a slider's knob over its track, the
// joystick's knob over its groove.
const std::set<std::string> kMayOverhang = {"Handle", "JoystickKnob"};
// Cues that float over everything for a moment.
const std::set<std::string> kCues = {"EnemyMarkers", "HitFlash"};
// Shades laid over a whole screen behind a modal panel: they cover their siblings on purpose.
const std::set<std::string> kShades = {"NamePanelShade"};

class Layout {
  public:
    explicit Layout(std::string size) : size_(std::move(size)) {}

    void Collect(Transform& transform, const std::string& path, const Element* parent) {
        GameObject& object = transform.gameObject();
        if (!object.ActiveInHierarchy() || kCues.count(object.Name()) > 0) {
            return;
        }
        const std::string here = path + "/" + object.Name();
        const auto* rect = RectTransform::Of(object);
        const Graphic* graphic = object.GetComponent<Graphic>();
        const Element* under = parent;
        // Only what is drawn: a disabled graphic (a placeholder behind typed text) is not.
        if (rect != nullptr && graphic != nullptr && graphic->Enabled() &&
            graphic->color.a > 0.01f) {
            const auto* text = dynamic_cast<const Text*>(graphic);
            if (text == nullptr || !text->text.empty()) {
                Element element{
                    here,   object.Name(), WorldBox(*rect), WorldBox(*rect), text != nullptr,
                    parent, nullptr};
                if (text != nullptr) {
                    element.box = InkBox(*text, element.rect, *rect);
                    for (const auto& other : elements_) {
                        if (other.path == path && !other.isText) {
                            element.onImage = &other;
                        }
                    }
                }
                elements_.push_back(element);
                if (text == nullptr) {
                    under = &elements_.back();
                }
            }
        }
        for (Transform* child : transform.Children()) {
            Collect(*child, here, under);
        }
    }

    void Check(const Box& screen) const {
        for (const Element& e : elements_) {
            EXPECT_TRUE(e.box.Inside(screen))
                << size_ << ": " << e.path << " " << e.box << " leaves the screen " << screen;
            if (e.isText) {
                EXPECT_TRUE(e.box.Inside(e.rect))
                    << size_ << ": " << e.path << " " << e.box << " overflows its rect " << e.rect;
                if (e.onImage != nullptr) {
                    EXPECT_TRUE(e.box.Inside(e.onImage->box, kPadding))
                        << size_ << ": " << e.path << " " << e.box << " comes within " << kPadding
                        << " of the edge of " << e.onImage->path << " " << e.onImage->box;
                }
            }
            if (e.parent != nullptr && kMayOverhang.count(e.name) == 0) {
                EXPECT_TRUE(e.box.Inside(e.parent->box))
                    << size_ << ": " << e.path << " " << e.box << " sticks out of "
                    << e.parent->path << " " << e.parent->box;
            }
        }
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            for (std::size_t j = i + 1; j < elements_.size(); ++j) {
                const Element& a = elements_[i];
                const Element& b = elements_[j];
                if (a.parent != b.parent || kMayOverhang.count(a.name) > 0 ||
                    kMayOverhang.count(b.name) > 0 || kShades.count(a.name) > 0 ||
                    kShades.count(b.name) > 0) {
                    continue;
                }
                EXPECT_FALSE(a.box.Overlaps(b.box)) << size_ << ": " << a.path << " " << a.box
                                                    << " overlaps " << b.path << " " << b.box;
            }
        }
    }

    /// The stats header's counters keep to its strip along the top, and everything a screen
    /// draws stays below the strip but its heading, which in landscape sits beside the counters
    /// and must stay clear of them.
    void CheckStatsHeaderStrip(const Box& screen) const {
        const float stripBottom = screen.top - UiBuilder::kStatsHeaderClearance;
        std::vector<const Element*> counters;
        for (const Element& e : elements_) {
            if (e.path.rfind("/StatsCanvas/", 0) == 0) {
                EXPECT_GE(e.box.bottom, stripBottom - kTolerance)
                    << size_ << ": " << e.path << " " << e.box << " hangs below the strip";
                counters.push_back(&e);
            }
        }
        EXPECT_FALSE(counters.empty()) << size_ << ": the stats header is not drawn";
        for (const Element& e : elements_) {
            if (e.path.rfind("/StatsCanvas/", 0) == 0 || kShades.count(e.name) > 0) {
                continue;
            }
            if (e.path.find("/Heading/") == std::string::npos) {
                EXPECT_LE(e.box.top, stripBottom + kTolerance)
                    << size_ << ": " << e.path << " " << e.box << " reaches into the stats "
                    << "header's strip, above " << stripBottom;
                continue;
            }
            for (const Element* counter : counters) {
                EXPECT_FALSE(e.box.Overlaps(counter->box))
                    << size_ << ": " << e.path << " " << e.box << " overlaps " << counter->path
                    << " " << counter->box;
            }
        }
    }

    /// The box of the element whose path ends in `suffix`; an empty box when none is drawn.
    Box Find(const std::string& suffix) const {
        for (const Element& e : elements_) {
            if (e.path.size() >= suffix.size() &&
                e.path.compare(e.path.size() - suffix.size(), suffix.size(), suffix) == 0) {
                return e.box;
            }
        }
        ADD_FAILURE() << size_ << ": nothing drawn at " << suffix;
        return {};
    }

    std::size_t Count() const { return elements_.size(); }

  private:
    std::string size_;
    // Reserved up front: elements point at one another.
    std::vector<Element> elements_ = [] {
        std::vector<Element> v;
        v.reserve(4096);
        return v;
    }();
};

struct WindowSize {
    int width, height;
};
constexpr WindowSize kSizes[] = {{800, 600},   {1280, 720},  {1920, 1080}, {720, 1280},
                                 {1080, 2340}, {2560, 1080}, {1024, 768}};

class ScreenLayoutTest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        Text::SetMeasurer([this](std::string_view text, float fontSize, bool bold) {
            return font.Measure(text, fontSize, bold);
        });
    }
    void TearDown() override {
        Text::SetMeasurer(nullptr);
        Canvas::SetScreenSize(Canvas::kReferenceResolution.x, Canvas::kReferenceResolution.y);
        GameFlowTest::TearDown();
    }

    Transform& Screen(CanvasID id) { return screens().canvasDictionery.at(id)->transform(); }
    Transform& StatsHeader() { return engine.FindObjectOfType<StatsUI>()->transform(); }

    /// Lays `roots` out at every window size and checks what is drawn there: each element on
    /// screen, each text inside its rect and clear of its panel's edges, each part inside what
    /// holds it, and no two elements side by side overlapping.
    /// With `underStatsHeader` (the first root a menu screen, the stats header among the others),
    /// also that the screen keeps clear of the header's strip.
    void CheckAtEverySize(const std::vector<Transform*>& roots, std::size_t atLeast,
                          bool underStatsHeader = false) {
        for (const WindowSize& size : kSizes) {
            Canvas::SetScreenSize(static_cast<float>(size.width), static_cast<float>(size.height));
            // A frame, as the window gives one after a resize: panels that stack in portrait
            // move then.
            Frames(1);
            std::ostringstream name;
            name << size.width << "x" << size.height;
            Layout layout(name.str());
            for (Transform* root : roots) {
                layout.Collect(*root, "", nullptr);
            }
            EXPECT_GE(layout.Count(), atLeast) << name.str() << ": fewer elements than drawn";
            const Vector2 canvas = RectTransform::Of(roots.front()->gameObject())->Size();
            layout.Check({0, 0, canvas.x, canvas.y});
            if (underStatsHeader) {
                layout.CheckStatsHeaderStrip({0, 0, canvas.x, canvas.y});
            }
        }
    }

    FontAtlas font;
};

TEST_F(ScreenLayoutTest, TheStartMenuWithAndWithoutItsSettingsPanel) {
    auto* menu = engine.FindObjectOfType<StartUI>(true);
    ASSERT_NE(menu, nullptr);
    // The goal panel, its badge and two lines; START; SETTINGS; the four screens' buttons; the
    // stats header's three counters.
    CheckAtEverySize({&Screen(CanvasID::STARTMENU), &StatsHeader()}, 25, true);
    menu->settingsButton->onClick.Invoke();
    ASSERT_TRUE(menu->settingsPanel->ActiveSelf());
    CheckAtEverySize({&Screen(CanvasID::STARTMENU), &StatsHeader()}, 37, true);
}

TEST_F(ScreenLayoutTest, TheInGameDisplayWithItsControlsAndTheFirstRunsHint) {
    manager().ChangeState(GameStates::GameStarted);
    Frames(2);
    auto* hint = engine.FindObjectOfType<ControlsHint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->Showing());
    auto* controls = engine.FindObjectOfType<MobileControls>(true);
    ASSERT_NE(controls, nullptr);
    // Coins, health and the clock with their contents, the gauge, the hint, the touch controls.
    CheckAtEverySize({&Screen(CanvasID::MAINGAME), &controls->mobileControlCanvas->transform()},
                     16);
}

TEST_F(ScreenLayoutTest, TheScoreCardOnceBuilt) {
    manager().ChangeState(GameStates::GameStarted);
    Seconds(3);
    manager().ChangeState(GameStates::GameEnded);
    Seconds(6);
    // The goal's card: its title and headline, three rows of caption, value, target and bar, the
    // button. The run's card: its title, four rows of caption, value and bar, the closing element,
    // the button. The stats header above both.
    CheckAtEverySize({&Screen(CanvasID::ENDSCREEN), &StatsHeader()}, 54, true);
}

TEST_F(ScreenLayoutTest, TheLeaderboardFullAndWithItsNamePanelOpen) {
    if (BackendManager::instance == nullptr) {
        // Awake but never started: its notices are there and it logs nobody in.
        GameObject* backend = GameObject::Create("BackendManager");
        backend->AddComponent<BackendManager>();
        backend->SetActive(false);
    }
    BackendData& profile = engine.Asset<BackendAssets>().backendData;
    profile.displayName = "Ace";
    const char* codes[] = {"us", "de", "", "gb", "jp", "br", "in", "zz", "fr", "cn"};
    profile.dataRows.clear();
    for (int i = 0; i < 10; ++i) {
        profile.dataRows.emplace_back(i * 1000, "Pilot Name " + std::to_string(i),
                                      9999999 - i * 1111, codes[i], i == 3);
    }
    screens().Show(CanvasID::LEADERBOARD);
    Frames(1);
    auto* ui = engine.FindObjectOfType<LeaderboardUI>();
    ASSERT_NE(ui, nullptr);
    BackendManager::instance->OnLeaderboardSuccess.Invoke();
    ASSERT_TRUE(ui->leaderBoardPanel->ActiveSelf());
    // Title, board, ten rows of background, rank, name, score and most with a flag, two buttons.
    CheckAtEverySize({&Screen(CanvasID::LEADERBOARD), &StatsHeader()}, 50, true);
    ui->addOrEditNameButton->onClick.Invoke();
    ui->displayNameInput->SetText("Wide Wings Over Water");
    CheckAtEverySize({&Screen(CanvasID::LEADERBOARD), &StatsHeader()}, 58, true);
}

TEST_F(ScreenLayoutTest, ThePlaneShopAndTheInventoryWithTheirLongestPlanes) {
    BackendAssets& backend = engine.Asset<BackendAssets>();
    const PlaneDataList& planes = engine.Asset<PlaneDataList>();
    // The longest name and description, and a price of four digits.
    const auto longest =
        std::max_element(planes.list.begin(), planes.list.end(), [](const auto& a, const auto& b) {
            return a->planeName.size() + a->extraInfo.size() <
                   b->planeName.size() + b->extraInfo.size();
        });
    const auto item = std::make_shared<Item>(
        Item{(*longest)->id, (*longest)->planeName, "", 2500, CurrencyCode::GM});
    backend.shop.Add(item->id, item);
    backend.inventory.Add(item->id, item);

    screens().Show(CanvasID::SHOP);
    events().OnUserShopSuccess.Invoke();
    Frames(1);
    // Back button and title, browse buttons and plaque, the card with its name, description, six
    // rows of caption, value and bar, the price and both buttons; the stats header above.
    CheckAtEverySize({&Screen(CanvasID::SHOP), &StatsHeader()}, 50, true);

    screens().Show(CanvasID::INVENTORY);
    Frames(1);
    engine.FindObjectOfType<Inventory>()->SetUpInventory();
    Frames(1);
    CheckAtEverySize({&Screen(CanvasID::INVENTORY), &StatsHeader()}, 48, true);
    backend.shop.Clear();
    backend.inventory.Clear();
}

TEST_F(ScreenLayoutTest, EveryMenuScreensBackButtonAndTitleSitInOnePlace) {
    const CanvasID kMenuScreens[] = {CanvasID::LEADERBOARD, CanvasID::SHOP, CanvasID::INVENTORY,
                                     CanvasID::COINGEMSHOP};
    for (const WindowSize& size : kSizes) {
        Canvas::SetScreenSize(static_cast<float>(size.width), static_cast<float>(size.height));
        std::ostringstream name;
        name << size.width << "x" << size.height;
        std::vector<Box> back;
        std::vector<Box> title;
        for (const CanvasID id : kMenuScreens) {
            screens().Show(id);
            Frames(1);
            Layout layout(name.str() + " screen " + std::to_string(static_cast<int>(id)));
            layout.Collect(Screen(id), "", nullptr);
            back.push_back(layout.Find("/Heading/BackButton"));
            title.push_back(layout.Find("/Heading/TitlePlaque"));
        }
        for (std::size_t i = 1; i < back.size(); ++i) {
            const auto same = [](const Box& a, const Box& b) {
                return std::abs(a.left - b.left) <= kTolerance &&
                       std::abs(a.right - b.right) <= kTolerance &&
                       std::abs(a.top - b.top) <= kTolerance &&
                       std::abs(a.bottom - b.bottom) <= kTolerance;
            };
            EXPECT_TRUE(same(back[i], back[0])) << name.str() << ": back button of screen " << i
                                                << " " << back[i] << " vs " << back[0];
            EXPECT_TRUE(same(title[i], title[0]))
                << name.str() << ": title of screen " << i << " " << title[i] << " vs " << title[0];
        }
    }
}

TEST_F(ScreenLayoutTest, TheRewardedAdPanelWhileItCountsDownAndOnceTheRewardIsEarned) {
    auto* panel = engine.FindObjectOfType<RewardedAdPanel>();
    ASSERT_NE(panel, nullptr);
    panel->Open({"unit", "Aerolancet test video", {"coins", 1000000}, 300}, [] {});
    // The backdrop; the badge, countdown and close button; the video with its headline, plane
    // and caption; the reward, the note and the progress bar.
    CheckAtEverySize({&panel->transform()}, 14);
    panel->ShowRemaining(0);
    CheckAtEverySize({&panel->transform()}, 14);
    panel->Close();
}

TEST_F(ScreenLayoutTest, TheGemShopWithTheStoresPricesAndItsPurchaseQuestion) {
    screens().Show(CanvasID::COINGEMSHOP);
    Frames(2);
    const std::vector<IAPGemItem*> tiles = engine.FindObjectsOfType<IAPGemItem>();
    ASSERT_EQ(tiles.size(), 5u);
    // The widest price, so the narrowest tile is measured with it.
    EXPECT_EQ(tiles.back()->costText->text, "EUR 14,99 €");
    // Back button and title plate with their captions, five tiles of face, gem and three
    // labels; the stats header above.
    CheckAtEverySize({&Screen(CanvasID::COINGEMSHOP), &StatsHeader()}, 33, true);

    auto* prompt = engine.FindObjectOfType<PurchasePromptPanel>();
    ASSERT_NE(prompt, nullptr);
    tiles.back()->OnPointerClick({});
    ASSERT_TRUE(prompt->Showing());
    ASSERT_EQ(prompt->questionText->text, "Buy 1000 Gems for 14,99 €?");
    // The shade, the panel, the store's name, the question and two captioned buttons.
    CheckAtEverySize({&prompt->transform()}, 8);
}

}  // namespace
}  // namespace aero::test
