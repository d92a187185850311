// An item delegate that lets a form paint the cells of a grid itself.
#include "DrawCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

DrawCellDelegate::DrawCellDelegate(DrawCell drawCell, bool bottomLine, QObject* parent)
    : QStyledItemDelegate(parent), drawCell_(std::move(drawCell)), bottomLine_(bottomLine) {}

void DrawCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    if (bottomLine_)
        cell.rect.setBottom(cell.rect.bottom() - 1);
    QStyledItemDelegate::paint(painter, cell, index);
    painter->save();
    painter->setClipRect(cell.rect);
    drawCell_(painter, cell.rect, index);
    painter->restore();
    if (bottomLine_) {
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        const QColor line = static_cast<QRgb>(
            style->styleHint(QStyle::SH_Table_GridLineColor, &option, option.widget));
        painter->save();
        painter->setPen(line);
        painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(),
                          option.rect.bottom());
        painter->restore();
    }
}
