// A frame around whichever control of a window has the keyboard focus.
#pragma once

#include <QPointer>
#include <QWidget>

// Some controls show no focus of their own (the grids, the logs, the slider in some styles),
// so the window marks the focused one itself: a frame in the highlight colour just outside
// the control, drawn by a child of the window that lies over the controls, takes no mouse
// input and covers nothing but the frame. A control inside a group box is marked as a
// control of its own; the inner parts of a control (a combo box's text field) mark the control.
class FocusMark : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 2;

    explicit FocusMark(QWidget* window);

    // The control marked now, or nullptr when the focus is outside the window.
    QWidget* marked() const { return marked_; }
    // Places the frame again around the focused control (after the controls have moved).
    void replace();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* focused);
    QWidget* controlOf(QWidget* focused) const;

    QPointer<QWidget> marked_;
};
