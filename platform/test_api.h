// Switches and probes for tests. They act on the real queue, timer table and dispatcher, so a
// test sees the order the program would; the harness adds the host's side (clicks at widget
// positions, pixels).
#pragma once
#include "platform/win_types.h"
#include <string>
#include <vector>

namespace platform::test {

// While on, every SetTimer fails as if the system had no timer left.
void SetTimersFailing(bool failing);

// While on, message boxes and dialogs are not shown: they are recorded and answered IDOK at once.
struct ShownBox {
    std::string text;      // the message box text, or the dialog's caption
    std::string caption;
    UINT type = 0;         // MB_ flags; 0 for a dialog
    UINT dialogId = 0;     // the dialog template, 0 for a message box
};
void AnswerBoxesAtOnce(bool on);
bool AnswersBoxesAtOnce();
void RecordShownBox(ShownBox box);
const std::vector<ShownBox>& ShownBoxes();
void ClearShownBoxes();

// One round of the program's loop without waiting: the host's pending events become messages,
// then at most one message is dispatched. False when nothing was dispatched.
bool RunOneRound();
// Rounds until nothing is queued, no paint is pending and no timer is due at the current
// clock; returns how many messages were dispatched. Stops after maxRounds.
int RunUntilIdle(int maxRounds = 100000);

// How many times the program's loop has gone to sleep in the host (RunMessageLoop).
long IdleWaits();

// Empties the queue and the timer table (between tests).
void ResetMessages();

} // namespace platform::test
