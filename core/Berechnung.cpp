#include <algorithm>

#include "core/CKorvelinDoc.h"
#include "core/LaufAufbau.h"
#include "platform/Format.h"

// The run: schedule, image wells, report header, kernel, measured series.
// During the run m_nBohrungen, m_fAbstand and m_nRatenwechsel include the
// image wells; the entered well count is restored at the end.
void CKorvelinDoc::Berechnung()
{
    const int n0 = m_nBohrungen;
    // When the schedule names fewer wells than were entered, the image wells
    // are written over the distances of the wells left out; those are the
    // user's input and are put back at the end.
    float eingegeben[kMaxBohrungen];
    std::copy(std::begin(m_fAbstand), std::end(m_fAbstand), eingegeben);
    SchemaUndSpiegelbohrungen();
    ErgebnisKopf();
    Druckberechnung();
    MesswerteFuerGrafik();

    m_nBohrungen = n0;
    const int behalten = std::clamp(n0, 0, kMaxBohrungen);
    std::copy(eingegeben, eingegeben + behalten, m_fAbstand);
    std::fill(m_fAbstand + behalten, m_fAbstand + kMaxBohrungen, 0.0f);
}

void CKorvelinDoc::SchemaUndSpiegelbohrungen()
{
    LaufAufstellen(*this, GetMessages());
}

void CKorvelinDoc::ErgebnisKopf()
{
    const bool tage = m_bTage != 0;
    TextLines& e = m_arrErgebnis;
    e.clear();
    e.push_back("TESTSIMULATION");
    e.push_back(" ");
    e.push_back(Format("%s", m_strTitel.c_str()));
    e.push_back(" ");
    e.push_back(Format("    ANZAHL DER PULSBOHRUNGEN :      %7d", m_nBohrungen - m_nSpiegelbohrungen));
    if (m_nStoerungen > 0)
        e.push_back(Format("    ANZAHL DER SPIEGELBOHRUNGEN :   %7d", m_nSpiegelbohrungen));
    if (tage) {
        e.push_back(Format("    ANFANGSZEIT(TAGE):              %7.1f", m_fStartzeit));
        e.push_back(Format("    ZEITSCHRITT(TAGE):              %7.1f", m_fZeitschritt));
        e.push_back(Format("    MAXIMALZEIT(TAGE):              %7.1f", m_fEndzeit));
    } else {
        e.push_back(Format("    ANFANGSZEIT(STUNDEN):           %7.1f", m_fStartzeit));
        e.push_back(Format("    ZEITSCHRITT(STUNDEN):           %7.1f", m_fZeitschritt));
        e.push_back(Format("    MAXIMALZEIT(STUNDEN):           %7.1f", m_fEndzeit));
    }
    e.push_back(Format("    ANFANGSDRUCK(BAR):              %7.1f", m_fStartdruck));
    if (tage)
        e.push_back(Format("    DRUCKTREND(BAR/TAGE):         %7.1f", m_fDrucktrend));
    else
        e.push_back(Format("    DRUCKTREND(BAR/STUNDE):         %7.1f", m_fDrucktrend));
    e.push_back(Format("    FORMATIONSVOLUMENFAKTOR(-):     %7.3f", m_fFormationsvolumenfaktor));
    e.push_back(Format("    MAECHTIGKEIT(M):                %7.1f", m_fMaechtigkeit));
    e.push_back(Format("    PERMEABILITAET(MD):             %7.1f", m_fPermeabilitaet));
    e.push_back(Format("    VISKOSITAET(CP):                %7.3f", m_fViskositaet));
    e.push_back(Format("    POROSITAET(-):                  %7.3f", m_fPorositaet));
    e.push_back(Format("    KOMPRESSIBILITAET(1/10**5 BAR): %7.3f", m_fKompressibilitaet));
    e.push_back(Format("    STOERUNGSANZAHL:                %7d", m_nStoerungen));
    e.push_back(" ");
    e.push_back(" ");

    if (m_nStoerungen > 0) {
        e.push_back("    STOERUNGEN SIND IM UHRZEIGERSINN NUMERIERT");
        e.push_back("    ABSTAND DER PULS-      ABSTAND DER BEOBACHTUNGS-");
        e.push_back("    BOHRUNG VON              BOHRUNG VON");
        for (int k = 1; k <= std::min(m_nStoerungen, 4); ++k)
            e.push_back(Format("    %d.STOERUNG(M): %7.1f   %d.STOERUNG(M): %7.1f", k, m_fAbstandPuls[k - 1],
                k, m_fAbstandMess[k - 1]));
    }
    e.push_back(" ");

    // Without detail only the pulse wells are listed, not their images.
    int zeilen = m_nBohrungen;
    if (!m_bDetail && m_nSpiegelModus == 1)
        zeilen = 1;
    else if (!m_bDetail && m_nSpiegelModus == 2)
        zeilen = 2;
    zeilen = std::clamp(zeilen, 0, kMaxBohrungen);
    e.push_back("    BOHRUNG    ABSTAND(M)   RATENAENDERUNGEN ");
    for (int i = 1; i <= zeilen; ++i)
        e.push_back(Format("    %3d %15.1f %15d", i, m_fAbstand[i - 1], m_nRatenwechsel[i - 1]));
    e.push_back(" ");

    for (int i = 0; i < kMaxSchema && m_nBohrung[i] >= 1; ++i) {
        if (i == 0) {
            e.push_back("    RATEN-ZEIT-SCHEMA JE BOHRUNG");
            e.push_back("    INJEKTION/PRODUKTION: -/+");
            e.push_back("    BOHRUNG   RATE    BIS ZEIT");
            e.push_back(tage ? "            (QM/TAG)   (TAGE)" : "            (QM/TAG)  (STUNDEN)");
            e.push_back(" ");
        }
        e.push_back(Format("    %5d %9.1f %9.1f", m_nBohrung[i], m_fRate[i], m_fBisZeit[i]));
    }
}
