#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_measurer.h"

namespace aero {

/// A run of text laid out in the object's rect.
class Text : public Graphic {
  public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    // Dark grey, so fresh text shows on a default (white) panel.
    Text() { color = Color(0.196f, 0.196f, 0.196f); }

    std::string text;
    float fontSize = 14.f;
    bool bold = false;
    Alignment alignment = Alignment::UpperLeft;

    /// The size the text needs, through the installed measurer.
    Vector2 PreferredSize() const;

    /// Installs the program-wide measure (the renderer's font); null restores the approximate one.
    static void SetMeasurer(TextMeasurer measurer);
    static Vector2 Measure(std::string_view text, float fontSize, bool bold);
};

}  // namespace aero
