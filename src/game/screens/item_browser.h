#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace aero {

class Button;
class GameObject;
class ItemList;
class PlaneDetailUI;
struct Item;

/// What the shop and the inventory share: browsing their item cache one plane at a time with
/// wrap-around in both directions, the back button, and the player plane's own model kept out
/// of sight while the screen shows a model of its own.
class ItemBrowser : public Behaviour {
  public:
    Ref<GameObject> loadingAnimation;
    Ref<Button> lastButton;
    Ref<Button> nextButton;
    Ref<Button> backButton;
    /// Position of the shown item in the cache's order; kept between showings.
    int currentIndex = 0;
    /// Number of items in the cache at the last set-up.
    int maxIndex = 0;

    void LoadNextItem();
    void LoadLastItem();
    /// Leaves the screen for the one shown before it.
    void Back();

  protected:
    /// Binds the three buttons.
    void Start() override;
    /// Removes the panel's model copy and brings the player's own model back.
    void OnDisable() override;

    virtual const ItemList* Items() const = 0;
    virtual PlaneDetailUI* Panel() const = 0;
    virtual void ShowInPanel(const std::shared_ptr<Item>& item) = 0;

    /// Takes the cache's size into maxIndex and shows the item at currentIndex, which starts
    /// over at 0 when the cache has shrunk below it.
    void SetUp();
    /// The item at currentIndex, when there is one.
    void ShowCurrent();
};

}  // namespace aero
