// The Russian wording of a refused series option or series file, for the lab window.
#include "ProblemText.h"

#include <cstring>

#include <QFile>
#include <QObject>
#include <cerrno>

#include "ExperimentTexts.h"
#include "LossProblemText.h"
#include "ProtocolRegistry.h"
#include "SeriesOptions.h"

using Kind = ulvamir::OptionProblem::Kind;

namespace {

// Wraps text in the guillemets « » that the messages here use for values given by a person.
QString quoted(const std::string& text) {
    return QStringLiteral("«%1»").arg(QString::fromStdString(text));
}

// A protocol's Russian name in quotes, or its id when there is no such protocol.
QString protocolName(const std::string& id) {
    // ProtocolRegistry::find gives null for an unknown id, and then the raw id is quoted instead
    // of a translated name.
    const ulvamir::Protocol* protocol = ulvamir::ProtocolRegistry::find(id);
    return protocol ? QStringLiteral("«%1»").arg(ExperimentTexts::protocol(protocol->nameRu))
                    : quoted(id);
}

// A count given in decimal digits (a grid's size may pass 2^64) with the word after it in the
// plural form of the window's language (source, a "%n" text). The forms depend only on the
// last two digits (Russian) and on whether the count is 1 (English), so a stand-in with the
// same last two digits, and above 99 when the count is, chooses the form; the digits replace it.
QString countOf(const std::string& digits, const char* source) {
    // Keeps the last two digits, or all of them for a count of one or two digits.
    const std::string last = digits.size() > 2 ? digits.substr(digits.size() - 2) : digits;
    // For digits "12345" the last two are "45" and the count given to tr is 145; for "7" it is 7.
    // Adding 100 to long counts keeps one ending in 01 from taking the form for exactly 1.
    const int standIn = QString::fromStdString(last).toInt() + (digits.size() > 2 ? 100 : 0);
    QString text = ProblemText::tr(source, nullptr, standIn);
    const QString shown = QString::number(standIn);
    // The first occurrence of the formatted count is swapped for the full digits, so "145 точек"
    // becomes "12345 точек"; when the translation writes the number some other way and it is not
    // found, tr's text is returned as it is.
    const qsizetype at = text.indexOf(shown);
    return at < 0 ? text : text.replace(at, shown.size(), QString::fromStdString(digits));
}

} // namespace

// A known series option gets the form's field name; anything else is shown as the option text
// itself.
QString ProblemText::fieldName(const std::string& option) {
    if (const ulvamir::SeriesOption* series = ulvamir::SeriesOptions::find(option))
        return ExperimentTexts::option(series->field);
    return QString::fromStdString(option);
}

