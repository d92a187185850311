// Draws the lanes as sequence charts: one row per step, blocks and answers as arrows.
#include "ChartPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "ChartTextCache.h"

using ulvamir::AnswerKind;
using ulvamir::ReceiverAction;

namespace {

const QColor kFirst(0x1f, 0x5f, 0xbf);
const QColor kRepeat(0x0a, 0x2a, 0x66);
const QColor kHit(0xd0, 0x1c, 0x1c);
const QColor kThrown(0x9a, 0x9a, 0x9a);
const QColor kAck(0x1b, 0x8a, 0x2e);
const QColor kNak(0xd0, 0x1c, 0x1c);
const QColor kRequest(0x8a, 0x1c, 0xa8);
const QColor kText(0x22, 0x22, 0x22);
const QColor kFaint(0x70, 0x70, 0x70);
const QColor kLine(0x55, 0x55, 0x55);
const QColor kCurrent(0xff, 0xf2, 0xb3);

// The geometry every part of a picture shares.
struct Layout {
    QFont title, text, small, label;
    QFont head;          // the head lines' (text's, unless the head had to shrink)
    double headLine = 0; // their line's height
    // Their metrics, measured once a picture rather than once a row.
    std::optional<QFontMetricsF> labelMetrics, smallMetrics;
    double line = 0;       // a text line's height
    double headHeight = 0; // titles and head lines
    double gutter = 0;     // the step numbers' column
    double rowsTop = 0;
    double rowHeight = 0;
    double laneWidth = 0;
    double gap = 0;
    double captionHeight = 0;
    // Room beside the two lines for the labels: block numbers and answers at the
    // transmitter's, the receiver's words (and a duplex lane's numbers) at the receiver's.
    double leftMargin = 0, rightMargin = 0;
    // Each lane's title and head lines, wrapped to the lane's width; whether lines were cut.
    std::vector<QStringList> titles, heads;
    std::vector<bool> cut;

    double laneLeft(const QRectF& area, std::size_t lane) const {
        return area.left() + gutter + static_cast<double>(lane) * (laneWidth + gap);
    }
    // The transmitter's and the receiver's vertical lines of a lane.
    double leftLine(const QRectF& area, std::size_t lane) const {
        return laneLeft(area, lane) + leftMargin;
    }
    double rightLine(const QRectF& area, std::size_t lane) const {
        return laneLeft(area, lane) + laneWidth - rightMargin;
    }
    double rowTop(const ChartPicture& picture, std::int64_t step) const {
        return rowsTop + static_cast<double>(step - picture.first) * rowHeight;
    }
};

// A text's advance, from the screen's cache when there is one.
double advanceOf(ChartTextCache* cache, const QFont& font, const QFontMetricsF& metrics,
                 const QString& string) {
    return cache ? cache->text(font, string).advance : metrics.horizontalAdvance(string);
}

// Where the drawing goes: the painter, and on screen the texts laid out before. Without a
// cache every text is drawn as plain text, as files need it.
struct Ink {
    QPainter& painter;
    ChartTextCache* cache = nullptr;

