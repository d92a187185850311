// The chart's texts laid out once for the screen, so that a repaint does not shape them again.
#include "ChartTextCache.h"

#include <QFontMetricsF>

// Finds a font's entry by comparing fonts one by one, and measures a new font's ascent once, here.
// When kFonts fonts are held, the one added earliest (the vector's first) is erased, however much
// it has been used since.
ChartTextCache::FontTexts& ChartTextCache::of(const QFont& font) {
    for (FontTexts& each : fonts_)
        if (each.font == font)
            return each;
    if (fonts_.size() >= kFonts)
        fonts_.erase(fonts_.begin());
    FontTexts added;
    added.font = font;
    added.ascent = QFontMetricsF(font).ascent();
    fonts_.push_back(std::move(added));
    return fonts_.back();
}

double ChartTextCache::ascent(const QFont& font) {
    return of(font).ascent;
}

const ChartTextCache::Text& ChartTextCache::text(const QFont& font, const QString& string) {
    FontTexts& texts = of(font);
    const auto found = texts.texts.constFind(string);
    if (found != texts.texts.cend())
        return *found;
    // When a font holds kTextsPerFont strings, all of its texts are dropped at once, not one by
    // one.
    if (texts.texts.size() >= kTextsPerFont)
        texts.texts.clear();
    Text made;
    made.laidOut.setText(string);
    made.laidOut.setTextFormat(Qt::PlainText);
    // prepare lays the text out now for an untransformed painter, so that the first paint does not
    // have to.
    made.laidOut.prepare(QTransform(), font);
    made.advance = QFontMetricsF(font).horizontalAdvance(string);
    return *texts.texts.insert(string, std::move(made));
}
