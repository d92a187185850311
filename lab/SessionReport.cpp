// The session report: setup, table with theory and ⚠ marks, plots, caption, version and date.
#include "SessionReport.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <map>
#include <set>

#include "AtomicFile.h"
#include "ChartExport.h"
#include "ChartStyle.h"
#include "ExperimentTexts.h"
#include "ProtocolRegistry.h"

namespace {

// All text from the series name and the model's headers and cells passes through here before it
// goes into the HTML, so a "<" or "&" in it is shown as written instead of being read as markup.
QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

// The values a parameter takes over the points, written out (at most a dozen, else the range).
template <typename Value> QString listOf(const std::set<Value>& values) {
    QStringList texts;
    // A std::set is sorted, so begin and rbegin are the smallest and largest values. For example,
    // N taking 1 to 20 gives "1 … 20 (20 значений)".
    if (values.size() > 12)
        return QObject::tr("%1 … %2 (%3 значений)")
            .arg(*values.begin())
            .arg(*values.rbegin())
            .arg(values.size());
    // Twelve values or fewer are listed in ascending order. An empty set gives an empty string.
    for (const Value value : values)
        texts << QString::number(value);
    return texts.join(QStringLiteral(", "));
}

} // namespace

QTextDocument* SessionReport::document() const {
    // The caller owns the new document. Its images are added as resources under the same names the
    // HTML's img tags use.
    auto* document = new QTextDocument;
    document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document->setDefaultStyleSheet(
        QStringLiteral("h1 { font-size: 16pt; } h2 { font-size: 12pt; margin-top: 12px; }"
                       "table { border-collapse: collapse; } th { background: #eeeeee; }"
                       "td, th { padding: 2px 4px; } .note { color: #444444; font-size: 9pt; }"));

    // The setup: the parameters of the points the table shows.
    std::set<QString> protocols;
    // The sets keep each distinct value once, collected across every point of every shown series,
    // so the setup table lists what the points hold and not what a plan asked for.
    std::set<std::int32_t> k, N, p, h;
    std::set<std::int64_t> runs;
    std::set<std::uint32_t> seeds;
    for (const ShownSeries& shown : series)
        for (const ulvamir::PointResult& r : shown.points) {
            protocols.insert(ExperimentTexts::protocol(r.point.protocol->nameRu));
            k.insert(r.point.k);
            N.insert(r.point.N);
            p.insert(r.point.p);
            h.insert(r.point.h);
            runs.insert(r.runs);
            seeds.insert(r.seed);
        }
    QStringList protocolNames(protocols.begin(), protocols.end());
    QString html =
        QStringLiteral("<h1>%1</h1>").arg(QObject::tr("Ульвамир — отчёт о серии опытов"));
    html += QStringLiteral("<p>%1</p>").arg(escaped(seriesName));
    html += QStringLiteral("<h2>%1</h2><table border=\"1\">").arg(QObject::tr("Опыт"));
    const auto row = [&](const QString& name, const QString& value) {
        // Only the value is escaped; the names are the program's own translated labels.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(name, escaped(value));
    };
    row(QObject::tr("Протоколы"), protocolNames.join(QStringLiteral(", ")));
    row(QObject::tr("Длина поля данных k"), listOf(k));
    row(QObject::tr("Блоков N"), listOf(N));
    row(QObject::tr("Параметр ошибок p"), listOf(p));
    row(QObject::tr("Ёмкость накопителя h"), listOf(h));
    row(QObject::tr("Прогонов на точку"), listOf(runs));
    row(QObject::tr("Первое зерно"), listOf(seeds));
    html += QStringLiteral("</table>");

    // The table as the window shows it.
    if (model) {
        html += QStringLiteral("<h2>%1</h2>").arg(QObject::tr("Таблица измерений и теории"));
        // The header and cells come from the model as the window shows them, capped at kMaxRows
        // rows.
        const int rows = std::min(model->rowCount(), kMaxRows);
        html += QStringLiteral("<table border=\"1\" style=\"font-size: 7pt;\"><tr>");
        for (int column = 0; column < model->columnCount(); ++column)
            html += QStringLiteral("<th>%1</th>")
                        .arg(escaped(model->headerData(column, Qt::Horizontal).toString()));
        html += QStringLiteral("</tr>");
        for (int r = 0; r < rows; ++r) {
            html += QStringLiteral("<tr>");
            for (int column = 0; column < model->columnCount(); ++column)
                html += QStringLiteral("<td>%1</td>")
                            .arg(escaped(model->data(model->index(r, column)).toString()));
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        // The note appears only when rows were left out. For example, 2500 rows gives "Показаны
        // первые 2000 строк из 2500".
        if (model->rowCount() > rows)
            html += QStringLiteral("<p class=\"note\">%1</p>")
                        .arg(QObject::tr("Показаны первые %1 строк из %2; вся таблица — в CSV.")
                                 .arg(rows)
                                 .arg(model->rowCount()));
        html += QStringLiteral("<p class=\"note\">%1</p>")
                    .arg(QObject::tr("⚠ — измерение отличается от теории больше, чем на "
                                     "полуширину 95-процентного доверительного интервала."));
    }

    // The plots at the figure's printed size, each with its caption.
    for (std::size_t i = 0; i < plots.size(); ++i) {
        // Each plot is drawn to PNG bytes and decoded back into a QImage, so the report holds the
        // same raster the figure export makes.
        const auto chart = ChartExport::chartOf(plots[i], series, figure);
        const QImage image = QImage::fromData(ChartExport::png(chart.get(), figure), "PNG");
        // Names count from 1, so "plot1.png" is the image of "Рисунок 1".
        const QUrl name(QStringLiteral("plot%1.png").arg(i + 1));
        document->addResource(QTextDocument::ImageResource, name, image);
        // The width in pixels of the document's layout, where 1 pt is 1/72 inch at 96 dpi.
        const int width = qRound(figure.widthMm / 25.4 * 96);
        html += QStringLiteral("<h2>%1</h2><p><img src=\"%2\" width=\"%3\"></p>")
                    .arg(QObject::tr("Рисунок %1. %2")
                             .arg(i + 1)
                             .arg(PlotChoice::title(plots[i].measure)),
                         name.toString())
                    .arg(width);
    }

    // The footer takes the version from the ULVAMIR_VERSION macro and the current date and time in
    // the default locale's month names.
    html += QStringLiteral("<p class=\"note\">%1</p>")
                .arg(QObject::tr("Ульвамир %1, отчёт составлен %2.")
                         .arg(QStringLiteral(ULVAMIR_VERSION),
                              QLocale().toString(QDateTime::currentDateTime(),
                                                 QStringLiteral("d MMMM yyyy, HH:mm"))));
    // The HTML is set only once it is complete, after every image has been registered.
    document->setHtml(html);
    return document;
}

QString SessionReport::save(const FilePath& path) const {
    QByteArray bytes;
    {
        // The PDF is written into memory first. The writer, buffer and document live only in this
        // block, so they are gone before the bytes go to the file.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QObject::tr("Ульвамир — отчёт о серии опытов"));
        writer.setCreator(QObject::tr("Ульвамир — серии опытов"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The margins are 15 mm on each side of the A4 page.
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // document() leaves the document to its caller, so the unique_ptr takes it and frees it at
        // the end of the block.
        const std::unique_ptr<QTextDocument> report(document());
        report->print(&writer);
    }
    try {
        // A write that throws returns the exception's text, read in the local 8-bit encoding.
        // Success returns an empty string.
        ulvamir::AtomicFile::write(path.bytes(), bytes.toStdString());
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
    return {};
}