    void text(const QFont& font, QPointF baseline, const QString& string) const {
        if (cache)
            painter.drawStaticText(QPointF(baseline.x(), baseline.y() - cache->ascent(font)),
                                   cache->text(font, string).laidOut);
        else
            painter.drawText(baseline, string);
    }
    double advance(const QFont& font, const QFontMetricsF& metrics, const QString& string) const {
        return advanceOf(cache, font, metrics, string);
    }
    // A level or upright line. On screen it is drawn without antialiasing: it runs along the
    // pixels anyway, and smoothing the long lines of rows and stations cost much of a repaint.
    void straight(QPointF from, QPointF to) const {
        if (!cache) {
            painter.drawLine(from, to);
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawLine(from, to);
        painter.setRenderHint(QPainter::Antialiasing, true);
    }
};

QString actionWord(ReceiverAction action) {
    switch (action) {
    case ReceiverAction::Accept:
        return ChartPainter::tr("принят");
    case ReceiverAction::Buffer:
        return ChartPainter::tr("в буфер");
    case ReceiverAction::Discard:
        return ChartPainter::tr("сброшен");
    case ReceiverAction::Block:
        return ChartPainter::tr("блокировка");
    case ReceiverAction::None:
        break;
    }
    return {};
}

// A head line broken into lines no wider than width: at its " · " separators first, then at
// spaces, so that a zoomed-in lane keeps every counter and state whole; a single word wider
// than the lane is broken where it reaches the edge.
QStringList wrapped(const QString& line, const QFontMetricsF& metrics, double width) {
    const QString joint = QStringLiteral(" · ");
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    if (fits(line))
        return {line};
    QStringList lines;
    QString current;
    const auto add = [&](const QString& piece, const QString& before) {
        if (current.isEmpty())
            current = piece;
        else if (fits(current + before + piece))
            current += before + piece;
        else {
            lines << current;
            current = piece;
        }
    };
    for (const QString& part : line.split(joint)) {
        if (fits(part)) {
            add(part, joint);
            continue;
        }
        const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < words.size(); ++i)
            add(words[i], i == 0 ? joint : QStringLiteral(" "));
    }
    if (!current.isEmpty() || lines.isEmpty())
        lines << current;
    // A single word wider than the lane goes on in the next line, a piece that fits a line.
    QStringList pieces;
    for (const QString& each : lines) {
        QString rest = each;
        while (!fits(rest)) {
            qsizetype size = 1;
            while (size < rest.size() && fits(rest.left(size + 1)))
                ++size;
            pieces << rest.left(size);
            rest = rest.mid(size);
        }
        pieces << rest;
    }
    return pieces;
}

Layout layoutOf(const QRectF& area, const ChartPicture& picture, const ChartPainter::Style& style) {
    Layout l;
    l.text = QFont();
    l.text.setPointSizeF(style.fontPoints * 0.82);
    l.small = l.text;
    l.small.setPointSizeF(style.fontPoints * 0.72);
    l.title = l.text;
    l.title.setPointSizeF(style.fontPoints * 1.05);
    l.title.setBold(true);
    l.label = l.text;
    l.label.setPointSizeF(style.fontPoints);
    l.label.setBold(true);
    l.line = QFontMetricsF(l.text).lineSpacing();
    l.labelMetrics.emplace(l.label);
    l.smallMetrics.emplace(l.small);
    const QString widest = QString::number(std::max<std::int64_t>(picture.last, 10));
    l.gutter = QFontMetricsF(l.small).horizontalAdvance(widest) + 8;
    l.captionHeight = 0;
    if (!picture.legend.isEmpty())
        l.captionHeight += QFontMetricsF(l.small).lineSpacing() * 1.3;
    if (!picture.caption.isEmpty())
        l.captionHeight += QFontMetricsF(l.text).lineSpacing() * 1.4;
    l.rowHeight = style.rowHeight;
    const std::size_t lanes = std::max<std::size_t>(1, picture.lanes.size());
    l.gap = 10;
    l.laneWidth = (area.width() - l.gutter - l.gap * static_cast<double>(lanes - 1)) /
                  static_cast<double>(lanes);
    // Title and head lines, wrapped to the lane; the ends' names below them.
    l.head = l.text;
    double titleBlock = 0; // the titles' height
    const auto layHead = [&] {
        const QFontMetricsF titleMetrics(l.title), headMetrics(l.head);
        l.headLine = headMetrics.lineSpacing();
        l.titles.clear();
        l.heads.clear();
        std::size_t titleLines = 1, headLines = 0;
        for (const ChartLane& lane : picture.lanes) {
            l.titles.push_back(wrapped(lane.title, titleMetrics, l.laneWidth - 4));
            QStringList head;
            for (const QString& line : lane.headLines)
                head << wrapped(line, headMetrics, l.laneWidth - 4);
            l.heads.push_back(head);
            titleLines = std::max(titleLines, static_cast<std::size_t>(l.titles.back().size()));
            headLines = std::max(headLines, static_cast<std::size_t>(head.size()));
        }
        titleBlock = titleMetrics.lineSpacing() * (static_cast<double>(titleLines) + 0.2);
        l.headHeight = titleBlock + static_cast<double>(headLines) * l.headLine + l.line * 1.3;
    };
    layHead();
    l.cut.assign(picture.lanes.size(), false);
    // A head too tall to leave room for the rows shrinks, down to its size at the ordinary
    // zoom; what still does not fit is cut, the last line kept ending in "…" (the whole head
    // is the lane's tooltip on screen).
    const double room = area.height() - l.captionHeight - style.minRows * l.rowHeight;
    if (style.minRows > 0 && l.headHeight > room) {
        const double floor = ChartPainter::Style().fontPoints * 0.82;
        while (l.headHeight > room && l.head.pointSizeF() * 0.9 >= floor) {
            l.head.setPointSizeF(l.head.pointSizeF() * 0.9);
            l.title.setPointSizeF(l.title.pointSizeF() * 0.9);
            layHead();
        }
        if (l.headHeight > room) {
            const QFontMetricsF headMetrics(l.head);
            const auto kept = static_cast<qsizetype>(
                std::max(0.0, std::floor((room - titleBlock - l.line * 1.3) / l.headLine)));
            qsizetype longest = 0;
            for (std::size_t i = 0; i < l.heads.size(); ++i) {
                QStringList& head = l.heads[i];
                if (head.size() > kept) {
                    head = head.mid(0, kept);
                    if (!head.isEmpty())
                        head.back() = headMetrics.elidedText(head.back() + QStringLiteral(" …"),
                                                             Qt::ElideRight, l.laneWidth - 4);
                    l.cut[i] = true;
                }
                longest = std::max(longest, head.size());
            }
            l.headHeight = titleBlock + static_cast<double>(longest) * l.headLine + l.line * 1.3;
        }
    }
    l.rowsTop = area.top() + l.headHeight;
    // The widest block number in sight decides the room for the labels, within limits that
    // keep the arrows long enough to read.
    std::int64_t largest = 9;
    bool duplex = false, words = false; // a lane of both ways; a lane that shows words
    for (const ChartLane& lane : picture.lanes) {
        duplex = duplex || lane.duplex;
        for (const LaneRow& row : lane.rows)
            for (const RowDirection* d : {&row.forward, &row.backward}) {
                largest = std::max(largest, d->block);
                words = words || (!lane.duplex && d->action != ReceiverAction::None);
                for (const ulvamir::TraceAnswer& answer : d->answers)
                    largest = std::max(largest, answer.block);
            }
    }
    const QString digits = QString::number(largest);
    const double labels =
        std::max(l.labelMetrics->horizontalAdvance(digits + QLatin1Char('*')),
                 l.smallMetrics->horizontalAdvance(QStringLiteral("−") + digits)) +
        10;
    double said = 0;
    if (words)
        for (const ReceiverAction action : {ReceiverAction::Accept, ReceiverAction::Buffer,
                                            ReceiverAction::Discard, ReceiverAction::Block})
            said = std::max(said, l.smallMetrics->horizontalAdvance(actionWord(action)) + 8);
    l.leftMargin = std::clamp(labels, l.laneWidth * 0.2, l.laneWidth * 0.4);
    l.rightMargin =
        std::clamp(std::max(said, duplex ? labels : 0.0), l.laneWidth * 0.2, l.laneWidth * 0.4);
    return l;
}

QColor answerColour(AnswerKind kind) {
    return kind == AnswerKind::Ack ? kAck : kind == AnswerKind::Nak ? kNak : kRequest;
}

QString answerText(const ulvamir::TraceAnswer& answer) {
    switch (answer.kind) {
    case AnswerKind::Ack:
        return QStringLiteral("+%1").arg(answer.block);
    case AnswerKind::Nak:
        return QStringLiteral("−%1").arg(answer.block);
    case AnswerKind::Request:
        return ChartPainter::tr("Запрос %1").arg(answer.block);
    }
    return {};
}

// An arrow from `from` to `to` with a filled head at `to`.
void arrow(QPainter& painter, QPointF from, QPointF to, const QColor& colour, double width,
           Qt::PenStyle style = Qt::SolidLine) {
    painter.setPen(QPen(colour, width, style, Qt::FlatCap));
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1)
        return;
    const QPointF unit = d / length;
    const QPointF normal(-unit.y(), unit.x());
    const double head = std::min(9.0, length * 0.4);
    painter.drawLine(from, to - unit * head * 0.6);
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(to - unit * head + normal * head * 0.4);
    tip.lineTo(to - unit * head - normal * head * 0.4);
    tip.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(tip, colour);
}

