#include "core/kernel/KernelDruck.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "core/kernel/Ei.h"
#include "core/kernel/KernelBlock.h"
#include "core/kernel/KernelEi.h"
#include "core/kernel/KernelScheibe.h"
#include "core/kernel/Konstanten.h"

static_assert(KernelEingabe::kMaxSchema + 1 <= kKernelMaxZeiten, "every until-time and 0");

KernelDruck::KernelDruck(const KernelEingabe& eingabe)
{
    WerteSetzen(eingabe);
    // The rate changes in single precision: the reports' digits depend on
    // the float differences of the rates.
    RatenwechselTabelle<float> r = RatenwechselAufstellen<float>(eingabe.m_nSpiegelModus,
        eingabe.m_nBohrungen, eingabe.m_nRatenwechsel, eingabe.m_fRate, eingabe.m_fBisZeit);
    m_zeiten = std::move(r.zeiten);
    m_eintraege.reserve(r.wechsel.size());
    for (const Ratenwechsel<float>& w : r.wechsel)
        m_eintraege.push_back({ w.bisVorher, w.dq, w.zeit });
    m_bohrungen.reserve(r.bohrungen.size());
    for (const RatenwechselBohrung& rb : r.bohrungen) {
        const int k = static_cast<int>(m_bohrungen.size());
        KernelBohrung b;
        b.rr = static_cast<double>(eingabe.m_fAbstand[k]) * eingabe.m_fAbstand[k];
        b.erster = rb.erster;
        b.ende = rb.ende;
        b.tabelleErster = rb.scheibe.erster;
        b.tabelleEnde = rb.scheibe.ende;
        m_bohrungen.push_back(b);
    }
}

void KernelDruck::WerteSetzen(const KernelEingabe& eingabe)
{
    // Working values in the precision that the reports' digits depend on:
    // T and eta in single precision, everything of the superposition sum in
    // double. Each operation is written out in this order, left to right,
    // because a different order changes the last bits:
    //   T   = (k * h) / mu                          single
    //   eta = k / (((phi * mu) * c) / 100000)       single
    //   dt  = t - until-time                        single
    //   u   = (r * r) / (((3.6 * eta) * dt) * F) * 2500          double
    //   dp  = ((B * 9.329) * S) / T                 double, rounded to single
    //   p   = ((t * trend) + start) + sum of dp     single, wells in run order
    const float T = eingabe.m_fPermeabilitaet * eingabe.m_fMaechtigkeit / eingabe.m_fViskositaet;
    const float eta = eingabe.m_fPermeabilitaet
        / (eingabe.m_fPorositaet * eingabe.m_fViskositaet * eingabe.m_fKompressibilitaet
            / kKompressibilitaetsEinheit);
    const int F = eingabe.m_bTage ? kStundenProTag : 1;
    m_eta36 = kEtaFaktor * eta;
    m_F = F;
    m_faktor = eingabe.m_fFormationsvolumenfaktor * kDruckFaktor;
    m_T = T;
    m_trend = eingabe.m_fDrucktrend;
    m_start = eingabe.m_fStartdruck;
}

int64_t KernelDruck::Auswertungen(float t) const
{
    int64_t n = 0;
    for (const KernelEintrag& e : m_eintraege)
        n += t - e.bisVorher > 0.0f;
    return n;
}

// The one-value loop. The order of every sum is that of the reports: entries
// of a well in table order, wells in run order, the pressure changes summed in
// single precision.
void KernelDruck::BlockSkalar(const float* t, int n, float* p, float* dp, int spalten) const
{
    const int nb = Bohrungen();
    for (int s = 0; s < n; ++s) {
        float summe = 0.0f;
        for (int k = 0; k < nb; ++k) {
            const KernelBohrung& b = m_bohrungen[k];
            double S = 0.0;
            for (int32_t j = b.erster; j < b.ende; ++j) {
                const KernelEintrag& e = m_eintraege[j];
                // Delta t in single precision, as t and the until-times are.
                const float dt = t[s] - e.bisVorher;
                if (dt > 0.0f) {
                    const double u = b.rr / (m_eta36 * dt * m_F) * kUFaktor;
                    S = S - kernel_ei::Ei(u) * e.dq;
                }
            }
            const float dpk = static_cast<float>(m_faktor * S / m_T);
            if (k < spalten)
                dp[s * spalten + k] = dpk;
            summe += dpk;
        }
        for (int k = nb; k < spalten; ++k)
            dp[s * spalten + k] = 0.0f;
        // Left to right in single precision: (t * trend + start) + sum.
        float q = t[s] * m_trend;
        q = q + m_start;
        p[s] = q + summe;
    }
}

