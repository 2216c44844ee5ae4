#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace aero {

/// Drives the gem shop screen: its back button returns to the screen before it. The pack tiles
/// are IAPGemItems the IAPManager fills.
class CoinGemShop : public Behaviour {
  public:
    Ref<Button> backButton;

    void Back();

  protected:
    void Start() override;
};

}  // namespace aero
