// Draws the lanes as sequence charts: one row per step, blocks and answers as arrows.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "LaneRows.h"

class ChartTextCache;
class QPainter;

// One lane as it is drawn: its title, the lines above its chart and its rows.
struct ChartLane {
    QString title;         // the protocol's name
    QStringList headLines; // counters and states above the chart (none in an export)
    QString leftName, rightName; // the two ends: «Передатчик» and «Приёмник», or A and B
    bool duplex = false; // rows carry a second direction, drawn right to left
    std::vector<LaneRow> rows;
};

// Everything one picture shows: the same drawing on screen and in a file.
struct ChartPicture {
    std::vector<ChartLane> lanes;
    std::int64_t first = 1, last = 0; // the steps drawn, one row each
    std::int32_t h = 1;               // answers arrive h + 1 steps after their block
    std::int64_t current = 0;         // the clock's step, marked (0: none)
    QString caption;                  // a line below the chart (an export's), empty: none
    QString legend;                   // a line of what the marks mean, empty: none
};

// The picture is laid out in a rectangle of logical pixels (96 a inch) with fonts in points,
// so that the window and a figure at its printed size use one layout. Colours: a block sent
// the first time in blue, a repetition in a darker blue, a hit block in red with «*», a block
// the receiver throws away in grey; answers dashed, positive green, negative and re-requests
// red. While the answers' delay spans a few rows each answer is drawn whole, from the
// receiver at its block's row to the transmitter h + 1 rows lower; with a longer delay only
// its arriving end is drawn, so that the chart does not fill with parallel lines.
class ChartPainter {
    Q_DECLARE_TR_FUNCTIONS(ChartPainter)

public:
    // Answers spanning more rows than this are drawn by their arriving end only.
    static constexpr int kWholeAnswerRows = 12;

    // The sizes a picture is drawn at: a font in points and a row's height in pixels.
    struct Style {
        double fontPoints = 11;
        double rowHeight = 34;
        // The rows the head leaves room for at least: a taller head shrinks, then is cut (0:
        // the head takes what it needs, as in a file sized to its picture).
        int minRows = 0;
    };

    // Draws the picture; on screen with a text cache (texts laid out once), for a file
    // without one (plain text, so that a file keeps its text as text).
    static void paint(QPainter& painter, const QRectF& area, const ChartPicture& picture,
                      const Style& style, ChartTextCache* cache = nullptr);
    // The rows a rectangle of that height shows below the lanes' heads.
    static int rowsFitting(const QRectF& area, const ChartPicture& picture, const Style& style);
    // Each lane's title and head lines as drawn: wrapped to the lane's width, cut to leave
    // the rows their room.
    static std::vector<QStringList> headsOf(const QRectF& area, const ChartPicture& picture,
                                            const Style& style);
    // The lane whose head is drawn cut, when the point is on that head.
    static std::optional<std::size_t> cutHeadAt(const QRectF& area, const ChartPicture& picture,
                                                const Style& style, QPointF point);
    // Each lane's two ends' names as drawn, in their boxes.
    struct Label {
        QString text;
        QRectF box;
    };
    static std::vector<Label> endNamesOf(const QRectF& area, const ChartPicture& picture,
                                         const Style& style);
    // The height a picture of its rows needs in full.
    static double heightFor(const ChartPicture& picture, const Style& style);

    // The block drawn at a point: which lane, which step's row, which direction.
    struct Target {
        std::size_t lane = 0;
        std::int64_t step = 0;
        bool backward = false;
        std::int64_t block = -1;
        std::int32_t attempt = 0;
    };
    static std::optional<Target> blockAt(const QRectF& area, const ChartPicture& picture,
                                         const Style& style, QPointF point);

    // A point on the arrow of a block, which blockAt() picks: in the sending station's half.
    static QPointF pointOf(const QRectF& area, const ChartPicture& picture, const Style& style,
                           std::size_t lane, std::int64_t step, bool backward);

    static QColor blockColour(const RowDirection& sent);
};