// A lane's ends' names as drawn: each centred on its line and kept inside the lane; when the
// two would touch, each keeps to its half of the lane, cut with "…" if it is wider.
struct EndName {
    QString text;
    QPointF baseline;
    double width = 0;
};

std::array<EndName, 2> endNames(const Layout& l, const QRectF& area, const ChartLane& lane,
                                std::size_t i, ChartTextCache* cache) {
    const QFontMetricsF metrics(l.text);
    const double left = l.laneLeft(area, i), right = left + l.laneWidth;
    const double y = l.rowsTop - l.line * 0.35;
    std::array<EndName, 2> names{EndName{lane.leftName, {}, 0}, EndName{lane.rightName, {}, 0}};
    const double lines[] = {l.leftLine(area, i), l.rightLine(area, i)};
    const auto place = [&](double from, double to) {
        for (std::size_t end = 0; end < 2; ++end) {
            EndName& name = names[end];
            const double lowest = end == 0 ? left + 2 : from;
            const double highest = (end == 0 ? to : right - 2) - name.width;
            const double x = lines[end] - name.width / 2;
            name.baseline = QPointF(std::max(lowest, std::min(x, highest)), y);
        }
    };
    for (EndName& name : names)
        name.width = advanceOf(cache, l.text, metrics, name.text);
    place(left + 2, right - 2);
    if (names[0].baseline.x() + names[0].width + 6 <= names[1].baseline.x())
        return names;
    const double middle = (left + right) / 2, half = l.laneWidth / 2 - 5;
    for (EndName& name : names) {
        name.text = metrics.elidedText(name.text, Qt::ElideRight, half);
        name.width = advanceOf(cache, l.text, metrics, name.text);
    }
    place(middle + 3, middle - 3);
    return names;
}

