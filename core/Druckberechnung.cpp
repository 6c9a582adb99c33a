#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/CKorvelinDoc.h"
#include "core/KernelArbeiter.h"
#include "core/KernelDruck.h"
#include "core/KernelZahlText.h"
#include "core/LaufSteuerung.h"
#include "platform/Format.h"

namespace {

constexpr int kBlock = KernelDruck::kBlock;
// Blocks handed to the threads at once: enough to keep them all busy, few
// enough that an abort wastes little and the buffers stay small.
constexpr int kWelle = 64;

// Displayed rate of a well at time t: the rate of the (last) entry whose
// period contains t. False when no period does; the rate then stays as it
// was.
bool RateZurZeit(const KorvelinRecord& r, int erster, int ende, float t, float& q)
{
    bool gefunden = false;
    for (int j = erster; j < ende; ++j) {
        const bool imZeitraum
            = j == erster ? t <= r.m_fBisZeit[j] : r.m_fBisZeit[j - 1] < t && t <= r.m_fBisZeit[j];
        if (imZeitraum) {
            q = r.m_fRate[j];
            gefunden = true;
        }
    }
    return gefunden;
}

// Everything of up to kBlock consecutive steps that does not depend on the
// steps before them: time, pressure, pressure changes, the displayed rates
// where a period contains the time, and the report lines (for every step
// that is reported, whether or not the run gets that far).
struct Block {
    int anzahl = 0;
    int64_t n0 = 0; // number of the first step
    std::atomic<bool> fertig { false }; // computed (or skipped after the end of the run)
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

struct Lauf {
    const KernelDruck& kern;
    const KorvelinRecord& rec;
    int spalten;
    int64_t ausgabe;
    LaufSteuerung* steuerung;
    double geschaetzt; // steps the run is expected to have
    std::atomic<int64_t> gerechnet { 0 };
    std::atomic<bool> halt { false }; // the run ended: blocks not yet begun are not needed
};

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

void BlockRechnen(Lauf& l, Block& b)
{
    b.zeilen = 0;
    if (l.halt.load(std::memory_order_relaxed) || (l.steuerung != nullptr && l.steuerung->Abgebrochen()))
        return;
    const int n = b.anzahl;
    l.kern.Druecke(b.t, n, b.p, l.spalten > 0 ? b.dp.data() : nullptr, l.spalten);
    const int nb = l.kern.Bohrungen();
    for (int s = 0; s < n; ++s) {
        b.q1Da[s] = nb > 0 && RateZurZeit(l.rec, l.kern.Erster(0), l.kern.Ende(0), b.t[s], b.q1[s]);
        b.q2Da[s] = nb > 1 && RateZurZeit(l.rec, l.kern.Erster(1), l.kern.Ende(1), b.t[s], b.q2[s]);
    }
    b.text.clear();
    int64_t rest = b.n0 % l.ausgabe; // steps since the last reported one
    for (int s = 0; s < n; ++s) {
        b.berichtet[s] = rest == 0;
        if (b.berichtet[s]) {
            ZeileAnhaengen(b.text, b.t[s], b.p[s], l.spalten > 0 ? &b.dp[s * l.spalten] : nullptr, l.spalten);
            b.zeilenEnde[b.zeilen++] = static_cast<uint32_t>(b.text.size());
        }
        if (++rest == l.ausgabe)
            rest = 0;
    }
    // The report takes the text over as it is; the copy (and the first touch
    // of fresh memory) is made here, on the thread of the block.
    b.pufferGroesse = b.text.size();
    b.puffer.reset(b.pufferGroesse > 0 ? new char[b.pufferGroesse] : nullptr);
    if (b.pufferGroesse > 0)
        std::memcpy(b.puffer.get(), b.text.data(), b.pufferGroesse);
    if (l.steuerung != nullptr) {
        const int64_t fertig = l.gerechnet.fetch_add(n) + n;
        l.steuerung->SetzeFortschritt(std::min(1.0, static_cast<double>(fertig) / l.geschaetzt));
    }
}

// A wave of blocks handed to the threads at once.
struct Welle {
    std::vector<std::unique_ptr<Block>> bloecke;
    int anzahl = 0; // blocks in use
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
    const KernelDruck kern(*this);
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

    Lauf lauf { kern, *this, spalten, ausgabe, steuerung,
        std::isfinite(schritte) && schritte >= 1 ? schritte : 1.0 };
    // Blocks are made when a wave first needs them, their arrays left
    // unset (every field is written before it is read).
    Welle wellen[2];
    for (Welle& w : wellen)
        w.bloecke.resize(kWelle);

