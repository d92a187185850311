// Shows the whole text of a grid cell in a tooltip when the cell cuts it off at its edge.
#include "CellToolTip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

CellToolTip::CellToolTip(QAbstractItemView* view, int leftMargin, int rightMargin)
    : QObject(view), view_(view), leftMargin_(leftMargin), rightMargin_(rightMargin) {
    view_->viewport()->installEventFilter(this);
}

QString CellToolTip::cutText(const QPoint& position) const {
    const QModelIndex index = view_->indexAt(position);
    if (!index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    const QRect cell = view_->visualRect(index);
    // The text starts at the cell's left margin and ends where the cell or the viewport does.
    const int left = cell.left() + leftMargin_;
    const int right = std::min(cell.right() - rightMargin_, view_->viewport()->rect().right());
    const int width = view_->fontMetrics().horizontalAdvance(text);
    const bool cut = cell.left() < 0 || left + width - 1 > right;
    return cut ? text : QString();
}

bool CellToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = cutText(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, view_->viewport(),
                               view_->visualRect(view_->indexAt(help->pos())));
        return true;
    }
    return QObject::eventFilter(watched, event);
}
