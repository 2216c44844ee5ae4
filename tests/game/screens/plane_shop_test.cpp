// The plane shop and the inventory as the game scene builds them, with the caches filled by the
// test: browsing, the figures and bars, the currency icon, the model on the stand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/camera/output_camera.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/backend/backend_assets.h"
#include "game/flow/game_flow_fixture.h"
#include "game/notifications/snackbar.h"
#include "game/plane/plane_controller.h"
#include "game/plane/plane_data_list.h"
#include "game/screens/inventory.h"
#include "game/screens/model_stand.h"
#include "game/screens/purchase_item_ui.h"
#include "game/screens/rewarded_ad_panel.h"
#include "game/screens/shop.h"
#include "game/screens/shop_item_ui.h"
#include "game/screens/use_item_ui.h"
#include "game/screens/view_projection.h"

namespace aero::test {
namespace {

// Gives each test empty shop and inventory caches on top of the running game scene, and empties
// them again before the base fixture tears down. A test fills a cache with Stock first and only
// then opens the screen that reads it.
class PlaneShopTest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        backend().shop.Clear();
        backend().inventory.Clear();
    }
    void TearDown() override {
        backend().shop.Clear();
        backend().inventory.Clear();
        GameFlowTest::TearDown();
    }

    BackendAssets& backend() { return engine.Asset<BackendAssets>(); }
    const PlaneDataList& planes() { return engine.Asset<PlaneDataList>(); }

    /// The first `count` planes of the list as catalog items, every second one priced in gems.
    void Stock(ItemList& list, int count) {
        // Prices climb by 100 and the currency alternates, starting with coins: item 0 costs 100
        // CN, item 1 costs 200 GM, item 2 costs 300 CN. Tests that need a gem price therefore have
        // to stock at least two.
        for (int i = 0; i < count; ++i) {
            const PlaneData& plane = *planes().list.at(static_cast<std::size_t>(i));
            // The item is filed under the plane's own id, which ties it to its figures and model.
            // The "Catalog " prefix keeps its display name different from planeName, so a check
            // can tell which of the two a text was taken from.
            list.Add(plane.id, std::make_shared<Item>(
                                   Item{plane.id, "Catalog " + plane.planeName, "", 100 * (i + 1),
                                        i % 2 == 0 ? CurrencyCode::CN : CurrencyCode::GM}));
        }
    }

    // Shows the screen before raising the success event by hand, which takes the place of a
    // server's answer, then runs one frame. On return the first item is on display, but its bars
    // are still moving.
    Shop& OpenShop() {
        screens().Show(CanvasID::SHOP);
        Shop* shop = engine.FindObjectOfType<Shop>();
        EXPECT_NE(shop, nullptr);
        events().OnUserShopSuccess.Invoke();
        Frames(1);
        return *shop;
    }

    // Looked up on each call, also by tests that have already left the shop and want to see what
    // the panel kept.
    PurchaseItemUI& Panel() { return *engine.FindObjectOfType<PurchaseItemUI>(true); }

    /// The model copies on a stand's turntable that are not on their way out.
    static std::vector<GameObject*> ModelsOn(const PlaneDetailUI& panel) {
        std::vector<GameObject*> models;
        for (Transform* child : panel.visualModelParent->Children()) {
            // A destroyed copy can still be listed among the children, so it is skipped; counting
            // it would make a replaced model look like two on the stand.
            if (!child->gameObject().IsDestroyed()) {
                models.push_back(&child->gameObject());
            }
        }
        return models;
    }

    // Read through the controller each time, because using another plane swaps the visual; a
    // reference kept from before the swap could name the old model.
    GameObject& PlayerModel() { return *PlaneController::Instance->visual; }
};

