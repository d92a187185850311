// The four run parameters, checked against their limits; a run only ever sees valid ones.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace ulvamir {

// The parameters a run starts with when the operator changes nothing.
struct RunDefaults {
    static constexpr std::int32_t kN = 3000, kK = 5, kP = 99, kH = 3;

    // The digits of a value, as an input field holds them.
    static std::u16string text(std::int32_t value) {
        const std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    }
};

// The texts of the input fields as the operator left them.
struct RunInputs {
    std::u16string N = RunDefaults::text(RunDefaults::kN);
    std::u16string k = RunDefaults::text(RunDefaults::kK);
    std::u16string p = RunDefaults::text(RunDefaults::kP);
    std::u16string h = RunDefaults::text(RunDefaults::kH);
};

// Every limit of a run lives here. An object of this class always holds parameters inside
// the limits: the only ways to make one are parse() and validate(), which refuse anything
// else, so TransmitLoop never meets a parameter it cannot run.
class RunParameters {
public:
    static constexpr std::int32_t kMinN = 0;
    static constexpr std::int32_t kMaxN = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t kMinP = 0;
    static constexpr std::int32_t kMaxP = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t kMinK = 5;
    static constexpr std::int32_t kMaxK = 50;
    static constexpr std::int32_t kMinH = 1;
    // The repeater grids show one row per entry; a view of many more rows stops working.
    static constexpr std::int32_t kMaxH = 10000000;

    // Converts and checks the texts in this order: k (converted, then 5..50), N (converted,
    // then not negative), p (the same), h (converted, then 1..10000000). A text that is not an
    // integer throws ConversionError; a value outside its limits throws ParameterError with
    // the Russian text the window shows in its warning box. The first fault found wins.
    static RunParameters parse(const RunInputs& inputs);

    // Checks integers in the same order and with the same errors as parse().
    static RunParameters validate(std::int32_t N, std::int32_t k, std::int32_t p, std::int32_t h);

    std::int32_t N() const { return N_; } // new blocks each station sends, >= 0
    std::int32_t k() const { return k_; } // data field length in characters, 5..50

    // The characters of a block with a data field of k: a header of 3, the field, a check of 2.
    static constexpr std::int64_t blockLength(std::int32_t k) { return std::int64_t{k} + 5; }
    std::int32_t p() const { return p_; } // error parameter, >= 0
    std::int32_t h() const { return h_; } // storage-repeater capacity, 1..10000000

    friend bool operator==(const RunParameters&, const RunParameters&) = default;

private:
    RunParameters(std::int32_t N, std::int32_t k, std::int32_t p, std::int32_t h)
        : N_(N), k_(k), p_(p), h_(h) {}

    static void checkK(std::int32_t k);
    static void checkN(std::int32_t N);
    static void checkP(std::int32_t p);
    static void checkH(std::int32_t h);

    std::int32_t N_, k_, p_, h_;
};

} // namespace ulvamir
