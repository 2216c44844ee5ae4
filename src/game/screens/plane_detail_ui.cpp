/*
 * Fills a panel with one plane's texts, bars and model for the screens derived from it. ShowPlane
 * looks the item up in the plane list and records the match in currentItem and planeData;
 * ShowModelAndPanel then builds the model from planeData, so it has to follow a successful
 * ShowPlane. The model copy is held in instantiatedModel until RemoveModel takes it away. Labels
 * and bars that are not set are skipped one by one.
 */
#include "game/screens/plane_detail_ui.h"

#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_wrap.h"
#include "game/backend/item_list.h"
#include "game/plane/plane_animations.h"
#include "game/plane/plane_controller.h"
#include "game/plane/plane_data_list.h"

namespace aero {
namespace {

void SetText(const Ref<Text>& label, std::string text) {
    if (Text* shown = label.Get()) {
        shown->text = std::move(text);
    }
}

/// Tweens the bar's fill to value ÷ reference; a zero reference leaves the bar empty.
void FillBar(const Ref<Image>& bar, float value, float reference) {
    Image* image = bar.Get();
    if (image == nullptr) {
        return;
    }
    // A speed of 150 against a reference of 200 fills 0.75 of the bar.
    const float ratio = reference != 0.f ? value / reference : 0.f;
    // An unfinished tween on this bar is stopped, so that two do not pull it to different ratios
    // when planes are switched quickly.
    Tweens::Kill(*image);
    Tweens::To(
        image, [image] { return image->FillAmount(); },
        [image](float fill) { image->SetFillAmount(fill); }, ratio, PlaneDetailUI::kBarSeconds);
}

}  // namespace

std::string PlaneDetailUI::PlainDecimal(float value) {
    // Enough for any finite float written out: the largest has 39 digits before the point, and the
    // tiniest stay under 60 characters.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

void PlaneDetailUI::ShowPlayerModel(bool shown) {
    if (PlaneController* plane = PlaneController::Instance) {
        if (GameObject* model = plane->visual.Get()) {
            model->SetActive(shown);
        }
    }
}

bool PlaneDetailUI::ShowPlane(const std::shared_ptr<Item>& item) {
    if (item == nullptr || planeDataList == nullptr) {
        return false;
    }
    const PlaneData* found = nullptr;
    for (const auto& plane : planeDataList->list) {
        if (plane->id == item->id) {
            found = plane.get();
            break;
        }
    }
    // Nothing has been written up to here, so an unmatched item leaves the plane shown before in
    // place.
    if (found == nullptr) {
        return false;
    }
    currentItem = item;
    // Borrowed from the list, which must keep the entry for as long as the panel uses it.
    planeData = found;
    const PlaneData& plane = *found;
    const PlaneData& max = *planeDataList->maxPlaneData;

    SetText(displayNameText, plane.planeName);
    SetText(bottomDisplayName, plane.planeName);
    if (Text* description = descriptionText.Get()) {
        // Broken into lines that fit the label, since labels do not wrap by themselves.
        const float width = RectTransform::Of(description->gameObject())->Size().x;
        description->text =
            WrapText(plane.extraInfo, width, description->fontSize, description->bold);
    }

    SetText(maxSpeedText, PlainDecimal(plane.maxForwardSpeed) + " Kmph");
    SetText(rotationSpeedText, PlainDecimal(plane.yRotationSpeed));
    SetText(maxHealthText, std::to_string(plane.maxHealth));
    SetText(accelarationText, PlainDecimal(plane.accelaration));
    // Two bullets at a rate of 5 read "2 x 5", while the bar further down compares the rate alone.
    SetText(fireRateText,
            std::to_string(plane.numberOfBulletFired) + " x " + std::to_string(plane.fireRate()));
    SetText(missileRateText, std::to_string(plane.missileRate()));

    FillBar(maxSpeedSlider, plane.maxForwardSpeed, max.maxForwardSpeed);
    FillBar(rotationSpeedSlider, plane.yRotationSpeed, max.yRotationSpeed);
    FillBar(maxHealthSlider, static_cast<float>(plane.maxHealth),
            static_cast<float>(max.maxHealth));
    FillBar(accelarationSlider, plane.accelaration, max.accelaration);
    FillBar(fireRateSlider, static_cast<float>(plane.fireRate()),
            static_cast<float>(max.fireRate()));
    FillBar(missileRateSlider, static_cast<float>(plane.missileRate()),
            static_cast<float>(max.missileRate()));
    return true;
}

void PlaneDetailUI::ShowModelAndPanel() {
    // Goes first because instantiatedModel holds a single copy: overwriting it would leave the old
    // model on the stand with nothing to remove it.
    RemoveModel();
    if (planeData != nullptr && planeData->visualModel != nullptr) {
        GameObject* model =
            gameObject().GetEngine().Instantiate(*planeData->visualModel, visualModelParent.Get());
        // The menu's bob holds a world height, which would pull the copy off its stand.
        if (auto* bob = model->GetComponent<PlaneAnimations>()) {
            bob->SetEnabled(false);
        }
        instantiatedModel = model;
    }
    gameObject().SetActive(true);
}

void PlaneDetailUI::RemoveModel() {
    if (GameObject* model = instantiatedModel.Get()) {
        // Out of sight at once; the object itself goes at the end of the frame.
        model->SetActive(false);
        gameObject().GetEngine().Destroy(model);
    }
    // The destroyed object lives until the end of the frame, so the Ref is emptied here to make a
    // second call do nothing.
    instantiatedModel.Reset();
}

}  // namespace aero
