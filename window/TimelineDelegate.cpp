// Paints a timeline's cells: the group just written marked, the error marks «*» in colour.
#include "TimelineDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

TimelineDelegate::TimelineDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void TimelineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const bool selected = item.state & QStyle::State_Selected;
    if (marks(index.row()) && !selected)
        item.backgroundBrush = colours_.newestStep;
    const QString text = item.text;
    const bool starred = text.contains(QLatin1Char('*'));
    if (starred)
        item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    if (marks(index.row()) && !selected && index.column() == 0) {
        // An outline on the group's left edge, so that the mark reads without its colour too.
        painter->save();
        painter->fillRect(QRect(item.rect.left(), item.rect.top(), 3, item.rect.height()),
                          colours_.newestStepLine);
        painter->restore();
    }
    if (!starred)
        return;

    // The text where the style writes it: inside its margins, left-aligned, centred
    // vertically, cut off at the cell's edge.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = textRect.adjusted(margin, 0, -margin, 0);
    const QColor ink = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(item.font);
    const QFontMetrics metrics(item.font);
    const int baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    int x = area.left();
    qsizetype from = 0;
    while (from < text.size()) {
        const bool star = text.at(from) == QLatin1Char('*');
        qsizetype to = from;
        while (to < text.size() && (text.at(to) == QLatin1Char('*')) == star)
            ++to;
        const QString run = text.mid(from, to - from);
        painter->setPen(star ? colours_.errorMark : ink);
        painter->drawText(QPoint(x, baseline), run);
        x += metrics.horizontalAdvance(run);
        from = to;
    }
    painter->restore();
}
