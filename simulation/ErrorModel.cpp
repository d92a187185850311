// Injection of transmission errors into the two blocks of a normal step.
#include "ErrorModel.h"

namespace ulvamir {

ErrorModel::ErrorModel(std::int32_t p) {
    const std::int64_t wide = p;
    for (int r = 0; r < RandomSource::kRange; ++r)
        hits_[static_cast<std::size_t>(r)] = r % (wide + 1) >= wide - 7;
}

int ErrorModel::hitCount() const {
    return static_cast<int>(hits_.count());
}

void ErrorModel::pass(RandomSource& random, std::u16string& blockA, std::u16string& blockB,
                      bool& errA, bool& errB) const {
    const std::size_t length = blockA.size();
    char16_t* a = blockA.data();
    char16_t* b = blockB.data();
    bool inErrorA = errA, inErrorB = errB;
    for (std::size_t j = 0; j < length; ++j) {
        // Both draws are made whatever the flags; a flag only decides whether a hit counts.
        int drawA, drawB;
        random.nextTwo(drawA, drawB);
        if (!inErrorA && hit(drawA)) {
            a[j] = u'*';
            inErrorB = true;
        }
        if (!inErrorB && hit(drawB)) {
            b[j] = u'*';
            inErrorA = true;
        }
    }
    errA = inErrorA;
    errB = inErrorB;
}

} // namespace ulvamir
