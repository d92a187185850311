// The preset runs behind the documentation's images, driven through the real windows.
#include "DocsImageScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QTableWidget>
#include <cstdio>

#include "Language.h"
#include "MainUnit.h"
#include "SteppingClock.h"
#include "StopUnit.h"

namespace {

constexpr int kPollMs = 20;

// A text of the windows as the guide of the images' language quotes it (docs/guide-ru.md,
// docs/guide-en.md), so that an image and its guide cannot drift apart.
QString guideSays(const char* russian, const char* english) {
    return QString::fromUtf8(Language::current() == Language::Code::English ? english : russian);
}
constexpr int kClickDelayMs = 1;
// The whole script takes about a second; a run that never reaches an awaited moment fails.
constexpr int kWatchdogMs = 60000;

// The worked example: B's block of the seventh step is hit at its sixth position.
constexpr std::uint32_t kExampleSeed = 1038;
constexpr int kLastExampleDelay = 14;
constexpr std::uint32_t kResultsSeed = 1;

} // namespace

DocsImageScript::DocsImageScript(TMainForm& form, TStopForm& results, SteppingClock& clock,
                                 QString outDir)
    : form_(form), results_(results), clock_(clock), outDir_(std::move(outDir)) {
    poller_.setInterval(kPollMs);
    connect(&poller_, &QTimer::timeout, this, &DocsImageScript::poll);
}

DocsImageScript::~DocsImageScript() = default;

void DocsImageScript::delayReached(int delay) {
    QMetaObject::invokeMethod(
        this, [this, delay] { atDelay(delay); }, Qt::QueuedConnection);
}

void DocsImageScript::start() {
    QDir().mkpath(outDir_);
    poller_.start();
    watchdog_.setSingleShot(true);
    connect(&watchdog_, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("the runs did not reach the awaited moments in time")); });
    watchdog_.start(kWatchdogMs);
    at([this] { return idle() && form_.isVisible(); }, [this] { example(); });
}

void DocsImageScript::at(std::function<bool()> ready, std::function<void()> then) {
    waits_.push_back({std::move(ready), std::move(then)});
}

void DocsImageScript::poll() {
    if (waits_.empty() || !waits_.front().ready())
        return;
    std::function<void()> then = std::move(waits_.front().then);
    waits_.erase(waits_.begin());
    then();
}

// A click by a timer of its own: a modal box that the click opens runs its own event loop
// inside that timer's event, and the poller, a different timer, goes on meanwhile.
void DocsImageScript::click(QAbstractButton* button) {
    QTimer::singleShot(kClickDelayMs, button, [button] { button->click(); });
}

void DocsImageScript::fail(const QString& why) {
    std::fprintf(stderr, "ulvamir-docs-images: %s\n", qPrintable(why));
    exitCode_ = 1;
    waits_.clear();
    QApplication::exit(1); // closing the window ends a run still going, delays included
}

void DocsImageScript::setFields(const QString& k, const QString& N, const QString& p,
                                const QString& h, bool demo) {
    form_.kEdit->setText(k);
    form_.NEdit->setText(N);
    form_.pComboBox->setEditText(p);
    form_.hEdit->setText(h);
    (demo ? form_.DemoRB : form_.ExpRB)->setChecked(true);
}

bool DocsImageScript::idle() const {
    return form_.Start->isEnabled() && !form_.Stop->isEnabled() && !results_.isVisible() &&
           !modalBox();
}

QWidget* DocsImageScript::modalBox() const {
    // The window's boxes are its children, shown without modality (DialogGuard).
    for (QMessageBox* box : form_.findChildren<QMessageBox*>())
        if (box->isVisible())
            return box;
    return nullptr;
}

