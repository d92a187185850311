// Sample statistics of one series point: mean, standard deviation, 95% confidence interval.
//
// The t quantile: for up to kExactDf degrees of freedom the two-sided probability
// A(t | n) = P(|T| < t) has a closed form as a finite sum in theta = atan(t / sqrt(n)):
//   n odd:  A = (2 / pi) (theta + sin(theta) (cos(theta) + 2/3 cos^3(theta) + ...
//                         + (2 4 ... (n - 3)) / (1 3 ... (n - 2)) cos^(n - 2)(theta)))
//   n even: A = sin(theta) (1 + 1/2 cos^2(theta) + ... + (1 3 ... (n - 3)) / (2 4 ... (n - 2))
//                           cos^(n - 2)(theta))
// and A = 0.95 is solved by bisection on theta. Above kExactDf the Cornish-Fisher expansion
// in 1 / n around the normal quantile is exact to double precision.
#include "Statistics.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace ulvamir {

namespace {

constexpr std::int64_t kExactDf = 1000;

double twoSided(double theta, std::int64_t n) {
    const double s = std::sin(theta);
    const double c = std::cos(theta);
    const double c2 = c * c;
    if (n % 2 == 1) {
        double sum = 0;
        if (n > 1) {
            double term = c;
            sum = term;
            for (std::int64_t i = 3; i <= n - 2; i += 2) {
                term *= c2 * static_cast<double>(i - 1) / static_cast<double>(i);
                sum += term;
            }
        }
        return 2.0 / std::numbers::pi * (theta + s * sum);
    }
    double term = 1;
    double sum = 1;
    for (std::int64_t i = 2; i <= n - 2; i += 2) {
        term *= c2 * static_cast<double>(i - 1) / static_cast<double>(i);
        sum += term;
    }
    return s * sum;
}

} // namespace

double Statistics::studentT975(std::int64_t df) {
    if (df < 1)
        throw std::invalid_argument("Student's t needs at least one degree of freedom");
    if (df > kExactDf) {
        const double z = 1.959963984540054; // the normal 0.975 quantile
        const double n = static_cast<double>(df);
        const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z, z9 = z7 * z * z;
        return z + (z3 + z) / (4 * n) + (5 * z5 + 16 * z3 + 3 * z) / (96 * n * n) +
               (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * n * n * n) +
               (79 * z9 + 776 * z7 + 1482 * z5 - 1920 * z3 - 945 * z) / (92160 * n * n * n * n);
    }
    double low = 0, high = std::numbers::pi / 2;
    for (int i = 0; i < 200 && low < high; ++i) {
        const double mid = 0.5 * (low + high);
        if (mid == low || mid == high)
            break;
        if (twoSided(mid, df) < 0.95)
            low = mid;
        else
            high = mid;
    }
    return std::sqrt(static_cast<double>(df)) * std::tan(0.5 * (low + high));
}

Summary Statistics::summarize(const std::vector<double>& values) {
    if (values.empty())
        throw std::invalid_argument("a summary needs at least one value");
    Summary s;
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (const double v : values)
        sum += v;
    s.mean = sum / n;
    if (values.size() > 1) {
        double squares = 0;
        for (const double v : values)
            squares += (v - s.mean) * (v - s.mean);
        s.sd = std::sqrt(squares / (n - 1));
        const auto df = static_cast<std::int64_t>(values.size()) - 1;
        s.ci95 = studentT975(df) * s.sd / std::sqrt(n);
    }
    return s;
}

} // namespace ulvamir
