// Lowers the scheduling priority of the programs' background threads below the window's.
#include "BackgroundPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

void BackgroundPriority::applyToThisThread() {
    thread_local bool applied = false;
    if (applied)
        return;
    applied = true;
#if defined(__linux__)
    // On Linux a nice value belongs to a thread: this lowers the calling thread alone. A
    // failure (a limit that forbids it) leaves the thread as it was, which only costs
    // responsiveness.
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    const int now = getpriority(PRIO_PROCESS, thread);
    setpriority(PRIO_PROCESS, thread, now + kNice);
#endif
}