TEST_F(PlaneShopTest, BrowsingWrapsAroundInBothDirections) {
    Stock(backend().shop, 3);
    Shop& shop = OpenShop();
    // maxIndex is the number of items, not the last valid index: three items give 3, while
    // currentIndex runs from 0 to 2.
    ASSERT_EQ(shop.maxIndex, 3);
    const struct {
        int from;
        bool next;
        int shown;
    } cases[] = {{2, true, 0}, {0, false, 2}, {1, true, 2}, {1, false, 0}};
    for (const auto& c : cases) {
        // Set directly so that each row starts from its own index, whatever the row before left.
        // Next from 2 wraps to 0 and last from 0 wraps to 2; the two rows from 1 are plain steps.
        shop.currentIndex = c.from;
        if (c.next) {
            shop.LoadNextItem();
        } else {
            shop.LoadLastItem();
        }
        EXPECT_EQ(shop.currentIndex, c.shown) << "from " << c.from << (c.next ? " next" : " last");
        EXPECT_EQ(Panel().currentItem, backend().shop.At(static_cast<std::size_t>(c.shown)));
        // The text is the plane's own name, without the catalog prefix, so the panel must have
        // matched the item to its entry in the plane list.
        EXPECT_EQ(Panel().displayNameText->text, planes().list[c.shown]->planeName);
    }
}

TEST_F(PlaneShopTest, WithOnePlaneNextAndLastKeepShowingIt) {
    Stock(backend().inventory, 1);
    screens().Show(CanvasID::INVENTORY);
    Frames(1);
    auto* inventory = engine.FindObjectOfType<Inventory>();
    ASSERT_NE(inventory, nullptr);
    // Called directly in place of the event that fills the shop in the other tests.
    inventory->SetUpInventory();
    for (int press = 0; press < 4; ++press) {
        // Alternates next and last, four presses in all. With one item both 0 + 1 and 0 - 1 have
        // to wrap back to 0, and the panel must still hold that item after each press.
        press % 2 == 0 ? inventory->LoadNextItem() : inventory->LoadLastItem();
        EXPECT_EQ(inventory->currentIndex, 0) << "press " << press;
        EXPECT_EQ(inventory->useItemUI->currentItem, backend().inventory.At(0));
    }
}

TEST_F(PlaneShopTest, FiguresAreWrittenAndBarsReachTheirRatiosInAQuarterSecond) {
    Stock(backend().shop, 1);
    OpenShop();
    const PlaneData& plane = *planes().list[0];
    const PlaneData& max = *planes().maxPlaneData;
    PurchaseItemUI& panel = Panel();
    EXPECT_EQ(panel.maxSpeedText->text,
              PlaneDetailUI::PlainDecimal(plane.maxForwardSpeed) + " Kmph");
    EXPECT_EQ(panel.fireRateText->text,
              std::to_string(plane.numberOfBulletFired) + " x " + std::to_string(plane.fireRate()));
    EXPECT_EQ(panel.missileRateText->text, std::to_string(plane.missileRate()));
    EXPECT_EQ(panel.maxHealthText->text, std::to_string(plane.maxHealth));
    // Read one frame after opening, so a bar that jumped straight to its target would fail here.
    EXPECT_LT(panel.maxSpeedSlider->FillAmount(), plane.maxForwardSpeed / max.maxForwardSpeed)
        << "still on its way";
    // A little more than the quarter second the bars take, so that frame rounding cannot leave one
    // short.
    Seconds(0.3);
    // Each target is the plane's figure over the same figure of maxPlaneData. The whole-number
    // figures are cast before dividing, since integer division would give 0 for a plane below the
    // maximum.
    const struct {
        const char* bar;
        const Image* slider;
        float ratio;
    } bars[] = {
        {"speed", panel.maxSpeedSlider.Get(), plane.maxForwardSpeed / max.maxForwardSpeed},
        {"turn", panel.rotationSpeedSlider.Get(), plane.yRotationSpeed / max.yRotationSpeed},
        {"health", panel.maxHealthSlider.Get(),
         static_cast<float>(plane.maxHealth) / static_cast<float>(max.maxHealth)},
        {"acceleration", panel.accelarationSlider.Get(), plane.accelaration / max.accelaration},
        {"guns", panel.fireRateSlider.Get(),
         static_cast<float>(plane.fireRate()) / static_cast<float>(max.fireRate())},
        {"missiles", panel.missileRateSlider.Get(),
         static_cast<float>(plane.missileRate()) / static_cast<float>(max.missileRate())},
    };
    for (const auto& b : bars) {
        EXPECT_NEAR(b.slider->FillAmount(), b.ratio, 1e-5f) << b.bar;
        // Guards the test data: with a ratio of 1, a bar that simply starts out full would pass
        // the check above without being driven at all.
        EXPECT_LT(b.ratio, 1.f) << b.bar << ": the first plane is not the strongest of all";
    }
}

