// What the export tests share: a tool run on a written file, and two drawings compared.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QImage;

class FigureCheck {
public:
    // Runs a tool (rsvg-convert, pdftotext...) to its successful end, keeping its standard
    // output in out; false, with what it said in the test's log, when it failed.
    static bool runTool(const QString& program, const QStringList& arguments,
                        QByteArray* out = nullptr);
    // Pixels of a that no pixel of b at most one away matches (each channel within 48): what
    // differs beyond antialiasing.
    static qint64 unmatched(const QImage& a, const QImage& b);
};
