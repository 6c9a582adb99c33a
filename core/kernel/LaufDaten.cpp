#include "core/kernel/LaufDaten.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

#include "core/kernel/Druckspanne.h"
#include "core/kernel/KernelZahlText.h"
#include "core/kernel/Zeitkette.h"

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

// n copies of v from a, four at a time.
void FloatsFuellen(float* a, int n, float v)
{
    int i = 0;
#if defined(__GNUC__)
    typedef float V4f __attribute__((vector_size(16)));
    const V4f x = { v, v, v, v };
    for (; i + 4 <= n; i += 4)
        std::memcpy(a + i, &x, sizeof x);
#endif
    for (; i < n; ++i)
        a[i] = v;
}

// The same for the times of a block, which ascend strictly (the chain of a
// run ends where it would not grow), where the well's until-times ascend too
// (equal ones allowed): the period containing t is then that of the first
// entry whose until-time is at least t, and it moves only forward with t, a
// run of steps at a time.
void RatenAufsteigend(
    const float* bisZeit, const float* rate, int erster, int ende, const float* t, int n, float* q, bool* da)
{
    int j = erster;
    int s = 0;
    while (s < n) {
        while (j < ende && bisZeit[j] < t[s])
            ++j;
        if (j == ende) {
            std::fill(da + s, da + n, false);
            return;
        }
        const int bis = static_cast<int>(std::upper_bound(t + s, t + n, bisZeit[j]) - t);
        FloatsFuellen(q + s, bis - s, rate[j]);
        std::memset(da + s, 1, static_cast<size_t>(bis - s));
        s = bis;
    }
}

// The last of n flags that is set, -1 for none.
int Zuletzt(const bool* da, int n)
{
    int s = n - 1;
    while (s >= 0 && !da[s])
        --s;
    return s;
}

// Whether the until-times of entries erster..ende ascend (NaN does not).
bool Aufsteigend(const std::vector<float>& bisZeit, int erster, int ende)
{
    for (int j = erster + 1; j < ende; ++j)
        if (!(bisZeit[j - 1] <= bisZeit[j]))
            return false;
    return true;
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
    // Every ausgabe-th step of the run, counted from its first.
    std::fill(e.berichtet, e.berichtet + e.anzahl, false);
    const int64_t rest = st.n0 % l.ausgabe; // steps since the last reported one
    for (int64_t s = rest == 0 ? 0 : l.ausgabe - rest; s < e.anzahl; s += l.ausgabe) {
        e.berichtet[s] = true;
        ende = ZeileSchreiben(ende, e.t[s], e.p[s],
            l.spalten > 0 ? &e.dp[static_cast<std::size_t>(s) * l.spalten] : nullptr, l.spalten);
        e.zeilenEnde[e.zeilen++] = static_cast<uint32_t>(ende - anfang);
    }
    const size_t text = static_cast<size_t>(ende - anfang);
    e.pufferEnden = (text + 3) / 4 * 4;
    e.pufferGroesse = e.zeilen > 0 ? e.pufferEnden + sizeof(uint32_t) * static_cast<size_t>(e.zeilen) : 0;
    e.puffer = e.pufferGroesse > 0 ? l.speicher.Nehmen(e.pufferGroesse) : Blockspeicher::Stueck {};
    if (e.pufferGroesse > 0) {
        std::memcpy(e.puffer.daten, anfang, text);
        std::memcpy(
            e.puffer.daten + e.pufferEnden, e.zeilenEnde, sizeof(uint32_t) * static_cast<size_t>(e.zeilen));
    }
}

} // namespace

LaufDaten::LaufDaten(
    const KernelEingabe& eingabe, int spalten_, int ausgabe_, float schritt_, double berichtBytes)
    : kern(eingabe)
    , bisZeit(eingabe.m_fBisZeit, eingabe.m_fBisZeit + KernelEingabe::kMaxSchema)
    , rate(eingabe.m_fRate, eingabe.m_fRate + KernelEingabe::kMaxSchema)
    , spalten(spalten_)
    , ausgabe(ausgabe_)
    , schritt(schritt_)
    , speicher(berichtBytes)
    , aufsteigend { kern.Bohrungen() > 0 && Aufsteigend(bisZeit, kern.Erster(0), kern.Ende(0)),
        kern.Bohrungen() > 1 && Aufsteigend(bisZeit, kern.Erster(1), kern.Ende(1)) }
{
}

std::unique_ptr<BlockErgebnis> LaufDaten::Nehmen()
{
    {
        std::lock_guard<Spinsperre> sperre(m_sperre);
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
    std::lock_guard<Spinsperre> sperre(m_sperre);
    // With no memory left for the list the buffer is freed instead: this is
    // called from destructors, where a throw would end the program.
    try {
        m_vorrat.push_back(std::move(e));
    } catch (const std::bad_alloc&) {
    }
}

void LaufDaten::Zurueck(std::unique_ptr<BlockErgebnis>* e, int n) noexcept
{
    std::lock_guard<Spinsperre> sperre(m_sperre);
    try {
        m_vorrat.reserve(m_vorrat.size() + static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            if (e[i])
                m_vorrat.push_back(std::move(e[i]));
    } catch (const std::bad_alloc&) {
    }
}

bool BlockRechnen(
    const LaufDaten& l, const BlockStueck& st, BlockErgebnis& e, const std::atomic<BlockErgebnis*>* vorher)
{
    e.zeilen = 0;
    e.anzahl = st.anzahl;
    const int n = st.anzahl;
    zeitkette::Fuellen(st.t0, l.schritt, n, e.t);
    if (!DrueckeRechnen(l, e, vorher))
        return false;
    const int nb = l.kern.Bohrungen();
    float* const q[2] = { e.q1, e.q2 };
    bool* const da[2] = { e.q1Da, e.q2Da };
    for (int k = 0; k < 2; ++k) {
        if (k >= nb) {
            std::fill(da[k], da[k] + n, false);
        } else if (l.aufsteigend[k]) {
            RatenAufsteigend(
                l.bisZeit.data(), l.rate.data(), l.kern.Erster(k), l.kern.Ende(k), e.t, n, q[k], da[k]);
        } else {
            for (int s = 0; s < n; ++s)
                da[k][s] = RateZurZeit(
                    l.bisZeit.data(), l.rate.data(), l.kern.Erster(k), l.kern.Ende(k), e.t[s], q[k][s]);
        }
    }
    e.q1Zuletzt = nb > 0 ? Zuletzt(e.q1Da, n) : -1;
    e.q2Zuletzt = nb > 1 ? Zuletzt(e.q2Da, n) : -1;
    e.pMin = n > 0 ? e.p[0] : 0.0f;
    e.pMax = e.pMin;
    e.imBereich = n > 0 && druckspanne::ImBereich(e.p, n, e.pMin, e.pMax);
    ZeilenSchreiben(l, st, e);
    return true;
}
