// The session report: setup, table with theory and ⚠ marks, plots, caption, version and date.
#pragma once

#include <QString>
#include <vector>

#include "FigureFormat.h"
#include "FilePath.h"
#include "PlotChoice.h"
#include "SeriesChart.h"

class QAbstractItemModel;
class QTextDocument;

// What a student hands in or a teacher files, as one PDF of A4 pages: laid out by Qt's own
// text document (HTML) and written by its PDF writer. The table is the window's (its rows,
// with theory and ⚠ marks, as the window shows them); the plots are drawn at the figure
// format's size.
class SessionReport {
public:
    QString seriesName;                        // the series the table shows
    const QAbstractItemModel* model = nullptr; // the table
    std::vector<PlotChoice> plots;             // the plots to draw, in order
    std::vector<ShownSeries> series;           // the series the plots draw
    FigureFormat figure;

    // At most this many rows of the table go into the report; the note says so when there
    // are more (the csv export holds every row).
    static constexpr int kMaxRows = 2000;

    // The report as a text document, its images among its resources; the caller owns it.
    QTextDocument* document() const;
    // Writes the report to path as PDF, whole or not at all; returns the reason of a
    // failure (naming the path), empty on success.
    QString save(const FilePath& path) const;
};
