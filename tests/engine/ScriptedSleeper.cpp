// A sleeper for tests: records each requested delay instead of sleeping.
#include "ScriptedSleeper.h"

namespace ulvamir::test {

void ScriptedSleeper::sleepSeconds(int seconds) {
    requested.push_back(seconds);
    if (afterSleep)
        afterSleep(static_cast<int>(requested.size()));
}

} // namespace ulvamir::test
