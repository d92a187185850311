// The results table: one row per finished series point, measured beside theory.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "SeriesResult.h"

// Rows are kept in the series' point order as points finish; a sort proxy reorders them for
// the view. Qt::DisplayRole gives the texts, Qt::UserRole the numbers to sort by. A point off
// theory is marked in its Nres and ratio cells: a tint, a sign after the ratio, and a tooltip
// explaining it.
//
// Memory: a row is one PointResult, sizeof(PointResult) bytes (160 with 64-bit GCC when this
// was written), plus its per-run counts, 24 bytes a run and the allocator's few bytes of
// overhead; a series has at most SeriesPlan::kMaxTotalRuns runs, so the counts of all rows
// together stay under 24 MB. reserve() with the series' size avoids growing the list by copies.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        K,
        P,
        H,
        N,
        Runs,
        Nres,
        RequestRate,
        Throughput,
        NresTheory,
        ThroughputTheory,
        Ratio,
        Protocol,
        ColumnCount
    };

    explicit ResultsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void clear(); // also gives the rows' memory back
    void reserve(std::size_t points);
    // Adds finished points, each at its place in point order.
    void add(std::vector<ulvamir::PointResult> points);
    const std::vector<ulvamir::PointResult>& points() const { return points_; }

    // The measured re-request rate Nres/N of a point (0 when N = 0) and the ratio of the
    // measured to the expected Nres (none when theory expects no re-requests).
    static double requestRate(const ulvamir::PointResult& point);
    static double ratio(const ulvamir::PointResult& point);
    // The Russian name of the point's protocol.
    static QString protocolName(const ulvamir::PointResult& point);
    // Whether the measured mean Nres lies farther from theory than its 95% interval reaches
    // (points of at least two runs: one run has no interval), and the note that says so and
    // why it can happen.
    static bool offTheory(const ulvamir::PointResult& point);
    static QString offTheoryNote(const ulvamir::PointResult& point);

    // The rows as tab-separated text for a spreadsheet, in the order of the given rows of
    // this model (all rows when empty): a header line, then one line per point, numbers with
    // the default locale's decimal point.
    QString tabSeparated(const std::vector<int>& rows = {}) const;

private:
    std::vector<ulvamir::PointResult> points_;
};