// Where a row's parts sit, as parts of its height: the answers' labels at the top, the block's
// arrow below them, from its number at the transmitter down to the receiver.
constexpr double kArrowStart = 0.58, kArrowEnd = 0.92;

// One direction of one row: the block's arrow with its number, the receiver's word (words: in
// a lane of one direction), the answers in at the transmitter with theirs above the number.
// fromX is the transmitter's line, toX the receiver's.
void drawDirection(const Ink& ink, const Layout& l, const ChartPicture& picture, std::int64_t step,
                   const RowDirection& sent, double fromX, double toX, double clipTop, bool words) {
    QPainter& painter = ink.painter;
    const double top = l.rowTop(picture, step);
    const double startY = top + l.rowHeight * kArrowStart;
    const double endY = top + l.rowHeight * kArrowEnd;
    const bool leftward = toX < fromX;
    const QFontMetricsF& labelMetrics = *l.labelMetrics;
    const QFontMetricsF& smallMetrics = *l.smallMetrics;
    // Right-aligned beside the transmitter's line on the left, left-aligned on the right.
    const auto beside = [&](double width, double offset) {
        return leftward ? fromX + 4 + offset : fromX - 4 - offset - width;
    };

    if (sent.block >= 0) {
        const QColor colour = ChartPainter::blockColour(sent);
        arrow(painter, QPointF(fromX, startY), QPointF(toX, endY), colour,
              sent.attempt > 1 ? 2.6 : 1.9);
        const QString label =
            QString::number(sent.block) + (sent.hit ? QStringLiteral("*") : QString());
        painter.setFont(l.label);
        painter.setPen(colour);
        ink.text(l.label,
                 QPointF(beside(ink.advance(l.label, labelMetrics, label), 0),
                         startY + labelMetrics.capHeight() / 2),
                 label);
        const QString word = words ? actionWord(sent.action) : QString();
        if (!word.isEmpty()) {
            painter.setFont(l.small);
            painter.setPen(sent.action == ReceiverAction::Accept ? kText : kFaint);
            const double w = ink.advance(l.small, smallMetrics, word);
            // Room up to the lane's edge; a word wider than that (a high zoom in a narrow
            // lane) is drawn smaller so that it shows whole.
            const double room = l.rightMargin - 6;
            if (w > room) {
                QFont smaller = l.small;
                smaller.setPointSizeF(l.small.pointSizeF() * room / w);
                painter.setFont(smaller);
                ink.text(smaller, QPointF(leftward ? toX - 4 - room : toX + 4, endY), word);
            } else {
                const double ax = leftward ? toX - 4 - w : toX + 4;
                ink.text(l.small, QPointF(ax, endY), word);
            }
        }
    }
    // Answers in at this step: at the transmitter's line, at the top of the row.
    const double textY = top + smallMetrics.ascent() + 1;
    const double arriveY = top + smallMetrics.ascent() * 0.6 + 1;
    const int span = picture.h + 1;
    double offset = 0;
    for (const ulvamir::TraceAnswer& answer : sent.answers) {
        const QColor colour = answerColour(answer.kind);
        if (answer.kind == AnswerKind::Request) {
            // A re-request is sent when the blocked receiver asks, in this very step.
            arrow(painter, QPointF(toX, top + 1), QPointF(fromX, arriveY), colour, 1.6,
                  Qt::DashLine);
        } else if (span <= ChartPainter::kWholeAnswerRows) {
            // From the receiver at the row of the block answered.
            const double leaveY = l.rowTop(picture, step - span) + l.rowHeight * kArrowEnd;
            QPointF from(toX, leaveY), to(fromX, arriveY);
            if (leaveY < clipTop) {
                const double t = (clipTop - leaveY) / (arriveY - leaveY);
                from = QPointF(toX + (fromX - toX) * t, clipTop);
            }
            arrow(painter, from, to, colour, 1.3, Qt::DashLine);
        } else {
            const QPointF to(fromX, arriveY);
            const QPointF from(fromX + (toX - fromX) * 0.3,
                               std::max(clipTop, arriveY - l.rowHeight * 0.9));
            arrow(painter, from, to, colour, 1.3, Qt::DashLine);
        }
        const QString text = answerText(answer);
        painter.setFont(l.small);
        painter.setPen(colour);
        const double width = ink.advance(l.small, smallMetrics, text);
        ink.text(l.small, QPointF(beside(width, offset), textY), text);
        offset += width + 4;
    }
}

} // namespace

