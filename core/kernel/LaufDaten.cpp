#include "core/kernel/LaufDaten.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "core/kernel/KernelZahlText.h"

namespace {

constexpr int kBlock = KernelDruck::kBlock;

// Steps a computation of a block that another thread may finish first works
// on between two looks at whether it has.
constexpr int kStueckchen = 32;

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

// The longest result line: "  %6.1f %9.3f", with detail " %7.2f" per
// column (at most 48 characters a number).
constexpr size_t kZeilenAnfang = 2 + 48 + 1 + 48;
constexpr size_t kJeSpalte = 1 + 48;

// A result line at out; returns its end.
char* ZeileSchreiben(char* out, float t, float p, const float* dp, int spalten)
{
    char* e = out;
    *e++ = ' ';
    *e++ = ' ';
    e = KernelFestkomma(e, t, 6, 1);
    *e++ = ' ';
    e = KernelFestkomma(e, p, 9, 3);
    for (int k = 0; k < spalten && k < 22; ++k) {
        *e++ = ' ';
        e = KernelFestkomma(e, dp[k], 7, 2);
    }
    return e;
}

// The pressures of the block's steps, in pieces between which a computation
// that may lose the race looks whether it has.
bool DrueckeRechnen(const LaufDaten& l, BlockErgebnis& e, const std::atomic<BlockErgebnis*>* vorher)
{
    const int n = e.anzahl;
    const int stueck = vorher != nullptr ? kStueckchen : kBlock;
    for (int s0 = 0; s0 < n; s0 += stueck) {
        if (l.halt.load(std::memory_order_relaxed)
            || (vorher != nullptr && vorher->load(std::memory_order_relaxed) != nullptr))
            return false;
        const int m = std::min(stueck, n - s0);
        l.kern.Druecke(e.t + s0, m, e.p + s0,
            l.spalten > 0 ? e.dp.data() + static_cast<std::size_t>(s0) * l.spalten : nullptr, l.spalten);
    }
    return true;
}

// The report lines of the block's reported steps, and their copy for the
// report to take over (the copy, and the first touch of fresh memory, is
// made here, on the thread of the block).
void ZeilenSchreiben(const LaufDaten& l, const BlockStueck& st, BlockErgebnis& e)
{
    // Written straight into the block's scratch (room for the longest lines,
    // kept with the result for the next block), then copied once.
    const size_t platz = static_cast<size_t>(e.anzahl)
        * (kZeilenAnfang + static_cast<size_t>(std::min(l.spalten, 22)) * kJeSpalte);
    if (e.textPlatz < platz) {
        e.text.reset(new char[platz]);
        e.textPlatz = platz;
    }
    char* const anfang = e.text.get();
    char* ende = anfang;
    int64_t rest = st.n0 % l.ausgabe; // steps since the last reported one
    for (int s = 0; s < e.anzahl; ++s) {
        e.berichtet[s] = rest == 0;
        if (e.berichtet[s]) {
            ende = ZeileSchreiben(ende, e.t[s], e.p[s],
                l.spalten > 0 ? &e.dp[static_cast<std::size_t>(s) * l.spalten] : nullptr, l.spalten);
            e.zeilenEnde[e.zeilen++] = static_cast<uint32_t>(ende - anfang);
        }
        if (++rest == l.ausgabe)
            rest = 0;
    }
    e.pufferGroesse = static_cast<size_t>(ende - anfang);
    e.puffer.reset(e.pufferGroesse > 0 ? new char[e.pufferGroesse] : nullptr);
    if (e.pufferGroesse > 0)
        std::memcpy(e.puffer.get(), anfang, e.pufferGroesse);
}

} // namespace

LaufDaten::LaufDaten(const KernelEingabe& eingabe, int spalten_, int ausgabe_, float schritt_)
    : kern(eingabe)
    , bisZeit(eingabe.m_fBisZeit, eingabe.m_fBisZeit + KernelEingabe::kMaxSchema)
    , rate(eingabe.m_fRate, eingabe.m_fRate + KernelEingabe::kMaxSchema)
    , spalten(spalten_)
    , ausgabe(ausgabe_)
    , schritt(schritt_)
{
}

std::unique_ptr<BlockErgebnis> LaufDaten::Nehmen()
{
    {
        std::lock_guard<std::mutex> sperre(m_sperre);
        if (!m_vorrat.empty()) {
            std::unique_ptr<BlockErgebnis> e = std::move(m_vorrat.back());
            m_vorrat.pop_back();
            return e;
        }
    }
    return std::make_unique<BlockErgebnis>(spalten);
}

void LaufDaten::Zurueck(std::unique_ptr<BlockErgebnis> e) noexcept
{
    if (!e)
        return;
    std::lock_guard<std::mutex> sperre(m_sperre);
    // With no memory left for the list the buffer is freed instead: this is
    // called from destructors, where a throw would end the program.
    try {
        m_vorrat.push_back(std::move(e));
    } catch (const std::bad_alloc&) {
    }
}

bool BlockRechnen(
    const LaufDaten& l, const BlockStueck& st, BlockErgebnis& e, const std::atomic<BlockErgebnis*>* vorher)
{
    e.zeilen = 0;
    e.anzahl = st.anzahl;
    const int n = st.anzahl;
    float t = st.t0;
    for (int s = 0; s < n; ++s) {
        e.t[s] = t;
        t = t + l.schritt;
    }
    if (!DrueckeRechnen(l, e, vorher))
        return false;
    const int nb = l.kern.Bohrungen();
    for (int s = 0; s < n; ++s) {
        e.q1Da[s] = nb > 0
            && RateZurZeit(
                l.bisZeit.data(), l.rate.data(), l.kern.Erster(0), l.kern.Ende(0), e.t[s], e.q1[s]);
        e.q2Da[s] = nb > 1
            && RateZurZeit(
                l.bisZeit.data(), l.rate.data(), l.kern.Erster(1), l.kern.Ende(1), e.t[s], e.q2[s]);
    }
    ZeilenSchreiben(l, st, e);
    return true;
}
