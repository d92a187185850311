// Scales a form laid out in pixels, its controls' places and fonts, by a zoom factor.
#include "FormZoom.h"

#include <QGroupBox>
#include <algorithm>
#include <cmath>

namespace {

// A control the form places itself: named, and not an inner part Qt made.
bool placedByForm(const QWidget* widget) {
    // Unnamed widgets and those whose name starts with "qt_" are skipped, so they follow their
    // parent control instead of being placed.
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// A pixel-sized font gets a rounded pixel height; a point-sized one gets a fractional point size.
QFont scaledFont(QFont font, int percent) {
    if (font.pixelSize() > 0)
        font.setPixelSize(FormZoom::scaled(font.pixelSize(), percent));
    else
        font.setPointSizeF(font.pointSizeF() * percent / 100.0);
    return font;
}

} // namespace

// Everything is recorded once, here, so the form must still have its 100% layout when constructed.
// The walk uses an explicit stack and goes down only into group boxes; separate windows such as
// dialogs are skipped.
FormZoom::FormZoom(QWidget* form) : form_(form), size_(form->size()), formFont_(form->font()) {
    std::vector<QWidget*> parents{form};
    while (!parents.empty()) {
        QWidget* parent = parents.back();
        parents.pop_back();
        for (QObject* child : parent->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (!widget || widget->isWindow() || !placedByForm(widget))
                continue;
            controls_.push_back({widget, widget->geometry(), widget->testAttribute(Qt::WA_SetFont),
                                 widget->font()});
            if (qobject_cast<QGroupBox*>(widget))
                parents.push_back(widget);
        }
    }
}

int FormZoom::scaled(int length, int percent) {
    // Rounds half away from zero: 13 at 125% is 16.25, giving 16; 11 at 150% is 16.5, giving 17.
    return static_cast<int>(std::lround(length * percent / 100.0));
}

bool FormZoom::isStep(int percent) {
    return std::find(kSteps.begin(), kSteps.end(), percent) != kSteps.end();
}

int FormZoom::larger(int percent) {
    // The first step above percent: 130 gives 150, 125 gives 150, and 200 or more gives 200.
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), percent);
    return next == kSteps.end() ? kSteps.back() : *next;
}

int FormZoom::smaller(int percent) {
    // The step just below percent: 130 gives 125, 125 gives 100, and 100 or less gives 100.
    const auto next = std::lower_bound(kSteps.begin(), kSteps.end(), percent);
    return next == kSteps.begin() ? kSteps.front() : *(next - 1);
}

void FormZoom::apply(int percent) {
    if (!isStep(percent) || !form_)
        return;
    percent_ = percent;
    form_->setFont(scaledFont(formFont_, percent));
    for (const Control& control : controls_) {
        // A control destroyed since construction is left out through its QPointer.
        if (!control.widget)
            continue;
        const QRect& r = control.place;
        const int left = scaled(r.left(), percent);
        const int top = scaled(r.top(), percent);
        // The edges are scaled, not the sizes: neighbours stay exactly as far apart.
        control.widget->setGeometry(left, top, scaled(r.left() + r.width(), percent) - left,
                                    scaled(r.top() + r.height(), percent) - top);
        // Controls without their own font inherit the form's font, already scaled above.
        if (control.ownFont)
            control.widget->setFont(scaledFont(control.font, percent));
    }
    const QSize size(scaled(size_.width(), percent), scaled(size_.height(), percent));
    // The form's size is fixed, so the user cannot resize it away from the scaled layout.
    form_->setFixedSize(size);
}
