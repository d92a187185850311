// Shows the whole text of a grid cell in a tooltip when the cell cuts it off at its edge.
#pragma once

#include <QObject>

class QAbstractItemView;

// Installed on a grid's viewport; changes nothing of the grid's layout or painting. The text
// of a cell is drawn from leftMargin pixels inside its left edge and may use the cell up to
// rightMargin pixels inside its right edge; what lies beyond that, or beyond the viewport,
// is cut off.
class CellToolTip : public QObject {
    Q_OBJECT
public:
    CellToolTip(QAbstractItemView* view, int leftMargin, int rightMargin);

    // Whether the text of the cell at a viewport position is cut off (its whole text, if so).
    QString cutText(const QPoint& position) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractItemView* const view_;
    const int leftMargin_;
    const int rightMargin_;
};
