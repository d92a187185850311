// The words the run writes into the display besides the blocks: the timelines' and the status
// line's.
#pragma once

#include <array>
#include <string_view>

namespace ulvamir {

// The window shows each of them in its own language; the engine writes them as they are.
struct DisplayWords {
    static constexpr std::u16string_view kBlocked = u"Блокировка";
    static constexpr std::u16string_view kRequest = u"Запрос";
    static constexpr std::u16string_view kNormalMode = u"Нормальный режим";
    static constexpr std::u16string_view kRerequestMode = u"Режим переспроса";
    static constexpr std::array<std::u16string_view, 4> kAll{kBlocked, kRequest, kNormalMode,
                                                             kRerequestMode};
};

} // namespace ulvamir
