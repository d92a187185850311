// Closes the modal boxes a window test brings up and remembers what each of them showed.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

// Watches every widget being shown; once a dialog has been shown (the results dialog, a
// message box, anything else modal), the watcher reads it and closes it from the event loop: the
// results dialog with its OK button, a message box with its escape button, anything else with
// close().
class ModalWatcher : public QObject {
public:
    // What a modal box showed before the watcher closed it.
    struct SeenBox {
        QString kind; // "results", "warning", "error" or the class name of anything else
        QString title;
        QString text;
        QString nres;
        QString nsent;
        int icon = 0;        // a message box's QMessageBox::Icon
        QStringList buttons; // a message box's buttons' texts, in the order of the box
    };

    ModalWatcher();
    ~ModalWatcher() override;

    QList<SeenBox> seen;
    // Called while a results dialog is up, before it is closed.
    std::function<void()> whileResultsShown;

    // Runs the event loop until n boxes have been seen (or a generous limit passes).
    bool waitForBoxes(int n, int limitMs = 20000);
    // Boxes of the given kind seen so far.
    int count(const QString& kind) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handle(QWidget* modal);
};
