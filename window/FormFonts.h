// The forms' fonts: "MS Sans Serif" in pixel heights, with Liberation Sans standing in for it.
#pragma once

#include <QFont>

// The forms are laid out for "MS Sans Serif", which Linux does not have; Liberation Sans has
// close enough metrics for every text to fit its box. Heights are in pixels, as the layout is.
class FormFonts {
public:
    static constexpr const char* kFamily = "MS Sans Serif";
    static constexpr const char* kSubstitute = "Liberation Sans";

    // Registers the substitute; safe to call more than once.
    static void install();

    // The forms' font at a pixel height (11 for the windows, 13 for labels, 16 for the status).
    static QFont font(int pixelHeight, bool bold = false);
};
