// The results table: one row per finished series point, measured beside theory.
#include "ResultsModel.h"

#include <QColor>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "ChartStyle.h"
#include "ExperimentTexts.h"
#include "SeriesColumns.h"
#include "Theory.h"

using ulvamir::PointResult;

namespace {

// A heading on two lines, broken before a bracket or at the space nearest its middle (else
// after a "/"), so that a column is about as wide as its values and every column fits the
// window's width; a heading of one short word stays as it is. Rich text and reports take the
// break as a space.
QString twoLines(const QString& heading) {
    // Headings of up to eight characters are returned unchanged.
    constexpr qsizetype kShortest = 8;
    if (heading.size() <= kShortest)
        return heading;
    // Before an explanation in brackets, else at the space nearest the middle.
    qsizetype best = heading.indexOf(QStringLiteral(" ("));
    // When " (" is present, best stays at the bracket and the loop takes no space; otherwise best
    // becomes the space nearest the middle. "Nres ± 95% ДИ" (13 characters, middle 6) breaks at
    // index 6 into "Nres ±" and "95% ДИ", and "p (ошибка бита)" breaks before its bracket.
    for (qsizetype i = 0; i < heading.size(); ++i)
        if (heading[i] == QLatin1Char(' ') && !heading.contains(QStringLiteral(" (")) &&
            (best < 0 || std::abs(i - heading.size() / 2) < std::abs(best - heading.size() / 2)))
            best = i;
    if (best >= 0)
        return heading.left(best) + QLatin1Char('\n') + heading.mid(best + 1);
    // Only a long heading without a space gets here; it breaks after its first slash, and stays
    // whole when it has none or the slash comes first.
    const qsizetype slash = heading.indexOf(QLatin1Char('/'));
    return slash > 0 ? heading.left(slash + 1) + QLatin1Char('\n') + heading.mid(slash + 1)
                     : heading;
}

// Gives p followed by its table figure in brackets, formatted by figureText, or the bare number
// when p has no figure.
QString pText(std::int32_t p) {
    const auto figure = ulvamir::Theory::bitErrorFigure(p);
    return figure ? QStringLiteral("%1 (%2)").arg(p).arg(
                        ChartStyle::figureText(QString::fromStdString(*figure)))
                  : QString::number(p);
}

// The window's decimal comma, without group separators, whatever the system's locale.
QLocale plainLocale() {
    return ChartStyle::numberLocale();
}

QString number(double value, char format, int precision) {
    return plainLocale().toString(value, format, precision);
}

// Four significant digits that stay four when they end in zeros (0.4880, not 0.488), so the
// rates and throughputs of a column line up.
QString fourDigits(double value) {
    QLocale locale = plainLocale();
    // The trailing-zero option is what keeps 0.488 as four digits, 0,4880, under 'g' with
    // precision 4.
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::IncludeTrailingZeroesAfterDot);
    return locale.toString(value, 'g', 4);
}

} // namespace

ResultsModel::ResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

// Only the root has rows; rows_ may be less than the store's size while an insertion is pending.
int ResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_);
}

int ResultsModel::columnCount(const QModelIndex& parent) const {
    // The fixed columns come first, then one column for each protocol parameter found so far.
    return parent.isValid() ? 0 : ColumnCount + static_cast<int>(parameterColumns_.size());
}

// Walks the store's rows from..to; each parameter of a protocol not seen just before adds a column
// at the end, unless a column of that name exists already or SeriesColumns has none for it.
void ResultsModel::addParameterColumns(std::size_t from, std::size_t to, bool announce) {
    for (std::size_t row = from; row < to && store_; ++row) {
        const ulvamir::Protocol* protocol = (*store_)[row].point.protocol;
        // lastProtocol_ outlives the call, so rows appended later with the protocol last seen are
        // skipped as well; show() clears it.
        if (protocol == lastProtocol_)
            continue;
        lastProtocol_ = protocol;
        for (const ulvamir::ProtocolParameter& parameter : protocol->parameters) {
            if (std::any_of(parameterColumns_.begin(), parameterColumns_.end(),
                            [&](const ulvamir::SeriesColumn* c) {
                                return c->parameter->name == parameter.name;
                            }))
                continue;
            const auto all = ulvamir::SeriesColumns::all();
            const auto column = std::find_if(all.begin(), all.end(), [&](const auto& c) {
                return c.parameter && c.parameter->name == parameter.name;
            });
            if (column == all.end())
                continue;
            // The current column count is the index of the new column, which goes at the end.
            const int at = columnCount();
            // Columns added to a live model must be announced to its views; during show()'s reset
            // no such signals may be sent, so show() passes false.
            if (announce)
                beginInsertColumns({}, at, at);
            parameterColumns_.push_back(&*column);
            if (announce)
                endInsertColumns();
        }
    }
}

