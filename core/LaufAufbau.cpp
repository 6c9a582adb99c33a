#include "core/LaufAufbau.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "faults/SpiegelWell.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Zeilenlesen.h"

static_assert(SpiegelBohrungen::kMax == KorvelinRecord::kMaxBohrungen, "the wells of a run");

namespace {

// The image wells of the pulse well(s) of fault mode 1 or 2 (built by
// faults/SpiegelWell) become wells of the run; the schedule keeps only the
// pulse wells' entries.
void SpiegelbohrungenAnfuegen(KorvelinRecord& lauf, Messages& messages)
{
    const bool zwei = lauf.m_nSpiegelModus == 2;
    int imin = lauf.m_nRatenwechsel[0];
    if (zwei)
        imin += lauf.m_nRatenwechsel[1];
    imin = std::clamp(imin, 0, KorvelinRecord::kMaxSchema);
    std::fill(lauf.m_nBohrung + imin, lauf.m_nBohrung + KorvelinRecord::kMaxSchema, 0);
    std::fill(lauf.m_fRate + imin, lauf.m_fRate + KorvelinRecord::kMaxSchema, 0.0f);
    std::fill(lauf.m_fBisZeit + imin, lauf.m_fBisZeit + KorvelinRecord::kMaxSchema, 0.0f);

    SpiegelGeometrie g;
    g.nStoerungen = lauf.m_nStoerungen;
    std::copy(std::begin(lauf.m_fAbstandPuls), std::end(lauf.m_fAbstandPuls), g.abstandPuls);
    std::copy(std::begin(lauf.m_fAbstandMess), std::end(lauf.m_fAbstandMess), g.abstandMess);
    SpiegelBohrungen b;
    b.anzahl = lauf.m_nBohrungen;
    std::copy(std::begin(lauf.m_fAbstand), std::end(lauf.m_fAbstand), b.abstand);
    if (zwei)
        SpiegelWellVon2Bohrungen(g, b, messages);
    else
        SpiegelWellVon1Bohrung(g, b, messages);

    // Every well takes the entry count of the pulse well it follows.
    const int32_t eintraege[2] = { lauf.m_nRatenwechsel[0], lauf.m_nRatenwechsel[1] };
    lauf.m_nBohrungen = b.anzahl;
    std::copy(std::begin(b.abstand), std::end(b.abstand), lauf.m_fAbstand);
    for (int i = 0; i < b.anzahl; ++i)
        lauf.m_nRatenwechsel[i] = eintraege[b.pulsbohrung[i]];
}

} // namespace

void SchemaTabellenLesen(KorvelinRecord& lauf)
{
    std::fill(std::begin(lauf.m_nBohrung), std::end(lauf.m_nBohrung), 0);
    std::fill(std::begin(lauf.m_fRate), std::end(lauf.m_fRate), 0.0f);
    std::fill(std::begin(lauf.m_fBisZeit), std::end(lauf.m_fBisZeit), 0.0f);

    const int n = static_cast<int>(std::min<size_t>(lauf.m_arrRatenZeit.size(), KorvelinRecord::kMaxSchema));
    for (int i = 0; i < n; ++i) {
        // Fields that cannot be read keep their 0; the reading is the one of
        // the schedule check (decimal only, no "nan", "inf" or hexadecimal,
        // nothing beyond the float range), so no other value reaches the
        // report or the kernel.
        ZeileLesenDFF(lauf.m_arrRatenZeit[i], lauf.m_nBohrung[i], lauf.m_fRate[i], lauf.m_fBisZeit[i]);
    }
}

void SchemaGruppieren(KorvelinRecord& lauf, Messages& messages)
{
    float schritt = lauf.m_fZeitschritt;
    // The rows after the schedule's lines are 0 and end the groups.
    int k = 0;
    lauf.m_nRatenwechsel[0] = 1;
    for (int i = 1; i < KorvelinRecord::kMaxSchema && lauf.m_nBohrung[i] >= 1; ++i) {
        if (lauf.m_nBohrung[i] == lauf.m_nBohrung[i - 1]) {
            lauf.m_nRatenwechsel[k] += 1;
            // Until-times that do not increase are left to the schedule check;
            // they must not make the step zero or negative, since the kernel
            // advances its time by it. Likewise a half that underflows to 0.
            const float d = lauf.m_fBisZeit[i] - lauf.m_fBisZeit[i - 1];
            if (d > 0.0f && d < schritt && d / 2 > 0.0f)
                schritt = d / 2;
        } else {
            k = k + 1;
            lauf.m_nRatenwechsel[k] = 1;
        }
    }

    lauf.m_fRechenschritt = schritt;

    const int g = k + 1;
    if (lauf.m_nBohrungen < g) {
        messages.Notice(
            Format("Im Raten-Zeit-Schema sind Raten für %d Bohrungen vorgegeben\nDie Anzahl der "
                   "Pulsbohrungen beträgt jedoch nur %d\nEs wird nur mit  %d Bohrungen gerechnet!",
                g, lauf.m_nBohrungen, lauf.m_nBohrungen));
    }
    if (lauf.m_nBohrungen > g) {
        messages.Notice(
            Format("Die Anzahl der vorgegebenen Pulsbohrungen von %d ist größer\nals die "
                   "Bohrungsanzahl im Raten-Zeit-Schema von %d.\nEs werden %d Bohrungen berechnet!",
                lauf.m_nBohrungen, g, g));
        lauf.m_nBohrungen = g;
    }
}

void LaufSchemaLesen(KorvelinRecord& lauf, Messages& messages)
{
    SchemaTabellenLesen(lauf);
    SchemaGruppieren(lauf, messages);
}

void LaufAufstellen(KorvelinRecord& lauf, Messages& messages)
{
    SchemaTabellenLesen(lauf);
    LaufAusTabellen(lauf, messages);
}

void LaufAusTabellen(KorvelinRecord& lauf, Messages& messages)
{
    std::fill(std::begin(lauf.m_nRatenwechsel), std::end(lauf.m_nRatenwechsel), 0);
    lauf.m_Max3Werte = 0;

    SchemaGruppieren(lauf, messages);
    const int n1 = lauf.m_nBohrungen;

    if (lauf.m_nStoerungen > 0 && n1 == 1)
        lauf.m_nSpiegelModus = 1;
    else if (lauf.m_nStoerungen > 0 && n1 == 2)
        lauf.m_nSpiegelModus = 2;
    else
        lauf.m_nSpiegelModus = 0;

    if (lauf.m_nSpiegelModus != 0)
        SpiegelbohrungenAnfuegen(lauf, messages);
    lauf.m_nSpiegelbohrungen = lauf.m_nBohrungen - n1;
}
