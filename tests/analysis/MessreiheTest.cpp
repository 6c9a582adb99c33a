// Measured pulses on synthetic noisy tests whose truth is known: the model's
// own pressures plus Gaussian noise of a given size, read as measured values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "analysis/Glaettung.h"
#include "analysis/Pulsanalyse.h"
#include "fit/Modell.h"
#include "tests/analysis/Pulsbeispiel.h"

namespace {

// The record's own pressures every dt from 0 to ende, plus noise of the
// standard deviation sigma (bar), as its measured values.
void MitRauschen(KorvelinRecord& rec, double dt, double sigma, unsigned saat)
{
    const DruckModell m(rec);
    std::mt19937_64 zufall(saat);
    std::normal_distribution<double> normal(0.0, 1.0);
    char zeile[80];
    rec.m_arrMesswerte.clear();
    const int n = static_cast<int>(std::lround(rec.m_fEndzeit / dt));
    for (int i = 0; i <= n; ++i) {
        const double t = i * dt;
        std::snprintf(zeile, sizeof zeile, "%10.4f   %18.7f", t, m.Druck(t) + sigma * normal(zufall));
        rec.m_arrMesswerte.push_back(zeile);
    }
    rec.m_bMesswerte = 1;
}

} // namespace

// Pulses of 2 h on, 2 h off at 100 m for 24 h, sampled every 0.1 h, with
// 0.5, 2 and 5 mbar of noise: the noise is estimated to within a fifth, the
// threshold is at least 3 x the estimate, and the noise-free lag and
// amplitude of every pulse read lie within the measured 95 % ranges.
TEST(Messreihe, NoisyPulsesHoldTheNoiseFreeValuesWithinTheirRanges)
{
    for (const double sigma : { 0.0005, 0.002, 0.005 }) {
        KorvelinRecord rec = Beispiel(6, 2, 2, 24);
        MitRauschen(rec, 0.1, sigma, 7);
        const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
        ASSERT_TRUE(e.ok) << e.grund;
        ASSERT_TRUE(e.gemessen.vorhanden);
        EXPECT_NEAR(e.gemessen.rauschen / sigma, 1, 0.2) << sigma;
        EXPECT_GE(e.gemessen.schwelle, 3 * e.gemessen.rauschen);
        int gelesen = 0;
        for (size_t i = 0; i < e.gemessen.pulse.size(); ++i) {
            const analyse::PulsKennwerte& g = e.gemessen.pulse[i];
            const analyse::PulsKennwerte& s = e.simuliert.pulse.at(i);
            if (!g.Ok() || !s.Ok())
                continue;
            ++gelesen;
            ASSERT_TRUE(g.bereich);
            EXPECT_LE(g.zeitverzugVon, s.zeitverzug) << sigma << " " << i;
            EXPECT_GE(g.zeitverzugBis, s.zeitverzug) << sigma << " " << i;
            EXPECT_LE(g.amplitudeVon, s.amplitude) << sigma << " " << i;
            EXPECT_GE(g.amplitudeBis, s.amplitude) << sigma << " " << i;
            std::printf("sigma %.4f pulse %zu lag %.5f [%.5f %.5f] (%.5f) amp %.6f [%.6f %.6f] (%.6f)\n",
                sigma, i + 1, g.zeitverzug, g.zeitverzugVon, g.zeitverzugBis, s.zeitverzug, g.amplitude,
                g.amplitudeVon, g.amplitudeBis, s.amplitude);
        }
        EXPECT_GE(gelesen, 9) << sigma;
    }
}

// Noise above a third of the amplitude: every pulse is "nicht auswertbar",
// none has numbers.
TEST(Messreihe, NoiseAboveAThirdOfTheAmplitudeIsNotEvaluable)
{
    KorvelinRecord rec = Beispiel(6, 2, 2, 24);
    const analyse::PulsanalyseErgebnis ohne = analyse::Pulsanalyse(rec, {});
    double groesste = 0;
    for (const analyse::PulsKennwerte& s : ohne.simuliert.pulse)
        if (s.Ok())
            groesste = std::max(groesste, s.amplitude);
    ASSERT_GT(groesste, 0);
    MitRauschen(rec, 0.1, groesste / 2.5, 11);
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(e.gemessen.vorhanden);
    for (const analyse::PulsKennwerte& g : e.gemessen.pulse) {
        EXPECT_NE(g.status, analyse::PulsStatus::ok) << g.puls.nummer;
        EXPECT_EQ(g.amplitude, 0);
    }
    int nicht = 0;
    for (const analyse::PulsKennwerte& g : e.gemessen.pulse)
        nicht += g.status == analyse::PulsStatus::nichtAuswertbar;
    EXPECT_GE(nicht, 10);
}