double ResultsModel::requestRate(const PointResult& point) {
    // The column is looked up once and kept in a static reference; std::get expects it to give a
    // double for every point.
    static const ulvamir::SeriesColumn& column = ulvamir::SeriesColumns::named("request_rate");
    return std::get<double>(column.valueOf(point));
}

double ResultsModel::ratio(const PointResult& point) {
    static const ulvamir::SeriesColumn& column = ulvamir::SeriesColumns::named("ratio");
    // Any value that is not a double becomes NaN, which data() shows as "—" and as an empty sort
    // value.
    const ulvamir::SeriesValue value = column.valueOf(point);
    return std::holds_alternative<double>(value) ? std::get<double>(value)
                                                 : std::numeric_limits<double>::quiet_NaN();
}

QString ResultsModel::protocolName(const PointResult& point) {
    return ExperimentTexts::protocol(point.point.protocol->nameRu);
}

bool ResultsModel::offTheory(const PointResult& point) {
    return point.offTheory();
}

QString ResultsModel::offTheoryNote(const PointResult& r) {
    QString note;
    // The two notes are independent: a point gets the interval text, the low-bits text, both
    // joined by a newline, or neither, and then the note is empty.
    if (r.outsideInterval())
        note = tr("Среднее Nres = %1 отличается от теории %2 на %3 — больше, чем 95-процентный "
                  "интервал ± %4.\nТак бывает:\n"
                  "• по случайности: примерно одна точка из 20 лежит вне своего интервала;\n"
                  "• из-за приближения формулы: она ниже точного среднего меньше чем на один "
                  "эпизод, и это заметно, когда в прогоне мало длинных эпизодов (большое h, "
                  "малое N) или прогоны почти не различаются;\n"
                  "• из-за младших битов генератора, когда p + 1 — степень двойки.\n"
                  "Подробно — на вкладке «Теория».")
                   .arg(number(r.Nres.mean, 'f', 2), number(r.theory.Nres, 'f', 2),
                        number(std::abs(r.Nres.mean - r.theory.Nres), 'f', 2),
                        number(r.Nres.ci95, 'f', 2));
    // lowBits gives 0 when its note does not apply, else the exponent m with p + 1 = 2^m, as the
    // message prints it: p = 15 gives 16 = 2^4.
    if (const int m = ulvamir::Theory::lowBits(r.point.p))
        note += (note.isEmpty() ? QString() : QStringLiteral("\n")) +
                tr("Здесь p + 1 = %1 = 2^%2: ошибки следуют младшим битам генератора, и опыт "
                   "может расходиться с теорией сильнее, чем допускает случай (у классических "
                   "протоколов при p = 15 — на 5–20%; docs/theory.md).")
                    .arg(static_cast<qint64>(r.point.p) + 1)
                    .arg(m);
    return note;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    // rowCount() rather than the store's size bounds the rows, so rows of an unfinished insertion
    // are not read.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PointResult& r = (*store_)[static_cast<std::size_t>(index.row())];
    // Columns past the fixed ones map to parameterColumns_ by their offset from ColumnCount.
    if (index.column() >= ColumnCount) {
        // A protocol parameter: its value, empty for a protocol without it.
        const auto place = static_cast<std::size_t>(index.column() - ColumnCount);
        if (place >= parameterColumns_.size())
            return {};
        const ulvamir::SeriesValue value = parameterColumns_[place]->valueOf(r);
        // Only a whole-number value is shown; a point whose protocol lacks the parameter gets an
        // empty cell.
        const auto* whole = std::get_if<std::int64_t>(&value);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role == Qt::DisplayRole)
            return whole ? QString::number(*whole) : QString();
        if (role == Qt::UserRole)
            return whole ? QVariant(static_cast<qlonglong>(*whole)) : QVariant();
        return {};
    }
    // Nres and Ratio cells of points off theory get a background and the explanatory note; these
    // checks come before the general tooltip, so in those cells the note replaces it.
    const bool marked = (index.column() == Nres || index.column() == Ratio) && offTheory(r);
    if (marked && role == Qt::BackgroundRole)
        return QColor(0xff, 0xe0, 0xb2);
    if (marked && role == Qt::ToolTipRole)
        return offTheoryNote(r);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue((index.column() == Protocol ? Qt::AlignLeft : Qt::AlignRight) |
                                   Qt::AlignVCenter);
    // UserRole gives the raw values instead of the formatted display text; a NaN ratio gives an
    // empty value.
    if (role == Qt::UserRole) {
        switch (index.column()) {
        case K:
            return r.point.k;
        case P:
            return r.point.p;
        case H:
            return r.point.h;
        case N:
            return r.point.N;
        case Runs:
            return static_cast<qlonglong>(r.runs);
        case Nres:
            return r.Nres.mean;
        case RequestRate:
            return requestRate(r);
        case Throughput:
            return r.throughputMean;
        case NresTheory:
            return r.theory.Nres;
        case ThroughputTheory:
            return r.theory.throughput;
        case Ratio: {
            const double value = ratio(r);
            return std::isnan(value) ? QVariant() : QVariant(value);
        }
        case Protocol:
            return protocolName(r);
        }
        return {};
    }
    // Every fixed cell not marked above gets the same tooltip for its row.
    if (role == Qt::ToolTipRole) {
        return tr("k = %1, p = %2, h = %3, N = %4, прогонов %5 (зёрна %6…)\n"
                  "Nres: среднее %7, ст. откл. %8, 95% ДИ ± %9\n"
                  "шагов в среднем %10; q = %11, P = %12")
            .arg(r.point.k)
            .arg(pText(r.point.p))
            .arg(r.point.h)
            .arg(r.point.N)
            .arg(r.runs)
            .arg(r.seed)
            .arg(number(r.Nres.mean, 'g', 10), number(r.Nres.sd, 'g', 10),
                 number(r.Nres.ci95, 'g', 10), number(r.stepsMean, 'g', 10),
                 number(r.theory.q, 'g', 6), number(r.theory.P, 'g', 6));
    }
    if (role != Qt::DisplayRole)
        return {};
    // Nres shows the mean ± half-interval with two decimals; rates and throughputs use fourDigits
    // so that a column lines up, and an off-theory ratio gets a warning sign.
    switch (index.column()) {
    case K:
        return r.point.k;
    case P:
        return pText(r.point.p);
    case H:
        return r.point.h;
    case N:
        return r.point.N;
    case Runs:
        return static_cast<qlonglong>(r.runs);
    case Nres:
        return QStringLiteral("%1 ± %2").arg(number(r.Nres.mean, 'f', 2),
                                             number(r.Nres.ci95, 'f', 2));
    case RequestRate:
        return fourDigits(requestRate(r));
    case Throughput:
        return fourDigits(r.throughputMean);
    case NresTheory:
        return number(r.theory.Nres, 'f', 2);
    case ThroughputTheory:
        return fourDigits(r.theory.throughput);
    case Ratio: {
        const double value = ratio(r);
        const QString text = std::isnan(value) ? QStringLiteral("—") : number(value, 'f', 3);
        return offTheory(r) ? text + QStringLiteral(" ⚠") : text;
    }
    case Protocol:
        return protocolName(r);
    }
    return {};
}

