// Scales a form laid out in pixels, its controls' places and fonts, by a zoom factor.
#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <vector>

// Records the form's size and, for each control the form places itself (its named children
// and theirs, down through group boxes), the control's place and, when it has a font of its
// own, its font; apply() then puts every control at its place times the zoom, edges rounded
// so that controls that touched still touch, with its font's pixel height scaled, and fixes
// the form's size. A control's inner parts (scroll bars, a combo box's text field) follow
// their control. The zoom goes from 100% to 200% in kSteps.
class FormZoom {
public:
    static constexpr std::array<int, 5> kSteps{100, 125, 150, 175, 200};
    static constexpr int kDefault = 100;

    explicit FormZoom(QWidget* form);

    // The step after or before percent (percent itself at either end); whether percent is a step.
    static int larger(int percent);
    static int smaller(int percent);
    static bool isStep(int percent);
    // A length of the form at 100%, scaled to percent.
    static int scaled(int length, int percent);

    int percent() const { return percent_; }
    // Scales the form to percent (a step; anything else is ignored).
    void apply(int percent);

private:
    struct Control {
        QPointer<QWidget> widget;
        QRect place;
        bool ownFont;
        QFont font;
    };

    const QPointer<QWidget> form_; // a form destroyed first is no longer scaled
    QSize size_;
    QFont formFont_;
    std::vector<Control> controls_;
    int percent_ = kDefault;
};