QColor ChartPainter::blockColour(const RowDirection& sent) {
    if (sent.hit)
        return kHit;
    if (sent.action == ReceiverAction::Discard || sent.action == ReceiverAction::Block)
        return kThrown;
    return sent.attempt > 1 ? kRepeat : kFirst;
}

int ChartPainter::rowsFitting(const QRectF& area, const ChartPicture& picture, const Style& style) {
    const Layout l = layoutOf(area, picture, style);
    return std::max(
        1, static_cast<int>((area.height() - l.headHeight - l.captionHeight) / style.rowHeight));
}

std::vector<QStringList> ChartPainter::headsOf(const QRectF& area, const ChartPicture& picture,
                                               const Style& style) {
    const Layout l = layoutOf(area, picture, style);
    std::vector<QStringList> heads;
    for (std::size_t i = 0; i < l.heads.size(); ++i)
        heads.push_back(l.titles[i] + l.heads[i]);
    return heads;
}

std::optional<std::size_t> ChartPainter::cutHeadAt(const QRectF& area, const ChartPicture& picture,
                                                   const Style& style, QPointF point) {
    const Layout l = layoutOf(area, picture, style);
    if (point.y() >= l.rowsTop)
        return std::nullopt;
    for (std::size_t i = 0; i < l.cut.size(); ++i) {
        const double left = l.laneLeft(area, i);
        if (l.cut[i] && point.x() >= left && point.x() <= left + l.laneWidth)
            return i;
    }
    return std::nullopt;
}