// Vertical headers are left to the base class; among horizontal ones only some fixed columns have
// tooltips, parameter columns show their ExperimentTexts heading unbroken, and fixed headings pass
// through twoLines.
QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case P:
            return tr("Параметр ошибок и его вероятность ошибки бита по таблице");
        case Nres:
            return tr("Среднее число переспросов и половина 95-процентного "
                      "доверительного интервала");
        case RequestRate:
            return tr("Частота переспросов: среднее Nres, делённое на N");
        case Throughput:
            return tr("Относительная скорость передачи: среднее N / шаги");
        case Ratio:
            return tr("Измеренное Nres, делённое на ожидаемое по теории; ⚠ — теория вне "
                      "95-процентного интервала опыта");
        case Protocol:
            return tr("Протокол; у классических протоколов Nres — число повторных передач");
        default:
            return {};
        }
    }
    if (section >= ColumnCount) {
        const auto place = static_cast<std::size_t>(section - ColumnCount);
        if (place >= parameterColumns_.size() || role != Qt::DisplayRole)
            return {};
        return ExperimentTexts::column(parameterColumns_[place]->heading);
    }
    if (role != Qt::DisplayRole)
        return {};
    return twoLines(heading(section));
}

// The heading on one line, before twoLines breaks it for the header.
QString ResultsModel::heading(int section) {
    switch (section) {
    case K:
        return QStringLiteral("k");
    case P:
        return tr("p (ошибка бита)");
    case H:
        return QStringLiteral("h");
    case N:
        return QStringLiteral("N");
    case Runs:
        return tr("Прогонов");
    case Nres:
        return tr("Nres ± 95% ДИ");
    case RequestRate:
        return QStringLiteral("Nres/N");
    case Throughput:
        return tr("η = N/шаги");
    case NresTheory:
        return tr("Nres, теория");
    case ThroughputTheory:
        return tr("η, теория");
    case Ratio:
        return tr("Опыт/теория");
    case Protocol:
        return tr("Протокол");
    }
    return {};
}

