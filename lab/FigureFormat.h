// The printed size and type of an exported figure: millimetres, a font scale, the legend's place.
#pragma once

#include <optional>
#include <string>

// Plain data with its own checks, shared by the export dialog, the command line and setups.
// Text is laid out at the figure's printed size, so a font of 9 pt is 9 pt on the page at any
// size; the defaults keep every text at 8 pt or more, exponents included.
struct FigureFormat {
    enum class Legend { Outside, Inside };

    double widthMm = 160;
    double heightMm = 100;
    double fontScale = 1.0;
    Legend legend = Legend::Outside;

    // The limits of the fields: a figure fits a page of A3 at most, and stays readable.
    static constexpr double kMinWidthMm = 60, kMaxWidthMm = 400;
    static constexpr double kMinHeightMm = 40, kMaxHeightMm = 280;
    static constexpr double kMinFontScale = 0.8, kMaxFontScale = 3.0;

    // The text block of a page with usual margins, at the figure's usual proportion:
    // "a4" 170 x 105 mm, "a5" 128 x 80 mm.
    static FigureFormat a4();
    static FigureFormat a5();

    // "160x100" (millimetres), "a4" or "a5" into the size; the problem in words otherwise.
    // The other fields stay as they are.
    std::optional<std::string> setSize(const std::string& text);
    // "1.2" within the limits; the problem in words otherwise.
    std::optional<std::string> setFontScale(const std::string& text);
    // "inside" or "outside"; the problem in words otherwise.
    std::optional<std::string> setLegend(const std::string& text);

    // "160x100" and the like, as setSize takes it.
    std::string sizeName() const;
    // "0.8..3": the font scale's limits, as the help and the refusals write them.
    static std::string fontScaleRange();
    // "1.2" for 1.2: a value as the help and the refusals write it.
    static std::string written(double value);
    static const char* legendName(Legend legend);

    friend bool operator==(const FigureFormat&, const FigureFormat&) = default;
};
