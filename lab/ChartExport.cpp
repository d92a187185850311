// A plot as a PNG, SVG or PDF figure of a size fit for a handout, with its caption.
#include "ChartExport.h"

#include <QChart>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <algorithm>
#include <climits>

#include "ChartStyle.h"
#include "FigureFile.h"
#include "OutlineTextDevice.h"

namespace {

// Draws the chart, laid out at the figure's printed size with the caption below it on a
// white page, onto a painter, scaled to fill target. The chart must belong to no scene; it
// stays the caller's.
void draw(SeriesChart* chart, const FigureFormat& format, QPainter& painter, const QRectF& target) {
    // The scene lives only for this call. The chart is taken out again at the end, before the
    // scene dies, because a QGraphicsScene deletes the items it still holds and the chart stays
    // the caller's; the caption item is left for the scene to delete.
    QGraphicsScene scene;
    scene.setBackgroundBrush(Qt::white);
    scene.addItem(chart);
    // Millimetres to layout units at the layout resolution, so the chart is laid out at its
    // printed size whatever the file's pixel size.
    const double perMm = OutlineTextDevice::layoutDpi() / 25.4;
    const QSizeF layout(format.widthMm * perMm, format.heightMm * perMm);
    const QString caption = chart->caption();

    auto* text = new QGraphicsTextItem;
    QFont font = chart->titleFont();
    font.setBold(false);
    font.setPointSizeF(ChartStyle::kCaptionPoints * format.fontScale);
    text->setFont(font);
    text->setDefaultTextColor(QColor(0x33, 0x33, 0x33));
    // The caption keeps 8 units from each side, so its width is the page width less 16, and it
    // sits at the bottom of the page.
    text->setTextWidth(layout.width() - 16);
    text->setHtml(ChartStyle::withExponents(caption, font.pointSizeF()));
    // Its height plus 2 of space is taken from the chart; an empty caption takes none, and its
    // item is deleted here since no scene owns it.
    const double captionHeight = caption.isEmpty() ? 0 : text->boundingRect().height() + 2;
    text->setPos(8, layout.height() - captionHeight);
    if (!caption.isEmpty())
        scene.addItem(text);
    else
        delete text;

    // The chart gets the page less the caption, so the two never overlap.
    chart->layOut(QSizeF(layout.width(), layout.height() - captionHeight));
    const QRectF page(QPointF(0, 0), layout);
    scene.setSceneRect(page);

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The target is filled white first; render then scales the page rect onto target, so the
    // file's size sets only the scale.
    painter.fillRect(target, Qt::white);
    scene.render(&painter, target, page);
    scene.removeItem(chart);
}

} // namespace

QSize ChartExport::pixelSize(const FigureFormat& format) {
    // Rounded to whole pixels: 160 x 100 mm at 10 pixels a millimetre gives 1600 x 1000.
    return QSize(qRound(format.widthMm * kPixelsPerMm), qRound(format.heightMm * kPixelsPerMm));
}

QByteArray ChartExport::png(SeriesChart* chart, const FigureFormat& format) {
    return FigureFile::png(pixelSize(format), [&](QPainter& painter, const QRectF& target) {
        draw(chart, format, painter, target);
    });
}

QByteArray ChartExport::svg(SeriesChart* chart, const FigureFormat& format, const QString& title) {
    return FigureFile::svg(
        pixelSize(format), QSizeF(format.widthMm, format.heightMm), title,
        QCoreApplication::translate("ChartExport", "Ульвамир — серии опытов"),
        [&](QPainter& painter, const QRectF& target) { draw(chart, format, painter, target); });
}

QByteArray ChartExport::pdf(SeriesChart* chart, const FigureFormat& format, const QString& title) {
    return FigureFile::pdf(
        QSizeF(format.widthMm, format.heightMm), title,
        QCoreApplication::translate("ChartExport", "Ульвамир — серии опытов"),
        [&](QPainter& painter, const QRectF& target) { draw(chart, format, painter, target); });
}

// The target is the printed size in device pixels: 160 mm at 300 dpi is 160 x 300 / 25.4, about
// 1890 pixels wide.
void ChartExport::paint(SeriesChart* chart, const FigureFormat& format, QPainter& painter,
                        int dpi) {
    const double perMm = dpi / 25.4;
    draw(chart, format, painter,
         QRectF(QPointF(0, 0), QSizeF(format.widthMm * perMm, format.heightMm * perMm)));
}

std::unique_ptr<SeriesChart> ChartExport::chartOf(const PlotChoice& choice,
                                                  const std::vector<ShownSeries>& series,
                                                  const FigureFormat& format) {
    auto chart = std::make_unique<SeriesChart>(choice);
    // Its width on the page first, so that the axes put as many labels as fit there.
    chart->setLayoutSize(format.widthMm * OutlineTextDevice::layoutDpi() / 25.4,
                         format.heightMm * OutlineTextDevice::layoutDpi() / 25.4);
    chart->setFontScale(format.fontScale);
    chart->setLegendInside(format.legend == FigureFormat::Legend::Inside);
    chart->setSeries(series);
    return chart;
}

// An unknown ending is refused before any chart is built, with a message that names the path and
// the three endings. The chart is built once and freed on return, and FigureFile::write's result,
// empty on success, is passed on.
QString ChartExport::save(const PlotChoice& choice, const std::vector<ShownSeries>& series,
                          const FilePath& path, const FigureFormat& format) {
    const auto type = FigureFile::formatOf(path);
    if (!type)
        return QObject::tr("%1: рисунок сохраняется в файл .png, .svg или .pdf").arg(path.shown());
    const auto chart = chartOf(choice, series, format);
    const QString title = PlotChoice::title(choice.measure);
    // PNG takes no title; SVG and PDF carry the measure's title.
    return FigureFile::write(path, *type == FigureFile::Format::Png ? png(chart.get(), format)
                                   : *type == FigureFile::Format::Svg
                                       ? svg(chart.get(), format, title)
                                       : pdf(chart.get(), format, title));
}
