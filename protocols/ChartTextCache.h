// The chart's texts laid out once for the screen, so that a repaint does not shape them again.
#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>
#include <vector>

// A chart repainted at every step draws mostly the same strings (step and block numbers,
// answers, words) at new places. Each string of a font is laid out once into a QStaticText,
// with its advance, and drawn from there afterwards. Only the screen uses it: files are
// drawn with plain text, so that they hold text as text.
class ChartTextCache {
public:
    struct Text {
        QStaticText laidOut;
        double advance = 0; // as QFontMetricsF::horizontalAdvance measures it
    };

    // The string in that font, laid out on first use.
    const Text& text(const QFont& font, const QString& string);
    // The font's ascent, to place a laid-out text (drawn from its top) on a baseline.
    double ascent(const QFont& font);

private:
    struct FontTexts {
        QFont font;
        double ascent = 0;
        QHash<QString, Text> texts;
    };
    FontTexts& of(const QFont& font);

    // A zoom makes new fonts and scrolling makes new numbers: past these bounds the oldest
    // fonts and a font's texts are dropped, so that memory stays small over a long run.
    static constexpr std::size_t kFonts = 16;
    static constexpr qsizetype kTextsPerFont = 4096;
    std::vector<FontTexts> fonts_;
};
