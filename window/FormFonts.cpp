// The forms' fonts: "MS Sans Serif" in pixel heights, with Liberation Sans standing in for it.
#include "FormFonts.h"

#include <QStringList>

void FormFonts::install() {
    const QString family = QString::fromLatin1(kFamily);
    const QString substitute = QString::fromLatin1(kSubstitute);
    if (!QFont::substitutes(family).contains(substitute))
        QFont::insertSubstitution(family, substitute);
}

QFont FormFonts::font(int pixelHeight, bool bold) {
    install();
    QFont f(QString::fromLatin1(kFamily));
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setStyleHint(QFont::SansSerif);
    return f;
}