void DocsImageScript::save(QWidget* window, const QString& name) {
    if (exitCode_ != 0)
        return; // a window that disagrees with the guide is not saved
    const QString path = QDir(outDir_).filePath(name);
    if (!window->grab().save(path, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(path));
    std::printf("%s\n", qPrintable(path));
}

void DocsImageScript::expectCell(int delay, bool stationA, int row, const QString& text) {
    const QTableWidget* grid = stationA ? form_.AGrid : form_.BGrid;
    const QTableWidgetItem* item = grid->item(row, 1);
    const QString seen = item ? item->text() : QString();
    if (seen != text)
        fail(QStringLiteral("delay %1: %2 row %3 shows \"%4\", the guide says \"%5\"")
                 .arg(delay)
                 .arg(stationA ? "AGrid" : "BGrid")
                 .arg(row)
                 .arg(seen, text));
}

void DocsImageScript::expectStatus(int delay, const QString& text) {
    if (form_.StatLable->text() != text)
        fail(QStringLiteral("delay %1: the status shows \"%2\", the guide says \"%3\"")
                 .arg(delay)
                 .arg(form_.StatLable->text(), text));
}

void DocsImageScript::example() {
    setFields(QStringLiteral("5"), QStringLiteral("30"), QStringLiteral("999"), QStringLiteral("3"),
              true);
    form_.runControl().setSeed(kExampleSeed);
    click(form_.Start);
}

// The delays of the example, counted from 1: one per normal step (delay n ends step n) up to
// the error's episode; the switch to re-request mode has two (the last "Блокировка", then
// "Запрос"); each repetition has one; the return step has none.
void DocsImageScript::atDelay(int delay) {
    form_.refreshDisplay();
    const QString block = guideSays("Блокировка", "Blocked");
    const QString request = guideSays("Запрос", "Request");
    const QString normal = guideSays("Нормальный режим", "Normal mode");
    switch (delay) {
    case 6: // six clean steps: every group of both timelines in use
        expectCell(delay, true, 15, QStringLiteral("ФААfffffKK"));
        expectCell(delay, true, 16, QStringLiteral("ФААFFFFFKK"));
        expectStatus(delay, normal);
        save(&form_, QStringLiteral("main-window.png"));
        break;
    case 7: // B's seventh block arrives at A with an error mark
        expectCell(delay, true, 0, QStringLiteral("ФААgggggKK"));
        expectCell(delay, true, 1, QStringLiteral("ФААGG*GGKK"));
        expectCell(delay, false, 0, QStringLiteral("ФААGGGGGKK"));
        save(&form_, QStringLiteral("example-1-error.png"));
        break;
    case 8:
        expectCell(delay, true, 4, block);
        break;
    case 9: // the second "Блокировка"; the faulty block is now the oldest in B's repeater
        expectCell(delay, true, 7, block);
        expectCell(delay, false, 7, QStringLiteral("ФААiiiiiKK"));
        save(&form_, QStringLiteral("example-2-blocking.png"));
        break;
    case 10:
        for (int row : {9, 10}) {
            expectCell(delay, true, row, request);
            expectCell(delay, false, row, request);
        }
        expectStatus(delay, normal);
        save(&form_, QStringLiteral("example-3-request.png"));
        break;
    case 11: // the first repetition: B repeats GGGGG, B's own receiver is blocked
        expectCell(delay, true, 12, QStringLiteral("gggggKK"));
        expectCell(delay, true, 13, QStringLiteral("ФААGGGGGKK"));
        expectCell(delay, false, 12, QStringLiteral("ФААGGGGGKK"));
        expectCell(delay, false, 13, block);
        expectStatus(delay, guideSays("Режим переспроса", "Re-request mode"));
        save(&form_, QStringLiteral("example-4-repeat-1.png"));
        save(&form_, QStringLiteral("simulator-demo.png"));
        break;
    case 13:
        expectCell(delay, true, 1, QStringLiteral("ФААIIIIIKK"));
        expectCell(delay, false, 1, block);
        save(&form_, QStringLiteral("example-5-repeat-3.png"));
        break;
    case kLastExampleDelay: // back to normal, the tenth new block
        expectCell(delay, true, 3, QStringLiteral("ФААjjjjjKK"));
        expectCell(delay, true, 4, QStringLiteral("ФААJJJJJKK"));
        expectStatus(delay, normal);
        save(&form_, QStringLiteral("example-6-return.png"));
        break;
    default:
        break;
    }
    if (exitCode_ != 0)
        return;
    if (delay < kLastExampleDelay) {
        clock_.release(delay);
        return;
    }
    // Stop cuts the delay in progress short: the run ends at the top of the next step.
    click(form_.Stop);
    at([this] { return results_.isVisible(); },
       [this] {
           if (results_.NresEdit->text() != QStringLiteral("1") ||
               results_.NEdit->text() != QStringLiteral("10"))
               return fail(QStringLiteral("the example stopped with %1 re-requests and %2 blocks, "
                                          "the guide says 1 and 10")
                               .arg(results_.NresEdit->text(), results_.NEdit->text()));
           click(results_.Button1);
       });
    at([this] { return idle(); }, [this] { results(); });
}

void DocsImageScript::results() {
    setFields(QStringLiteral("5"), QStringLiteral("3000"), QStringLiteral("99"),
              QStringLiteral("3"), false);
    form_.runControl().setSeed(kResultsSeed);
    click(form_.Start);
    at([this] { return results_.isVisible(); },
       [this] {
           std::printf("results: Nres=%s Nsent=%s\n", qPrintable(results_.NresEdit->text()),
                       qPrintable(results_.NEdit->text()));
           if (results_.NresEdit->text() != QStringLiteral("928") ||
               results_.NEdit->text() != QStringLiteral("3000"))
               return fail(QStringLiteral("the results run ended with %1 re-requests and %2 "
                                          "blocks, the guide says 928 and 3000")
                               .arg(results_.NresEdit->text(), results_.NEdit->text()));
           save(&results_, QStringLiteral("results.png"));
           click(results_.Button1);
       });
    at([this] { return idle(); }, [this] { badInput(); });
}

void DocsImageScript::badInput() {
    setFields(QStringLiteral("4"), QStringLiteral("3000"), QStringLiteral("99"),
              QStringLiteral("3"), true);
    click(form_.Start);
    at([this] { return modalBox() != nullptr; },
       [this] {
           auto* box = static_cast<QMessageBox*>(modalBox());
           if (box->text() != guideSays("Длина поля данных должна быть от 5 до 50 байт",
                                        "The data field length must be 5 to 50 bytes"))
               return fail(QStringLiteral("the k warning says \"%1\"").arg(box->text()));
           save(box, QStringLiteral("warning-k.png"));
           click(box->button(QMessageBox::Ok));
       });
    at([this] { return idle(); },
       [this] {
           setFields(QStringLiteral("5"), QStringLiteral("3000"), QStringLiteral("1e3"),
                     QStringLiteral("3"), true);
           click(form_.Start);
       });
    at([this] { return modalBox() != nullptr; },
       [this] {
           auto* box = static_cast<QMessageBox*>(modalBox());
           if (box->text() != QStringLiteral("'1e3' is not a valid integer value."))
               return fail(QStringLiteral("the conversion error says \"%1\"").arg(box->text()));
           save(box, QStringLiteral("error-conversion.png"));
           click(box->button(QMessageBox::Ok));
       });
    at([this] { return idle(); },
       [this] {
           setFields(QStringLiteral("5"), QStringLiteral("3000"), QStringLiteral("99"),
                     QStringLiteral("3"), true);
           form_.runControl().setSeed(std::nullopt);
           QApplication::quit();
       });
}
