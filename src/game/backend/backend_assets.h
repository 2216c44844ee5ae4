#pragma once

#include "game/backend/backend_data.h"
#include "game/backend/item_list.h"

namespace aero {

/// The three shared assets the backend manager fills and the screens read: the profile, the
/// catalog cache and the owned items. One engine asset, so they outlive scene reloads together.
struct BackendAssets {
    BackendData backendData;
    ItemList shop;
    ItemList inventory;
};

}  // namespace aero
