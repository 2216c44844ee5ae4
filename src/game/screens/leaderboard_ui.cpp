/*
 * Shows the leaderboard and asks for a display name when the player has none. OnEnable builds the
 * rows through Init and requests the data; the success event leads to OpenLeaderboard, which fills
 * the rows or opens the name panel instead. A name sent by UpdateUsername comes back to
 * OpenLeaderboard on success and to ShowError on failure. The subscription to OnLeaderboardSuccess
 * lasts only while the screen is enabled.
 */
#include "game/screens/leaderboard_ui.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"
#include "game/backend/backend_data.h"
#include "game/backend/backend_manager.h"
#include "game/notices/snackbar.h"
#include "game/screens/canvas_manager.h"

namespace aero {
namespace {

/// Puts a row in slot `index` of `count` equal slots, top first, leaving a small gap between.
void Stack(GameObject& row, int index, int count) {
    RectTransform* rect = RectTransform::Of(row);
    if (rect == nullptr || count <= 0) {
        return;
    }
    // Anchors are fractions of the parent, so rows scale with the container. Slot 1 of 4 has slot
    // 0.25 and top 0.75, and spans 0.5 to 0.75 of the height.
    const float slot = 1.f / static_cast<float>(count);
    const float top = 1.f - slot * static_cast<float>(index);
    rect->SetAnchors({0.f, top - slot}, {1.f, top});
    rect->SetPivot({0.5f, 0.5f});
    // With stretched anchors this is relative to the slot: full width and 8 units shorter, which
    // the centred pivot splits into 4 above and 4 below.
    rect->SetSizeDelta({0.f, -8.f});
    rect->SetAnchoredPosition({0.f, 0.f});
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) {
        o->SetActive(active);
    }
}

}  // namespace

void LeaderboardUI::OnEnable() {
    Init();
    if (BackendManager* manager = BackendManager::instance) {
        manager->GetLeaderboard();
        manager->OnLeaderboardSuccess.AddListener(this, &LeaderboardUI::OpenLeaderboard);
    }
}

void LeaderboardUI::OnDisable() {
    if (BackendManager* manager = BackendManager::instance) {
        manager->OnLeaderboardSuccess.RemoveListener(this, &LeaderboardUI::OpenLeaderboard);
    }
}

void LeaderboardUI::Init() {
    // Init runs at every showing; once the rows exist it stops here, so neither the rows nor the
    // button listeners are added twice.
    if (static_cast<int>(dataRows.size()) >= numberOfRows) {
        return;
    }
    if (Button* back = backButton.Get()) {
        back->onClick.AddListener(*this, [this] { CloseCanvas(); });
    }
    if (Button* name = addOrEditNameButton.Get()) {
        name->onClick.AddListener(*this, [this] { OpenAddDisplayNamePanel(); });
    }
    GameObject* container = dataRowContainer.Get();
    if (container == nullptr || dataRowTemplate == nullptr) {
        return;
    }
    for (int i = 0; i < numberOfRows; ++i) {
        GameObject* copy = dataRowTemplate->Instantiate(&container->transform());
        Stack(*copy, i, numberOfRows);
        dataRows.emplace_back(copy->GetComponent<DataRow>());
        copy->SetActive(false);
    }
}

void LeaderboardUI::OpenLeaderboard() {
    // Without a name the leaderboard panel is not opened; a successful name update calls this
    // method again and then gets past the check.
    if (backendData == nullptr || !backendData->hasDisplayName()) {
        OpenAddDisplayNamePanel();
        return;
    }
    SetActive(addDisplayNamePanel, false);
    // Either side may be shorter: 10 entries with 8 row widgets fill 8, and 5 entries leave the
    // last 3 widgets untouched.
    const std::size_t filled = std::min(backendData->dataRows.size(), dataRows.size());
    for (std::size_t i = 0; i < filled; ++i) {
        const LeaderboardDataRow& row = backendData->dataRows[i];
        if (DataRow* widget = dataRows[i].Get()) {
            widget->Setup(row.rank, row.username, row.score, row.flagSprite, row.isPlayer);
        }
    }
    SetActive(loadingAnimation, false);
    SetActive(leaderBoardPanel, true);
}

void LeaderboardUI::OpenAddDisplayNamePanel() {
    // Comes before the focus step below, which skips a field that is not yet active.
    SetActive(addDisplayNamePanel, true);
    // The panel can open many times, but each button must be bound once, or one click would send
    // the name repeatedly.
    if (!panelButtonsBound_) {
        panelButtonsBound_ = true;
        if (Button* update = updateButton.Get()) {
            update->onClick.AddListener(*this, [this] { UpdateUsername(); });
        }
        if (Button* close = closeButton.Get()) {
            close->onClick.AddListener(*this, [this] { CloseAddDisplayNamePanel(); });
        }
    }
    // Ready for typing at once, without a click on the field first.
    if (InputField* input = displayNameInput.Get();
        input != nullptr && input->IsActiveAndEnabled()) {
        gameObject().GetEngine().Service<EventSystem>().SetSelectedGameObject(&input->gameObject());
    }
}

void LeaderboardUI::UpdateUsername() {
    // A missing field counts as empty text and so ends in the too-short message.
    const std::string typed = displayNameInput ? displayNameInput->Text() : std::string();
    // Counts characters by code point rather than by byte: an accented letter may take two bytes
    // in UTF-8, so two such letters make four bytes but are still too short.
    if (detail::CountCodePoints(typed) < 3) {
        ExtensionMethods::Show(Snackbar::MakeSnackbar(kNameTooShort, Snackbar::LENGTH_SHORT), true);
        return;
    }
    BackendManager* manager = BackendManager::instance;
    if (manager == nullptr) {
        return;
    }
    manager->SubmitDisplayName(typed);
    // Removing first keeps each at one subscription however often the name is sent.
    manager->OnDisplayNameUpdateSuccess.RemoveListener(this, &LeaderboardUI::OpenLeaderboard);
    manager->OnDisplayNameUpdateSuccess.AddListener(this, &LeaderboardUI::OpenLeaderboard);
    manager->OnDisplayNameUpdateError.RemoveListener(this, &LeaderboardUI::ShowError);
    manager->OnDisplayNameUpdateError.AddListener(this, &LeaderboardUI::ShowError);
}

void LeaderboardUI::ShowError(const std::string& error) {
    // A failed update leaves the whole screen, not just the name panel, and the message is shown
    // after that.
    CloseCanvas();
    ExtensionMethods::Show(
        Snackbar::MakeSnackbar(kErrorPrefix + error + kErrorSuffix, Snackbar::LENGTH_SHORT), true);
    if (BackendManager* manager = BackendManager::instance) {
        // UpdateUsername subscribes again with each name it sends, so one error is reported per
        // subscription.
        manager->OnDisplayNameUpdateError.RemoveListener(this, &LeaderboardUI::ShowError);
    }
}

void LeaderboardUI::CloseCanvas() {
    if (CanvasManager* screens = CanvasManager::instance) {
        screens->Back();
    }
}

void LeaderboardUI::CloseAddDisplayNamePanel() {
    // Closes only the name panel; the screen beneath stays open, unlike with CloseCanvas.
    SetActive(addDisplayNamePanel, false);
}

}  // namespace aero
