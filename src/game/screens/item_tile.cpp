/*
 * Handles a tile's item, click and hover size. Awake must record the normal scale before any
 * hover, as both pointer handlers scale from that value rather than from the current one.
 */
#include "game/screens/item_tile.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/backend/item_list.h"

namespace aero {

void ItemTile::Awake() {
    normalScale_ = transform().LocalScale();
}

void ItemTile::ShowOnTile(std::shared_ptr<Item> item) {
    _item = std::move(item);
    if (Text* name = _dislayNameText.Get()) {
        name->text = _item->displayName;
    }
    gameObject().SetActive(true);
}

void ItemTile::OnPointerClick(const PointerEventData&) {
    ShowItem();
}

void ItemTile::OnPointerEnter(const PointerEventData&) {
    // Ends a shrink still under way, which would otherwise compete with the new tween for the
    // scale.
    Tweens::Kill(transform());
    Tweens::Scale(transform(), normalScale_ * kHoverScale, kHoverSeconds);
}

void ItemTile::OnPointerExit(const PointerEventData&) {
    Tweens::Kill(transform());
    Tweens::Scale(transform(), normalScale_, kHoverSeconds);
}

}  // namespace aero