TEST_F(PlaneShopTest, APlaneEqualToTheReferenceFillsEveryBar) {
    PlaneDataList& list = engine.Asset<PlaneDataList>();
    PlaneData& plane = *list.list[0];
    // The whole reference record is about to be copied over the first plane, so its id and model
    // are saved and put back. The item is stocked under that id and the stand shows that model;
    // only the figures should change, making each ratio x / x = 1.
    const std::string id = plane.id;
    const auto* model = plane.visualModel;
    plane = *list.maxPlaneData;
    plane.id = id;
    plane.visualModel = model;
    Stock(backend().shop, 1);
    OpenShop();
    Seconds(0.3);
    PurchaseItemUI& panel = Panel();
    for (const Image* bar : {panel.maxSpeedSlider.Get(), panel.rotationSpeedSlider.Get(),
                             panel.maxHealthSlider.Get(), panel.accelarationSlider.Get(),
                             panel.fireRateSlider.Get(), panel.missileRateSlider.Get()}) {
        EXPECT_FLOAT_EQ(bar->FillAmount(), 1.f) << bar->transform().Parent()->gameObject().Name();
    }
}

TEST_F(PlaneShopTest, ThePriceShowsTheIconOfItsCurrencyOnly) {
    Stock(backend().shop, 2);
    Shop& shop = OpenShop();
    // Opening has already shown item 0, priced in coins. Going to 1 and back to 0 makes the icons
    // change both ways, so an icon that is switched on but never off again is caught.
    for (int index : {1, 0}) {
        shop.currentIndex = index;
        // Setting currentIndex does not redraw by itself here; this call brings the panel to the
        // new item.
        shop.SetUpShop();
        const Item& item = *backend().shop.At(static_cast<std::size_t>(index));
        const bool gems = item.currency == CurrencyCode::GM;
        EXPECT_EQ(Panel().gemImage->ActiveSelf(), gems) << "item " << index;
        EXPECT_EQ(Panel().coinImage->ActiveSelf(), !gems) << "item " << index;
        EXPECT_EQ(Panel().costText->text, std::to_string(item.cost));
    }
}

TEST_F(PlaneShopTest, AnotherPlaneReplacesTheModelAndLeavingRestoresThePlayers) {
    Stock(backend().shop, 2);
    Shop& shop = OpenShop();
    // The shop puts its own copy on the stand, so the player's plane has to be hidden as long as
    // the shop is up.
    EXPECT_FALSE(PlayerModel().ActiveSelf()) << "hidden while the shop shows its own";
    const std::vector<GameObject*> first = ModelsOn(Panel());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->Name(), planes().list[0]->visualModel->Name());

    shop.LoadNextItem();
    Frames(1);
    const std::vector<GameObject*> second = ModelsOn(Panel());
    // Exactly one copy must be left: two would mean the first model stayed on the stand under the
    // second, none that the new one was not made.
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->Name(), planes().list[1]->visualModel->Name());
    // The panel has to hold the very object on the turntable, since a stale reference would leave
    // it handling the model it replaced.
    EXPECT_EQ(Panel().instantiatedModel.Get(), second[0]);

    shop.Back();
    Frames(1);
    EXPECT_TRUE(Showing(CanvasID::STARTMENU));
    // Leaving has to do both halves: remove the shop's copy and show the player's model again.
    // Missing the first leaves a stray model, missing the second an invisible player.
    EXPECT_TRUE(ModelsOn(Panel()).empty());
    EXPECT_TRUE(PlayerModel().ActiveSelf());
}