// A single pulse of an hour, recorded for 12, 24 and 96 h: the amplitude
// against the pre-pulse line and the lag do not depend on the length, and
// agree with the direct minimum of the model (no trend: the line is p0).
TEST(Messreihe, SinglePulseDoesNotDependOnTheRecordingLength)
{
    std::vector<double> amplitude, verzug;
    for (const double ende : { 12.0, 24.0, 96.0 }) {
        KorvelinRecord rec = Beispiel(1, 1, ende - 1, ende);
        const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
        ASSERT_TRUE(e.ok) << e.grund;
        const analyse::PulsKennwerte& p = e.simuliert.pulse.at(0);
        ASSERT_TRUE(p.Ok()) << analyse::StatusText(p.status);
        amplitude.push_back(p.amplitude);
        verzug.push_back(p.zeitverzug);
        const DruckModell m(rec);
        const double direkt = FernsterPunkt(
            p.tangente, [&](double t) { return m.Druck(t); }, true);
        EXPECT_NEAR(p.amplitude, m.Druck(0) - m.Druck(direkt), 1e-9);
        EXPECT_EQ(e.simuliert.pulse.at(1).status, analyse::PulsStatus::keinExtremum);
    }
    EXPECT_NEAR(amplitude[1], amplitude[0], 1e-9);
    EXPECT_NEAR(amplitude[2], amplitude[0], 1e-9);
    EXPECT_NEAR(verzug[2], verzug[0], 1e-6);
}

// The last rate pulse before a monotone recovery has no support on its right:
// "unbestimmt", without numbers, for the simulated curve.
TEST(Messreihe, LastPulseWithoutRightSupportIsUndetermined)
{
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(Beispiel(5, 1, 1, 10), {});
    ASSERT_TRUE(e.ok);
    const analyse::PulsKennwerte& p = e.simuliert.pulse.at(8);
    EXPECT_EQ(p.status, analyse::PulsStatus::unbestimmt);
    EXPECT_EQ(p.amplitude, 0);
    EXPECT_TRUE(e.simuliert.pulse.at(0).Ok());
}

// The smoother against scipy's savgol_filter (window 7, cubic, mode
// "interp") on equal steps: the same local least-squares fit.
TEST(Messreihe, SmootherAgreesWithSavitzkyGolay)
{
    std::vector<double> t, p;
    for (int i = 0; i < 12; ++i) {
        t.push_back(0.5 * i);
        p.push_back(std::sin(0.7 * i) + 0.1 * ((i * 37) % 5));
    }
    const analyse::Glaettung g = analyse::GlaettenMit(t, p, 3);
    // scipy.signal.savgol_filter(p, 7, 3, mode="interp")
    const double scipy[]
        = { -0.0491878120, 0.9813289248, 1.2712160406, 1.0327879891, 0.4636936004, -0.1543382976,
              -0.5975870212, -0.6657181062, -0.3348207748, 0.1565236127, 0.7023148041, 1.1877398956 };
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_NEAR(g.p[i], scipy[i], 2e-10) << i;
    // The bootstrap's batches: the same smooths from shared weights, here
    // across a rate change (log time after it).
    const std::vector<double> grenzen = { 2.2 };
    std::vector<double> q = p;
    for (double& x : q)
        x = 2 - x;
    const std::vector<analyse::Glaettung> viele = analyse::GlaettenMitVielen(t, { p, q }, 3, grenzen);
    ASSERT_EQ(viele.size(), 2u);
    for (int r = 0; r < 2; ++r) {
        const analyse::Glaettung einzeln = analyse::GlaettenMit(t, r == 0 ? p : q, 3, grenzen);
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_NEAR(viele[static_cast<size_t>(r)].p[i], einzeln.p[i], 1e-12) << r << " " << i;
            EXPECT_NEAR(viele[static_cast<size_t>(r)].steigung[i], einzeln.steigung[i], 1e-9)
                << r << " " << i;
            EXPECT_NEAR(viele[static_cast<size_t>(r)].hut[i], einzeln.hut[i], 1e-12) << r << " " << i;
        }
        EXPECT_NEAR(viele[static_cast<size_t>(r)].rauschen, einzeln.rauschen, 1e-12);
    }
}
