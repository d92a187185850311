// The floor of one experiment-mode run, for bench/protocol_floor.sh: the work no implementation
// can skip per normal step. Copied unchanged below this comment from the course's measuring
// sticks (shared/bench/floor.cpp, whose notes say: a lower bound, not a target to equal;
// compare a benchmark with it as a ratio of the best of several interleaved runs).
//
// clang-format off
// Floor for one headless run: only the work no implementation can skip per normal step
// (build two blocks of k+5 characters, 2(k+5) generator draws with the residue test, copy the two
// data fields into a log slot). No display, no repeater, no protocol bookkeeping.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
int main(int argc, char** argv) {
  long N = atol(argv[1]); int k = atoi(argv[2]); long long p = atoll(argv[3]); uint32_t st = strtoul(argv[4], 0, 10);
  auto t0 = std::chrono::steady_clock::now();
  auto draw = [&] { st = st * 22695477u + 1u; return (st >> 16) & 0x7FFF; };
  draw();
  static bool T[32768]; for (int r = 0; r < 32768; ++r) T[r] = (long long)r % (p + 1) >= p - 7;
  std::u16string a(k + 5, u'a'), b(k + 5, u'A'), la, lb; long hits = 0;
  for (long n = 0; n < N; ++n) {
    char16_t ca = u'a' + n % 26, cb = u'A' + n % 26;
    for (int j = 3; j < k + 3; ++j) { a[j] = ca; b[j] = cb; }
    for (int j = 0; j < k + 5; ++j) {
      if (T[draw()]) { a[j] = u'*'; ++hits; }
      if (T[draw()]) { b[j] = u'*'; ++hits; }
    }
    la.assign(a, 3, k); lb.assign(b, 3, k);
  }
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  printf("hits=%ld last=%d seconds=%.4f\n", hits, (int)la[0] + (int)lb[0], s);
}