TEST_F(PlaneShopTest, TheModelShowsOnItsStandAtEveryWindowShape) {
    Stock(backend().shop, 1);
    OpenShop();
    auto* stand = engine.FindObjectOfType<ModelStand>();
    ASSERT_NE(stand, nullptr);
    // The reference landscape shape, a tall portrait one and a very wide one. The stand has to
    // follow its area in each, because the same canvas point lies elsewhere in the camera's view
    // when the shape changes.
    for (const Vector2 screen : {Vector2{1920, 1080}, Vector2{720, 1280}, Vector2{2560, 1080}}) {
        Canvas::SetScreenSize(screen.x, screen.y);
        // Gives the layout, the camera and the stand time to follow the new size before their
        // positions are compared.
        Frames(3);
        const OutputCamera& camera = CameraBrain::Current().Output();
        ASSERT_TRUE(camera.hasCamera);
        const auto corners = stand->area->WorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the area.
        const Vector2 centre = (corners[0].ToVector2() + corners[2].ToVector2()) * 0.5f;
        const Vector2 canvas =
            stand->area->gameObject().GetComponentInParent<Canvas>()->RootRect().Size();
        // Projects with the root canvas's size rather than the window's, because the corners it is
        // compared with are in canvas units.
        const auto shown = ViewProjection::ToCanvas(camera, stand->transform().Position(), canvas);
        ASSERT_TRUE(shown.has_value());
        EXPECT_NEAR(shown->x, centre.x, 1.f) << screen.x << "x" << screen.y;
        EXPECT_NEAR(shown->y, centre.y, 1.f) << screen.x << "x" << screen.y;
        EXPECT_TRUE(Panel().instantiatedModel->ActiveInHierarchy());
    }
    // The size is set through a static call and belongs to no single test object, so it is put
    // back for the tests that follow.
    Canvas::SetScreenSize(Canvas::kReferenceResolution.x, Canvas::kReferenceResolution.y);
}

TEST_F(PlaneShopTest, OwningNothingGivesTheSnackbarWhoseButtonGoesBack) {
    screens().Show(CanvasID::INVENTORY);
    Frames(1);
    auto* inventory = engine.FindObjectOfType<Inventory>();
    ASSERT_NE(inventory, nullptr);
    // State while the answer is still awaited: the loading animation runs, and the buttons and the
    // item panel stay hidden because there is nothing to browse.
    EXPECT_TRUE(inventory->loadingAnimation->ActiveSelf());
    EXPECT_FALSE(inventory->nextButton->gameObject().ActiveSelf());
    EXPECT_FALSE(inventory->lastButton->gameObject().ActiveSelf());
    EXPECT_FALSE(inventory->useItemUI->gameObject().ActiveSelf());
    inventory->SetUpInventory();
    Snackbar& snackbar = *Snackbar::Instance();
    EXPECT_EQ(snackbar.messageText->text, "No item in inventory yet!");
    EXPECT_FALSE(inventory->loadingAnimation->ActiveSelf()) << "the answer ends the wait";
    // Well beyond the 2.8 s after which the video notice in a later test has hidden itself, so
    // this one is shown to stay for its button.
    Seconds(5);
    ASSERT_TRUE(snackbar.snackObject->ActiveSelf()) << "stays until its button is pressed";
    ASSERT_TRUE(snackbar.button->gameObject().ActiveSelf());
    snackbar.button->onClick.Invoke();
    EXPECT_TRUE(Showing(CanvasID::STARTMENU));
    EXPECT_FALSE(Showing(CanvasID::INVENTORY));
}

