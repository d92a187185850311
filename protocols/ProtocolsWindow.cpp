// The window of ulvamir-protocols: the form, the play controls, the lanes and the summary.
#include "ProtocolsWindow.h"

#include "FileDialog.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

#include "BackgroundPriority.h"
#include "ChartFile.h"
#include "LaneChart.h"
#include "LanePicture.h"
#include "LaneWorker.h"
#include "LossProblemText.h"
#include "LossScenario.h"
#include "OfferedErrors.h"
#include "ProtocolRegistry.h"
#include "Theory.h"

using Id = LaneParameter::Id;
using ulvamir::OptionProblem;
using ulvamir::Protocol;

namespace {

// The Russian name of a field in a message, by its parameter.
QString fieldName(Id id) {
    // Each enumerator returns its own name, and the empty string after the switch covers only a
    // value outside the enumeration; only the seed's name goes through tr, while the one-letter
    // names stay the same in every language.
    switch (id) {
    case Id::K:
        return QStringLiteral("k");
    case Id::N:
        return QStringLiteral("N");
    case Id::H:
        return QStringLiteral("h");
    case Id::P:
        return QStringLiteral("p");
    case Id::Seed:
        return ProtocolsWindow::tr("Зерно");
    case Id::Window:
        return QStringLiteral("W");
    }
    return {};
}

// Minimum and maximum width are set to the same value, so the field keeps exactly this width in
// any layout; the edit has no parent until the caller adds it to a layout.
QLineEdit* numberField(const QString& tip, int width) {
    auto* edit = new QLineEdit;
    edit->setToolTip(tip);
    edit->setMaximumWidth(width);
    edit->setMinimumWidth(width);
    return edit;
}

} // namespace

