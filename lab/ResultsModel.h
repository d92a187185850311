// The results table: one row per finished series point, measured beside theory.
#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "PointStore.h"
#include "SeriesResult.h"

namespace ulvamir {
struct SeriesColumn;
}

// The model shows one series' points, in the series' point order, as the series list holds
// them (SeriesList): it keeps no copy, and follows the list's announcements of new rows. A
// sort proxy reorders them for the view. Qt::DisplayRole gives the texts, Qt::UserRole the
// numbers to sort by. A protocol's own parameter (the window of windowed go-back-N) has a
// column after Protocol once a point of such a protocol is shown. A point off theory is marked in
// its Nres and ratio cells: a tint, a sign after the ratio, and a tooltip explaining it.
//
// Memory: a point the lab keeps is one PointResult without its per-run counts in its series'
// PointStore, sizeof(PointResult) bytes (176 with 64-bit GCC when this was written), once for
// the runner, the list, the table and the plots together.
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
    // A fixed column's heading on one line ("Nres ± 95% ДИ"); headerData shows it on two
    // where it is long.
    static QString heading(int section);

    // Shows the first `rows` points of series id (none: nullptr), sharing their store.
    void show(int id, std::shared_ptr<const ulvamir::PointStore> store, std::size_t rows);
    void clear() { show(-1, nullptr, 0); }
    int shownId() const { return id_; }
    ulvamir::PointStore::Range points() const { return {store_.get(), rows_}; }

    // The series list's announcements of rows it inserts into series id; the model passes
    // on those of the series it shows.
    void pointsAboutToBeInserted(int id, int first, int count);
    void pointsInserted(int id);

    // The measured re-request rate Nres/N of a point (0 when N = 0) and the ratio of the
    // measured to the expected Nres (none when theory expects no re-requests).
    static double requestRate(const ulvamir::PointResult& point);
    static double ratio(const ulvamir::PointResult& point);
    // The Russian name of the point's protocol.
    static QString protocolName(const ulvamir::PointResult& point);
    // Whether the point is marked beside its theory (PointResult::offTheory: outside its 95%
    // interval, or p + 1 a power of two whose low bits decide the hits), and the note that
    // says which and why it can happen.
    static bool offTheory(const ulvamir::PointResult& point);
    static QString offTheoryNote(const ulvamir::PointResult& point);

    // The rows as tab-separated text for a spreadsheet, in the order of the given rows of
    // this model (all rows when empty): a header line, then one line per point, numbers with
    // the default locale's decimal point.
    QString tabSeparated(const std::vector<int>& rows = {}) const;

private:
    // Takes in the protocol parameters of rows [from, to) that have no column yet; with
    // announce, as inserted columns.
    void addParameterColumns(std::size_t from, std::size_t to, bool announce);

    int id_ = -1;
    // The columns after Protocol: the protocols' own parameters (as the series' column table
    // has them) that some point shown has, in the order they first appear.
    std::vector<const ulvamir::SeriesColumn*> parameterColumns_;
    const ulvamir::Protocol* lastProtocol_ = nullptr; // of the rows taken in, for speed
    bool inserting_ = false; // between the two announcements of an insertion
    std::shared_ptr<const ulvamir::PointStore> store_;
    std::size_t rows_ = 0;               // rows shown
    std::size_t rowsAfterInsertion_ = 0; // between the two announcements of an insertion
};