    // Step times. The loop also ends when the time no longer advances (a step
    // below half a unit of the last place of t), since the end time could
    // then never be reached.
    float t = m_fStartzeit;
    bool weiter = t <= ende;
    int64_t naechsterSchritt = 0;
    KernelArbeiter& arbeiter = KernelArbeiter::Gemeinsam();
    // Fills a wave with the next step times and hands it to the threads.
    auto starten = [&](Welle& w) {
        w.anzahl = 0;
        while (weiter && w.anzahl < kWelle) {
            auto& platz = w.bloecke[w.anzahl++];
            if (!platz) {
                platz.reset(new Block);
                platz->dp.resize(static_cast<size_t>(kBlock) * static_cast<size_t>(spalten));
            }
            Block& b = *platz;
            b.anzahl = 0;
            b.n0 = naechsterSchritt;
            b.fertig.store(false, std::memory_order_relaxed);
            // Towards the end the blocks get smaller, so that the threads
            // finish together (the last steps are often the most work).
            int groesse = blockSchritte;
            const double rest = schritte - static_cast<double>(naechsterSchritt);
            if (faeden > 1 && rest < static_cast<double>(blockSchritte) * faeden * 4)
                groesse = std::clamp(
                    static_cast<int>(std::ceil(rest / (faeden * 4.0) / 16)) * 16, 16, blockSchritte);
            while (weiter && b.anzahl < groesse) {
                b.t[b.anzahl++] = t;
                const float naechste = t + schritt;
                weiter = naechste > t && naechste <= ende;
                t = naechste;
            }
            naechsterSchritt += b.anzahl;
        }
        if (w.anzahl > 0) {
            arbeiter.Starten(w.auftrag, w.anzahl, [&lauf, &w](int bi) {
                Block& b = *w.bloecke[bi];
                BlockRechnen(lauf, b);
                b.fertig.store(true, std::memory_order_release);
            });
            w.gestartet = true;
        }
    };
    auto warten = [&](Welle& w) {
        if (w.gestartet) {
            w.gestartet = false;
            arbeiter.Warten(w.auftrag);
        }
    };
    // Started waves are always waited for, also when the pass below throws.
    struct Aufraeumen {
        Lauf& lauf;
        Welle* wellen;
        KernelArbeiter& arbeiter;
        ~Aufraeumen()
        {
            lauf.halt.store(true);
            for (int w = 0; w < 2; ++w) {
                if (wellen[w].gestartet) {
                    wellen[w].gestartet = false;
                    try {
                        arbeiter.Warten(wellen[w].auftrag);
                    } catch (...) {
                    }
                }
            }
        }
    } aufraeumen { lauf, wellen, arbeiter };

    // Two waves under way: the threads go on with the second while this
    // thread writes the first, block by block as they are done (computing
    // blocks itself while it waits), and so on.
    starten(wellen[0]);
    starten(wellen[1]);
    bool abbruch = false;
    bool abgebrochen = false;
    int64_t n = 0;
    for (int aktuell = 0; wellen[aktuell].gestartet && !abbruch && !abgebrochen; aktuell = 1 - aktuell) {
        Welle& w = wellen[aktuell];
        for (int bi = 0; bi < w.anzahl && !abbruch; ++bi) {
            Block& b = *w.bloecke[bi];
            while (!b.fertig.load(std::memory_order_acquire)) {
                if (!arbeiter.Helfen())
                    std::this_thread::yield();
            }
            if (steuerung != nullptr && steuerung->Abgebrochen()) {
                abgebrochen = true;
                break;
            }
            int zeilen = 0; // report lines of this block up to the current step
            for (int s = 0; s < b.anzahl; ++s) {
                const float ts = b.t[s];
                const float p = b.p[s];
                if (b.q1Da[s])
                    q1 = b.q1[s];
                if (b.q2Da[s])
                    q2 = b.q2[s];

                // A pressure that is not a number ends the run like a
                // negative one; infinities fall under the two range checks.
                if (p < 0 || std::isnan(p)) {
                    m_arrErgebnis.Anhaengen(b.text.data(), b.zeilenEnde, static_cast<size_t>(zeilen));
                    GetMessages().Notice("ABBRUCH!! DER DRUCK WIRD NEGATIV");
                    abbruch = true;
                    break;
                }
                if (p > 2000) {
                    m_arrErgebnis.Anhaengen(b.text.data(), b.zeilenEnde, static_cast<size_t>(zeilen));
                    GetMessages().Notice("ABBRUCH!! DER DRUCK IST GRÖSSER ALS 2000 BAR");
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
                    const bool wechsel = i > 0 && (q1 != q1Letzter || (nBohrungen > 1 && q2 != q2Letzter));
                    if (wechsel) {
                        // The rate curve steps vertically at the earlier time.
                        const float tStufe = ts - schritt;
                        m_fX[i] = tStufe;
                        m_fX1[i] = tStufe;
                        m_fY[i] = pLetzter;
                        m_fY1[i] = q1;
                        if (nBohrungen > 1) {
                            m_fX2[i] = tStufe;
                            m_fY2[i] = q2;
                        }
                        ++i;
                        q1Letzter = q1;
                        q2Letzter = q2;
                    }
                    if (i < kMaxPunkte) {
                        m_fX[i] = ts;
                        m_fX1[i] = ts;
                        m_fY[i] = p;
                        m_fY1[i] = q1;
                        if (nBohrungen > 1) {
                            m_fX2[i] = ts;
                            m_fY2[i] = q2;
                        }
                        ++i;
                        pLetzter = p;
                        q1Letzter = q1;
                        q2Letzter = q2;
                    }
                    m_MaxWerte = i;
                    m_Max2Werte = i;
                }
                ++n;
            }
            if (!abbruch)
                m_arrErgebnis.Uebernehmen(
                    std::move(b.puffer), b.pufferGroesse, b.zeilenEnde, static_cast<size_t>(b.zeilen));
        }
        warten(w);
        if (!abbruch && !abgebrochen)
            starten(w); // the wave after the other one, if there is any left
    }
    // (Aufraeumen lets the threads skip what is left and waits for them.)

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
