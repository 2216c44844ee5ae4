/*
 * Asks the player to confirm a sandbox purchase. Awake registers the panel as the store's prompt
 * and wires the buttons; Ask stores the answer callback and opens the panel. Buy, Cancel and the
 * modal layer's own cancel all end in Choose, which closes up before answering.
 */
#include "game/iap/purchase_prompt_panel.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/store/standard_purchasing_module.h"

namespace aero {

void PurchasePromptPanel::Awake() {
    StandardPurchasingModule::Instance().SetPrompt(this, this);
    if (buyButton) {
        buyButton->onClick.AddListener(this, [this] { Choose(true); });
    }
    if (cancelButton) {
        cancelButton->onClick.AddListener(this, [this] { Choose(false); });
    }
    if (panel) {
        panel->SetActive(false);
    }
}

void PurchasePromptPanel::OnDestroy() {
    modal_.Close();
    StandardPurchasingModule& module = StandardPurchasingModule::Instance();
    // Another panel may have registered since; clearing the prompt unconditionally would unhook
    // that one.
    if (module.Prompt() == this) {
        module.SetPrompt(nullptr, nullptr);
    }
}

void PurchasePromptPanel::Ask(const std::string& question, std::function<void(bool buy)> answer) {
    answer_ = std::move(answer);
    if (questionText) {
        questionText->text = question;
    }
    if (panel) {
        panel->SetActive(true);
        modal_.Open(*panel, [this] { Choose(false); });
    }
}

bool PurchasePromptPanel::Showing() const {
    return panel && panel->ActiveSelf();
}

// Taking the callback empties `answer_`, so a second call, such as a repeated click, closes again
// but answers nothing.
void PurchasePromptPanel::Choose(bool buy) {
    modal_.Close();
    if (panel) {
        panel->SetActive(false);
    }
    // Taken first: the answer may ask again.
    if (std::function<void(bool)> answer = std::exchange(answer_, nullptr)) {
        answer(buy);
    }
}

}  // namespace aero
