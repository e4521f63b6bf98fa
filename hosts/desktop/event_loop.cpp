// The message pump's side in Qt's event loop; see event_loop.h.
#include "hosts/desktop/event_loop.h"
#include "platform/clock.h"
#include "platform/framebuffer.h"
#include "platform/messages.h"
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace platform {
namespace {
// While a nested Qt loop runs (a dialog), our queue is pumped this often.
constexpr int kNestedPumpMs = 15;
} // namespace

void TakeQtEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WaitForQtEvents(std::optional<int64_t> dueMs) {
    // A single-shot wake for the moment the next timer is due; none when no timer is set.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    if (dueMs) wake.start(int(std::clamp<int64_t>(*dueMs - MonotonicMs(), 0, 24 * 3600 * 1000)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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

} // namespace platform