// Building order matters: buildForm must fill protocolBoxes_, fields_ and p_ before
// fillForm(setup_) at the end reads them. The constructor shows the default setup_ in the form but
// starts no run; that waits for start() or apply().
ProtocolsWindow::ProtocolsWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(tr("Ульвамир — протоколы по шагам"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(4);
    auto* panel = new QWidget;
    buildForm(panel);
    layout->addWidget(panel);
    auto* transport = new QWidget;
    buildTransport(transport);
    layout->addWidget(transport);
    // One label serves both problems and notes, so whichever of showProblem and showNote runs last
    // decides its text and colour; it stays hidden until given non-empty text.
    message_ = new QLabel;
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();
    layout->addWidget(message_);

    auto* chartRow = new QHBoxLayout;
    chart_ = new LaneChart;
    chart_->setToolTip(QString());
    scroll_ = new QScrollBar(Qt::Vertical);
    scroll_->setToolTip(tr("Прокрутка по всему прогону; внизу диаграмма следует за шагом "
                           "(Page Up, Page Down, End)"));
    // Stretch factor 1 gives the chart all spare width beside the scroll bar, and the same factor
    // on chartRow gives it the spare height of the window.
    chartRow->addWidget(chart_, 1);
    chartRow->addWidget(scroll_);
    layout->addLayout(chartRow, 1);

    // The summary is read-only and takes no focus, so clicking it leaves the keys with the
    // window's shortcuts; it appears only when updateSummary finds the run ended.
    summary_ = new QTableWidget;
    summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summary_->setSelectionMode(QAbstractItemView::NoSelection);
    summary_->setFocusPolicy(Qt::NoFocus);
    summary_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    summary_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    summary_->setToolTip(tr("Итоги: все протоколы рядом, когда закончился самый медленный"));
    summary_->hide();
    layout->addWidget(summary_);
    setCentralWidget(central);
    status_ = new QLabel;
    statusBar()->addWidget(status_, 1);

    // The worker is a child of the window. The queued connection makes takeSnapshot run from the
    // window's event loop rather than inside the emit, whichever thread publishes.
    worker_ = new LaneWorker(this);
    connect(worker_, &LaneWorker::published, this, &ProtocolsWindow::takeSnapshot,
            Qt::QueuedConnection);
    // rows_ is kept at least 1, so page steps, the scroll range in takeSnapshot and the view sent
    // to the worker never use zero rows.
    connect(chart_, &LaneChart::rowsFittingChanged, this, [this](int rows) {
        rows_ = std::max(1, rows);
        updateView();
    });
    // Wheel turns are added to the scroll bar's value; the bar clamps the sum into its range, and
    // its valueChanged handler below then moves the view.
    connect(chart_, &LaneChart::scrolled, this,
            [this](int rows) { scroll_->setValue(scroll_->value() + rows); });
    connect(chart_, &LaneChart::blockClicked, this, &ProtocolsWindow::hitBlock);
    // updatingScroll_ is true while takeSnapshot sets range and value itself, so those changes
    // neither stop following nor move first_. Follow is on exactly when the value is at the
    // maximum: with clock 100 and rows_ 10 the range is 1..91, and dragging to 91 follows the
    // clock again.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        if (updatingScroll_)
            return;
        follow_ = value >= scroll_->maximum();
        first_ = value;
        updateView();
    });

    // Keys: they act on the lanes wherever the focus is but in a text field, which keeps its
    // own use of Space and the arrows.
    const auto key = [this](const QKeySequence& sequence, auto slot) {
        // Each shortcut is a child of the window and lives as long as it; slot may be any callable
        // that connect accepts.
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::Key_Space), [this] { togglePlay(); });
    key(QKeySequence(Qt::Key_Right), [this] { stepForward(); });
    key(QKeySequence(Qt::Key_Left), [this] { stepBack(); });
    key(QKeySequence(Qt::Key_Home), [this] { restart(); });
    // End only turns following back on; the scroll bar itself moves to the bottom when the next
    // snapshot arrives.
    key(QKeySequence(Qt::Key_End), [this] {
        follow_ = true;
        updateView();
    });
    // Page Up and Page Down move by one screenful of rows; the scroll bar clamps at both ends, and
    // reaching the maximum turns following on.
    key(QKeySequence(Qt::Key_PageUp), [this] { scroll_->setValue(scroll_->value() - rows_); });
    key(QKeySequence(Qt::Key_PageDown), [this] { scroll_->setValue(scroll_->value() + rows_); });
    // Both + and = raise the speed, so the key works with or without Shift on layouts where +
    // shares the = key; the spin box clamps at its range.
    key(QKeySequence(Qt::Key_Plus), [this] { speed_->stepUp(); });
    key(QKeySequence(Qt::Key_Equal), [this] { speed_->stepUp(); });
    key(QKeySequence(Qt::Key_Minus), [this] { speed_->stepDown(); });
    // Selecting the old text lets a typed number replace it; Enter then runs the jump field's
    // returnPressed handler.
    key(QKeySequence(Qt::CTRL | Qt::Key_G), [this] {
        jump_->setFocus();
        jump_->selectAll();
    });
    key(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { chooseExport(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { chooseLoad(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { chooseSave(); });
    // Ctrl with + or = zooms the chart in, for the same reason as the speed keys.
    key(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { chart_->zoom(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { chart_->zoom(1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { chart_->zoom(-1); });
    key(QKeySequence(Qt::Key_Escape), [this] { chart_->setFocus(); });

    // Four lanes want a wide window, but it opens within the screen's free area so that no
    // control or lane starts off a 1280-pixel projector's screen.
    QSize size(1500, 900);
    // screen() can be null before the window is placed, and then the full 1500×900 stays.
    // boundedTo takes the smaller of each side: a free area of 1280×760 gives a 1280×760 window.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size());
    resize(size);
    // The form shows the default setup_ values; nothing runs yet.
    fillForm(setup_);
    chart_->setFocus();
}

// closing_ is set before waiting, so an export still computing with &closing_ can stop early.
// Every export thread is waited for here, before the QObject base deletes the threads as children,
// so none is destroyed while running.
ProtocolsWindow::~ProtocolsWindow() {
    closing_ = true;
    for (QThread* thread : exports_)
        thread->wait();
}

// Three rows: protocol boxes, numbers, loss scenario. protocolBoxes_[i] belongs to
// ProtocolRegistry::all()[i]; fillForm and formSetup both rely on that index match.
void ProtocolsWindow::buildForm(QWidget* panel) {
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);

    auto* protocols = new QHBoxLayout;
    // There can be more boxes than lanes; formSetup refuses a choice of more than kMaxLanes.
    protocols->addWidget(new QLabel(tr("Протоколы (до %1):").arg(LaneSetup::kMaxLanes)));
    for (const Protocol* protocol : ulvamir::ProtocolRegistry::all()) {
        auto* box = new QCheckBox(LanePicture::title(*protocol));
        box->setToolTip(tr("Показать дорожку протокола «%1»; отмечается до %2 протоколов")
                            .arg(LanePicture::title(*protocol))
                            .arg(LaneSetup::kMaxLanes));
        protocolBoxes_.push_back(box);
        protocols->addWidget(box);
    }
    protocols->addStretch(1);
    rows->addLayout(protocols);

    auto* numbers = new QHBoxLayout;
    // The limits come from LaneSetup's parameter table, so the tooltip range and the check in
    // LaneSetup::set use the same numbers.
    const auto limits = [](Id id) {
        const LaneParameter& p = LaneSetup::parameter(id);
        return tr("от %1 до %2").arg(p.min).arg(p.max);
    };
    // The label is the edit's buddy, so the &-mnemonic moves focus to it. The (id, edit) pair goes
    // into fields_, where fillForm, field and formSetup find it; Enter in any field applies the
    // whole form.
    const auto add = [&](Id id, const QString& label, const QString& tip, int width) {
        auto* edit =
            numberField(tip + QStringLiteral(" (") + limits(id) + QStringLiteral(")"), width);
        auto* caption = new QLabel(label);
        caption->setBuddy(edit);
        numbers->addWidget(caption);
        numbers->addWidget(edit);
        fields_.emplace_back(id, edit);
        connect(edit, &QLineEdit::returnPressed, this, [this] { apply(); });
        return edit;
    };
    // The fields are laid out k, N, h, p, W, seed, the same order in which formSetup reads and
    // reports them.
    add(Id::K, tr("&k:"), tr("Длина поля данных блока, символов"), 50);
    add(Id::N, tr("&N:"), tr("Сколько новых блоков передаёт прогон"), 90);
    add(Id::H, tr("&h:"),
        tr("Задержка ответа в шагах: ответ на блок приходит через h + 1 шагов "
           "(ёмкость накопителя-повторителя)"),
        70);
    auto* pLabel = new QLabel(tr("&p:"));
    // p is a combo box rather than an entry in fields_; field(Id::P) reaches it through its line
    // edit. NoInsert keeps typed values out of the offered list.
    p_ = new QComboBox;
    p_->setEditable(true);
    p_->setInsertPolicy(QComboBox::NoInsert);
    QString table;
    // Each offered value goes both into the list and onto a line of the tooltip with its per-bit
    // figure.
    for (const ulvamir::OfferedError& offered : ulvamir::OfferedErrors::kTable) {
        p_->addItem(QString::number(offered.p));
        table += tr("\n%1 — %2 на бит").arg(offered.p).arg(LanePicture::figure(offered.figure));
    }
    p_->setToolTip(tr("Параметр ошибок p: выберите из таблицы или впишите другое целое "
                      "(%1)%2")
                       .arg(limits(Id::P), table));
    p_->setMinimumWidth(100);
    pLabel->setBuddy(p_);
    numbers->addWidget(pLabel);
    numbers->addWidget(p_);
    // Shows the per-bit figure for the current p text, refreshed on every text change through
    // updatePFigure.
    pFigure_ = new QLabel;
    pFigure_->setMinimumWidth(110);
    numbers->addWidget(pFigure_);
    connect(p_, &QComboBox::currentTextChanged, this, [this] { updatePFigure(); });
    connect(p_->lineEdit(), &QLineEdit::returnPressed, this, [this] { apply(); });
    add(Id::Window, tr("&W:"),
        tr("Окно передатчика оконного возврата на N: блоков в пути без "
           "ответа"),
        50);
    numbers->addSpacing(16);
    useSeed_ = new QRadioButton(tr("Ошибки от генератора, з&ерно:"));
    useSeed_->setToolTip(tr("Поражения блоков выпадают по генератору, как в симуляторе; одно "
                            "зерно даёт всем протоколам одни и те же выпадения"));
    numbers->addWidget(useSeed_);
    // The seed field is built by hand so it can follow its radio button, but it is still recorded
    // in fields_, so fillForm fills it and formSetup reads it.
    auto* seed = numberField(tr("Зерно генератора (%1)").arg(limits(Id::Seed)), 110);
    fields_.emplace_back(Id::Seed, seed);
    connect(seed, &QLineEdit::returnPressed, this, [this] { apply(); });
    numbers->addWidget(seed);
    numbers->addStretch(1);
    rows->addLayout(numbers);

    auto* scenario = new QHBoxLayout;
    // Both radio buttons are children of the same panel, so Qt's auto-exclusivity unchecks one
    // when the other is checked.
    useScenario_ = new QRadioButton(tr("С&ценарий потерь:"));
    useScenario_->setToolTip(tr("Поражены только названные передачи, остальные проходят; один "
                                "сценарий значит одно и то же для всех протоколов"));
    scenario->addWidget(useScenario_);
    losses_ = new QLineEdit;
    losses_->setPlaceholderText(tr("например 3:1, 7:1, 7:2"));
    losses_->setToolTip(tr("Поражённые передачи: блок:попытка через запятую, блоки с 0, попытки "
                           "с 1 («7:2» — второй раз посланный блок 7); для блокирующего "
                           "протокола направление впереди: A3:1 или B5:1. Щелчок по блоку на "
                           "диаграмме добавляет его передачу сюда или убирает её"));
    // Enter in the loss field switches to scenario mode before applying. textEdited fires only on
    // the user's typing, so text set by fillForm, hitBlock or loadScenario does not switch the
    // mode by itself.
    connect(losses_, &QLineEdit::returnPressed, this, [this] {
        useScenario_->setChecked(true);
        apply();
    });
    connect(losses_, &QLineEdit::textEdited, this, [this] { useScenario_->setChecked(true); });
    scenario->addWidget(losses_, 1);
    auto* open = new QPushButton(tr("Открыть…"));
    open->setToolTip(tr("Прочитать сценарий потерь из файла (Ctrl+O)"));
    connect(open, &QPushButton::clicked, this, &ProtocolsWindow::chooseLoad);
    scenario->addWidget(open);
    auto* save = new QPushButton(tr("Сохранить…"));
    save->setToolTip(tr("Записать сценарий потерь в файл (Ctrl+S)"));
    connect(save, &QPushButton::clicked, this, &ProtocolsWindow::chooseSave);
    scenario->addWidget(save);
    auto* applyButton = new QPushButton(tr("Применить"));
    applyButton->setToolTip(tr("Проверить значения и начать все дорожки заново с шага 0 "
                               "(Enter в любом поле)"));
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    scenario->addWidget(applyButton);
    rows->addLayout(scenario);
}

void ProtocolsWindow::buildTransport(QWidget* panel) {
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    // The helper returns the button so play_ can be kept to change its label between start and
    // pause.
    const auto button = [&](const QString& text, const QString& tip, auto slot) {
        auto* b = new QPushButton(text);
        b->setToolTip(tip);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    button(tr("Сначала"), tr("Вернуться к шагу 0 (Home)"), [this] { restart(); });
    button(tr("◀ Шаг назад"), tr("Один шаг назад (←)"), [this] { stepBack(); });
    play_ = button(tr("▶ Пуск"), tr("Пуск и пауза (пробел)"), [this] { togglePlay(); });
    play_->setMinimumWidth(110);
    button(tr("Шаг вперёд ▶"), tr("Один шаг вперёд (→)"), [this] { stepForward(); });
    row->addSpacing(12);
    auto* speedLabel = new QLabel(tr("С&корость:"));
    speed_ = new QDoubleSpinBox;
    // The spin box range comes from the worker's limits. Every change is sent to the worker at
    // once, and apply sends the current value again after each start.
    speed_->setRange(LaneWorker::kMinSpeed, LaneWorker::kMaxSpeed);
    speed_->setSingleStep(0.5);
    speed_->setDecimals(1);
    speed_->setValue(LaneWorker::kDefaultSpeed);
    speed_->setSuffix(tr(" шаг/с"));
    speed_->setToolTip(tr("Шагов в секунду при пуске, от %1 до %2 (+ и −)")
                           .arg(LanePicture::number(LaneWorker::kMinSpeed, 1),
                                LanePicture::number(LaneWorker::kMaxSpeed, 0)));
    speedLabel->setBuddy(speed_);
    connect(speed_, &QDoubleSpinBox::valueChanged, this,
            [this](double value) { worker_->setSpeed(value); });
    row->addWidget(speedLabel);
    row->addWidget(speed_);
    row->addSpacing(12);
    auto* jumpLabel = new QLabel(tr("К &шагу:"));
    jump_ = numberField(tr("Перейти к шагу S всеми дорожками (Ctrl+G, затем Enter)"), 100);
    jumpLabel->setBuddy(jump_);
    row->addWidget(jumpLabel);
    row->addWidget(jump_);
    // The trimmed text must be a whole number from 0: " 250 " goes to step 250, while "-3" or
    // "abc" shows a problem and leaves the lanes where they are. showNote({}) hides an earlier
    // message.
    connect(jump_, &QLineEdit::returnPressed, this, [this] {
        bool ok = false;
        const qlonglong step = jump_->text().trimmed().toLongLong(&ok);
        if (!ok || step < 0) {
            showProblem(tr("К шагу: «%1» — не номер шага (целое от 0)").arg(jump_->text()));
            return;
        }
        showNote({});
        goToStep(step);
        chart_->setFocus();
    });
    row->addSpacing(12);
    auto* exportLabel = new QLabel(tr("Диаграмма шагов"));
    // With both fields empty, chooseExport takes the rows in sight instead.
    exportFrom_ = numberField(tr("Первый шаг диаграммы для раздачи"), 70);
    exportTo_ = numberField(
        tr("Последний шаг диаграммы (не больше %1 шагов)").arg(ChartFile::kMaxSteps), 70);
    row->addWidget(exportLabel);
    row->addWidget(exportFrom_);
    row->addWidget(new QLabel(QStringLiteral("–")));
    row->addWidget(exportTo_);
    button(tr("Сохранить диаграмму…"),
           tr("Записать диаграмму этих шагов всех дорожек в PNG, SVG или PDF с подписью "
              "(Ctrl+E)"),
           [this] { chooseExport(); });
    row->addStretch(1);
}

// Boxes are checked for protocols found in setup.protocols, relying on the registry order of
// protocolBoxes_. Empty losses select seed mode and leave the loss field's text as it was;
// otherwise scenario mode is selected with the losses shown.
void ProtocolsWindow::fillForm(const LaneSetup& setup) {
    const auto all = ulvamir::ProtocolRegistry::all();
    for (std::size_t i = 0; i < all.size(); ++i)
        protocolBoxes_[i]->setChecked(std::find(setup.protocols.begin(), setup.protocols.end(),
                                                all[i]) != setup.protocols.end());
    for (const auto& [id, edit] : fields_)
        edit->setText(QString::number(setup.value(id)));
    p_->setCurrentText(QString::number(setup.p));
    updatePFigure();
    if (setup.losses.empty()) {
        useSeed_->setChecked(true);
    } else {
        useScenario_->setChecked(true);
        losses_->setText(QString::fromStdString(setup.losses));
    }
}

// Only Id::P falls through to the combo's line edit; any other id missing from fields_ gives null.
// formSetup calls this only for ids that add or the seed code put into fields_.
QLineEdit* ProtocolsWindow::field(Id id) const {
    for (const auto& [fieldId, edit] : fields_)
        if (fieldId == id)
            return edit;
    return id == Id::P ? p_->lineEdit() : nullptr;
}

// Builds a LaneSetup from the form without changing the window. The first problem found is written
// to problem and ends the check, in order: protocols, numbers, then the scenario or the seed-mode
// check.
std::optional<LaneSetup> ProtocolsWindow::formSetup(QString& problem) const {
    LaneSetup setup;
    // The default setup's protocol list is dropped so that only the checked boxes count.
    setup.protocols.clear();
    const auto all = ulvamir::ProtocolRegistry::all();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (protocolBoxes_[i]->isChecked())
            setup.protocols.push_back(all[i]);
    if (setup.protocols.empty()) {
        problem = tr("Протоколы: отметьте хотя бы один");
        return std::nullopt;
    }
    if (setup.protocols.size() > LaneSetup::kMaxLanes) {
        problem = tr("Протоколы: отмечено %1, дорожек не больше %2")
                      .arg(setup.protocols.size())
                      .arg(LaneSetup::kMaxLanes);
        return std::nullopt;
    }
    // In the order of the form, k, N, h, p, W, then the seed.
    const Id order[] = {Id::K, Id::N, Id::H, Id::P, Id::Window, Id::Seed};
    for (const Id id : order) {
        // In scenario mode the seed field is not read, so bad seed text cannot block a scenario
        // run; the setup keeps its default seed.
        if (id == Id::Seed && useScenario_->isChecked())
            continue;
        const QString text = id == Id::P ? p_->currentText() : field(id)->text();
        try {
            // set parses and range-checks the text. A non-number such as "12a" in k is reported as
            // not whole; a number outside the table's limits is reported with min and max.
            setup.set(LaneSetup::parameter(id), text.toStdString());
        } catch (const ulvamir::SeriesOptionError& error) {
            const OptionProblem& p = error.problem();
            if (p.kind == OptionProblem::Kind::NotWholeNumber)
                problem = tr("%1: «%2» — не целое число").arg(fieldName(id), text);
            else
                problem = tr("%1: %2 — вне пределов от %3 до %4")
                              .arg(fieldName(id), text.trimmed())
                              .arg(p.min)
                              .arg(p.max);
            return std::nullopt;
        }
    }
    // N was read above, so scenario.problem can check the named blocks against it. The stored
    // losses are scenario.text(), the parsed form, not the raw field text.
    if (useScenario_->isChecked()) {
        const std::string text = losses_->text().toStdString();
        try {
            const ulvamir::LossScenario scenario = ulvamir::LossScenario::parse(text);
            if (scenario.empty()) {
                problem = tr("Сценарий потерь пуст: впишите поражённые передачи, например 3:1, "
                             "7:1, или выберите ошибки от генератора");
                return std::nullopt;
            }
            // A scenario that parses can still be refused for the chosen N; the refusal is worded
            // by scenarioProblem.
            if (const auto refusal = scenario.problem(setup.N)) {
                problem = scenarioProblem(*refusal);
                return std::nullopt;
            }
            setup.losses = scenario.text();
        } catch (const ulvamir::LossScenarioError& error) {
            problem = scenarioProblem(error.problem());
            return std::nullopt;
        }
    } else {
        try {
            // check runs only in seed mode; the two kinds with numbers get their own wording, and
            // any other falls back to the error's own text.
            setup.check();
        } catch (const ulvamir::SeriesOptionError& error) {
            const OptionProblem& p = error.problem();
            if (p.kind == OptionProblem::Kind::BlocksNeverGetThrough)
                problem = tr("p: у протокола «%1» при k = %2, p = %3 блок проходит целым с "
                             "вероятностью %4 — прогон не закончится")
                              .arg(QString::fromStdString(p.text))
                              .arg(p.k)
                              .arg(p.p)
                              .arg(p.value, 0, 'g', 3);
            else if (p.kind == OptionProblem::Kind::TooManySteps)
                problem = tr("N: у протокола «%1» прогон занял бы около %2 шагов — слишком "
                             "долго")
                              .arg(QString::fromStdString(p.text))
                              .arg(p.value, 0, 'g', 3);
            else
                problem = QString::fromStdString(error.what());
            return std::nullopt;
        }
    }
    return setup;
}

// Red bold for a problem; empty text hides the label.
void ProtocolsWindow::showProblem(const QString& problem) {
    message_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    message_->setText(problem);
    message_->setVisible(!problem.isEmpty());
}

// Green for a note; empty text hides the label, which callers use to clear an old message.
void ProtocolsWindow::showNote(const QString& note) {
    message_->setStyleSheet(QStringLiteral("color: #1a4d1a;"));
    message_->setText(note);
    message_->setVisible(!note.isEmpty());
}

// Hidden text counts as no message, so stale text left in the label is never returned.
QString ProtocolsWindow::message() const {
    return message_->isVisible() ? message_->text() : QString();
}

// On failure the problem is shown and the running lanes go on unchanged. On success the setup is
// replaced, shown_ is dropped so togglePlay, hitBlock and chooseExport never use a snapshot of the
// old run, and the view follows from row 1. started_ is raised before the worker starts;
// takeSnapshot accepts only snapshots whose generation equals it.
bool ProtocolsWindow::apply() {
    QString problem;
    const std::optional<LaneSetup> setup = formSetup(problem);
    if (!setup) {
        showProblem(problem);
        return false;
    }
    // unusedLosses returns an empty string when there is nothing to say, which also hides an
    // earlier problem.
    showNote(unusedLosses(*setup));
    setup_ = *setup;
    shown_.reset();
    summary_->hide();
    follow_ = true;
    first_ = 1;
    ++started_;
    worker_->start(setup_, LanePicture::channelOf(setup_));
    worker_->setSpeed(speed_->value());
    updateView();
    return true;
}

// apply's result is not used: an invalid setup shows its problem and no run starts.
void ProtocolsWindow::start(const LaneSetup& setup) {
    fillForm(setup);
    apply();
}

// When paused at or past a known end, play starts again from step 0: lastStep 120 with clock 120
// rewinds first. The label changes at once; the next snapshot sets it from the worker's state.
void ProtocolsWindow::togglePlay() {
    const bool playing = shown_ && shown_->playing;
    if (!playing && shown_ && shown_->lastStep > 0 && shown_->clock >= shown_->lastStep)
        worker_->goTo(0); // from the start again
    worker_->setPlaying(!playing);
    play_->setText(!playing ? tr("❚❚ Пауза") : tr("▶ Пуск"));
}

// These only ask the worker; the window changes when the next snapshot is published.
void ProtocolsWindow::stepForward() {
    worker_->stepBy(1);
}

void ProtocolsWindow::stepBack() {
    worker_->stepBy(-1);
}

void ProtocolsWindow::restart() {
    worker_->goTo(0);
}

void ProtocolsWindow::goToStep(std::int64_t step) {
    worker_->goTo(step);
}

// Going through the spin box clamps the value to its range, shows it, and its valueChanged handler
// sends it to the worker.
void ProtocolsWindow::setSpeed(double stepsPerSecond) {
    speed_->setValue(stepsPerSecond);
}

// Rows start at step 1, so a request from step 0 shows from 1; following stops until End or the
// scroll bar's bottom.
void ProtocolsWindow::showFrom(std::int64_t step) {
    follow_ = false;
    first_ = std::max<std::int64_t>(1, step);
    updateView();
}

// Tells the worker which rows to put into its snapshots: from first_, rows_ many, or the latest
// rows when following.
void ProtocolsWindow::updateView() {
    worker_->setView(first_, rows_, follow_);
}

// A snapshot whose lane count differs from setup_.protocols is not drawn, but its failure text is
// still shown above that check.
void ProtocolsWindow::takeSnapshot() {
    std::shared_ptr<const LaneSnapshot> snapshot = worker_->snapshot();
    // Only a snapshot of the setup started last (an older one may still be on its way).
    if (!snapshot || snapshot->generation != started_)
        return;
    // A run that could not go on is told even when its lanes could not be made.
    if (!snapshot->failure.empty())
        showProblem(tr("Прогон остановлен: %1").arg(QString::fromStdString(snapshot->failure)));
    if (snapshot->lanes.size() != setup_.protocols.size())
        return;
    shown_ = snapshot;
    chart_->setPicture(LanePicture::of(setup_, *snapshot, rows_, true));
    // The scroll bar over the whole run so far: its value is the first row shown.
    updatingScroll_ = true;
    // The scroll range ends where the last screenful starts: clock 100 with 30 rows gives 1..71;
    // clock 5 gives 1..1. Values are cut to the int range of QScrollBar.
    const std::int64_t top = std::max<std::int64_t>(1, snapshot->clock - rows_ + 1);
    scroll_->setRange(1, static_cast<int>(std::min<std::int64_t>(top, INT32_MAX)));
    scroll_->setPageStep(rows_);
    scroll_->setValue(static_cast<int>(std::min<std::int64_t>(snapshot->firstShown, INT32_MAX)));
    updatingScroll_ = false;
    // The worker's playing state overrides the label togglePlay set in advance.
    play_->setText(snapshot->playing ? tr("❚❚ Пауза") : tr("▶ Пуск"));
    // For example "Шаг 40 из 120 · идёт"; the total appears only once lastStep is above 0.
    QString status = tr("Шаг %1").arg(snapshot->clock);
    if (snapshot->lastStep > 0)
        status += tr(" из %1").arg(snapshot->lastStep);
    if (snapshot->seeking)
        status += tr(" · переход к шагу %1…").arg(snapshot->seekTarget);
    status += snapshot->playing ? tr(" · идёт") : tr(" · пауза");
    if (!follow_)
        status += tr(" · показаны шаги с %1 (End — к текущему)").arg(snapshot->firstShown);
    status_->setText(status);
    updateSummary(*snapshot);
    emit snapshotShown();
}

bool ProtocolsWindow::summaryVisible() const {
    return summary_->isVisible();
}

// A lastStep of 0 counts as not ended. Columns follow setup_.protocols, which takeSnapshot has
// checked to match the lane count; all items are rebuilt for each ended snapshot.
void ProtocolsWindow::updateSummary(const LaneSnapshot& snapshot) {
    const bool ended = snapshot.lastStep > 0 && snapshot.clock >= snapshot.lastStep;
    if (!ended) {
        summary_->hide();
        return;
    }
    const QStringList rows{tr("Шагов"), tr("Доставлено блоков"), tr("Повторов (переспросов)"),
                           tr("η в опыте"), tr("η по теории")};
    summary_->setRowCount(static_cast<int>(rows.size()));
    summary_->setColumnCount(static_cast<int>(snapshot.lanes.size()));
    summary_->setVerticalHeaderLabels(rows);
    QStringList names;
    for (std::size_t i = 0; i < snapshot.lanes.size(); ++i) {
        const Protocol& protocol = *setup_.protocols[i];
        names << LanePicture::title(protocol);
        const LaneCounters& c = snapshot.lanes[i].counters;
        const QString cells[] = {
            QString::number(c.step), QString::number(c.delivered), QString::number(c.repeats),
            LanePicture::number(c.throughput()),
            LanePicture::number(LanePicture::theoryThroughput(protocol, setup_))};
        // Five cells per lane, one for each row label above.
        for (int row = 0; row < static_cast<int>(std::size(cells)); ++row) {
            auto* item = new QTableWidgetItem(cells[row]);
            item->setTextAlignment(Qt::AlignCenter);
            summary_->setItem(row, static_cast<int>(i), item);
        }
    }
    summary_->setHorizontalHeaderLabels(names);
    QFont font = summary_->font();
    // The font is raised to at least 11 points but never made smaller.
    font.setPointSizeF(std::max(font.pointSizeF(), 11.0));
    summary_->setFont(font);
    summary_->resizeRowsToContents();
    // The fixed height is header, both frame edges and every row, so all five rows show with no
    // scroll bar and no empty space below.
    int height = summary_->horizontalHeader()->sizeHint().height() + 2 * summary_->frameWidth();
    for (int row = 0; row < summary_->rowCount(); ++row)
        height += summary_->rowHeight(row);
    summary_->setFixedHeight(height);
    summary_->show();
}

// Toggles the clicked transmission in the scenario of the running setup_, not in the field's text.
// In seed mode the list starts empty, so a click makes a one-item scenario. For example "3:1, 7:1"
// and a click on block 7, attempt 1 leaves "3:1".
void ProtocolsWindow::hitBlock(const ChartPainter::Target& target) {
    ulvamir::LossScenario::Item item;
    item.direction =
        target.backward ? ulvamir::TraceDirection::BtoA : ulvamir::TraceDirection::AtoB;
    item.block = target.block;
    item.attempt = target.attempt;
    // The item goes into the scenario of the lanes, or out of it when it is there already.
    std::vector<ulvamir::LossScenario::Item> items;
    if (!setup_.losses.empty())
        items = ulvamir::LossScenario::parse(setup_.losses).items();
    const auto present = std::find(items.begin(), items.end(), item);
    const bool removed = present != items.end();
    if (removed)
        items.erase(present);
    else
        items.push_back(item);
    QStringList texts;
    for (const auto& each : items)
        texts << QString::fromStdString(ulvamir::LossScenario::itemText(each));
    // An empty scenario is refused here, before the form is touched, since formSetup would refuse
    // it too.
    if (texts.isEmpty()) {
        showProblem(tr("Сценарий потерь опустел бы: оставьте хотя бы одну поражённую передачу "
                       "или выберите ошибки от генератора"));
        return;
    }
    // Field text and radio mode are saved so a refused apply can put them back; the old run keeps
    // going, since apply changes nothing on failure.
    const std::int64_t clock = shown_ ? shown_->clock : 0;
    const QString before = losses_->text();
    const bool wasScenario = useScenario_->isChecked();
    losses_->setText(texts.join(QStringLiteral(", ")));
    useScenario_->setChecked(true);
    if (!apply()) {
        losses_->setText(before);
        (wasScenario ? useScenario_ : useSeed_)->setChecked(true);
        return;
    }
    // The new run starts at step 0; jumping to the clock seen before the click keeps the view at
    // the same step.
    goToStep(clock);
    showNote(tr("Блок %1, передача %2 %3; сценарий: %4")
                 .arg(target.block)
                 .arg(target.attempt)
                 .arg(removed ? tr("снова проходит") : tr("поражён"))
                 .arg(losses_->text()));
}

// The setup is copied so a later apply does not change this export. The thread writes result and
// the finished handler reads it only after the thread has ended. Several exports can run at once;
// each is listed in exports_ for the destructor.
void ProtocolsWindow::exportChart(std::int64_t first, std::int64_t last, const FilePath& path,
                                  std::function<void(const QString&)> done) {
    const LaneSetup setup = setup_;
    auto result = std::make_shared<QString>();
    QThread* thread = QThread::create([this, setup, first, last, path, result] {
        BackgroundPriority::applyToThisThread(); // the window first
        try {
            std::int64_t runEnd = 0;
            // &closing_ lets a closing window stop the computation; when no picture comes back,
            // nothing is written and result stays empty.
            const auto picture = LanePicture::compute(setup, first, last, &closing_, &runEnd);
            if (picture && LanePicture::startsAfterEnd(first, runEnd))
                *result = tr("Диаграмма шагов: шаги %1–%2 начинаются после последнего шага "
                             "прогона %3; ничего не записано")
                              .arg(first)
                              .arg(last)
                              .arg(runEnd);
            else if (picture)
                *result = ChartFile::save(*picture, path, LanePicture::caption(setup));
        } catch (const std::exception& error) {
            *result = QString::fromLocal8Bit(error.what());
        }
    });
    thread->setParent(this); // gone with the window at the latest (which waits for it first)
    exports_.push_back(thread);
    // With this as context the handler runs on the window's thread; it unlists the thread, frees
    // it later, then reports to done before emitting exportFinished.
    connect(thread, &QThread::finished, this, [this, thread, result, done] {
        exports_.erase(std::remove(exports_.begin(), exports_.end(), thread), exports_.end());
        thread->deleteLater();
        if (done)
            done(*result);
        emit exportFinished(*result);
    });
    thread->start();
}

// Both fields empty with a snapshot shown means the rows in sight: firstShown 41, rows_ 30 and
// clock 55 give steps 41–55. With no snapshot, empty fields fail to parse and are refused.
void ProtocolsWindow::chooseExport() {
    std::int64_t first = 0, last = 0;
    bool okFirst = false, okLast = false;
    first = exportFrom_->text().trimmed().toLongLong(&okFirst);
    last = exportTo_->text().trimmed().toLongLong(&okLast);
    if (exportFrom_->text().trimmed().isEmpty() && exportTo_->text().trimmed().isEmpty() &&
        shown_) {
        // The rows in sight.
        first = shown_->firstShown;
        last = std::max(first, std::min(shown_->firstShown + rows_ - 1,
                                        std::max<std::int64_t>(1, shown_->clock)));
        okFirst = okLast = true;
    }
    // Steps count from 1, must not run backwards, and at most kMaxSteps may be drawn: 1–kMaxSteps
    // passes, one step more is refused.
    if (!okFirst || !okLast || first < 1 || last < first ||
        last - first + 1 > ChartFile::kMaxSteps) {
        showProblem(tr("Диаграмма шагов: «%1–%2» — нужны шаги A–B от 1, не больше %3 шагов")
                        .arg(exportFrom_->text(), exportTo_->text())
                        .arg(ChartFile::kMaxSteps));
        return;
    }
    const QString name = FileDialog::saveFileName(
        this, tr("Сохранить диаграмму"), QStringLiteral("protocols.svg"),
        tr("Рисунки (*.svg *.pdf *.png);;SVG (*.svg);;PDF (*.pdf);;PNG (*.png)"));
    if (name.isEmpty())
        return;
    const FilePath path(name);
    // A name without a known extension is refused before any work starts.
    if (!ChartFile::formatOf(path)) {
        showProblem(tr("%1: диаграмма сохраняется в файл .png, .svg или .pdf").arg(path.shown()));
        return;
    }
    showNote(tr("Сохраняю диаграмму шагов %1–%2…").arg(first).arg(last));
    exportChart(first, last, path, [this, path](const QString& error) {
        if (error.isEmpty())
            showNote(tr("Диаграмма записана: %1").arg(path.shown()));
        else
            showProblem(error);
    });
}

// Lists scenario items that none of the chosen protocols uses; an empty result means nothing to
// note.
QString ProtocolsWindow::unusedLosses(const LaneSetup& setup) {
    if (setup.losses.empty())
        return {};
    QStringList unused;
    for (const auto& item : ulvamir::LossScenario::parse(setup.losses).unusedBy(setup.protocols))
        unused << QString::fromStdString(ulvamir::LossScenario::itemText(item));
    if (unused.isEmpty())
        return {};
    return tr("Сценарий потерь: %1 — от B к A передаёт только блокирующий протокол, а его нет "
              "среди дорожек, так что эти передачи ничего не меняют")
        .arg(unused.join(QStringLiteral(", ")));
}

QString ProtocolsWindow::scenarioProblem(const ulvamir::LossProblem& problem) {
    return tr("Сценарий потерь: %1").arg(LossProblemText::of(problem));
}

// Reading stops at the first error before the field is touched, so a bad file leaves the field as
// it was. A good file's parsed text goes into the field and selects scenario mode; applying is
// left to the caller.
QString ProtocolsWindow::loadScenario(const FilePath& path) {
    try {
        const ulvamir::LossScenario scenario = ulvamir::LossScenario::read(path.bytes());
        losses_->setText(QString::fromStdString(scenario.text()));
        useScenario_->setChecked(true);
    } catch (const ulvamir::LossScenarioError& error) {
        return scenarioProblem(error.problem());
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}

// Saves the field's current text, not the running setup_, and refuses an empty scenario.
QString ProtocolsWindow::saveScenario(const FilePath& path) {
    try {
        const ulvamir::LossScenario scenario =
            ulvamir::LossScenario::parse(losses_->text().toStdString());
        if (scenario.empty())
            return tr("Сценарий потерь пуст: записывать нечего");
        scenario.write(path.bytes());
    } catch (const ulvamir::LossScenarioError& error) {
        return scenarioProblem(error.problem());
    } catch (const std::exception& error) {
        return tr("Сценарий потерь: %1").arg(QString::fromLocal8Bit(error.what()));
    }
    return {};
}

// A good file is applied at once; apply may still refuse it, for example for the current N, and
// then shows its own problem.
void ProtocolsWindow::chooseLoad() {
    const QString name = FileDialog::openFileName(this, tr("Открыть сценарий потерь"),
                                                  tr("Сценарии потерь (*.txt);;Все файлы (*)"));
    if (name.isEmpty())
        return;
    const QString error = loadScenario(FilePath(name));
    if (error.isEmpty()) {
        apply();
    } else {
        showProblem(error);
    }
}

// Cancelling the dialog does nothing; otherwise the outcome is shown as a note or a problem.
void ProtocolsWindow::chooseSave() {
    const QString name = FileDialog::saveFileName(this, tr("Сохранить сценарий потерь"),
                                                  QStringLiteral("losses.txt"),
                                                  tr("Сценарии потерь (*.txt);;Все файлы (*)"));
    if (name.isEmpty())
        return;
    const QString error = saveScenario(FilePath(name));
    if (error.isEmpty())
        showNote(tr("Сценарий записан: %1").arg(FilePath(name).shown()));
    else
        showProblem(error);
}

// Text that is not an integer, or a p with no figure, leaves the label empty.
void ProtocolsWindow::updatePFigure() {
    bool ok = false;
    const int p = p_->currentText().trimmed().toInt(&ok);
    const auto figure = ok ? ulvamir::Theory::bitErrorFigure(p) : std::nullopt;
    pFigure_->setText(figure ? tr("(%1 на бит)").arg(LanePicture::figure(*figure)) : QString());
}
