// The colours of the status line and of the window's marks, as the form has them or darker.
#include "MarkColours.h"

MarkColours MarkColours::of(bool highContrast) {
    if (highContrast)
        return {QColor(0, 100, 0), QColor(170, 0, 0), QColor(170, 0, 0), QColor(255, 214, 64),
                QColor(0, 0, 0)};
    return {QColor(0, 255, 0), QColor(255, 0, 0), QColor(255, 0, 0), QColor(255, 246, 170),
            QColor(200, 160, 0)};
}

QColor MarkColours::status(ulvamir::Rgb written) const {
    if (written == ulvamir::kLime)
        return normalStatus;
    if (written == ulvamir::kRed)
        return repeatStatus;
    return QColor(written.red, written.green, written.blue);
}
