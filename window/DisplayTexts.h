// The words the run writes into the display, shown in the window's language.
#pragma once

#include <QString>
#include <string_view>

// The engine writes its display words (the timelines' «Блокировка» and «Запрос», the status
// line's modes) in Russian; the window shows them through its catalogue. Any other text (the
// blocks, the data fields) is shown as it is.
class DisplayTexts {
public:
    static QString shown(std::u16string_view text);
};
