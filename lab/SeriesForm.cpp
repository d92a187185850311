// The series form: k, N, the error parameters, h, runs, first seed and threads.
#include "SeriesForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>
#include <limits>

#include "ChartStyle.h"
#include "ExperimentTexts.h"
#include "ProblemText.h"
#include "ProtocolRegistry.h"
#include "Theory.h"

using ulvamir::SeriesOption;
using ulvamir::SeriesOptions;
using ulvamir::Theory;

namespace {

// Copies exactly text.size() bytes, so a string_view that is not null-terminated converts without
// reading past its end.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Writes the values as one comma-separated text, the form the option parser reads back: {1, 3}
// gives "1,3", and an empty vector gives an empty string.
QString joined(const std::vector<std::int32_t>& values) {
    QStringList texts;
    for (const std::int32_t value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(','));
}

// The texts of the series that ulvamir-series runs when given no options.
std::map<std::string, QString> defaultTexts() {
    // Maps each option's name (such as "--p") to its default text; the constructor and load() look
    // options up in this map with at().
    std::map<std::string, QString> texts;
    for (const auto& [option, text] : SeriesOptions::texts())
        texts[option] = QString::fromStdString(text);
    return texts;
}

// Prefixes the option's key with "form/", so each field's saved value lives in the settings group
// that load() and save() share.
QString settingsKey(const SeriesOption& option) {
    return QStringLiteral("form/") + QString::fromStdString(option.key());
}

} // namespace

// Builds the protocol list, then the option fields in table order, then the form-wide error label.
// It fills in the defaults and only then runs a last revalidate(), so that every message and
// validityChanged reflect the finished form.
SeriesForm::SeriesForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("seriesForm"));
    // A refused field: a red frame that keeps the field's size.
    setStyleSheet(QStringLiteral("QLineEdit[refused=\"true\"] { border: 2px solid #c62828; "
                                 "border-radius: 3px; padding: 1px; background: #fff5f5; }"
                                 "QLabel[role=\"error\"] { color: #b71c1c; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The protocols to compare, one curve each; the simulator's own is ticked at first.
    auto* protocolBox = new QGroupBox(tr("Протоколы"));
    auto* protocolLayout = new QVBoxLayout(protocolBox);
    protocols_ = new QListWidget;
    protocols_->setObjectName(QStringLiteral("protocolList"));
    for (const ulvamir::Protocol* protocol : ulvamir::ProtocolRegistry::all()) {
        auto* item = new QListWidgetItem(ExperimentTexts::protocol(protocol->nameRu), protocols_);
        item->setData(Qt::UserRole, QString::fromUtf8(protocol->id.data(),
                                                      static_cast<qsizetype>(protocol->id.size())));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    protocols_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    protocols_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sizes the list to hold every row with no scroll bar: the row height times the row count,
    // plus both frames and 2 px. For example, 4 rows of 20 px with a 1 px frame give 84 px.
    protocols_->setFixedHeight(protocols_->sizeHintForRow(0) * protocols_->count() +
                               2 * protocols_->frameWidth() + 2);
    protocolLayout->addWidget(protocols_);
    protocolError_ = new QLabel;
    protocolError_->setObjectName(QStringLiteral("protocolError"));
    protocolError_->setProperty("role", QStringLiteral("error"));
    protocolError_->setWordWrap(true);
    // Keeps one line of height for a message even while it is empty, so the widgets below do not
    // shift when a message appears.
    protocolError_->setMinimumHeight(protocolError_->fontMetrics().lineSpacing());
    protocolLayout->addWidget(protocolError_);
    layout->addWidget(protocolBox);

    // The fields in the order of the options, those after the error parameters below them.
    const auto fieldGrid = [&layout] {
        auto* grid = new QWidget;
        auto* gridLayout = new QGridLayout(grid);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setVerticalSpacing(2);
        layout->addWidget(grid);
        return grid;
    };
    QWidget* grid = fieldGrid();
    // These buttons are set only when the table's --p option is reached; the clicked connections
    // after the loop use them, as they use offered_.
    QPushButton* all = nullptr;
    QPushButton* none = nullptr;
    for (const SeriesOption& option : SeriesOptions::table()) {
        // Protocols are chosen with the ticked list above, not with a line edit, so this option
        // gets no field.
        if (option.kind == SeriesOption::Kind::Protocols)
            continue;
        const QString label = ExperimentTexts::option(option.label);
        // The hint as the series options word it, its example in the window's language.
        QString hint = QString::fromStdString(SeriesOptions::hint(option));
        // The library's hint embeds the example in its own wording; only that example is swapped
        // for its translation.
        if (!option.example.empty())
            hint.replace(fromUtf8(option.example), ExperimentTexts::option(option.example));
        if (option.name != "--p") {
            addField(option, label, hint, grid);
            continue;
        }
        auto* pBox = new QGroupBox(tr("Параметр ошибок p (ошибка бита — p)"));
        auto* pLayout = new QVBoxLayout(pBox);
        offered_ = new QListWidget;
        offered_->setObjectName(QStringLiteral("pOffered"));
        // Each offered p becomes a checkable row that shows its figure and value, keeps the number
        // in Qt::UserRole, and starts ticked.
        for (const std::int32_t p : Theory::kOfferedP) {
            const QString figure = ChartStyle::figureText(
                QString::fromStdString(Theory::bitErrorFigure(p).value_or("")));
            auto* item =
                new QListWidgetItem(QStringLiteral("%1 — %2").arg(figure).arg(p), offered_);
            item->setData(Qt::UserRole, p);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
        offered_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        offered_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        offered_->setFixedHeight(offered_->sizeHintForRow(0) * offered_->count() +
                                 2 * offered_->frameWidth() + 2);
        pLayout->addWidget(offered_);
        auto* buttons = new QHBoxLayout;
        all = new QPushButton(tr("Отметить все"));
        none = new QPushButton(tr("Снять все"));
        buttons->addWidget(all);
        buttons->addWidget(none);
        buttons->addStretch();
        pLayout->addLayout(buttons);
        auto* freeGrid = new QWidget;
        auto* freeLayout = new QGridLayout(freeGrid);
        freeLayout->setContentsMargins(0, 0, 0, 0);
        freeLayout->setVerticalSpacing(2);
        pLayout->addWidget(freeGrid);
        // The --p line edit holds free values, which are joined after the ticked ones by
        // optionText().
        addField(option, label, hint, freeGrid);
        layout->addWidget(pBox);
        // Starts a new grid under the p box for the remaining options.
        grid = fieldGrid();
    }

    formError_ = new QLabel;
    formError_->setObjectName(QStringLiteral("formError"));
    formError_->setProperty("role", QStringLiteral("error"));
    formError_->setWordWrap(true);
    formError_->hide();
    layout->addWidget(formError_);

    const auto defaults = defaultTexts();
    for (const auto& [option, field] : fields_)
        field.edit->setText(option == "--p" ? QString() : defaults.at(option));
    setProtocols(defaults.at("--protocol"));
    // Connected after setProtocols(), which blocks the list's signals anyway, so ticking the
    // defaults does not revalidate once per item.
    connect(protocols_, &QListWidget::itemChanged, this, &SeriesForm::revalidate);

    connect(offered_, &QListWidget::itemChanged, this, &SeriesForm::revalidate);
    connect(all, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < offered_->count(); ++i)
            offered_->item(i)->setCheckState(Qt::Checked);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < offered_->count(); ++i)
            offered_->item(i)->setCheckState(Qt::Unchecked);
    });
    // The final validation. It marks every field and emits validityChanged for the starting state.
    revalidate();
}