// Each case sets only the rule; the field name and a colon are put before it at the end.
QString ProblemText::russian(const ulvamir::OptionProblem& problem) {
    const auto& p = problem;
    QString rule;
    switch (p.kind) {
    // An empty text means the value was absent rather than malformed, so it gets the "not given"
    // wording.
    case Kind::NotWholeNumber:
        rule = p.text.empty() ? ProblemText::tr("значение не задано")
                              : ProblemText::tr("%1 — не целое число").arg(quoted(p.text));
        break;
    case Kind::OutOfRange:
        rule = ProblemText::tr("%1 — вне пределов %2..%3")
                   .arg(QString::fromStdString(p.text))
                   .arg(p.min)
                   .arg(p.max);
        break;
    case Kind::EmptyItem:
        // A list item that is only whitespace means nothing was picked; --p and --protocol get
        // their own wording for this, the same as for EmptyList below.
        if (QString::fromStdString(p.text).trimmed().isEmpty())
            rule = p.option == "--p" ? ProblemText::tr("не выбрано ни одного значения")
                   : p.option == "--protocol" ? ProblemText::tr("не выбран ни один протокол")
                                              : ProblemText::tr("значение не задано");
        else
            rule = ProblemText::tr("пустой элемент в списке %1").arg(quoted(p.text));
        break;
    case Kind::NotValueOrRange:
        rule = ProblemText::tr("%1 — не число и не диапазон a:b или a:b:шаг").arg(quoted(p.text));
        break;
    case Kind::StepNotPositive:
        rule = ProblemText::tr("у диапазона %1 шаг %2, а шаг должен быть положительным")
                   .arg(QString::fromStdString(p.text))
                   .arg(p.step);
        break;
    case Kind::StepTooLarge:
        rule = ProblemText::tr("у диапазона %1 шаг больше %2")
                   .arg(QString::fromStdString(p.text))
                   .arg(p.max);
        break;
    case Kind::FlagWithValue:
        rule = ProblemText::tr("значение не нужно, а задано %1").arg(quoted(p.text));
        break;
    case Kind::RangeDescending:
        rule = ProblemText::tr("диапазон %1 кончается ниже своего начала")
                   .arg(QString::fromStdString(p.text));
        break;
    case Kind::TooManyValues:
        // Both counts are p.max passed to Qt's %n plural forms; the "genitive" disambiguation
        // picks the case the word takes after «больше».
        rule = ProblemText::tr("список даёт больше %1, а в серии не больше %2")
                   .arg(ProblemText::tr("%n значений", "genitive", static_cast<int>(p.max)),
                        ProblemText::tr("%n прогонов", "genitive", static_cast<int>(p.max)));
        break;
    case Kind::EmptyList:
        rule = p.option == "--p" ? ProblemText::tr("не выбрано ни одного значения")
               : p.option == "--protocol" ? ProblemText::tr("не выбран ни один протокол")
                                          : ProblemText::tr("список пуст");
        break;
    case Kind::TooManyRuns:
        // The point count and the total arrive as digit strings and go through countOf; runs per
        // point is cast to int for tr's %n directly.
        rule = ProblemText::tr("в серии было бы %1 × %2 = %3, больше допустимых %4")
                   .arg(countOf(p.points, QT_TRANSLATE_N_NOOP("ProblemText", "%n точек")),
                        ProblemText::tr("%n прогонов", nullptr, static_cast<int>(p.runs)),
                        countOf(p.total, QT_TRANSLATE_N_NOOP("ProblemText", "%n прогонов")))
                   .arg(p.max);
        break;
    case Kind::GivenTwice:
        rule = ProblemText::tr("задано больше одного раза");
        break;
    case Kind::ValueMissing:
        rule = ProblemText::tr("значение не задано");
        break;
    case Kind::FileNameEmpty:
        rule = ProblemText::tr("имя файла пусто");
        break;
    case Kind::UnknownOption:
        rule = ProblemText::tr("неизвестный параметр");
        break;
    case Kind::UnexpectedArgument:
        rule = ProblemText::tr("лишний аргумент");
        break;
    case Kind::UnknownProtocol:
        rule = ProblemText::tr("%1 — неизвестный протокол").arg(quoted(p.text));
        break;
    case Kind::BlocksNeverGetThrough:
        // The probability and its limit are printed with two significant digits ('g', 2).
        rule = ProblemText::tr(
                   "протокол %1 при k = %2, p = %3 пропускает блок без ошибки с вероятностью "
                   "%4, меньше %5: прогон не закончится")
                   .arg(protocolName(p.text))
                   .arg(p.k)
                   .arg(p.p)
                   .arg(p.value, 0, 'g', 2)
                   .arg(p.limit, 0, 'g', 2);
        break;
    case Kind::TooManySteps:
        rule = ProblemText::tr(
                   "протокол %1 при k = %2, p = %3, h = %4, N = %5 сделал бы около %6 шагов, "
                   "больше допустимых %7")
                   .arg(protocolName(p.text))
                   .arg(p.k)
                   .arg(p.p)
                   .arg(p.h)
                   .arg(p.N)
                   .arg(p.value, 0, 'g', 2)
                   .arg(p.limit, 0, 'g', 2);
        break;
    case Kind::BadLosses:
        // LossProblemText words the loss problem, and its text is the whole rule.
        rule = LossProblemText::of(p.losses);
        break;
    case Kind::Other:
        rule = ProblemText::tr("неверное значение");
        break;
    }
    // Every case above ends here, so the message begins with the field name, or the option text
    // when the option is unknown.
    return fieldName(p.option) + QStringLiteral(": ") + rule;
}

