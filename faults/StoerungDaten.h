#pragma once
// The values of the fault dialog and its checks, without any window: the
// dialog shows and edits them, the input dialog's OK runs Pruefen on a copy
// that is never shown.
#include <cstdint>
#include <string>

#include "platform/Messages.h"

struct StoerungDaten {
    int32_t m_nStoerungen = 0;
    float m_fAbstandMess[4] = { 0, 0, 0, 0 };
    float m_fAbstandPuls[4] = { 0, 0, 0, 0 };
    float m_fAbstand1 = 0;
    float m_fAbstand2 = 0;
    std::string m_strStatus;
    int32_t m_bFehler = 0;
    float m_fPulsAbstand = 0;
    int32_t m_nBohrungen = 0;

    // The geometry check: 0 accepted (possibly after corrections written into
    // the members), 1 rejected. Shows its own messages.
    int Pruefen(Messages& messages);

    // The OK button's checks after the values were taken: true when the
    // dialog may close with OK. May set m_nStoerungen to 0 (more than two
    // wells); the caller then shows the members again.
    bool OkPruefen(Messages& messages);
};
