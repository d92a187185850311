// What the export tests share: a tool run on a written file, and two drawings compared.
#include "FigureCheck.h"

#include <QDebug>
#include <QImage>
#include <QProcess>
#include <cstdlib>

bool FigureCheck::runTool(const QString& program, const QStringList& arguments, QByteArray* out) {
    QProcess process;
    process.start(program, arguments);
    // Fails on a timeout after 60 seconds, on a crash or on a nonzero exit code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.errorString()
                   << process.readAllStandardError();
        return false;
    }
    // The output is read only after success, and only when the caller asked for it.
    if (out)
        *out = process.readAllStandardOutput();
    return true;
}

qint64 FigureCheck::unmatched(const QImage& a, const QImage& b) {
    // Each channel may differ by up to 48: (200,10,10) and (240,50,0) match.
    const auto close = [](QRgb x, QRgb y) {
        return std::abs(qRed(x) - qRed(y)) <= 48 && std::abs(qGreen(x) - qGreen(y)) <= 48 &&
               std::abs(qBlue(x) - qBlue(y)) <= 48;
    };
    qint64 count = 0;
    // Only a's pixels are counted, so unmatched(a, b) and unmatched(b, a) can differ.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pixel = a.pixel(x, y);
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = b.valid(x + dx, y + dy) && close(pixel, b.pixel(x + dx, y + dy));
            count += !matched;
        }
    return count;
}
