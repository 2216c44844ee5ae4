#pragma once

#include <functional>

namespace aero {

class Button;
class GameObject;
class PlaneDataList;
class PlaneDetailUI;
class RectTransform;
class Text;
class Transform;

/// The look the plane shop and the inventory share: a header with the back button and the
/// screen's title, and below it a body of fixed size, narrow and low enough for a portrait phone
/// and an ultra-wide window alike: on the left the model's stand over a name plaque between the
/// last and next buttons, on the right the info card with the plane's name, description and six
/// figures with their bars. The screen's own buttons go on the card's `footer`.
namespace PlaneDetailLayout {

struct Built {
    Button* backButton = nullptr;
    Button* lastButton = nullptr;
    Button* nextButton = nullptr;
    GameObject* loading = nullptr;
    /// The bottom strip of the info card, for the screen's price and buttons.
    RectTransform* footer = nullptr;
};

/// Adds the detail panel's behaviour to the panel's object and returns it.
using AddPanel = std::function<PlaneDetailUI&(GameObject& panelObject)>;

/// Lays the screen out under `screen` and wires the shared fields of the panel `addPanel` makes:
/// its labels, bars and the stand, a world object that follows the stand's place on the screen.
/// The panel starts hidden.
Built Build(Transform& screen, const char* title, const AddPanel& addPanel,
            const PlaneDataList& planes);

/// A button of the shared look on `parent`, anchored at its bottom centre.
Button* AddFooterButton(Transform& parent, const char* name, const char* caption, float x,
                        float width, bool primary);

}  // namespace PlaneDetailLayout
}  // namespace aero