// The switch builds only the specific part; the sentence around it names the file as the caller
// passes it.
QString ProblemText::russian(const QString& path, const ulvamir::CsvProblem& problem) {
    using C = ulvamir::CsvProblem::Kind;
    const auto& p = problem;
    const QString column = QString::fromStdString(p.column);
    const QString text = QString::fromStdString(p.text);
    QString what;
    switch (p.kind) {
    case C::CannotRead:
        // The common errno values get a plain sentence; any other code falls back to the reader's
        // own text in brackets.
        what = p.error == ENOENT   ? ProblemText::tr("такого файла нет")
               : p.error == EACCES ? ProblemText::tr("нет права читать его")
               : p.error == EISDIR ? ProblemText::tr("это папка, а не файл")
                                   : ProblemText::tr("не читается (%1)").arg(text);
        break;
    case C::Empty:
        what = ProblemText::tr("файл пуст");
        break;
    case C::MissingColumn:
        what = ProblemText::tr(
                   "в заголовке нет столбца %1 — это не таблица серии (CSV ulvamir-series или "
                   "лаборатории)")
                   .arg(column);
        break;
    case C::RepeatedColumn:
        what = ProblemText::tr("столбец %1 в заголовке дважды").arg(column);
        break;
    case C::FieldCount:
        what = ProblemText::tr("в строке %1 %2, а в заголовке %3")
                   .arg(p.line)
                   .arg(ProblemText::tr("%n полей", nullptr, static_cast<int>(p.found)))
                   .arg(p.expected);
        break;
    case C::NotANumber:
        what =
            ProblemText::tr("строка %1, столбец %2: «%3» — не число").arg(p.line).arg(column, text);
        break;
    case C::OutOfRange:
        // When max is below min no bounds are printed and the message says only that the value is
        // below 0; otherwise both bounds are shown.
        what = p.max < p.min ? ProblemText::tr("строка %1, столбец %2: %3 меньше 0")
                                   .arg(p.line)
                                   .arg(column, text)
                             : ProblemText::tr("строка %1, столбец %2: %3 вне пределов %4..%5")
                                   .arg(p.line)
                                   .arg(column, text)
                                   .arg(p.min)
                                   .arg(p.max);
        break;
    case C::UnknownProtocol:
        what = ProblemText::tr("строка %1: неизвестный протокол «%2»").arg(p.line).arg(text);
        break;
    case C::NoPoints:
        what = ProblemText::tr("в файле заголовок и ни одной точки");
        break;
    }
    return ProblemText::tr("Файл %1 не открыт как серия: %2").arg(path, what);
}

// The store is assigned only when reading succeeds; on a SeriesCsvError points keeps its previous
// value and the problem comes back as text, with the path's shown form in the message and its
// bytes used for the read. Other exceptions pass through.
QString ProblemText::readCsv(const FilePath& path, std::shared_ptr<ulvamir::PointStore>& points) {
    try {
        points = ulvamir::SeriesCsv::readFileIntoStore(path.bytes());
    } catch (const ulvamir::SeriesCsvError& error) {
        return russian(path.shown(), error.problem());
    }
    return {};
}

QString ProblemText::writeError(const QString& reason) {
    // QT_TR_NOOP only marks these texts for translation; tr() translates the matching one when it
    // is used.
    static const std::pair<int, const char*> causes[] = {
        {EACCES, QT_TR_NOOP("нет прав на запись")},
        {EPERM, QT_TR_NOOP("операция не разрешена")},
        {ENOENT, QT_TR_NOOP("нет такой папки")},
        {ENOTDIR, QT_TR_NOOP("часть пути — не папка")},
        {EISDIR, QT_TR_NOOP("это папка")},
        {ENOSPC, QT_TR_NOOP("на диске нет места")},
        {EDQUOT, QT_TR_NOOP("превышена квота на диске")},
        {EROFS, QT_TR_NOOP("файловая система только для чтения")},
        {EFBIG, QT_TR_NOOP("файл слишком велик")},
        {ENAMETOOLONG, QT_TR_NOOP("слишком длинное имя файла")},
        {EIO, QT_TR_NOOP("ошибка ввода-вывода")},
        {ELOOP, QT_TR_NOOP("слишком много символических ссылок")},
        {ETXTBSY, QT_TR_NOOP("файл занят")},
    };
    static const QString lead = QStringLiteral("cannot write ");
    QString path, cause = reason;
    // Without the expected lead the whole reason is kept as the cause and no path is named.
    if (reason.startsWith(lead)) {
        // The system's text follows the last ": " (a path may hold ": " itself).
        const qsizetype colon = reason.lastIndexOf(QStringLiteral(": "));
        // The colon must lie past the lead, so the path is never empty: "cannot write : x" stays
        // whole, while "cannot write a: b: Disk full" gives path "a: b" and cause "Disk full".
        if (colon > lead.size()) {
            path = reason.mid(lead.size(), colon - lead.size());
            cause = reason.mid(colon + 2);
        }
    }
    // The fallback keeps the system's text behind a Russian lead; the loop replaces it when the
    // cause equals strerror's text for one of the listed codes, decoded with the local 8-bit
    // codec, and a later match overrides an earlier one.
    QString russian = ProblemText::tr("ошибка системы: %1").arg(cause);
    for (const auto& [code, text] : causes)
        if (cause == QString::fromLocal8Bit(std::strerror(code)))
            russian = ProblemText::tr(text);
    return path.isEmpty() ? ProblemText::tr("Файл не записан: %1").arg(russian)
                          : ProblemText::tr("Файл %1 не записан: %2").arg(path, russian);
}
