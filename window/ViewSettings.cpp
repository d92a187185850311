// How the simulator window is shown: its zoom and its contrast, remembered between sessions.
#include "ViewSettings.h"

#include <QSettings>
#include <QStringList>

#include "FormZoom.h"

namespace {

const QString kZoomKey = QStringLiteral("view/zoom");
const QString kContrastKey = QStringLiteral("view/highContrast");

// Joins FormZoom's allowed steps with ", " so the error message can list every value that --zoom
// accepts.
QString stepList() {
    QStringList steps;
    for (const int step : FormZoom::kSteps)
        steps << QString::number(step);
    return steps.join(QStringLiteral(", "));
}

} // namespace

ViewSettings ViewSettings::load(const QSettings& settings) {
    ViewSettings view;
    bool ok = false;
    // toInt clears ok when the key is missing or not a number, so that case, or a number that is
    // not one of FormZoom's steps, leaves the default of 100.
    const int zoom = settings.value(kZoomKey).toInt(&ok);
    if (ok && FormZoom::isStep(zoom))
        view.zoom = zoom;
    view.highContrast = settings.value(kContrastKey, false).toBool();
    return view;
}

void ViewSettings::save(QSettings& settings) const {
    settings.setValue(kZoomKey, zoom);
    settings.setValue(kContrastKey, highContrast);
}

std::optional<int> ViewSettings::parseZoom(const QString& text, QString* error) {
    // Surrounding spaces and one trailing percent sign are dropped, so " 150% " gives 150, while
    // "150%%" keeps a % and fails.
    QString digits = text.trimmed();
    if (digits.endsWith(QLatin1Char('%')))
        digits.chop(1);
    bool ok = false;
    const int zoom = digits.toInt(&ok);
    if (ok && FormZoom::isStep(zoom))
        return zoom;
    if (error)
        *error = QStringLiteral("--zoom: '%1' is not one of %2 (percent)")
                     .arg(text.left(40), stepList());
    return std::nullopt;
}
