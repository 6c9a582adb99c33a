// The ratios the speed figures are stated in, each measured in interleaved
// rounds in this run (median and range over the rounds): the default thread
// count against one thread on the quiet machine and with an exp load on
// every processor, and all threads against one as a share of the pool's
// ceiling (pure lane work of W2's size) measured in the same rounds.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Arbeitslast.h"
#include "BenchHilfen.h"
#include "core/CKorvelinDoc.h"
#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/KernelDruck.h"
#include "core/kernel/KernelLauf.h"

namespace {

constexpr int kRunden = 7;
constexpr int kJe = 3;

// The threads a run of the record chooses now.
int StandardFaeden(const Arbeitslast& a)
{
    KorvelinRecord r;
    Laufzustand(a.vorlage, r);
    const int spalten = r.m_bDetail == 0 ? 0 : std::clamp(r.m_nBohrungen, 0, 22);
    const KernelLauf lauf(
        r, spalten, std::max(r.m_nAusgabe, 1), r.m_fStartzeit, r.m_fEndzeit, r.m_fRechenschritt);
    return lauf.Faeden();
}

// A whole run of the record on `faeden` threads (0: the default count).
std::function<void()> Lauf(const Arbeitslast& a, CKorvelinDoc& doc, int faeden)
{
    return [&a, &doc, faeden] {
        KernelArbeiter::SetzeFaeden(faeden);
        static_cast<KorvelinRecord&>(doc) = a.vorlage;
        doc.Berechnung();
        KernelArbeiter::SetzeFaeden(0);
    };
}

// The pool's ceiling: 128 tasks of pure lane work, as Decke in KorvelinBench.
std::function<void()> Decke(int faeden)
{
    return [faeden] {
        static const std::vector<double> u = Spanne();
        static std::vector<std::vector<double>> e(128, std::vector<double>(u.size()));
        KernelArbeiter::SetzeFaeden(faeden);
        KernelArbeiter::Gemeinsam().Fuer(128, [&](int i) {
            for (int w = 0; w < 4; ++w)
                KernelDruck::EiFuer(
                    u.data(), e[i].data(), static_cast<int>(u.size()), KernelDruck::Gewaehlt());
        });
        KernelArbeiter::SetzeFaeden(0);
    };
}

// Per round: (t1 / tAlle) / (d1 / dAlle).
Paare AnteilDerDecke(const Runden& r)
{
    Paare p;
    for (const std::vector<double>& t : r.Zeiten())
        p.verhaeltnisse.push_back((t[0] / t[2]) / (t[3] / t[4]));
    return p;
}

} // namespace

void PaareZusammenfassen(const std::vector<Arbeitslast>& lasten)
{
    const int alle = KernelArbeiter::Faeden();
    std::printf(
        "\n=== In verschränkten Runden gemessen (Median, Spanne; je Runde das Beste von %d Läufen)\n", kJe);
    for (const Arbeitslast& a : lasten) {
        StilleMeldungen still;
        CKorvelinDoc doc(still);
        const int standard = StandardFaeden(a);
        const Runden ruhig(
            kRunden, kJe, { Lauf(a, doc, 1), Lauf(a, doc, 0), Lauf(a, doc, alle), Decke(1), Decke(alle) });
        std::unique_ptr<Runden> geladen;
        {
            const Belastung last(alle);
            geladen = std::make_unique<Runden>(
                kRunden, kJe, std::vector<std::function<void()>> { Lauf(a, doc, 1), Lauf(a, doc, 0) });
        }
        std::printf("  %s: Standard (%d Fäden ruhig) gegen 1 Faden: ruhig %s, geladen %s\n", a.name.c_str(),
            standard, Verhaeltnis(ruhig, 1, 0).Text().c_str(), Verhaeltnis(*geladen, 1, 0).Text().c_str());
        std::printf("      %d Fäden gegen 1: %s; Decke %s; Anteil der Decke %s\n", alle,
            Verhaeltnis(ruhig, 2, 0).Text().c_str(), Verhaeltnis(ruhig, 4, 3).Text().c_str(),
            AnteilDerDecke(ruhig).Text().c_str());
    }
}
