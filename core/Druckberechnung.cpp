#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/KernelDruck.h"
#include "core/kernel/KernelZahlText.h"
#include "platform/Format.h"
#include "platform/LaufSteuerung.h"

namespace {

constexpr int kBlock = KernelDruck::kBlock;
// Blocks handed to the threads at once: enough to keep them all busy, few
// enough that an abort wastes little and the buffers stay small.
constexpr int kWelle = 64;

// Displayed rate of a well at time t: the rate of the (last) entry whose
// period contains t. False when no period does; the rate then stays as it
// was.
bool RateZurZeit(const float* bisZeit, const float* rate, int erster, int ende, float t, float& q)
{
    bool gefunden = false;
    for (int j = erster; j < ende; ++j) {
        const bool imZeitraum = j == erster ? t <= bisZeit[j] : bisZeit[j - 1] < t && t <= bisZeit[j];
        if (imZeitraum) {
            q = rate[j];
            gefunden = true;
        }
    }
    return gefunden;
}

// What the blocks of a run work on, shared by every block computation: the
// kernel, the schedule the displayed rates come from, and where result
// buffers are kept for reuse. A computation that another thread has already
// finished for the same block may still be under way when the run has
// ended (its thread was put aside by the machine), so this outlives the run
// as long as any of them holds it; it touches nothing of the document.
struct Ergebnis;
struct LaufDaten {
    LaufDaten(const KernelEingabe& rec, int spalten_, int ausgabe_, float schritt_)
        : kern(rec)
        , bisZeit(rec.m_fBisZeit, rec.m_fBisZeit + KernelEingabe::kMaxSchema)
        , rate(rec.m_fRate, rec.m_fRate + KernelEingabe::kMaxSchema)
        , spalten(spalten_)
        , ausgabe(ausgabe_)
        , schritt(schritt_)
    {
    }
    const KernelDruck kern;
    const std::vector<float> bisZeit;
    const std::vector<float> rate;
    const int spalten;
    const int64_t ausgabe;
    const float schritt;
    std::atomic<bool> halt { false }; // the run ended: blocks not yet begun are not needed