TEST_F(PlaneShopTest, UsingAPlaneMakesTheNextRunFlyWithItsFiguresAndModel) {
    Stock(backend().inventory, 3);
    screens().Show(CanvasID::INVENTORY);
    Frames(1);
    auto* inventory = engine.FindObjectOfType<Inventory>();
    inventory->SetUpInventory();
    Frames(1);
    EXPECT_TRUE(inventory->nextButton->gameObject().ActiveSelf());
    EXPECT_FALSE(inventory->loadingAnimation->ActiveSelf());
    // One step back from index 0 wraps to 2, the last of the three, so the chosen plane is not the
    // one shown on opening.
    inventory->LoadLastItem();
    const PlaneData& chosen = *planes().list[2];
    ASSERT_EQ(inventory->useItemUI->planeData, &chosen);
    inventory->useItemUI->useButton->onClick.Invoke();
    EXPECT_EQ(Snackbar::Instance()->messageText->text,
              "Plane " + backend().inventory.At(2)->displayName + " in use");
    EXPECT_FALSE(PlayerModel().ActiveSelf()) << "the new model stays out of the screen's way";

    // The swapped model is revealed by leaving the screen; until then it stays hidden, as checked
    // above.
    inventory->Back();
    Frames(2);
    EXPECT_TRUE(PlayerModel().ActiveSelf());
    // The figures are compared only once a run has started, since the choice has to carry over
    // into the flight.
    manager().ChangeState(GameStates::GameStarted);
    Frames(2);
    PlaneController& plane = *PlaneController::Instance;
    EXPECT_EQ(plane.data, &chosen);
    EXPECT_EQ(plane.maxHealth, chosen.maxHealth);
    EXPECT_EQ(plane.currentHealth, chosen.maxHealth);
    // The controller does not fly with the listed speed but with what FlightSpeed makes of it, so
    // the expected value goes through the same conversion.
    EXPECT_FLOAT_EQ(plane.maxForwardSpeed, PlaneController::FlightSpeed(chosen.maxForwardSpeed));
    EXPECT_EQ(plane.numberOfBullets, chosen.numberOfBulletFired);
    EXPECT_EQ(PlayerModel().Name(), chosen.visualModel->Name());
    EXPECT_TRUE(PlayerModel().ActiveInHierarchy());
}

TEST_F(PlaneShopTest, TheVideoButtonSaysSoAndPlaysTheAdOnceOneHasLoaded) {
    Stock(backend().shop, 1);
    OpenShop();
    auto* adPanel = engine.FindObjectOfType<RewardedAdPanel>();
    ASSERT_NE(adPanel, nullptr);
    // Pressed straight after opening, when no ad can have loaded: the notice appears all the same,
    // and the ad panel must stay shut.
    Panel().watchVideoButton->onClick.Invoke();
    EXPECT_EQ(Snackbar::Instance()->messageText->text, "Intiate Request for VIDEO AD");
    EXPECT_FALSE(adPanel->IsOpen()) << "no ad has loaded yet: only the snackbar";
    // Long enough for two things the second press depends on: the notice hides, so its return can
    // be told apart, and an ad finishes loading.
    Seconds(2.8);
    EXPECT_FALSE(Snackbar::Instance()->snackObject->ActiveSelf()) << "it hides by itself";
    Panel().watchVideoButton->onClick.Invoke();
    EXPECT_EQ(Snackbar::Instance()->messageText->text, "Intiate Request for VIDEO AD");
    EXPECT_TRUE(adPanel->IsOpen());
}

TEST_F(PlaneShopTest, TilesGrowUnderThePointerAndOpenTheirItem) {
    Stock(backend().shop, 2);
    OpenShop();
    // The tile is assembled by hand from bare objects, with just the parts Init writes to: two
    // icons and a name.
    GameObject* tileObject = CreateUIObject("Tile", &Panel().transform());
    GameObject* coin = CreateUIObject("Coin", &tileObject->transform());
    GameObject* gem = CreateUIObject("Gem", &tileObject->transform());
    auto* name = CreateUIObject("Name", &tileObject->transform())->AddComponent<Text>();
    auto* tile = tileObject->AddComponent<ShopItemUI>();
    // These must be assigned before Init, which switches the icons and fills in the name.
    tile->_coinImage = coin;
    tile->_gemImage = gem;
    tile->_dislayNameText = name;
    // Item 1 is priced in gems, so the gem icon must be on and the coin icon off.
    tile->Init(backend().shop.At(1), &Panel());
    EXPECT_EQ(name->text, backend().shop.At(1)->displayName);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_TRUE(gem->ActiveSelf());

    const PointerEventData pointer;
    tile->OnPointerEnter(pointer);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(tileObject->transform().LocalScale().x, ItemTile::kHoverScale);
    tile->OnPointerExit(pointer);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(tileObject->transform().LocalScale().x, 1.f);
    // The panel has shown item 0 since the shop opened, so finding item 1 there can only come from
    // this click.
    tile->OnPointerClick(pointer);
    EXPECT_EQ(Panel().currentItem, backend().shop.At(1));
}

}  // namespace
}  // namespace aero::test
