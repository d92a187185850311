// Opens a point of a series in the lecture window (ulvamir-protocols), step by step.
#pragma once

#include <QString>
#include <QStringList>

#include "SeriesResult.h"

// The lecture window shows one run of the point's protocol at its parameters and first seed:
// `ulvamir-protocols --protocol ID --k K --N N --h H --p P --seed S`, then the protocol's own
// parameters (`--window W`). The program is looked for beside the running one, then on PATH.
class PointLecture {
public:
    static constexpr const char* kProgram = "ulvamir-protocols";

    // The arguments for the point.
    static QStringList arguments(const ulvamir::PointResult& point);
    // The lecture window's executable, beside this program's or on PATH; empty when absent.
    static QString program();
    // Why the lecture window would refuse the point (its N or h beyond what the window shows),
    // for a person; empty when it can show it.
    static QString refusal(const ulvamir::PointResult& point);
    // Starts it for the point, on its own, unless refusal() has something to say; an empty text
    // when it started, else what went wrong, for a person.
    static QString open(const ulvamir::PointResult& point);
};