    std::unique_ptr<Ergebnis> Nehmen();
    void Zurueck(std::unique_ptr<Ergebnis> e);

private:
    std::mutex m_sperre;
    std::vector<std::unique_ptr<Ergebnis>> m_vorrat;
};

// Up to kBlock consecutive steps: their count, the number of the first and
// its time (the others follow by the same single-precision additions as the
// run's own chain of times).
struct Stueck {
    int64_t n0 = 0;
    float t0 = 0.0f;
    int anzahl = 0;
};

// Everything of a block that does not depend on the steps before it: time,
// pressure, pressure changes, the displayed rates where a period contains the
// time, and the report lines (for every step that is reported, whether or not
// the run gets that far).
struct Ergebnis {
    explicit Ergebnis(int spalten)
        : dp(static_cast<size_t>(kBlock) * static_cast<size_t>(spalten))
    {
    }
    float t[kBlock];
    float p[kBlock];
    float q1[kBlock];
    float q2[kBlock];
    bool q1Da[kBlock];
    bool q2Da[kBlock];
    bool berichtet[kBlock];
    int zeilen = 0; // report lines of the block
    uint32_t zeilenEnde[kBlock]; // their ends in text
    std::vector<float> dp; // kBlock * spalten
    std::string text; // the lines as they are written
    std::unique_ptr<char[]> puffer; // the same, exactly as long, for the report to take over
    size_t pufferGroesse = 0;
};

std::unique_ptr<Ergebnis> LaufDaten::Nehmen()
{
    {
        std::lock_guard<std::mutex> sperre(m_sperre);
        if (!m_vorrat.empty()) {
            std::unique_ptr<Ergebnis> e = std::move(m_vorrat.back());
            m_vorrat.pop_back();
            return e;
        }
    }
    return std::make_unique<Ergebnis>(spalten);
}

void LaufDaten::Zurueck(std::unique_ptr<Ergebnis> e)
{
    if (!e)
        return;
    std::lock_guard<std::mutex> sperre(m_sperre);
    m_vorrat.push_back(std::move(e));
}

// A result line: "  %6.1f %9.3f", with detail " %7.2f" per column (at
// most 48 characters a number).
void ZeileAnhaengen(std::string& text, float t, float p, const float* dp, int spalten)
{
    char zeile[2 + 48 + 1 + 48 + 22 * 49];
    char* e = zeile;
    *e++ = ' ';
    *e++ = ' ';
    e = KernelFestkomma(e, t, 6, 1);
    *e++ = ' ';
    e = KernelFestkomma(e, p, 9, 3);
    for (int k = 0; k < spalten && k < 22; ++k) {
        *e++ = ' ';
        e = KernelFestkomma(e, dp[k], 7, 2);
    }
    text.append(zeile, static_cast<size_t>(e - zeile));
}

// Steps a computation of a block that another thread may finish first works
// on between two looks at whether it has.
constexpr int kStueckchen = 32;

// Computes the block st into e; false when the run has ended, or when vorher
// is given and another computation of the block has been published there
// meanwhile. Each step is a pure function of its time, so the result is the
// same on any thread and in any split.
bool BlockRechnen(const LaufDaten& l, const Stueck& st, Ergebnis& e, const std::atomic<Ergebnis*>* vorher)
{
    e.zeilen = 0;
    const int n = st.anzahl;
    float t = st.t0;
    for (int s = 0; s < n; ++s) {
        e.t[s] = t;
        t = t + l.schritt;
    }
    const int stueck = vorher != nullptr ? kStueckchen : kBlock;
    for (int s0 = 0; s0 < n; s0 += stueck) {
        if (l.halt.load(std::memory_order_relaxed)
            || (vorher != nullptr && vorher->load(std::memory_order_relaxed) != nullptr))
            return false;
        const int m = std::min(stueck, n - s0);
        l.kern.Druecke(
            e.t + s0, m, e.p + s0, l.spalten > 0 ? e.dp.data() + s0 * l.spalten : nullptr, l.spalten);
    }
    const int nb = l.kern.Bohrungen();
    for (int s = 0; s < n; ++s) {
        e.q1Da[s] = nb > 0
            && RateZurZeit(
                l.bisZeit.data(), l.rate.data(), l.kern.Erster(0), l.kern.Ende(0), e.t[s], e.q1[s]);
        e.q2Da[s] = nb > 1
            && RateZurZeit(
                l.bisZeit.data(), l.rate.data(), l.kern.Erster(1), l.kern.Ende(1), e.t[s], e.q2[s]);
    }
    e.text.clear();
    int64_t rest = st.n0 % l.ausgabe; // steps since the last reported one
    for (int s = 0; s < n; ++s) {
        e.berichtet[s] = rest == 0;
        if (e.berichtet[s]) {
            ZeileAnhaengen(e.text, e.t[s], e.p[s], l.spalten > 0 ? &e.dp[s * l.spalten] : nullptr, l.spalten);
            e.zeilenEnde[e.zeilen++] = static_cast<uint32_t>(e.text.size());
        }
        if (++rest == l.ausgabe)
            rest = 0;
    }
    // The report takes the text over as it is; the copy (and the first touch
    // of fresh memory) is made here, on the thread of the block.
    e.pufferGroesse = e.text.size();
    e.puffer.reset(e.pufferGroesse > 0 ? new char[e.pufferGroesse] : nullptr);
    if (e.pufferGroesse > 0)
        std::memcpy(e.puffer.get(), e.text.data(), e.pufferGroesse);
    return true;
}

// A wave of blocks handed to the threads at once, with a place for the first
// finished result of each. Made afresh for every wave, so that a computation
// still under way from an earlier wave never meets a later one.
struct WellenDaten {
    explicit WellenDaten(std::shared_ptr<LaufDaten> l)
        : lauf(std::move(l))
    {
    }
    ~WellenDaten()
    {
        for (auto& e : fertig)
            lauf->Zurueck(std::unique_ptr<Ergebnis>(e.exchange(nullptr)));
    }
    const std::shared_ptr<LaufDaten> lauf;
    int anzahl = 0;
    Stueck stuecke[kWelle];
    std::atomic<Ergebnis*> fertig[kWelle] = {};

