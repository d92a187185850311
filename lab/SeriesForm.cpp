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
#include "ProblemText.h"
#include "ProtocolRegistry.h"
#include "SeriesArguments.h"
#include "Theory.h"

using ulvamir::SeriesArguments;
using ulvamir::SeriesOptions;
using ulvamir::Theory;

namespace {

const char* const kOptions[] = {"--protocol", "--k",    "--N",    "--p",
                                "--h",        "--runs", "--seed", "--jobs"};

QString joined(const std::vector<std::int32_t>& values) {
    QStringList texts;
    for (const std::int32_t value : values)
        texts << QString::number(value);
    return texts.join(QLatin1Char(','));
}

// The texts of the series that ulvamir-series runs when given no options.
std::map<std::string, QString> defaultTexts() {
    const ulvamir::SeriesPlan plan;
    QStringList protocols;
    for (const ulvamir::Protocol* protocol : plan.protocols)
        protocols << QString::fromUtf8(protocol->id.data(),
                                       static_cast<qsizetype>(protocol->id.size()));
    return {{"--protocol", protocols.join(QLatin1Char(','))},
            {"--k", joined(plan.k)},
            {"--N", joined(plan.N)},
            {"--p", joined(plan.p)},
            {"--h", joined(plan.h)},
            {"--runs", QString::number(plan.runs)},
            {"--seed", QString::number(plan.seed)},
            {"--jobs", QString()}};
}

QString settingsKey(const std::string& option) {
    return QStringLiteral("form/") + QString::fromStdString(option.substr(2));
}

} // namespace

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
        auto* item =
            new QListWidgetItem(QString::fromUtf8(protocol->nameRu.data(),
                                                  static_cast<qsizetype>(protocol->nameRu.size())),
                                protocols_);
        item->setData(Qt::UserRole, QString::fromUtf8(protocol->id.data(),
                                                      static_cast<qsizetype>(protocol->id.size())));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    protocols_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    protocols_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    protocols_->setFixedHeight(protocols_->sizeHintForRow(0) * protocols_->count() +
                               2 * protocols_->frameWidth() + 2);
    protocolLayout->addWidget(protocols_);
    protocolError_ = new QLabel;
    protocolError_->setObjectName(QStringLiteral("protocolError"));
    protocolError_->setProperty("role", QStringLiteral("error"));
    protocolError_->setWordWrap(true);
    protocolError_->setMinimumHeight(protocolError_->fontMetrics().lineSpacing());
    protocolLayout->addWidget(protocolError_);
    layout->addWidget(protocolBox);

    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setVerticalSpacing(2);
    layout->addWidget(grid);
    addField("--k", tr("Длина поля данных k:"), tr("5..50, например 5 или 5,20,50"), grid);
    addField("--N", tr("Блоков N:"), tr("например 3000 или 1000:5000:1000"), grid);

    auto* pBox = new QGroupBox(tr("Параметр ошибок p (ошибка бита — p)"));
    auto* pLayout = new QVBoxLayout(pBox);
    offered_ = new QListWidget;
    offered_->setObjectName(QStringLiteral("pOffered"));
    for (const std::int32_t p : Theory::kOfferedP) {
        const QString figure =
            ChartStyle::figureText(QString::fromStdString(Theory::bitErrorFigure(p).value_or("")));
        auto* item = new QListWidgetItem(QStringLiteral("%1 — %2").arg(figure).arg(p), offered_);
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
    auto* all = new QPushButton(tr("Отметить все"));
    auto* none = new QPushButton(tr("Снять все"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    pLayout->addLayout(buttons);
    auto* freeGrid = new QWidget;
    auto* freeLayout = new QGridLayout(freeGrid);
    freeLayout->setContentsMargins(0, 0, 0, 0);
    freeLayout->setVerticalSpacing(2);
    pLayout->addWidget(freeGrid);
    addField("--p", tr("Другие значения:"), tr("150 или 100:900:100"), freeGrid);
    layout->addWidget(pBox);

    auto* rest = new QWidget;
    auto* restLayout = new QGridLayout(rest);
    restLayout->setContentsMargins(0, 0, 0, 0);
    restLayout->setVerticalSpacing(2);
    layout->addWidget(rest);
    addField("--h", tr("Ёмкость накопителя h:"), tr("например 1,3,5 или 1:9:2"), rest);
    addField("--runs", tr("Прогонов на точку:"), tr("не меньше 1"), rest);
    addField("--seed", tr("Первое зерно:"), tr("0..4294967295"), rest);
    addField("--jobs", tr("Потоков:"), tr("по числу ядер"), rest);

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
    revalidate();
}

void SeriesForm::addField(const std::string& option, const QString& label, const QString& hint,
                          QWidget* container) {
    auto* grid = static_cast<QGridLayout*>(container->layout());
    const int row = grid->rowCount();
    Field field;
    field.edit = new QLineEdit;
    field.edit->setObjectName(QString::fromStdString(option.substr(2)) + QStringLiteral("Edit"));
    field.edit->setPlaceholderText(hint);
    field.edit->setProperty("option", QString::fromStdString(option));
    auto* caption = new QLabel(label);
    caption->setBuddy(field.edit);
    field.error = new QLabel;
    field.error->setObjectName(QString::fromStdString(option.substr(2)) + QStringLiteral("Error"));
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
    connect(field.edit, &QLineEdit::returnPressed, this, [this] {
        if (isValid())
            emit submitted();
    });
    fields_[option] = field;
}

QLineEdit* SeriesForm::field(const std::string& option) const {
    const auto it = fields_.find(option);
    return it == fields_.end() ? nullptr : it->second.edit;
}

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
    QLabel* label = option.empty() ? formError_ : fields_.at(option).error;
    label->setText(message);
    if (option.empty())
        label->setVisible(!message.isEmpty());
    if (option.empty())
        return;
    QLineEdit* edit = fields_.at(option).edit;
    const bool refused = !message.isEmpty();
    edit->setToolTip(message);
    if (edit->property("refused").toBool() != refused) {
        edit->setProperty("refused", refused);
        edit->style()->unpolish(edit);
        edit->style()->polish(edit);
    }
    if (option == "--p")
        offered_->setToolTip(message);
}

void SeriesForm::revalidate() {
    const bool wasValid = options_.has_value();
    std::vector<SeriesArguments::Argument> arguments;
    bool fieldsValid = true;
    for (const char* option : kOptions) {
        const QString text = optionText(option);
        if (std::string(option) == "--jobs" && text.isEmpty()) {
            mark(option, {}); // an empty threads field means one per core
            continue;
        }
        const auto problem = SeriesArguments::fieldError(option, text.toStdString());
        mark(option, problem ? ProblemText::russian(*problem) : QString());
        fieldsValid = fieldsValid && !problem;
        arguments.emplace_back(option, text.toStdString());
    }
    options_.reset();
    std::optional<ulvamir::OptionProblem> whole;
    if (fieldsValid) {
        try {
            options_ = SeriesArguments::parse(arguments);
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
    if (wasValid != options_.has_value() || options_)
        emit validityChanged(options_.has_value());
}

void SeriesForm::setOffered(const QString& text) {
    const QStringList values = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QSignalBlocker block(offered_);
    for (int i = 0; i < offered_->count(); ++i) {
        QListWidgetItem* item = offered_->item(i);
        item->setCheckState(values.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                                 : Qt::Unchecked);
    }
}

void SeriesForm::setProtocols(const QString& text) {
    const QStringList ids = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QSignalBlocker block(protocols_);
    for (int i = 0; i < protocols_->count(); ++i) {
        QListWidgetItem* item = protocols_->item(i);
        item->setCheckState(ids.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                              : Qt::Unchecked);
    }
}

void SeriesForm::setFromOptions(const std::map<std::string, std::string>& texts) {
    {
        for (const auto& [option, text] : texts) {
            if (option == "--protocol") {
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
            try {
                values = SeriesOptions::parseList("--p", text, 0,
                                                  std::numeric_limits<std::int32_t>::max());
            } catch (const ulvamir::SeriesOptionError&) {
            }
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

void SeriesForm::load(QSettings& settings) {
    const auto defaults = defaultTexts();
    {
        for (const auto& [option, field] : fields_) {
            if (option == "--p")
                continue;
            field.edit->setText(
                settings.value(settingsKey(option), defaults.at(option)).toString());
        }
        setOffered(settings.value(QStringLiteral("form/pOffered"), defaults.at("--p")).toString());
        setProtocols(
            settings.value(QStringLiteral("form/protocol"), defaults.at("--protocol")).toString());
        fields_.at("--p").edit->setText(settings.value(QStringLiteral("form/pFree")).toString());
    }
    revalidate();
}

void SeriesForm::save(QSettings& settings) const {
    for (const auto& [option, field] : fields_) {
        if (option != "--p")
            settings.setValue(settingsKey(option), field.edit->text());
    }
    QStringList offered;
    for (int i = 0; i < offered_->count(); ++i)
        if (offered_->item(i)->checkState() == Qt::Checked)
            offered << offered_->item(i)->data(Qt::UserRole).toString();
    settings.setValue(QStringLiteral("form/pOffered"), offered.join(QLatin1Char(',')));
    settings.setValue(QStringLiteral("form/pFree"), fields_.at("--p").edit->text());
    settings.setValue(QStringLiteral("form/protocol"), optionText("--protocol"));
}

void SeriesForm::setEditable(bool editable) {
    for (const auto& [option, field] : fields_)
        field.edit->setReadOnly(!editable);
    offered_->setEnabled(editable);
    protocols_->setEnabled(editable);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setEnabled(editable);
}
