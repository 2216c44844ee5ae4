#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/tween/sequence.h"

namespace aero {

class Button;
class GameEvents;
class GameloopData;
class Image;
class Text;

/// The end screen (ENDSCREEN): a score card of the finished run that builds up row by row, and
/// the back-to-home button that settles the run. Each time the screen becomes active the card
/// starts over: every row pops in over 0.25 s (the ui_rise sound when it has popped), then counts
/// its value up from 0 while its bar fills over 1 s; a closing element pops last, 5.25 s in all.
/// Hiding the screen stops the build-up, so no tally sounds over the next screen.
class EndGameUI : public Behaviour {
  public:
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kCountSeconds = 1.f;

    GameEvents* gameEvents = nullptr;
    GameloopData* gameloopData = nullptr;
    Ref<Text> playerEnemiedKillText;
    Ref<Text> playerTimeTaken;
    Ref<Text> playerCoinCollectedText;
    Ref<Text> playerXPText;
    Ref<Button> backToHomeButton;
    Ref<Image> rowImage_1;
    Ref<Image> rowImage_2;
    Ref<Image> rowImage_3;
    Ref<Image> rowImage_4;
    Ref<Image> rowImage_5;  // the closing element; it has no value
    Ref<Image> fill_1;
    Ref<Image> fill_2;
    Ref<Image> fill_3;
    Ref<Image> fill_4;
    /// Set while a back-to-home click is handled; a click meanwhile is ignored.
    bool isClicked = false;

    /// Fills the labels from the run record and plays the card's build-up from the start.
    void ShowScoreCard();
    /// Appends one row: its pop (then ui_rise), then a count from 0 to `data` shown as
    /// `textAdded` + the number, joined by its bar filling from 0 to 1.
    void AnimateRowInt(Image* rowImage, Image* fill, Text* textMesh, int data,
                       const std::string& textAdded, const Sequence& sequence);
    /// As AnimateRowInt for a duration, each step shown as hh:mm:ss.
    void AnimateRowFloat(Image* rowImage, Image* fill, Text* textMesh, float data,
                         const Sequence& sequence);
    /// Credits the run's coins and posts its experience (when above 0), starting their fly-ins,
    /// then shows the start menu and changes the state to MainMenu, which zeroes the record.
    void BackToHome();

    /// The build-up under way, or a dead handle.
    const Sequence& CardSequence() const { return _sequence; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    /// The pop of `rowImage` from 0 to full size, then ui_rise.
    void AppendPop(Image* rowImage, const Sequence& sequence);
    void AppendFill(Image* fill, const Sequence& sequence);

    Sequence _sequence;
};

}  // namespace aero