std::vector<ChartPainter::Label>
ChartPainter::endNamesOf(const QRectF& area, const ChartPicture& picture, const Style& style) {
    const Layout l = layoutOf(area, picture, style);
    const QFontMetricsF metrics(l.text);
    std::vector<Label> labels;
    for (std::size_t i = 0; i < picture.lanes.size(); ++i)
        for (const EndName& name : endNames(l, area, picture.lanes[i], i, nullptr))
            labels.push_back(
                {name.text, QRectF(name.baseline.x(), name.baseline.y() - metrics.ascent(),
                                   name.width, metrics.height())});
    return labels;
}

double ChartPainter::heightFor(const ChartPicture& picture, const Style& style) {
    const Layout l = layoutOf(QRectF(0, 0, 1000, 1000), picture, style);
    const auto rows =
        static_cast<double>(std::max<std::int64_t>(0, picture.last - picture.first + 1));
    return l.headHeight + rows * style.rowHeight + l.captionHeight + 4;
}

void ChartPainter::paint(QPainter& painter, const QRectF& area, const ChartPicture& picture,
                         const Style& style, ChartTextCache* cache) {
    const Layout l = layoutOf(area, picture, style);
    const Ink ink{painter, cache};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(area, Qt::white);
    const double rowsBottom =
        std::min(area.bottom() - l.captionHeight,
                 l.rowsTop + static_cast<double>(picture.last - picture.first + 1) * l.rowHeight);

    // The clock's row.
    if (picture.current >= picture.first && picture.current <= picture.last) {
        const double top = l.rowTop(picture, picture.current);
        painter.fillRect(QRectF(area.left(), top, area.width(), l.rowHeight), kCurrent);
    }
    // Step numbers, and a faint line between rows.
    painter.setFont(l.small);
    const QFontMetricsF small(l.small);
    for (std::int64_t step = picture.first; step <= picture.last; ++step) {
        const double top = l.rowTop(picture, step);
        if (top + l.rowHeight > rowsBottom + 0.5)
            break;
        painter.setPen(QPen(QColor(0xe4, 0xe4, 0xe4), 1));
        ink.straight(QPointF(area.left(), top), QPointF(area.right(), top));
        painter.setPen(kFaint);
        const QString number = QString::number(step);
        ink.text(l.small,
                 QPointF(area.left() + l.gutter - 6 - ink.advance(l.small, small, number),
                         top + l.rowHeight * 0.32 + small.ascent() * 0.4),
                 number);
    }

    for (std::size_t i = 0; i < picture.lanes.size(); ++i) {
        const ChartLane& lane = picture.lanes[i];
        const double left = l.laneLeft(area, i);
        const double x0 = l.leftLine(area, i), x1 = l.rightLine(area, i);
        // Head: the title, the lines under it, the ends' names.
        const QFontMetricsF titleMetrics(l.title);
        double y = area.top() + titleMetrics.ascent() + 2 - titleMetrics.lineSpacing();
        painter.setFont(l.title);
        painter.setPen(kText);
        for (const QString& line : l.titles[i]) {
            y += titleMetrics.lineSpacing();
            ink.text(l.title, QPointF(left + 2, y), line);
        }
        y += titleMetrics.lineSpacing() * 0.2;
        painter.setFont(l.head);
        for (const QString& line : l.heads[i]) {
            y += l.headLine;
            ink.text(l.head, QPointF(left + 2, y), line);
        }
        if (l.head != l.text)
            painter.setFont(l.text);
        painter.setPen(kText);
        for (const EndName& name : endNames(l, area, lane, i, cache))
            ink.text(l.text, name.baseline, name.text);
        // The two lines, time running down.
        painter.setPen(QPen(kLine, 1.6));
        ink.straight(QPointF(x0, l.rowsTop), QPointF(x0, rowsBottom));
        ink.straight(QPointF(x1, l.rowsTop), QPointF(x1, rowsBottom));
        if (i > 0) {
            painter.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1));
            ink.straight(QPointF(left - l.gap / 2, area.top()),
                         QPointF(left - l.gap / 2, rowsBottom));
        }
        painter.save();
        painter.setClipRect(QRectF(left - 2, l.rowsTop, l.laneWidth + 4, rowsBottom - l.rowsTop));
        for (const LaneRow& row : lane.rows) {
            if (row.step < picture.first || row.step > picture.last)
                continue;
            if (l.rowTop(picture, row.step) + l.rowHeight > rowsBottom + 0.5)
                break;
            drawDirection(ink, l, picture, row.step, row.forward, x0, x1, l.rowsTop, !lane.duplex);
            if (lane.duplex)
                drawDirection(ink, l, picture, row.step, row.backward, x1, x0, l.rowsTop, false);
        }
        painter.restore();
    }

    // Legend and caption at the bottom.
    double bottom = area.bottom();
    if (!picture.caption.isEmpty()) {
        painter.setFont(l.text);
        painter.setPen(kText);
        const QFontMetricsF text(l.text);
        painter.drawText(QPointF(area.left() + 4, bottom - text.descent() - 2),
                         text.elidedText(picture.caption, Qt::ElideRight, area.width() - 8));
        bottom -= text.lineSpacing() * 1.4;
    }
    if (!picture.legend.isEmpty()) {
        painter.setFont(l.small);
        painter.setPen(kFaint);
        painter.drawText(QPointF(area.left() + 4, bottom - small.descent() - 2),
                         small.elidedText(picture.legend, Qt::ElideRight, area.width() - 8));
    }
    painter.restore();
}

