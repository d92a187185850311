// The printed size and type of an exported figure: millimetres, a font scale, the legend's place.
#include "FigureFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// A finite number written whole, with a decimal point or comma.
std::optional<double> number(std::string text) {
    // The string is taken by value so it can be changed in place. Commas become points, so "1,2"
    // is read as 1.2; std::from_chars ignores the locale.
    for (char& c : text)
        if (c == ',')
            c = '.';
    double value = 0;
    // std::from_chars reads no leading '+' or space. The end check refuses trailing text such as
    // "160mm", and isfinite refuses the "inf" and "nan" that from_chars accepts. An empty string
    // is refused outright.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

FigureFormat FigureFormat::a4() {
    FigureFormat format;
    format.widthMm = 170;
    format.heightMm = 105;
    return format;
}

FigureFormat FigureFormat::a5() {
    FigureFormat format;
    format.widthMm = 128;
    format.heightMm = 80;
    return format;
}

// Only these four spellings count as presets, and the digit at index 1 picks which one. Any other
// text is split at its first 'x' or 'X': "160x100" gives 160 and 100, while "160x100x5" leaves
// "100x5" as the height, which is refused. Nothing is assigned until both numbers pass their
// limits, so a refused text leaves the size unchanged.
std::optional<std::string> FigureFormat::setSize(const std::string& text) {
    if (text == "a4" || text == "A4" || text == "a5" || text == "A5") {
        const FigureFormat preset = text[1] == '4' ? a4() : a5();
        widthMm = preset.widthMm;
        heightMm = preset.heightMm;
        return std::nullopt;
    }
    const auto x = text.find_first_of("xX");
    const auto width = x == std::string::npos ? std::nullopt : number(text.substr(0, x));
    const auto height = x == std::string::npos ? std::nullopt : number(text.substr(x + 1));
    if (!width || !height)
        return "\"" + text + "\" is not WIDTHxHEIGHT in millimetres (such as " +
               FigureFormat().sizeName() + "), a4 or a5";
    // The width is checked before the height, so a text with both out of range reports only the
    // width.
    if (*width < kMinWidthMm || *width > kMaxWidthMm)
        return "the width " + written(*width) + " mm is outside " + written(kMinWidthMm) + ".." +
               written(kMaxWidthMm);
    if (*height < kMinHeightMm || *height > kMaxHeightMm)
        return "the height " + written(*height) + " mm is outside " + written(kMinHeightMm) + ".." +
               written(kMaxHeightMm);
    widthMm = *width;
    heightMm = *height;
    return std::nullopt;
}

// As with setSize, the field changes only when the number parses and lies within 0.8..3.
std::optional<std::string> FigureFormat::setFontScale(const std::string& text) {
    const auto value = number(text);
    if (!value)
        return "\"" + text + "\" is not a number";
    if (*value < kMinFontScale || *value > kMaxFontScale)
        return written(*value) + " is outside " + fontScaleRange();
    fontScale = *value;
    return std::nullopt;
}

// Only the exact lower-case names match, so "Inside" is refused.
std::optional<std::string> FigureFormat::setLegend(const std::string& text) {
    if (text == legendName(Legend::Outside))
        legend = Legend::Outside;
    else if (text == legendName(Legend::Inside))
        legend = Legend::Inside;
    else
        return "\"" + text + "\" is not inside or outside";
    return std::nullopt;
}

// %g drops trailing zeros and keeps up to six significant digits: 0.8 gives "0.8", 3 gives "3",
// 170 gives "170".
std::string FigureFormat::written(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string FigureFormat::fontScaleRange() {
    return written(kMinFontScale) + ".." + written(kMaxFontScale);
}

std::string FigureFormat::sizeName() const {
    return written(widthMm) + "x" + written(heightMm);
}

// Any value other than Inside is named "outside".
const char* FigureFormat::legendName(Legend legend) {
    return legend == Legend::Inside ? "inside" : "outside";
}
