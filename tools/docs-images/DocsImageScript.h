// The preset runs behind the documentation's images, driven through the real windows.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <vector>

class QAbstractButton;
class QWidget;
class SteppingClock;
class TMainForm;
class TStopForm;

// Runs a fixed script through the main window and the results dialog as an operator would:
// sets the fields, clicks the buttons, and saves PNGs of the windows at chosen moments.
//
// 1. The worked example of the guide: k = 5, N = 30, h = 3, p = 999, demo mode, seed 1038,
//    so that B's seventh block is hit. The clock holds the worker at every delay; at the
//    chosen delays the display is brought up to date and the main window is saved. Each
//    image is checked against the cells the guide describes, so a change of the engine that
//    moves the error fails here instead of leaving images that disagree with the text.
// 2. An experiment run with the initial fields and seed 1, for the results dialog, which must
//    show the 928 re-requests the guide quotes.
// 3. The warning box of a refused data field length, and the error box of a text that is
//    not an integer.
// Every wait is a condition polled on the window's thread, and every click is posted, so a
// modal box opened by a click never blocks the script.
class DocsImageScript : public QObject {
    Q_OBJECT
public:
    // The form's demo delays must be measured with clock.
    DocsImageScript(TMainForm& form, TStopForm& results, SteppingClock& clock, QString outDir);
    ~DocsImageScript() override;

    // Starts the script; the application quits when it ends. exitCode() tells how it went.
    void start();
    int exitCode() const { return exitCode_; }
    // The worker has reached a demo delay (called on the worker's thread by the clock).
    void delayReached(int delay);

private:
    struct Wait {
        std::function<bool()> ready;
        std::function<void()> then;
    };

    void at(std::function<bool()> ready, std::function<void()> then);
    void poll();
    void click(QAbstractButton* button);
    void fail(const QString& why);

    void setFields(const QString& k, const QString& N, const QString& p, const QString& h,
                   bool demo);
    bool idle() const;
    QWidget* modalBox() const;
    void save(QWidget* window, const QString& name);
    void expectCell(int delay, bool stationA, int row, const QString& text);
    void expectStatus(int delay, const QString& text);

    void example();
    void atDelay(int delay);
    void results();
    void badInput();

    TMainForm& form_;
    TStopForm& results_;
    SteppingClock& clock_;
    const QString outDir_;
    QTimer poller_;
    QTimer watchdog_;
    std::vector<Wait> waits_;
    int exitCode_ = 0;
};
