// Switches and probes for tests; see test_api.h.
#include "platform/test_api.h"
#include "platform/messages.h"

namespace platform::test {
namespace {
// Timer and queue calls act on the program's one message loop, while the box switch and the
// recorded boxes live in these two globals, which ResetMessages leaves as they are.
bool g_answerAtOnce = false;
std::vector<ShownBox> g_shown;
} // namespace

void SetTimersFailing(bool failing) { TheMessageLoop().timers.SetFailing(failing); }

void AnswerBoxesAtOnce(bool on) { g_answerAtOnce = on; }
bool AnswersBoxesAtOnce() { return g_answerAtOnce; }
void RecordShownBox(ShownBox box) { g_shown.push_back(std::move(box)); }
const std::vector<ShownBox>& ShownBoxes() { return g_shown; }
void ClearShownBoxes() { g_shown.clear(); }

void ResetMessages() {
    MessageLoop& loop = TheMessageLoop();
    loop.queue = MessageQueue{};
    // The new table also has its failing switch off, so SetTimersFailing(true) must come after a
    // reset.
    loop.timers = TimerTable{};
}

} // namespace platform::test
