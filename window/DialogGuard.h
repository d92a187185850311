// Keeps input away from a window while one of its dialogs is open, as modality would.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// A modal dialog blocks its window so completely that the window manager's close request
// never reaches it: the program then cannot be closed until the dialog is. The window's
// dialogs are therefore shown without modality, and this guard, installed on the
// application, does what modality did for the user: while the dialog is visible, the mouse
// clicks, wheel turns, keys and shortcuts meant for the window (and its controls) are
// dropped, and a click on the window brings the dialog back to the front. The window's close
// request goes through.
class DialogGuard : public QObject {
    Q_OBJECT
public:
    explicit DialogGuard(QWidget* window);
    ~DialogGuard() override;

    // The dialog that holds the window now (nullptr: none); it holds it while visible.
    void setDialog(QWidget* dialog) { dialog_ = dialog; }
    // Whether a dialog holds the window now.
    bool holding() const { return dialog_ && dialog_->isVisible(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* const window_;
    QPointer<QWidget> dialog_;
};
