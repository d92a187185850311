// The words the run writes into the display, shown in the window's language.
#include "DisplayTexts.h"

#include <QCoreApplication>
#include <array>

#include "DisplayWords.h"

namespace {

// DisplayWords::kAll as the catalogue knows them, in the same order.
constexpr std::array<const char*, ulvamir::DisplayWords::kAll.size()> kSources{
    QT_TRANSLATE_NOOP("DisplayTexts", "Блокировка"),
    QT_TRANSLATE_NOOP("DisplayTexts", "Запрос"),
    QT_TRANSLATE_NOOP("DisplayTexts", "Нормальный режим"),
    QT_TRANSLATE_NOOP("DisplayTexts", "Режим переспроса"),
};

} // namespace

QString DisplayTexts::shown(std::u16string_view text) {
    const auto& words = ulvamir::DisplayWords::kAll;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (text == words[i])
            return QCoreApplication::translate("DisplayTexts", kSources[i]);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