KernelBlockDaten KernelDruck::Daten() const
{
    KernelBlockDaten d;
    d.eintraege = m_eintraege.data();
    d.bohrungen = m_bohrungen.data();
    d.nBohrungen = Bohrungen();
    d.zeiten = m_zeiten.data();
    d.nZeiten = static_cast<int>(m_zeiten.size());
    d.eta36 = m_eta36;
    d.F = m_F;
    d.faktor = m_faktor;
    d.T = m_T;
    d.trend = m_trend;
    d.start = m_start;
    return d;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KORVELIN_X86 1
namespace {
typedef double V4d __attribute__((vector_size(32)));
typedef float V4f __attribute__((vector_size(16)));

// Four steps in the lanes of an AVX2 register.
struct Lanes4 {
    using V = V4d;
    static constexpr int W = 4;
    static KORVELIN_INLINE V Lade(const float* t, float bis)
    {
        V4f f;
        std::memcpy(&f, t, sizeof f);
        return __builtin_convertvector(f - bis, V4d);
    }
    static KORVELIN_INLINE void AlsFloat(V x, float* aus)
    {
        const V4f f = __builtin_convertvector(x, V4f);
        std::memcpy(aus, &f, sizeof f);
    }
    // summe + x in single precision.
    static KORVELIN_INLINE void AlsFloatDazu(V x, float* summe)
    {
        V4f f;
        std::memcpy(&f, summe, sizeof f);
        f = f + __builtin_convertvector(x, V4f);
        std::memcpy(summe, &f, sizeof f);
    }
};

// Sixteen steps in four AVX2 registers side by side: more independent
// chains of dependent operations for the processor to overlap (sixteen
// measured best).
using Lanes4x4 = kernel_block::Doppelt<kernel_block::Doppelt<Lanes4>>;
} // namespace

// Takes only pointers, so that the call from the AVX2 function below passes
// no vector argument across the instruction-set boundary (clang refuses that).
static KORVELIN_INLINE void EiFeld4(const double* u, double* ei, int n)
{
    for (int i = 0; i + 4 <= n; i += 4) {
        V4d x;
        std::memcpy(&x, u + i, sizeof x);
        const V4d e = kernel_ei::EiVektor(x, (x == x) | (x != x)); // every lane
        std::memcpy(ei + i, &e, sizeof e);
    }
}

__attribute__((target("avx2"))) static void EiAvx2(const double* u, double* ei, int n)
{
    EiFeld4(u, ei, n);
}

__attribute__((target("avx2"))) void KernelDruck::BlockAvx2(
    const float* t, int n, float* p, float* dp, int spalten) const
{
    kernel_block::Rechnen<Lanes4x4>(Daten(), t, n, p, dp, spalten);
}
#else
void KernelDruck::BlockAvx2(const float* t, int n, float* p, float* dp, int spalten) const
{
    BlockSkalar(t, n, p, dp, spalten);
}
#endif

namespace {

KernelDruck::Befehlssatz Erkennen()
{
#ifdef KORVELIN_X86
    __builtin_cpu_init();
#if !defined(__clang__)
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq"))
        return KernelDruck::Befehlssatz::Avx512;
#endif
    if (__builtin_cpu_supports("avx2"))
        return KernelDruck::Befehlssatz::Avx2;
#endif
    return KernelDruck::Befehlssatz::Skalar;
}

KernelDruck::Befehlssatz Begrenzt(KernelDruck::Befehlssatz satz)
{
    return std::min(satz, KernelDruck::Verfuegbar());
}

KernelDruck::Befehlssatz AusUmgebung()
{
    const char* wert = std::getenv("KORVELIN_SIMD");
    const std::string w = wert ? wert : "";
    if (w == "skalar")
        return KernelDruck::Befehlssatz::Skalar;
    if (w == "avx2")
        return Begrenzt(KernelDruck::Befehlssatz::Avx2);
    if (w == "avx512")
        return Begrenzt(KernelDruck::Befehlssatz::Avx512);
    return KernelDruck::Verfuegbar();
}

std::atomic<int>& Wahl()
{
    static std::atomic<int> wahl { static_cast<int>(AusUmgebung()) };
    return wahl;
}

} // namespace

KernelDruck::Befehlssatz KernelDruck::Verfuegbar()
{
    static const Befehlssatz satz = Erkennen();
    return satz;
}

KernelDruck::Befehlssatz KernelDruck::Gewaehlt()
{
    return static_cast<Befehlssatz>(Wahl().load());
}

void KernelDruck::Waehlen(Befehlssatz satz)
{
    Wahl().store(static_cast<int>(Begrenzt(satz)));
}

const char* KernelDruck::Name(Befehlssatz satz)
{
    switch (satz) {
    case Befehlssatz::Avx2:
        return "avx2";
    case Befehlssatz::Avx512:
        return "avx512";
    default:
        return "skalar";
    }
}

void KernelDruck::EiFuer(const double* u, double* ei, int n, Befehlssatz satz)
{
    // Whole vectors in the lanes, the rest one by one.
    int ganz = 0;
#ifdef KORVELIN_X86
    switch (Begrenzt(satz)) {
    case Befehlssatz::Avx512:
        ganz = n / 8 * 8;
        KernelEiAvx512(u, ei, ganz);
        break;
    case Befehlssatz::Avx2:
        ganz = n / 4 * 4;
        EiAvx2(u, ei, ganz);
        break;
    default:
        break;
    }
#else
    (void)satz;
#endif
    for (int i = ganz; i < n; ++i)
        ei[i] = kernel_ei::Ei(u[i]);
}

void KernelDruck::Druecke(const float* t, int n, float* p, float* dp, int spalten) const
{
    n = std::clamp(n, 0, kBlock);
    if (n == 0)
        return;
    switch (Gewaehlt()) {
    case Befehlssatz::Avx512:
        KernelBlockAvx512(Daten(), t, n, p, dp, spalten);
        break;
    case Befehlssatz::Avx2:
        BlockAvx2(t, n, p, dp, spalten);
        break;
    default:
        BlockSkalar(t, n, p, dp, spalten);
        break;
    }
}
