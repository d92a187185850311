// Lowers the scheduling priority of the programs' background threads below the window's.
#pragma once

// The lab's series workers and plot layout threads, and the protocols window's lanes and
// exports, run at a lower priority (a nice value kNice higher) than the window's thread, so
// that on a busy machine the window still answers at once while they take the rest of the
// processor. Linux only; elsewhere nothing.
class BackgroundPriority {
public:
    static constexpr int kNice = 10;
    // Lowers the calling thread's priority, once per thread (later calls cost a flag test).
    static void applyToThisThread();
};
