// A plot as a PNG or SVG file of a size fit for a report.
#include "ChartExport.h"

#include <QBuffer>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace {

// Draws the chart, laid out at kLayout on a white page, onto a painter of kSize. The chart
// must belong to no scene; it stays the caller's.
void draw(QChart* chart, QPainter& painter) {
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), ChartExport::kLayout));
    chart->layout()->activate();
    scene.setSceneRect(chart->geometry());

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), ChartExport::kSize), Qt::white);
    scene.render(&painter, QRectF(QPointF(0, 0), ChartExport::kSize), scene.sceneRect());
    scene.removeItem(chart);
}

} // namespace

QByteArray ChartExport::png(QChart* chart) {
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        draw(chart, painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ChartExport::svg(QChart* chart, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(kSize);
    generator.setViewBox(QRect(QPoint(0, 0), kSize));
    generator.setTitle(title);
    generator.setDescription(QStringLiteral("Ульвамир — серии опытов"));
    {
        QPainter painter(&generator);
        draw(chart, painter);
    }
    // The generator gives the size in millimetres at its resolution; a report wants the
    // pixel size, which every reader of SVG takes as it is.
    static const QRegularExpression size(QStringLiteral("<svg([^>]*) width=\"[^\"]*\" "
                                                        "height=\"[^\"]*\""));
    QString text = QString::fromUtf8(bytes);
    text.replace(size, QStringLiteral("<svg\\1 width=\"%1\" height=\"%2\"")
                           .arg(kSize.width())
                           .arg(kSize.height()));
    return text.toUtf8();
}

QByteArray ChartExport::encode(QChart* chart, const QString& path, const QString& title) {
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? svg(chart, title)
                                                                      : png(chart);
}