// Puts the caption and edit on one grid row and the error label across both columns on the row
// beneath. Starting at rowCount() places the pair below whatever the grid already holds.
void SeriesForm::addField(const SeriesOption& option, const QString& label, const QString& hint,
                          QWidget* container) {
    const std::string name(option.name);
    // The container must carry a QGridLayout, as both the fieldGrid grids and the p box's free
    // grid do.
    auto* grid = static_cast<QGridLayout*>(container->layout());
    const int row = grid->rowCount();
    Field field;
    field.edit = new QLineEdit;
    // substr(2) drops the leading "--", so "--runs" gives the object names "runsEdit" and
    // "runsError".
    field.edit->setObjectName(QString::fromStdString(name.substr(2)) + QStringLiteral("Edit"));
    field.edit->setPlaceholderText(hint);
    field.edit->setProperty("option", QString::fromStdString(name));
    auto* caption = new QLabel(label);
    caption->setBuddy(field.edit);
    field.error = new QLabel;
    field.error->setObjectName(QString::fromStdString(name.substr(2)) + QStringLiteral("Error"));
    field.error->setProperty("role", QStringLiteral("error"));
    field.error->setWordWrap(true);
    // A line is kept for the message, so that the fields below stay where they are when it
    // comes and goes (a click meant for one field never lands in another).
    field.error->setMinimumHeight(field.error->fontMetrics().lineSpacing());
    grid->addWidget(caption, row, 0);
    grid->addWidget(field.edit, row, 1);
    grid->addWidget(field.error, row + 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    connect(field.edit, &QLineEdit::textChanged, this, &SeriesForm::revalidate);
    // Enter submits only while the whole form is valid; otherwise the messages already shown stay
    // as they are.
    connect(field.edit, &QLineEdit::returnPressed, this, [this] {
        if (isValid())
            emit submitted();
    });
    fields_[name] = field;
}

// Returns nullptr for an option without a line edit, such as --protocol.
QLineEdit* SeriesForm::field(const std::string& option) const {
    const auto it = fields_.find(option);
    return it == fields_.end() ? nullptr : it->second.edit;
}

// Builds the text the library parses for an option. For --protocol, it joins the ids of the ticked
// protocols. For --p, it lists the ticked offered values in list order and then the trimmed free
// text. For example, ticks on 1 and 3 with a free "5" give "1,3,5".
QString SeriesForm::optionText(const std::string& option) const {
    if (option == "--protocol") {
        QStringList ids;
        for (int i = 0; i < protocols_->count(); ++i)
            if (protocols_->item(i)->checkState() == Qt::Checked)
                ids << protocols_->item(i)->data(Qt::UserRole).toString();
        return ids.join(QLatin1Char(','));
    }
    if (option != "--p")
        return fields_.at(option).edit->text().trimmed();
    QStringList parts;
    for (int i = 0; i < offered_->count(); ++i)
        if (offered_->item(i)->checkState() == Qt::Checked)
            parts << offered_->item(i)->data(Qt::UserRole).toString();
    const QString free = fields_.at("--p").edit->text().trimmed();
    if (!free.isEmpty())
        parts << free;
    return parts.join(QLatin1Char(','));
}

QString SeriesForm::message(const std::string& option) const {
    const auto it = messages_.find(option);
    return it == messages_.end() ? QString() : it->second;
}

// An empty option name means the form-wide label. Each message is also recorded in messages_ (or
// erased when empty), so that message() returns what is shown.
void SeriesForm::mark(const std::string& option, const QString& message) {
    if (message.isEmpty())
        messages_.erase(option);
    else
        messages_[option] = message;
    if (option == "--protocol") {
        protocolError_->setText(message);
        protocols_->setToolTip(message);
        return;
    }
    // The form-wide label is hidden when it has no message, unlike the field labels, which keep
    // their line.
    QLabel* label = option.empty() ? formError_ : fields_.at(option).error;
    label->setText(message);
    if (option.empty()) {
        label->setVisible(!message.isEmpty());
        return;
    }
    QLineEdit* edit = fields_.at(option).edit;
    const bool refused = !message.isEmpty();
    edit->setToolTip(message);
    // The style sheet's [refused="true"] selector is not re-evaluated when a dynamic property
    // changes, so the edit is unpolished and polished again, but only when the state actually
    // flips.
    if (edit->property("refused").toBool() != refused) {
        edit->setProperty("refused", refused);
        edit->style()->unpolish(edit);
        edit->style()->polish(edit);
    }
    if (option == "--p")
        offered_->setToolTip(message);
}

// Parses every option, even after one fails, so all field messages appear at once. The whole plan
// is checked only when every field parsed. options_ holds the parsed result only when both stages
// succeed.
void SeriesForm::revalidate() {
    const bool wasValid = options_.has_value();
    // Each field by the library's own parsing, then the whole series by its own checks.
    SeriesOptions parsed;
    bool fieldsValid = true;
    for (const SeriesOption& option : SeriesOptions::table()) {
        const std::string name(option.name);
        std::optional<ulvamir::OptionProblem> problem;
        try {
            // set() throws SeriesOptionError for text it refuses; the problem is kept, translated
            // and shown at that option.
            parsed.set(option, optionText(name).toStdString());
        } catch (const ulvamir::SeriesOptionError& error) {
            problem = error.problem();
        }
        mark(name, problem ? ProblemText::russian(*problem) : QString());
        fieldsValid = fieldsValid && !problem;
    }
    options_.reset();
    std::optional<ulvamir::OptionProblem> whole;
    if (fieldsValid) {
        try {
            SeriesOptions::check(parsed.plan);
            options_ = std::move(parsed);
        } catch (const ulvamir::SeriesOptionError& error) {
            whole = error.problem();
        }
    }
    // A refusal of the whole (too many runs) is shown at the field it names.
    if (whole && (fields_.count(whole->option) || whole->option == "--protocol")) {
        mark(whole->option, ProblemText::russian(*whole));
        mark({}, {});
    } else {
        mark({}, whole ? ProblemText::russian(*whole) : QString());
    }
    // Emits when validity changes, and also on every pass that ends valid, so listeners see each
    // new valid set. A pass from invalid to invalid emits nothing.
    if (wasValid != options_.has_value() || options_)
        emit validityChanged(options_.has_value());
}

// Ticks exactly the offered items whose value text appears in the list; the comparison is by
// string, so "03" does not tick 3. Signals are blocked, so callers must revalidate themselves.
void SeriesForm::setOffered(const QString& text) {
    const QStringList values = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QSignalBlocker block(offered_);
    for (int i = 0; i < offered_->count(); ++i) {
        QListWidgetItem* item = offered_->item(i);
        item->setCheckState(values.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                 : Qt::Unchecked);
    }
}

// Like setOffered(), it matches ids exactly and blocks signals. Ids that are not in the list are
// ignored, and unlisted protocols are unticked.
void SeriesForm::setProtocols(const QString& text) {
    const QStringList ids = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QSignalBlocker block(protocols_);
    for (int i = 0; i < protocols_->count(); ++i) {
        QListWidgetItem* item = protocols_->item(i);
        item->setCheckState(ids.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                              : Qt::Unchecked);
    }
}

// Options missing from texts keep their current state. Each setText revalidates along the way, and
// a last revalidate() covers the blocked changes to the lists.
void SeriesForm::setFromOptions(const std::map<std::string, std::string>& texts) {
    {
        for (const auto& [option, text] : texts) {
            if (option == "--protocol") {
                // Spaces are removed because the ids are matched against the item data exactly.
                setProtocols(QString::fromStdString(text).remove(QLatin1Char(' ')));
                continue;
            }
            if (option != "--p") {
                if (fields_.count(option))
                    fields_.at(option).edit->setText(QString::fromStdString(text));
                continue;
            }
            // Offered values in the offered order become ticks; any other list keeps its
            // text (and so its order and ranges) in the free values field.
            std::vector<std::int32_t> values;
            // A list the parser refuses leaves values empty, which sends the whole text to the
            // free field, where revalidate() reports its problem.
            try {
                const SeriesOption& p = *SeriesOptions::find("--p");
                values = SeriesOptions::parseList("--p", text, p.min, p.max);
            } catch (const ulvamir::SeriesOptionError&) {
            }
            // Each value must occur in kOfferedP after the previous value's match. Were the
            // offered values 1, 2 and 3, the list "1,3" would tick both and empty the free field.
            // "3,1" or "1,1" would fail at their second value and keep the text whole in the free
            // field.
            std::size_t next = 0;
            bool offeredInOrder = !values.empty();
            for (const std::int32_t p : values) {
                while (next < Theory::kOfferedP.size() && Theory::kOfferedP[next] != p)
                    ++next;
                if (next == Theory::kOfferedP.size()) {
                    offeredInOrder = false;
                    break;
                }
                ++next;
            }
            setOffered(offeredInOrder ? joined(values) : QString());
            fields_.at("--p").edit->setText(offeredInOrder ? QString()
                                                           : QString::fromStdString(text));
        }
    }
    revalidate();
}

// Restores each field, the ticks and the protocols from the settings, falling back to the
// defaults. pFree has no default, so it reads back empty when unsaved.
void SeriesForm::load(QSettings& settings) {
    const auto defaults = defaultTexts();
    {
        for (const auto& [option, field] : fields_) {
            if (option == "--p")
                continue;
            field.edit->setText(
                settings.value(settingsKey(*SeriesOptions::find(option)), defaults.at(option))
                    .toString());
        }
        // The default --p text, split on commas, ticks the offered values it names.
        setOffered(settings.value(QStringLiteral("form/pOffered"), defaults.at("--p")).toString());
        setProtocols(
            settings.value(QStringLiteral("form/protocol"), defaults.at("--protocol")).toString());
        fields_.at("--p").edit->setText(settings.value(QStringLiteral("form/pFree")).toString());
    }
    revalidate();
}

// --p is saved as two keys, the ticked values and the free text, mirroring load(); the protocols
// are saved as their joined ids.
void SeriesForm::save(QSettings& settings) const {
    for (const auto& [option, field] : fields_) {
        if (option != "--p")
            settings.setValue(settingsKey(*SeriesOptions::find(option)), field.edit->text());
    }
    QStringList offered;
    for (int i = 0; i < offered_->count(); ++i)
        if (offered_->item(i)->checkState() == Qt::Checked)
            offered << offered_->item(i)->data(Qt::UserRole).toString();
    settings.setValue(QStringLiteral("form/pOffered"), offered.join(QLatin1Char(',')));
    settings.setValue(QStringLiteral("form/pFree"), fields_.at("--p").edit->text());
    settings.setValue(QStringLiteral("form/protocol"), optionText("--protocol"));
}

// Line edits become read-only, while both lists and every push button inside the form are
// disabled, including the tick-all and untick-all buttons.
void SeriesForm::setEditable(bool editable) {
    for (const auto& [option, field] : fields_)
        field.edit->setReadOnly(!editable);
    offered_->setEnabled(editable);
    protocols_->setEnabled(editable);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setEnabled(editable);
}
