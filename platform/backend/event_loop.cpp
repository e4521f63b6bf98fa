// The program's message loop on Qt's event loop; see event_loop.h. Qt's events are turned
// into our messages by the widgets; each round takes Qt's pending events, then dispatches one
// message, so input made while a handler ran is handled before the next tick.
#include "platform/backend/event_loop.h"
#include "platform/framebuffer.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/test_api.h"
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace platform {
namespace {
// While a nested Qt loop runs (a dialog), our queue is pumped this often.
constexpr int kNestedPumpMs = 15;
long g_idleWaits = 0;

// Arms the single-shot wake for the moment the next timer is due; none when no timer is set.
void ArmWake(QTimer& wake) {
    const std::optional<int64_t> due = TheMessageLoop().timers.NextDueMs();
    if (!due) {
        wake.stop();
        return;
    }
    const int64_t wait = std::clamp<int64_t>(*due - MonotonicMs(), 0, 24 * 3600 * 1000);
    wake.start(int(wait));
}
} // namespace

bool RunOneRound() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return TheMessageLoop().DispatchOne(MonotonicMs());
}

int RunMessageLoop() {
    MessageLoop& loop = TheMessageLoop();
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!loop.queue.QuitCode()) {
        if (RunOneRound()) continue;
        if (loop.queue.QuitCode()) break;
        // Idle: asleep in Qt until an event comes or the next tick is due.
        ArmWake(wake);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++g_idleWaits;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return *loop.queue.QuitCode();
}

int RunModal(const std::function<int()>& exec) {
    MessageLoop::ModalScope modal(TheMessageLoop());
    QTimer pump;
    pump.setInterval(kNestedPumpMs);
    QObject::connect(&pump, &QTimer::timeout, [] {
        while (TheMessageLoop().DispatchOne(MonotonicMs())) {
        }
    });
    pump.start();
    const int result = exec();
    PresentAll();
    return result;
}

namespace test {
long IdleWaits() { return g_idleWaits; }

bool RunOneRound() { return platform::RunOneRound(); }

int RunUntilIdle(int maxRounds) {
    int dispatched = 0;
    for (int i = 0; i < maxRounds; ++i) {
        if (!platform::RunOneRound()) {
            // One more look at Qt: events it posted while we dispatched (layouts, exposures).
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (!TheMessageLoop().DispatchOne(MonotonicMs())) break;
        }
        ++dispatched;
    }
    return dispatched;
}
} // namespace test

} // namespace platform
