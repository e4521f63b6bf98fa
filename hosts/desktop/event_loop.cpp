// The message pump's side in Qt's event loop; see event_loop.h.
#include "hosts/desktop/event_loop.h"
#include "hosts/desktop/qt_view_widget.h"
#include "platform/clock.h"
#include "platform/framebuffer.h"
#include "platform/messages.h"
#include <QAccessible>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace platform {
namespace {
// While a nested Qt loop runs (a dialog), our queue is pumped this often.
constexpr int kNestedPumpMs = 15;
} // namespace

// Every key pressed before now is in the queue when the pump dispatches: a key a screen reader
// is being shown (Qt's bridge holds it until the reader answers) is waited for, so that it keeps
// its place before the next tick, as a click does (a key pressed during a spin is refused).
void TakeQtEvents() {
    if (QAccessible::isActive()) QtViewWidget::WatchKeysAhead();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    int64_t until = 0;
    while (QtViewWidget::KeysOnTheirWay(MonotonicMs(), &until)) {
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(int(std::clamp<int64_t>(until - MonotonicMs(), 0, 1000)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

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
