// The four run parameters, checked against their limits; a run only ever sees valid ones.
#include "RunParameters.h"

#include "Conversions.h"
#include "ParameterError.h"

namespace ulvamir {

void RunParameters::checkK(std::int32_t k) {
    if (k < kMinK || k > kMaxK)
        throw ParameterError(u"Длина поля данных должна быть от " + IntToStr(kMinK) + u" до " +
                                 IntToStr(kMaxK) + u" байт",
                             ParameterError::Parameter::k);
}

void RunParameters::checkN(std::int32_t N) {
    if (N < kMinN)
        throw ParameterError(u"Кол-во передаваемых блоков не может быть отрицательным",
                             ParameterError::Parameter::N);
}

void RunParameters::checkP(std::int32_t p) {
    if (p < kMinP)
        throw ParameterError(u"Параметр, определяющий ошибку, не может быть отрицательным",
                             ParameterError::Parameter::p);
}

void RunParameters::checkH(std::int32_t h) {
    if (h < kMinH || h > kMaxH)
        throw ParameterError(u"Емкость накопителя - повторителя должна быть от " + IntToStr(kMinH) +
                                 u" до " + IntToStr(kMaxH),
                             ParameterError::Parameter::h);
}

RunParameters RunParameters::parse(const RunInputs& inputs) {
    // Each text is converted right before its own check, so an unconvertible text later in
    // the order does not hide a refused value earlier in it.
    const std::int32_t k = StrToInt(inputs.k);
    checkK(k);
    const std::int32_t N = StrToInt(inputs.N);
    checkN(N);
    const std::int32_t p = StrToInt(inputs.p);
    checkP(p);
    const std::int32_t h = StrToInt(inputs.h);
    checkH(h);
    return RunParameters(N, k, p, h);
}

RunParameters RunParameters::validate(std::int32_t N, std::int32_t k, std::int32_t p,
                                      std::int32_t h) {
    checkK(k);
    checkN(N);
    checkP(p);
    checkH(h);
    return RunParameters(N, k, p, h);
}

} // namespace ulvamir
