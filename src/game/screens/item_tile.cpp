#include "game/screens/item_tile.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

namespace aero {

void ItemTile::Awake() {
    normalScale_ = transform().LocalScale();
}

void ItemTile::OnPointerClick(const PointerEventData&) {
    ShowItem();
}

void ItemTile::OnPointerEnter(const PointerEventData&) {
    Tweens::Kill(transform());
    Tweens::Scale(transform(), normalScale_ * kHoverScale, kHoverSeconds);
}

void ItemTile::OnPointerExit(const PointerEventData&) {
    Tweens::Kill(transform());
    Tweens::Scale(transform(), normalScale_, kHoverSeconds);
}

}  // namespace aero