    // Computes block bi and publishes it unless the run has ended or another
    // computation was first (with fruehesAus, stops early when one is).
    void Rechnen(int bi, bool fruehesAus)
    {
        if (lauf->halt.load(std::memory_order_relaxed)
            || fertig[bi].load(std::memory_order_acquire) != nullptr)
            return;
        std::unique_ptr<Ergebnis> e = lauf->Nehmen();
        if (BlockRechnen(*lauf, stuecke[bi], *e, fruehesAus ? &fertig[bi] : nullptr)) {
            Ergebnis* leer = nullptr;
            if (fertig[bi].compare_exchange_strong(leer, e.get(), std::memory_order_acq_rel))
                e.release();
        }
        lauf->Zurueck(std::move(e));
    }
};

struct Welle {
    std::shared_ptr<WellenDaten> daten;
    KernelArbeiter::Auftrag auftrag;
    bool gestartet = false;
};

} // namespace

// The pressure over time, in blocks of steps handed to the threads in waves:
// the step times by repeated single-precision addition (this thread), the
// blocks on all threads (each step a pure function of its time, its report
// lines written there too), and one sequential pass, block by block in step
// order as soon as each is done, for the abort decision, the report and the
// graph. The report is the same for any number of threads.
void CKorvelinDoc::Druckberechnung()
{
    const bool tage = m_bTage != 0;
    const bool detail = m_bDetail != 0;
    LaufSteuerung* const steuerung = GetLaufSteuerung();

    for (float* reihe : { m_fX, m_fX1, m_fY, m_fY1, m_fX2, m_fY2, m_fXMess, m_fYMess })
        std::fill(reihe, reihe + kMaxPunkte, 0.0f);
    int i = 0;
    // Counts start from nothing too, so that a run without any step shows no
    // stale points.
    m_MaxWerte = 0;
    m_Max2Werte = 0;

    m_arrErgebnis.push_back(" ");
    const int spalten = detail ? std::clamp(m_nBohrungen, 0, 22) : 0;
    if (detail) {
        m_arrErgebnis.push_back(
            Format("    ZEIT     DRUCK      DRUCKANSTIEG DURCH %d BOHRUNGEN (BAR)", m_nBohrungen));
        std::string einheit = tage ? "   (TAGE)    (BAR) 1.Bohrung" : "     (H)     (BAR) 1.Bohrung";
        for (int k = 2; k <= spalten; ++k)
            einheit += k < 10 ? Format(" %d.Bohr.", k) : Format(" %d.Bohr", k);
        m_arrErgebnis.push_back(einheit);
    } else {
        m_arrErgebnis.push_back("    ZEIT     DRUCK");
        m_arrErgebnis.push_back(tage ? "   (TAGE)    (BAR)" : "     (H)     (BAR)");
    }

    const float schritt = m_fRechenschritt;
    const float ende = m_fEndzeit;
    const int ausgabe = std::max(m_nAusgabe, 1); // never divide by 0
    const int nBohrungen = m_nBohrungen;
    const auto lauf = std::make_shared<LaufDaten>(*this, spalten, ausgabe, schritt);
    const KernelDruck& kern = lauf->kern;

    // Rates shown in the graph. Before any period has contained a step time
    // (a start beyond the last until-time) they are the rate of the well's
    // last entry, which continues to the end of the computation.
    float q1 = 0.0f;
    float q2 = 0.0f;
    if (kern.Bohrungen() > 0 && kern.Ende(0) > kern.Erster(0))
        q1 = m_fRate[kern.Ende(0) - 1];
    if (kern.Bohrungen() > 1 && kern.Ende(1) > kern.Erster(1))
        q2 = m_fRate[kern.Ende(1) - 1];

    // When the very first step is dropped, no pressure has been computed; the
    // closing lines then show the initial pressure as smallest and largest.
    float pmin = m_fStartdruck;
    float pmax = m_fStartdruck;
    float pLetzter = 0.0f, q1Letzter = 0.0f, q2Letzter = 0.0f;

    const double schritte = (static_cast<double>(ende) - m_fStartzeit) / schritt + 1;
    const double geschaetzt = schritte / ausgabe;
    if (geschaetzt > 0 && geschaetzt < 2e7)
        m_arrErgebnis.reserve(m_arrErgebnis.size() + static_cast<size_t>(geschaetzt) + 8,
            (static_cast<size_t>(geschaetzt) + 8) * static_cast<size_t>(18 + 8 * spalten));

    // Blocks small enough for every thread to get several, large enough for
    // the vector lanes.
    const int faeden = KernelArbeiter::Faeden();
    int blockSchritte = kBlock;
    if (std::isfinite(schritte) && schritte > 0 && schritte < 1e12) {
        const double je = schritte / (static_cast<double>(faeden) * 8);
        blockSchritte = std::clamp(static_cast<int>(std::ceil(je / 16)) * 16, 16, kBlock);
    }

    Welle wellen[2];

    // Step times. The loop also ends when the time no longer advances (a step
    // below half a unit of the last place of t), since the end time could
    // then never be reached.
    float t = m_fStartzeit;
    bool weiter = t <= ende;
    int64_t naechsterSchritt = 0;
    KernelArbeiter& arbeiter = KernelArbeiter::Gemeinsam();
    // Fills a wave with the next step times and hands it to the threads.
    auto starten = [&](Welle& w) {
        auto daten = std::make_shared<WellenDaten>(lauf);
        while (weiter && daten->anzahl < kWelle) {
            Stueck& st = daten->stuecke[daten->anzahl++];
            st.n0 = naechsterSchritt;
            st.t0 = t;
            // Towards the end the blocks get smaller, so that the threads
            // finish together (the last steps are often the most work).
            int groesse = blockSchritte;
            const double rest = schritte - static_cast<double>(naechsterSchritt);
            if (faeden > 1 && rest < static_cast<double>(blockSchritte) * faeden * 4)
                groesse = std::clamp(
                    static_cast<int>(std::ceil(rest / (faeden * 4.0) / 16)) * 16, 16, blockSchritte);
            // In locals: the chain of additions is the one serial part of
            // handing out a wave.
            float tt = t;
            bool weiterhin = weiter;
            int anzahl = 0;
            while (weiterhin && anzahl < groesse) {
                ++anzahl;
                const float naechste = tt + schritt;
                weiterhin = naechste > tt && naechste <= ende;
                tt = naechste;
            }
            t = tt;
            weiter = weiterhin;
            st.anzahl = anzahl;
            naechsterSchritt += anzahl;
        }
        w.daten = daten;
        if (daten->anzahl > 0) {
            // The task holds the wave (and through it the run's data) for as
            // long as it runs.
            arbeiter.Starten(w.auftrag, daten->anzahl, [daten](int bi) { daten->Rechnen(bi, false); });
            w.gestartet = true;
        }
    };
    // A wave whose results have all been taken is let go: a computation of
    // it still under way ends on its own.
    auto loslassen = [&](Welle& w) {
        if (w.gestartet) {
            w.gestartet = false;
            arbeiter.Loslassen(w.auftrag);
        }
    };
    // Waves still under way are let go when the run ends, also when the pass
    // below throws; the blocks they have not begun are skipped.
    struct Aufraeumen {
        LaufDaten& lauf;
        Welle* wellen;
        KernelArbeiter& arbeiter;
        ~Aufraeumen()
        {
            lauf.halt.store(true);
            for (int w = 0; w < 2; ++w) {
                if (wellen[w].gestartet) {
                    wellen[w].gestartet = false;
                    try {
                        arbeiter.Loslassen(wellen[w].auftrag);
                    } catch (...) {
                    }
                }
            }
        }
    } aufraeumen { *lauf, wellen, arbeiter };

    // Two waves under way: the threads go on with the second while this
    // thread writes the first, block by block as they are done, and so on.
    // While it waits for a block it computes blocks no thread has taken yet;
    // when none is left, it computes the block it waits for itself, so that a
    // thread the machine has put aside in the middle of it holds up nothing
    // (whichever computation ends first is taken).
    starten(wellen[0]);
    starten(wellen[1]);
    bool abbruch = false;
    bool abgebrochen = false;
    int64_t n = 0;
    int64_t gerechnet = 0;
    const double geschaetztSchritte = std::isfinite(schritte) && schritte >= 1 ? schritte : 1.0;
    for (int aktuell = 0; wellen[aktuell].gestartet && !abbruch && !abgebrochen; aktuell = 1 - aktuell) {
        Welle& w = wellen[aktuell];
        WellenDaten& wd = *w.daten;
        for (int bi = 0; bi < wd.anzahl && !abbruch && !abgebrochen; ++bi) {
            Ergebnis* eb = nullptr;
            while ((eb = wd.fertig[bi].load(std::memory_order_acquire)) == nullptr
                && !(steuerung != nullptr && steuerung->Abgebrochen())) {
                if (!arbeiter.Helfen())
                    wd.Rechnen(bi, true);
            }
            // A cancel request ends the run before the block is written.
            if (steuerung != nullptr && steuerung->Abgebrochen()) {
                abgebrochen = true;
                lauf->halt.store(true);
                break;
            }
            Ergebnis& b = *eb;
            const int anzahl = wd.stuecke[bi].anzahl;
            int zeilen = 0; // report lines of this block up to the current step
            for (int s = 0; s < anzahl; ++s) {
                const float ts = b.t[s];
                const float p = b.p[s];
                if (b.q1Da[s])
                    q1 = b.q1[s];
                if (b.q2Da[s])
                    q2 = b.q2[s];

                // A pressure that is not a number ends the run like a
                // negative one; infinities fall under the two range checks.
                // The block's lines before this step are kept.
                const char* grund = nullptr;
                if (p < 0 || std::isnan(p))
                    grund = "ABBRUCH!! DER DRUCK WIRD NEGATIV";
                else if (p > 2000)
                    grund = "ABBRUCH!! DER DRUCK IST GRÖSSER ALS 2000 BAR";
                if (grund != nullptr) {
                    m_arrErgebnis.Anhaengen(b.text.data(), b.zeilenEnde, static_cast<size_t>(zeilen));
                    GetMessages().Notice(grund);
                    abbruch = true;
                    break;
                }

                if (n == 0) {
                    pmin = p;
                    pmax = p;
                } else {
                    if (p > pmax)
                        pmax = p;
                    if (p < pmin)
                        pmin = p;
                }
                if (b.berichtet[s])
                    ++zeilen;

                if (i < kMaxPunkte) {
                    // A graph point: pressure y at time x with the current
                    // rates.
                    auto punkt = [&](float x, float y) {
                        m_fX[i] = x;
                        m_fX1[i] = x;
                        m_fY[i] = y;
                        m_fY1[i] = q1;
                        if (nBohrungen > 1) {
                            m_fX2[i] = x;
                            m_fY2[i] = q2;
                        }
                        ++i;
                        q1Letzter = q1;
                        q2Letzter = q2;
                    };
                    // The rate curve steps vertically at the earlier time.
                    if (i > 0 && (q1 != q1Letzter || (nBohrungen > 1 && q2 != q2Letzter)))
                        punkt(ts - schritt, pLetzter);
                    if (i < kMaxPunkte) {
                        punkt(ts, p);
                        pLetzter = p;
                    }
                    m_MaxWerte = i;
                    m_Max2Werte = i;
                }
                ++n;
            }
            if (!abbruch)
                m_arrErgebnis.Uebernehmen(
                    std::move(b.puffer), b.pufferGroesse, b.zeilenEnde, static_cast<size_t>(b.zeilen));
            if (steuerung != nullptr) {
                gerechnet += anzahl;
                steuerung->SetzeFortschritt(
                    std::min(1.0, static_cast<double>(gerechnet) / geschaetztSchritte));
            }
        }
        if (abbruch || abgebrochen)
            break;
        loslassen(w);
        starten(w); // the wave after the other one, if there is any left
    }
    // (Aufraeumen lets the threads skip what is left and lets the waves go.)

    m_arrErgebnis.push_back("    BERECHNUNG ABGESCHLOSSEN");
    m_arrErgebnis.push_back(Format("    ANFANGSDRUCK(BAR):%7.2f", m_fStartdruck));
    m_arrErgebnis.push_back(Format("    MIN.DRUCK   (BAR):%7.2f", pmin));
    m_arrErgebnis.push_back(Format("    MAX.DRUCK   (BAR):%7.2f", pmax));

    m_strAchseX = tage ? "Zeit in Tagen" : "Zeit in Stunden";
    m_strAchseY = "Druck(Bar)";
    m_strAchseY1 = "Rate(m3/Tag)";
    m_strLegendeY = "Druck (Bar)";
    m_strLegendeY1 = "Rate 1.Bohrung (m3/Tag)";
    m_strLegendeY2 = "Rate 2.Bohrung (m3/Tag)";
    m_bNeueWerte = 1;
}
