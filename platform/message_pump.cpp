// The program's message loop; see message_pump.h. Each round takes the host's pending events,
// then dispatches one message, so input made while a handler ran is handled before the next tick.
#include "platform/message_pump.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/messages.h"
#include "platform/test_api.h"

namespace platform {
namespace {
long g_idleWaits = 0;
} // namespace

bool RunOneRound() {
    TheHost().TakeEvents();
    return TheMessageLoop().DispatchOne(MonotonicMs());
}

int RunMessageLoop() {
    MessageLoop& loop = TheMessageLoop();
    while (!loop.queue.QuitCode()) {
        if (RunOneRound()) continue;
        if (loop.queue.QuitCode()) break;
        // Idle: asleep in the host until an event comes or the next tick is due.
        ++g_idleWaits;
        TheHost().WaitForEvents(loop.timers.NextDueMs());
    }
    return *loop.queue.QuitCode();
}

namespace test {
long IdleWaits() { return g_idleWaits; }

bool RunOneRound() { return platform::RunOneRound(); }

int RunUntilIdle(int maxRounds) {
    int dispatched = 0;
    for (int i = 0; i < maxRounds; ++i) {
        if (!platform::RunOneRound()) {
            // One more look at the host: events it made while we dispatched (layouts, exposures).
            TheHost().TakeEvents();
            if (!TheMessageLoop().DispatchOne(MonotonicMs())) break;
        }
        ++dispatched;
    }
    return dispatched;
}
} // namespace test

} // namespace platform
