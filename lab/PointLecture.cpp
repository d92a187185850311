// Opens a point of a series in the lecture window (ulvamir-protocols), step by step.
#include "PointLecture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "LectureLimits.h"
#include "RunParameters.h"

namespace {

// The size is passed explicitly, since a string_view need not end in a null character.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The fixed options come first in a set order, then one "--name value" pair for each protocol
// parameter the point has a value for, so a point with a window of 8 ends in "--window", "8".
QStringList PointLecture::arguments(const ulvamir::PointResult& r) {
    const ulvamir::SeriesPoint& point = r.point;
    QStringList list{
        QStringLiteral("--protocol"), fromUtf8(point.protocol->id), QStringLiteral("--k"),
        QString::number(point.k),     QStringLiteral("--N"),        QString::number(point.N),
        QStringLiteral("--h"),        QString::number(point.h),     QStringLiteral("--p"),
        QString::number(point.p),     QStringLiteral("--seed"),     QString::number(r.seed)};
    // A parameter with no value at this point (value() gives null) adds nothing to the list.
    for (const ulvamir::ProtocolParameter& parameter : point.protocol->parameters)
        if (const std::int32_t* value = point.value(parameter))
            list << QStringLiteral("--") + fromUtf8(parameter.name) << QString::number(*value);
    return list;
}

// A file beside the running executable is taken before any copy on PATH, and it must be both a
// file and executable; findExecutable gives an empty string when PATH has none either.
QString PointLecture::program() {
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kProgram));
    const QFileInfo info(beside);
    if (info.isFile() && info.isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QString::fromLatin1(kProgram));
}

// N is checked against both of the window's bounds, h only against its upper one; the message for
// h still names RunParameters::kMinH as the lower end.
QString PointLecture::refusal(const ulvamir::PointResult& r) {
    using Limits = ulvamir::LectureLimits;
    const auto outside = [](const char* name, std::int64_t value, std::int64_t min,
                            std::int64_t max) {
        return QCoreApplication::translate("PointLecture",
                                           "Прогон не открыть по шагам: %1 = %2, а окно %3 "
                                           "показывает %1 от %4 до %5.")
            .arg(QString::fromLatin1(name))
            .arg(value)
            .arg(QString::fromLatin1(kProgram))
            .arg(min)
            .arg(max);
    };
    if (r.point.N < Limits::kMinN || r.point.N > Limits::kMaxN)
        return outside("N", r.point.N, Limits::kMinN, Limits::kMaxN);
    if (r.point.h > Limits::kMaxH)
        return outside("h", r.point.h, ulvamir::RunParameters::kMinH, Limits::kMaxH);
    return {};
}

// The refusal is checked before the program is looked for, and nothing starts unless both pass;
// startDetached leaves the lecture window running on its own, outside this process.
QString PointLecture::open(const ulvamir::PointResult& point) {
    if (const QString problem = refusal(point); !problem.isEmpty())
        return problem;
    const QString path = program();
    if (path.isEmpty())
        return QCoreApplication::translate(
                   "PointLecture", "Программа %1 не найдена ни рядом с этой программой, ни в PATH; "
                                   "установите её вместе с Ульвамиром.")
            .arg(QString::fromLatin1(kProgram));
    if (!QProcess::startDetached(path, arguments(point)))
        return QCoreApplication::translate("PointLecture", "Программа %1 не запустилась.")
            .arg(path);
    return {};
}
