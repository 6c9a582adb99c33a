#include <algorithm>
#include <cmath>

#include "core/CKorvelinDoc.h"
#include "platform/Format.h"
#include "platform/Zeilenlesen.h"

// Parses the schedule lines into the tables, groups the entries by well,
// compares the number of wells with the entered count and derives the step
// the kernel uses.
void CKorvelinDoc::RatenZeitSchemaLesen()
{
    float schritt = m_fZeitschritt;

    std::fill(std::begin(m_nBohrung), std::end(m_nBohrung), 0);
    std::fill(std::begin(m_fRate), std::end(m_fRate), 0.0f);
    std::fill(std::begin(m_fBisZeit), std::end(m_fBisZeit), 0.0f);

    const int n = static_cast<int>(std::min<size_t>(m_arrRatenZeit.size(), kMaxSchema));
    for (int i = 0; i < n; ++i) {
        // Fields that cannot be read keep their 0; the reading is the one of
        // the schedule check (decimal only, no "nan", "inf" or hexadecimal,
        // nothing beyond the float range), so no other value reaches the
        // report or the kernel.
        ZeileLesenDFF(m_arrRatenZeit[i], m_nBohrung[i], m_fRate[i], m_fBisZeit[i]);
    }

    int k = 0;
    m_nRatenwechsel[0] = 1;
    for (int i = 1; i < n && m_nBohrung[i] >= 1; ++i) {
        if (m_nBohrung[i] == m_nBohrung[i - 1]) {
            m_nRatenwechsel[k] += 1;
            // Until-times that do not increase are left to the schedule check;
            // they must not make the step zero or negative, since the kernel
            // advances its time by it. Likewise a half that underflows to 0.
            const float d = m_fBisZeit[i] - m_fBisZeit[i - 1];
            if (d > 0.0f && d < schritt && d / 2 > 0.0f)
                schritt = d / 2;
        } else {
            k = k + 1;
            m_nRatenwechsel[k] = 1;
        }
    }

    m_fRechenschritt = schritt;

    const int g = k + 1;
    if (m_nBohrungen < g) {
        GetMessages().Notice(
            Format("Im Raten-Zeit-Schema sind Raten für %d Bohrungen vorgegeben\nDie Anzahl der "
                   "Pulsbohrungen beträgt jedoch nur %d\nEs wird nur mit  %d Bohrungen gerechnet!",
                g, m_nBohrungen, m_nBohrungen));
    }
    if (m_nBohrungen > g) {
        GetMessages().Notice(
            Format("Die Anzahl der vorgegebenen Pulsbohrungen von %d ist größer\nals die "
                   "Bohrungsanzahl im Raten-Zeit-Schema von %d.\nEs werden %d Bohrungen berechnet!",
                m_nBohrungen, g, g));
        m_nBohrungen = g;
    }
}
