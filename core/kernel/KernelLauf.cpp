#include "core/kernel/KernelLauf.h"

#include <algorithm>
#include <cmath>

KernelLauf::KernelLauf(
    const KernelEingabe& eingabe, int spalten, int ausgabe, float start, float ende, float schritt)
    : m_lauf(std::make_shared<LaufDaten>(eingabe, spalten, ausgabe, schritt))
    , m_arbeiter(KernelArbeiter::Gemeinsam())
    , m_ende(ende)
    , m_schritt(schritt)
    , m_schritte((static_cast<double>(ende) - start) / schritt + 1)
    , m_faeden(KernelArbeiter::Faeden())
    , m_t(start)
    , m_weiter(start <= ende)
{
    // Blocks small enough for every thread to get several, large enough for
    // the vector lanes.
    if (std::isfinite(m_schritte) && m_schritte > 0 && m_schritte < 1e12) {
        const double je = m_schritte / (static_cast<double>(m_faeden) * 8);
        m_blockSchritte = std::clamp(static_cast<int>(std::ceil(je / 16)) * 16, 16, KernelDruck::kBlock);
    }
}

KernelLauf::~KernelLauf()
{
    m_lauf->halt.store(true);
    for (Welle& w : m_wellen) {
        if (w.gestartet) {
            w.gestartet = false;
            try {
                m_arbeiter.Loslassen(w.auftrag);
            } catch (...) {
            }
        }
    }
}

void KernelLauf::Starten(Welle& w)
{
    auto daten = std::make_shared<WellenDaten>(m_lauf);
    const float schritt = m_schritt;
    const float ende = m_ende;
    while (m_weiter && daten->anzahl < kWelle) {
        BlockStueck& st = daten->stuecke[daten->anzahl++];
        st.n0 = m_naechsterSchritt;
        st.t0 = m_t;
        // Towards the end the blocks get smaller, so that the threads finish
        // together (the last steps are often the most work).
        int groesse = m_blockSchritte;
        const double rest = m_schritte - static_cast<double>(m_naechsterSchritt);
        if (m_faeden > 1 && rest < static_cast<double>(m_blockSchritte) * m_faeden * 4)
            groesse = std::clamp(
                static_cast<int>(std::ceil(rest / (m_faeden * 4.0) / 16)) * 16, 16, m_blockSchritte);
        // In locals: the chain of additions is the one serial part of handing
        // out a wave. It also ends when the time no longer advances (a step
        // below half a unit of the last place of t), since the end time could
        // then never be reached.
        float tt = m_t;
        bool weiterhin = m_weiter;
        int anzahl = 0;
        while (weiterhin && anzahl < groesse) {
            ++anzahl;
            const float naechste = tt + schritt;
            weiterhin = naechste > tt && naechste <= ende;
            // (At the end time itself the run is complete.)
            if (!weiterhin && !(naechste > tt) && tt < ende) {
                m_stillstand = true;
                m_stillstandZeit = tt;
            }
            tt = naechste;
        }
        m_t = tt;
        m_weiter = weiterhin;
        st.anzahl = anzahl;
        m_naechsterSchritt += anzahl;
    }
    w.daten = daten;
    if (daten->anzahl > 0) {
        // The task holds the wave (and through it the run's data) for as long
        // as it runs.
        m_arbeiter.Starten(w.auftrag, daten->anzahl, [daten](int bi) { daten->Rechnen(bi, false); });
        w.gestartet = true;
    }
}

void KernelLauf::Loslassen(Welle& w)
{
    if (w.gestartet) {
        w.gestartet = false;
        m_arbeiter.Loslassen(w.auftrag);
    }
}

BlockErgebnis* KernelLauf::Naechster(const std::function<bool()>& abgebrochen)
{
    if (m_abgebrochen)
        return nullptr;
    if (!m_begonnen) {
        m_begonnen = true;
        Starten(m_wellen[0]);
        Starten(m_wellen[1]);
    }
    while (m_wellen[m_aktuell].gestartet && m_block >= m_wellen[m_aktuell].daten->anzahl) {
        // Every result of this wave has been taken: it is let go and filled
        // with the steps after the other wave's, if any are left.
        Loslassen(m_wellen[m_aktuell]);
        Starten(m_wellen[m_aktuell]);
        m_aktuell = 1 - m_aktuell;
        m_block = 0;
    }
    Welle& w = m_wellen[m_aktuell];
    if (!w.gestartet)
        return nullptr;

    auto abbruch = [&abgebrochen] { return abgebrochen && abgebrochen(); };
    WellenDaten& wd = *w.daten;
    const int bi = m_block++;
    BlockErgebnis* eb = nullptr;
    while ((eb = wd.fertig[bi].load(std::memory_order_acquire)) == nullptr && !abbruch()) {
        if (!m_arbeiter.Helfen())
            wd.Rechnen(bi, true);
    }
    // A cancel request ends the run before the block is written.
    if (abbruch()) {
        m_abgebrochen = true;
        m_lauf->halt.store(true);
        return nullptr;
    }
    return eb;
}
