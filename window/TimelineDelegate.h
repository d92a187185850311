// Paints a timeline's cells: the group just written marked, the error marks «*» in colour.
#pragma once

#include <QStyledItemDelegate>

#include "MarkColours.h"

// The cells are painted the grid's standard way (selection, focus, grid lines untouched),
// except that the rows of the newest group get the mark's background, and a text with «*»
// in it is written by the delegate in the same place, its «*» in the error mark's colour.
class TimelineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kGroupRows = 3; // transmitter, receiver, a blank row

    explicit TimelineDelegate(QObject* parent = nullptr);

    // The group (0..5) written last, or -1 for none.
    int newestGroup() const { return newestGroup_; }
    void setNewestGroup(int group) { newestGroup_ = group; }
    void setColours(const MarkColours& colours) { colours_ = colours; }
    // Whether a row belongs to the newest group (its blank row does not).
    bool marks(int row) const {
        return newestGroup_ >= 0 && row / kGroupRows == newestGroup_ && row % kGroupRows != 2;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int newestGroup_ = -1;
    MarkColours colours_ = MarkColours::of(false);
};
