#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/screens/data_row.h"

namespace aero {

struct BackendData;

/// The leaderboard screen: shows the board window around the player as rows, and the panel
/// where the player sets or changes the display name. A player without a usable name is sent
/// to the panel before the board shows. Each time the screen becomes active it asks the
/// backend manager for a fresh read and listens for the answer until it becomes inactive; with
/// no manager in the scene it keeps waiting.
class LeaderboardUI : public Behaviour {
  public:
    /// Texts the screen shows.
    static constexpr const char* kNameTooShort = "Name length should be more than 2 letters";
    static constexpr const char* kErrorPrefix = "Error : ";
    static constexpr const char* kErrorSuffix = ".Please try again!";

    BackendData* backendData = nullptr;
    Ref<GameObject> loadingAnimation;
    Ref<GameObject> leaderBoardPanel;
    Ref<Button> backButton;
    Ref<GameObject> dataRowContainer;
    /// Its root carries the DataRow.
    const ObjectTemplate* dataRowTemplate = nullptr;
    Ref<GameObject> addDisplayNamePanel;
    Ref<InputField> displayNameInput;
    Ref<Button> updateButton;
    Ref<Button> closeButton;
    Ref<Button> addOrEditNameButton;
    int numberOfRows = 10;
    /// The row widgets made so far, top first.
    std::vector<Ref<DataRow>> dataRows;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    /// The first time only: binds the back and name buttons and makes the row widgets, stacked
    /// top down in equal slots of the container, hidden.
    void Init();
    void OpenLeaderboard();
    void OpenAddDisplayNamePanel();
    void UpdateUsername();
    void ShowError(const std::string& error);
    void CloseCanvas();
    void CloseAddDisplayNamePanel();

    bool panelButtonsBound_ = false;
};

}  // namespace aero
