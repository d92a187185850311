// Sample statistics of one series point: mean, standard deviation, 95% confidence interval.
#pragma once

#include <cstdint>
#include <vector>

namespace ulvamir {

struct Summary {
    double mean = 0;
    double sd = 0;   // sample standard deviation (n - 1); 0 when n = 1
    double ci95 = 0; // half-width of the 95% interval: t(0.975, n - 1) * sd / sqrt(n); 0 when n = 1
    friend bool operator==(const Summary&, const Summary&) = default;
};

class Statistics {
public:
    // Summary of the values (at least one). The sums are made in the order given, so the
    // same values in the same order give bit-identical results.
    static Summary summarize(const std::vector<double>& values);
    // The 0.975 quantile of Student's t distribution with df >= 1 degrees of freedom.
    static double studentT975(std::int64_t df);
};

} // namespace ulvamir
