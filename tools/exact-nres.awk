# Reads the csv of ulvamir-series (one row per point) and prints, for every point, the measured
# mean of Nres beside the theory's formula and the exact mean of Nres when every clean step
# starts an episode independently with the point's chance P:
#
#     E(n) = P (1 + E(n + h)) + (1 - P) E(n + 1)   for n < N - h,   E(n) = 0 otherwise,
#     exact = E(0)
#
# gap is formula - exact; z formula and z exact are (mean - value) / (sd / sqrt(runs)), the
# distance in standard errors of the mean ("-" when every run gave the same count).
#
#     ulvamir-series --p 99,9999 --h 3,100 --N 300 --runs 100 --format csv | awk -f tools/exact-nres.awk
BEGIN {
    FS = ","
}

function z(value) {
    return se > 0 ? sprintf("%.1f", ($col["Nres_mean"] - value) / se) : "-"
}

# Three decimals, without the sign of a value that rounds to zero.
function fixed(value) {
    value = sprintf("%.3f", value)
    return value == "-0.000" ? "0.000" : value
}

NR == 1 {
    for (i = 1; i <= NF; i++)
        col[$i] = i
    printf "%2s %6s %5s %7s %6s %10s %7s %10s %10s %7s %9s %7s\n", "k", "p", "h", "N", "runs",
           "Nres mean", "+-95%", "formula", "exact", "gap", "z formula", "z exact"
    next
}

{
    h = $col["h"]
    N = $col["N"]
    P = $col["P"]
    split("", E)
    for (n = N - 1; n >= 0; n--)
        E[n] = n < N - h ? P * (1 + E[n + h]) + (1 - P) * E[n + 1] : 0
    exact = E[0]
    formula = $col["Nres_theory"]
    se = $col["Nres_sd"] / sqrt($col["runs"])
    printf "%2d %6d %5d %7d %6d %10.2f %7.2f %10.3f %10.3f %7s %9s %7s\n", $col["k"], $col["p"], h,
           N, $col["runs"], $col["Nres_mean"], $col["Nres_ci95"], formula, exact,
           fixed(formula - exact), z(formula), z(exact)
}
