#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/store/purchase_prompt.h"
#include "engine/ui/button.h"
#include "engine/ui/modal_layer.h"
#include "engine/ui/text.h"

namespace aero {

class GameObject;

/// The sandbox store's "Buy … for …?" panel over the game: Buy or Cancel answers the store once
/// and closes the panel. It sits on an object that stays active; `panel` is what shows. While it
/// asks, nothing of the game hears the player, and Escape or B press Cancel.
class PurchasePromptPanel : public Behaviour, public IPurchasePrompt {
  public:
    Ref<GameObject> panel;
    Ref<Text> questionText;
    Ref<Button> buyButton;
    Ref<Button> cancelButton;

    /// A new question replaces one still open; the replaced one is never answered.
    void Ask(const std::string& question, std::function<void(bool buy)> answer) override;
    bool Showing() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Choose(bool buy);

    std::function<void(bool)> answer_;
    ModalLayer modal_;
};

}  // namespace aero
