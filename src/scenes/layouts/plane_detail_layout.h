#pragma once

#include <functional>

#include "engine/core/game_object.h"

namespace aero {

class Button;
class ItemBrowser;
class PlaneDataList;
class PlaneDetailUI;
class RectTransform;
class Text;
class Transform;

/// The look the plane shop and the inventory share: the menus' heading with the back button and
/// the screen's title, and a body of fixed size at the bottom centre, narrow and low enough for a
/// portrait phone and an ultra-wide window alike: on the left the model's stand over a name plaque
/// between the last and next buttons, on the right the info card with the plane's name,
/// description and six figures with their bars. The screen's own buttons go on the card's `footer`.
namespace PlaneDetailLayout {

/// Adds the detail panel's behaviour to the panel's object and returns it.
using AddPanel = std::function<PlaneDetailUI&(GameObject& panelObject)>;

/// Hides the screen's canvas (so nothing of it wakes before its first visit), lays the screen
/// out under a new object `name` on it and wires the shared fields of the panel `addPanel` makes
/// (its labels, bars and the stand, a world object that follows the stand's place on the
/// screen) and those of `browser`, made by `addBrowser` on the root: its loading indicator and
/// its three buttons. The panel starts hidden. Returns the bottom strip of the info card, for the
/// screen's price and buttons.
RectTransform& Build(Transform& screen, const char* name, const char* title,
                     const AddPanel& addPanel,
                     const std::function<ItemBrowser&(GameObject& root)>& addBrowser,
                     const PlaneDataList& planes);

/// What BuildScreen made.
template <class Panel, class Browser>
struct Screen {
    Panel* panel = nullptr;
    Browser* browser = nullptr;
    RectTransform* footer = nullptr;
};

/// Build with a detail panel of type Panel and a browser of type Browser.
template <class Panel, class Browser>
Screen<Panel, Browser> BuildScreen(Transform& screen, const char* name, const char* title,
                                   const PlaneDataList& planes) {
    Screen<Panel, Browser> made;
    made.footer = &Build(
        screen, name, title,
        [&made](GameObject& object) -> PlaneDetailUI& {
            return *(made.panel = object.AddComponent<Panel>());
        },
        [&made](GameObject& object) -> ItemBrowser& {
            return *(made.browser = object.AddComponent<Browser>());
        },
        planes);
    return made;
}

/// A button of the shared look on `parent`, anchored at its bottom centre.
Button* AddFooterButton(Transform& parent, const char* name, const char* caption, float x,
                        float width, bool primary);

}  // namespace PlaneDetailLayout
}  // namespace aero