// Replaces everything in one reset: rows are clamped to the store's size, a null store gives no
// rows, any pending insertion is dropped, and parameter columns are rebuilt from the shown rows
// without per-column signals.
void ResultsModel::show(int id, std::shared_ptr<const ulvamir::PointStore> store,
                        std::size_t rows) {
    beginResetModel();
    id_ = id;
    store_ = std::move(store);
    rows_ = store_ ? std::min(rows, store_->size()) : 0;
    inserting_ = false;
    parameterColumns_.clear();
    lastProtocol_ = nullptr;
    addParameterColumns(0, rows_, false);
    endResetModel();
}

void ResultsModel::pointsAboutToBeInserted(int id, int first, int count) {
    // Only an append right after the shown rows of the shown series is taken; anything else is
    // ignored, and the matching pointsInserted then does nothing because inserting_ stays false.
    if (id != id_ || !store_ || count <= 0 || static_cast<std::size_t>(first) != rows_)
        return;
    beginInsertRows({}, first, first + count - 1);
    // The new count is only held here; rowCount() keeps the old value until pointsInserted ends
    // the insertion.
    rowsAfterInsertion_ = rows_ + static_cast<std::size_t>(count);
    inserting_ = true;
}

void ResultsModel::pointsInserted(int id) {
    if (id != id_ || !inserting_)
        return;
    inserting_ = false;
    const std::size_t first = rows_;
    // Rows are counted before endInsertRows so the views see the new rows; any parameter columns
    // these rows bring are then added, each announced.
    rows_ = rowsAfterInsertion_;
    endInsertRows();
    addParameterColumns(first, rows_, true);
}

QString ResultsModel::tabSeparated(const std::vector<int>& rows) const {
    // The columns of the table, by their names in the series' column table.
    static const std::string_view kCopied[] = {"k",
                                               "p",
                                               "bit_error_figure",
                                               "h",
                                               "N",
                                               "runs",
                                               "Nres_mean",
                                               "Nres_ci95",
                                               "request_rate",
                                               "throughput_mean",
                                               "Nres_theory",
                                               "throughput_theory",
                                               "ratio",
                                               "protocol"};
    // The fixed columns are taken from kCopied by name, then the parameter columns the table has
    // now, so the copy has the same parameter columns as the view; the header row holds the
    // translated headings.
    std::vector<const ulvamir::SeriesColumn*> columns;
    QStringList header;
    for (const std::string_view name : kCopied) {
        columns.push_back(&ulvamir::SeriesColumns::named(name));
        header << ExperimentTexts::column(columns.back()->heading);
    }
    for (const ulvamir::SeriesColumn* column : parameterColumns_) {
        columns.push_back(column);
        header << ExperimentTexts::column(column->heading);
    }
    QStringList lines;
    lines << header.join(QLatin1Char('\t'));
    // An empty row list means every row in table order; otherwise the given order is kept.
    std::vector<int> order = rows;
    if (order.empty())
        for (int row = 0; row < rowCount(); ++row)
            order.push_back(row);
    const QLocale locale = plainLocale();
    // Integers become plain digits, reals up to 12 significant digits in the window's locale with
    // NaN as an empty cell, and text goes through figureText; cells hold personValue, not data()'s
    // display text.
    const auto text = [&](const ulvamir::SeriesValue& value) {
        if (const auto* whole = std::get_if<std::int64_t>(&value))
            return QString::number(*whole);
        if (const auto* real = std::get_if<double>(&value))
            return std::isnan(*real) ? QString() : locale.toString(*real, 'g', 12);
        if (const auto* words = std::get_if<std::string>(&value))
            return ChartStyle::figureText(QString::fromStdString(*words)); // "10^-2" as "10⁻²"
        return QString();
    };
    // Rows outside the table, including those of an unfinished insertion, are skipped.
    for (const int row : order) {
        if (row < 0 || static_cast<std::size_t>(row) >= rows_)
            continue;
        const PointResult& r = (*store_)[static_cast<std::size_t>(row)];
        QStringList cells;
        for (const ulvamir::SeriesColumn* column : columns)
            cells << text(column->personValue(r));
        lines << cells.join(QLatin1Char('\t'));
    }
    // Cells are separated by tabs and lines by newlines, and the text ends with a newline.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
