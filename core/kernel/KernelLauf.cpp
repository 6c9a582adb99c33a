#include "core/kernel/KernelLauf.h"

#include <algorithm>
#include <cmath>

namespace {

// What a run costs on one core of the development machine, in ns: an
// exponential integral in the lanes, a report line with its pressure
// changes, and per step the part that stays on the caller's thread (the
// chain of times, the pass that writes the report and the graph). Threads
// cost a fixed time to wake and to hand out the waves.
constexpr double kNsJeEi = 5.0;
constexpr double kNsJeZeile = 25.0;
constexpr double kNsJeSpalte = 6.0;
constexpr double kNsSeriellJeSchritt = 4.0;
constexpr double kNsSeriellJeZeile = 3.0;
constexpr double kNsFadenFix = 400e3;
constexpr double kNsJeFaden = 20e3;
// A run goes on several threads only when they are expected to make it this
// much faster; on a loaded machine they gain less, and a short run on
// threads can take longer than on one.
constexpr double kMindestGewinn = 1.2;

// The threads for a run of schritte steps from start to ende: all that are
// given when KORVELIN_THREADS or the caller says so, else the count with
// the shortest expected time, one unless the gain is worth it.
int FaedenFuer(const KernelDruck& kern, double schritte, int ausgabe, int spalten, float start, float ende)
{
    const int alle = KernelArbeiter::Faeden();
    if (KernelArbeiter::Vorgegeben() || alle <= 1)
        return alle;
    if (!(std::isfinite(schritte) && schritte > 0))
        return 1;
    // Evaluations per step, sampled over the run.
    constexpr int kProben = 8;
    double ei = 0;
    for (int i = 0; i < kProben; ++i)
        ei += static_cast<double>(
            kern.Auswertungen(start + (ende - start) * (static_cast<float>(i) + 0.5f) / kProben));
    ei /= kProben;
    const double zeilen = schritte / std::max(ausgabe, 1);
    const double parallel = schritte * ei * kNsJeEi + zeilen * (kNsJeZeile + kNsJeSpalte * spalten);
    const double seriell = schritte * kNsSeriellJeSchritt + zeilen * kNsSeriellJeZeile;
    const double eins = parallel + seriell;
    int beste = 1;
    double besteZeit = eins;
    for (int n = 2; n <= alle; ++n) {
        const double zeit = seriell + parallel / n + kNsFadenFix + kNsJeFaden * n;
        if (zeit < besteZeit) {
            besteZeit = zeit;
            beste = n;
        }
    }
    if (beste == 1 || eins < kMindestGewinn * besteZeit)
        return 1;
    // On a loaded machine the processors others use now are not to be had:
    // threads beyond the free ones only wait for them, and hold up the
    // run's sequential part.
    const int fremd = KernelArbeiter::Fremdlast();
    if (fremd > 0 && alle - fremd < beste) {
        beste = std::max(alle - fremd, 1);
        besteZeit = seriell + parallel / beste + kNsFadenFix + kNsJeFaden * beste;
    }
    return beste > 1 && eins >= kMindestGewinn * besteZeit ? beste : 1;
}

// About the bytes of a run's report lines with their ends (0 when unknown).
double BerichtBytes(float start, float ende, float schritt, int ausgabe, int spalten)
{
    const double schritte = (static_cast<double>(ende) - start) / schritt + 1;
    if (!(std::isfinite(schritte) && schritte > 0))
        return 0;
    return schritte / std::max(ausgabe, 1) * (4.0 + 20.0 + 8.0 * std::min(spalten, 22));
}

} // namespace

KernelLauf::KernelLauf(
    const KernelEingabe& eingabe, int spalten, int ausgabe, float start, float ende, float schritt)
    : m_lauf(std::make_shared<LaufDaten>(
        eingabe, spalten, ausgabe, schritt, BerichtBytes(start, ende, schritt, ausgabe, spalten)))
    , m_arbeiter(KernelArbeiter::Gemeinsam())
    , m_ende(ende)
    , m_schritt(schritt)
    , m_schritte((static_cast<double>(ende) - start) / schritt + 1)
    , m_faeden(FaedenFuer(m_lauf->kern, m_schritte, ausgabe, spalten, start, ende))
    , m_t(start)
    , m_weiter(start <= ende)
{
    m_lauf->speicher.JeStueck(m_faeden > 1);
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
                if (m_faeden > 1)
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
            // Where the chain advances evenly, its steps are jumped at once.
            if (!m_gleich.Gilt(tt))
                m_gleich = zeitkette::Von(tt, schritt);
            const int64_t k = zeitkette::Spielraum(tt, m_gleich, ende, groesse - anzahl);
            if (k > 0) {
                anzahl += static_cast<int>(k);
                tt = static_cast<float>(static_cast<double>(tt) + static_cast<double>(k) * m_gleich.d);
                continue;
            }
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
    m_lauf->Vorrat(daten->vorrat, daten->anzahl);
    if (daten->anzahl > 0) {
        // The task holds the wave (and through it the run's data) for as long
        // as it runs. A run on one thread computes its blocks itself, in
        // order, without the pool.
        if (m_faeden > 1)
            m_arbeiter.Starten(
                w.auftrag, daten->anzahl, [daten](int bi) { daten->Rechnen(bi, false); }, m_faeden);
        w.gestartet = true;
    }
}

void KernelLauf::Loslassen(Welle& w)
{
    if (w.gestartet) {
        w.gestartet = false;
        if (m_faeden > 1)
            m_arbeiter.Loslassen(w.auftrag);
    }
}

BlockErgebnis* KernelLauf::Naechster(const std::function<bool()>& abgebrochen)
{
    if (m_abgebrochen)
        return nullptr;
    // On one thread the block handed out last has been written: its buffer
    // goes back to the pool at once, so that few are in use and they stay in
    // the cache. (On several, the buffers of a wave go back with it: handed
    // on one by one they would pass from cache to cache.)
    if (m_faeden == 1 && m_block > 0 && m_wellen[m_aktuell].gestartet)
        m_lauf->Zurueck(std::unique_ptr<BlockErgebnis>(
            m_wellen[m_aktuell].daten->fertig[m_block - 1].p.exchange(nullptr, std::memory_order_acq_rel)));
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
    while ((eb = wd.fertig[bi].p.load(std::memory_order_acquire)) == nullptr && !abbruch()) {
        if (m_faeden == 1)
            wd.Rechnen(bi, false);
        else if (!m_arbeiter.Helfen())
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
