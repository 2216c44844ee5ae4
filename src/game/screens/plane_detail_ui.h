#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace aero {

class GameObject;
class Image;
class PlaneData;
class PlaneDataList;
class Text;
class Transform;
struct Item;

/// What the shop's and the inventory's detail panels share: the shown plane's name, description,
/// six figures with bars measured against the list's maxPlaneData, and a copy of its model on the
/// stand. The panel is the behaviour's own object.
class PlaneDetailUI : public Behaviour {
  public:
    /// Seconds a bar takes to reach a newly shown plane's ratio.
    static constexpr float kBarSeconds = 0.25f;

    const PlaneDataList* planeDataList = nullptr;
    Ref<Text> displayNameText;
    Ref<Text> descriptionText;
    Ref<Text> bottomDisplayName;
    Ref<Text> maxSpeedText;
    Ref<Image> maxSpeedSlider;
    Ref<Text> rotationSpeedText;
    Ref<Image> rotationSpeedSlider;
    Ref<Text> maxHealthText;
    Ref<Image> maxHealthSlider;
    Ref<Text> accelarationText;
    Ref<Image> accelarationSlider;
    Ref<Text> fireRateText;
    Ref<Image> fireRateSlider;
    Ref<Text> missileRateText;
    Ref<Image> missileRateSlider;
    /// Where the model copy goes: a world object the camera sees beside the panel.
    Ref<Transform> visualModelParent;

    const PlaneData* planeData = nullptr;
    std::shared_ptr<Item> currentItem;
    Ref<GameObject> instantiatedModel;

    /// Destroys the model copy, if one is shown.
    void RemoveModel();

    /// A figure as the panel writes it: the shortest plain decimal that reads back as `value`
    /// ("220", "4.5"), never in exponent form.
    static std::string PlainDecimal(float value);
    /// Shows or hides the player plane's own model (`visual`), which the screens with a model of
    /// their own keep out of the way while they are up. Nothing without a player plane.
    static void ShowPlayerModel(bool shown);

  protected:
    /// Takes `item` and the plane of the same id, and writes the plane's name, description and
    /// figures and starts the bars. False, changing nothing, for an item no plane matches.
    bool ShowPlane(const std::shared_ptr<Item>& item);
    /// Replaces the model copy on the stand with one of the shown plane's model and shows the
    /// panel.
    void ShowModelAndPanel();
};

}  // namespace aero
