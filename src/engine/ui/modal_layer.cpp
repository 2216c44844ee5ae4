/*
 * Blocks input beneath a panel by pushing one modal entry onto the input system and one onto the
 * event system, and routes its own Cancel action to the panel's callback. The action set is parsed
 * once, in the constructor; Open and Close only enable and disable its action. The stored engine
 * doubles as the open flag, so Close pops from the engine that Open pushed to.
 */
#include "engine/ui/modal_layer.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"

namespace aero {
namespace {

constexpr const char* kDescription = R"json({
  "name": "ModalLayer",
  "maps": [
    {
      "name": "Modal",
      "actions": [
        {"name": "Cancel", "type": "Button", "expectedControlType": "Button", "interactions": "",
         "initialStateCheck": false}
      ],
      "bindings": [
        {"path": "<Keyboard>/escape", "action": "Cancel"},
        {"path": "<Gamepad>/buttonEast", "action": "Cancel"}
      ]
    }
  ],
  "controlSchemes": []
})json";

}  // namespace

ModalLayer::ModalLayer()
    : actions_(InputActionAsset::FromJson(kDescription)),
      cancelAction_(&actions_->FindAction("Modal/Cancel")) {
    // Capturing this holds because the layer can be neither copied nor moved.
    cancelAction_->performed.Add([this](const InputActionCallbackContext&) {
        // Copied: the cancel usually closes the panel, which may open it again.
        if (std::function<void()> cancel = cancel_) {
            cancel();
        }
    });
}

ModalLayer::~ModalLayer() {
    Close();
}

const char* ModalLayer::Json() {
    return kDescription;
}

void ModalLayer::Open(GameObject& root, std::function<void()> cancel) {
    // Replaced before the open check, so a second Open swaps the callback but ignores its root.
    cancel_ = std::move(cancel);
    if (IsOpen()) {
        return;
    }
    engine_ = &Engine::Current();
    // The layer goes up before its own action is enabled, so nothing beneath hears the next key.
    inputLayer_ = engine_->Service<InputSystem>().PushModal(cancelAction_->ActionMap());
    interfaceLayer_ = engine_->Service<EventSystem>().PushModal(root);
    cancelAction_->Enable();
}

void ModalLayer::Close() {
    // Dropped even when the layer is already down, releasing whatever the callback captured.
    cancel_ = nullptr;
    if (!IsOpen()) {
        return;
    }
    cancelAction_->Disable();
    engine_->Service<InputSystem>().PopModal(inputLayer_);
    engine_->Service<EventSystem>().PopModal(interfaceLayer_);
    engine_ = nullptr;
}

}  // namespace aero