std::optional<ChartPainter::Target> ChartPainter::blockAt(const QRectF& area,
                                                          const ChartPicture& picture,
                                                          const Style& style, QPointF point) {
    const Layout l = layoutOf(area, picture, style);
    if (point.y() < l.rowsTop)
        return std::nullopt;
    const std::int64_t step =
        picture.first + static_cast<std::int64_t>((point.y() - l.rowsTop) / l.rowHeight);
    for (std::size_t i = 0; i < picture.lanes.size(); ++i) {
        const double left = l.laneLeft(area, i);
        if (point.x() < left || point.x() > left + l.laneWidth)
            continue;
        const ChartLane& lane = picture.lanes[i];
        const auto row = std::find_if(lane.rows.begin(), lane.rows.end(),
                                      [&](const LaneRow& r) { return r.step == step; });
        if (row == lane.rows.end())
            return std::nullopt;
        // In a duplex lane the half nearer a station picks the block that station sent.
        const bool backward =
            lane.duplex && point.x() > (l.leftLine(area, i) + l.rightLine(area, i)) / 2;
        const RowDirection& sent = backward ? row->backward : row->forward;
        if (sent.block < 0)
            return std::nullopt;
        return Target{i, step, backward, sent.block, sent.attempt};
    }
    return std::nullopt;
}

QPointF ChartPainter::pointOf(const QRectF& area, const ChartPicture& picture, const Style& style,
                              std::size_t lane, std::int64_t step, bool backward) {
    const Layout l = layoutOf(area, picture, style);
    const double x0 = l.leftLine(area, lane), x1 = l.rightLine(area, lane);
    const double x = backward ? x1 - (x1 - x0) * 0.3 : x0 + (x1 - x0) * 0.3;
    return QPointF(x, l.rowTop(picture, step) + l.rowHeight * (kArrowStart + kArrowEnd) / 2);
}
