// An item delegate that lets a form paint the cells of a grid itself.
#include "DrawCellDelegate.h"

#include <QPainter>

DrawCellDelegate::DrawCellDelegate(DrawCell drawCell, QObject* parent)
    : QStyledItemDelegate(parent), drawCell_(std::move(drawCell)) {}

void DrawCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setClipRect(option.rect);
    drawCell_(painter, option.rect, index);
    painter->restore();
}
