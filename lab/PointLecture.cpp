// Opens a point of a series in the lecture window (ulvamir-protocols), step by step.
#include "PointLecture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QStringList PointLecture::arguments(const ulvamir::PointResult& r) {
    const ulvamir::SeriesPoint& point = r.point;
    QStringList list{
        QStringLiteral("--protocol"), fromUtf8(point.protocol->id), QStringLiteral("--k"),
        QString::number(point.k),     QStringLiteral("--N"),        QString::number(point.N),
        QStringLiteral("--h"),        QString::number(point.h),     QStringLiteral("--p"),
        QString::number(point.p),     QStringLiteral("--seed"),     QString::number(r.seed)};
    for (const ulvamir::ProtocolParameter& parameter : point.protocol->parameters)
        if (const std::int32_t* value = point.value(parameter))
            list << QStringLiteral("--") + fromUtf8(parameter.name) << QString::number(*value);
    return list;
}

QString PointLecture::program() {
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kProgram));
    const QFileInfo info(beside);
    if (info.isFile() && info.isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QString::fromLatin1(kProgram));
}

QString PointLecture::open(const ulvamir::PointResult& point) {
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
