// The colours of the status line and of the window's marks, as the form has them or darker.
#pragma once

#include <QColor>

#include "Station.h"

// The form's own colours by default: the status line in the colour the run writes (pure
// green or red), an error mark «*» in red. The high-contrast variant keeps the hues and
// darkens them until they read on a projected light grey (green 6.5:1, red 6.6:1 against
// the window's face), and deepens the marks of the newest step.
struct MarkColours {
    QColor normalStatus;   // «Нормальный режим»
    QColor repeatStatus;   // «Режим переспроса»
    QColor errorMark;      // «*» in a timeline
    QColor newestStep;     // behind the timeline group just written and the repeated entry
    QColor newestStepLine; // its outline

    static MarkColours of(bool highContrast);
    // The colour a status the run wrote in is shown in.
    QColor status(ulvamir::Rgb written) const;
};
