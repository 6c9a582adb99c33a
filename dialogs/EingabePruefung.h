#pragma once
// What OK in the input dialog does with its values, as pure functions, so that
// the window and the batch program check alike.
#include "core/DlgInputDaten.h"
#include "platform/Messages.h"

// Runs OK of the input dialog on the data, without a window: the field
// exchange in its order (every float through its field text, the range
// checks with their messages), then the OK checks 3 to 12 (the schedule check
// and the fault check on a copy that is thrown away included). Returns true
// when the dialog would close with OK; the data then holds the values as the
// dialog hands them back. On false the message that keeps the dialog open
// has been shown.
bool EingabeBestaetigen(DlgInputDaten& daten, Messages& messages);
