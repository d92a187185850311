// An item delegate that lets a form paint the cells of a grid itself.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

// Paints each cell the grid's standard way, then calls the form's cell painting with the
// cell's rectangle, as an owner-drawn grid does.
class DrawCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using DrawCell = std::function<void(QPainter*, const QRect&, const QModelIndex&)>;

    explicit DrawCellDelegate(DrawCell drawCell, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    DrawCell drawCell_;
};
