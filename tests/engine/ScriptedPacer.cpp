// A pacer for tests: counts the delays instead of waiting, and lets a test act at each one.
#include "ScriptedPacer.h"

namespace ulvamir::test {

void ScriptedPacer::delay() {
    ++delays;
    if (onDelay)
        onDelay(delays);
}

} // namespace ulvamir::test
