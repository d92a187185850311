// A frame around whichever control of a window has the keyboard focus.
#include "FocusMark.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QRegion>

FocusMark::FocusMark(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("FocusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Every focus change in the application calls follow(), including changes to other windows;
    // controlOf() then returns nullptr for them and the frame hides.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
}

QWidget* FocusMark::controlOf(QWidget* focused) const {
    QWidget* window = parentWidget();
    if (!focused || focused == window || !window->isAncestorOf(focused))
        return nullptr;
    QWidget* control = focused;
    // Climbs from the focused widget to its ancestor whose parent is the window or a group box, so
    // a combo box's inner text field marks the combo box, and each control in a group box gets its
    // own frame.
    while (control->parentWidget() != window && !qobject_cast<QGroupBox*>(control->parentWidget()))
        control = control->parentWidget();
    return control;
}

void FocusMark::follow(QWidget* focused) {
    marked_ = controlOf(focused);
    if (!marked_) {
        hide();
        return;
    }
    const QRect inner(marked_->mapTo(parentWidget(), QPoint(0, 0)), marked_->size());
    // The frame lies just outside the control: a control at (10,20), 100x30, gives a frame at
    // (8,18), 104x34.
    const QRect outer = inner.adjusted(-kWidth, -kWidth, kWidth, kWidth);
    setGeometry(outer);
    // The mask keeps only the kWidth-wide ring, so the control inside stays visible and clickable.
    setMask(QRegion(rect()) - QRegion(rect().adjusted(kWidth, kWidth, -kWidth, -kWidth)));
    // Raising keeps the frame above siblings created or raised after it.
    raise();
    show();
    update();
}

void FocusMark::replace() {
    follow(QApplication::focusWidget());
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Fills the whole rectangle; the mask set in follow() limits it to the ring.
    painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
}
