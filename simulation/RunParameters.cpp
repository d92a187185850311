// The four run parameters, read from the texts of the window's input fields.
#include "RunParameters.h"

#include "Conversions.h"
#include "ParameterError.h"

namespace ulvamir {

RunParameters RunParameters::parse(const RunInputs& inputs, std::optional<std::int32_t> maxH) {
    RunParameters params;
    params.N = StrToInt(inputs.N);
    if (params.N < 0)
        throw ParameterError(u"Кол-во передаваемых блоков не может быть отрицательным");
    params.k = StrToInt(inputs.k);
    if (params.k < 0)
        throw ParameterError(u"Длина поля данных не может быть отрицательной");
    params.p = StrToInt(inputs.p);
    if (params.p < 0)
        throw ParameterError(u"Параметр, определяющий ошибку, не может быть отрицательным");
    params.h = StrToInt(inputs.h);
    if (maxH && params.h > *maxH)
        throw ParameterError(u"Емкость накопителя - повторителя должна быть не больше " +
                             IntToStr(*maxH));
    return params;
}

} // namespace ulvamir
