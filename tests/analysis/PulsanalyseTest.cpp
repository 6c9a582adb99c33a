// The pulse analysis over the fit's model (the program's Ei), on the example
// well of the line-source tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "analysis/Pulsanalyse.h"
#include "fit/Modell.h"
#include "tests/analysis/Pulsbeispiel.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

// Twenty cycles of an hour on, an hour off: the first harmonic of the
// pressure less the response to 50 m3/day, against the rate's fundamental,
// and back to k and phi c. With the program's Ei (exact E1: 0.47892 bar,
// -1.28206 rad).
TEST(Pulsanalyse, HarmonicResponseOfTwentyCyclesAndItsInversion)
{
    const KorvelinRecord rec = Beispiel(20, 1, 1, 40);
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(e.ok) << e.grund;
    const analyse::HarmonischeAntwort& h = e.simuliert.harmonisch;
    ASSERT_TRUE(h.ok) << h.grund;
    EXPECT_EQ(h.zyklen, 20);
    EXPECT_EQ(h.ersterZyklus, 5);
    EXPECT_EQ(h.benutzteZyklen, 15);
    EXPECT_DOUBLE_EQ(h.mittlereRate, 50);
    EXPECT_NEAR(std::abs(h.ratenZeiger), 200 / kPi, 1e-12);
    EXPECT_NEAR(h.amplitude / 0.478940, 1, 1e-4);
    EXPECT_NEAR(h.phase, -1.28167, 1e-3);
    ASSERT_TRUE(h.inversion.ok) << h.inversion.grund;
    EXPECT_NEAR(h.inversion.permeabilitaet / 100, 1, 1e-3);
    EXPECT_NEAR(h.inversion.phiC / 0.2, 1, 1e-3);

    EXPECT_NEAR(e.tPeak.at(0), 0.13889, 5e-6);
    ASSERT_EQ(e.pulse.size(), 40u);
    EXPECT_DOUBLE_EQ(e.pulse[0].fStrich, 0.5);
    EXPECT_DOUBLE_EQ(e.pulse[1].zyklus, 2);
    // Every pulse has its turning point except the last pause, after which
    // the pressure only recovers.
    for (const analyse::PulsKennwerte& p : e.simuliert.pulse)
        EXPECT_EQ(p.extremum, p.puls.nummer < 40) << p.puls.nummer;
}

TEST(Pulsanalyse, RadiusOfInvestigationAfterTenHours)
{
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(Beispiel(5, 1, 1, 10), {});
    ASSERT_TRUE(e.ok) << e.grund;
    EXPECT_NEAR(e.untersuchungsradius, 848.5, 0.05);
    EXPECT_NEAR(e.untersuchungsradius, 12 * std::sqrt(100 * 10 / 0.2), 1e-4);
}

// One pulse of an hour: the lag and amplitude of the construction against a
// brute-force search for the farthest point from its line, on the model.
TEST(Pulsanalyse, SinglePulseAgreesWithADirectSearch)
{
    KorvelinRecord rec = Beispiel(1, 1, 19, 20);
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(e.ok) << e.grund;
    ASSERT_EQ(e.simuliert.pulse.size(), 2u);
    const analyse::PulsKennwerte& p = e.simuliert.pulse[0];
    ASSERT_TRUE(p.extremum);
    const DruckModell m(rec);
    const double direkt = FernsterPunkt(
        p.tangente, [&](double t) { return m.Druck(t); }, true);
    EXPECT_NEAR(p.zeitverzug, direkt - 1.0, 1e-6);
    EXPECT_NEAR(p.amplitude, p.tangente.L(direkt) - m.Druck(direkt), 1e-9);
    EXPECT_FALSE(e.simuliert.pulse[1].extremum);
    // The dimensionless numbers as defined.
    EXPECT_NEAR(p.zeitverzugZuZyklus, p.zeitverzug / 20, 1e-15);
    EXPECT_NEAR(
        p.tdZuRdQuadrat / (36 * 100 * p.zeitverzug / (0.2 * 100 * 100)), 1, 1e-7); // phi in single precision
    const double pD = 100 * 10 * p.amplitude / (2 * 9.329 * 100);
    EXPECT_NEAR(p.pdMalQuadrat, pD * p.zeitverzugZuZyklus * p.zeitverzugZuZyklus, 1e-15);
    EXPECT_FALSE(e.simuliert.harmonisch.ok);
}

// Pulses of 0.025 h at 100 m (peak time 0.139 h) answer after the next pulse
// has ended (a phase lag of about 6.3 rad, the lag 1.5 pulse lengths):
// counting cycles gives each its own turning point, so the lags of the late
// cycles agree and exceed the pulse length. Production and injection of the
// same rate, so that no mean drawdown hides the small swing.
TEST(Pulsanalyse, LagLongerThanThePulseIsAssignedByCycle)
{
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(Beispiel(40, 0.025, 0.025, 2, 100, -100), {});
    ASSERT_TRUE(e.ok) << e.grund;
    std::vector<double> lags;
    double vorher = -1;
    for (const analyse::PulsKennwerte& p : e.simuliert.pulse) {
        if (!p.extremum)
            continue;
        EXPECT_GT(p.wendepunkt.t, vorher);
        vorher = p.wendepunkt.t;
        if (p.puls.nummer % 2 == 1 && p.puls.nummer > 40 && p.puls.nummer < 79)
            lags.push_back(p.zeitverzug);
    }
    ASSERT_GE(lags.size(), 10u);
    for (double l : lags) {
        EXPECT_GT(l, 0.025);
        EXPECT_NEAR(l, lags.front(), 2e-3 * lags.front());
    }
}

// A trend far steeper than the pulses leaves no turning point: the pulses are
// marked, with no numbers.
TEST(Pulsanalyse, PulsesSwampedByTheTrendHaveNoTurningPoint)
{
    KorvelinRecord rec = Beispiel(5, 1, 1, 10, 1);
    rec.m_fDrucktrend = -5;
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(e.ok) << e.grund;
    ASSERT_EQ(e.simuliert.pulse.size(), 10u);
    for (const analyse::PulsKennwerte& p : e.simuliert.pulse) {
        EXPECT_FALSE(p.extremum) << p.puls.nummer;
        EXPECT_EQ(p.amplitude, 0);
    }
    // The harmonic fit takes the trend with its line.
    EXPECT_TRUE(e.simuliert.harmonisch.ok);
}

// A fault at 100 m from both wells shows when the pressures with and without
// it differ by 3 delta; one 5 km away does not within the run.
TEST(Pulsanalyse, FaultDetectionTimeIsWhereItsImageExceedsThreeDelta)
{
    KorvelinRecord rec = Beispiel(10, 1, 1, 20);
    rec.m_nStoerungen = 1;
    rec.m_fAbstandPuls[0] = 100;
    rec.m_fAbstandMess[0] = 100;
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(e.ok) << e.grund;
    ASSERT_EQ(e.stoerungen.size(), 1u);
    ASSERT_TRUE(e.stoerungen[0].erkennbar);
    const double t = e.stoerungen[0].zeit;
    const DruckModell mit(rec, 1), ohne(rec, 0);
    auto d = [&](double z) { return std::fabs(mit.Druck(z) - ohne.Druck(z)); };
    EXPECT_NEAR(d(t), 3 * 0.0007, 1e-9);
    for (double z = 0; z < t - 1e-9; z += t / 1000)
        EXPECT_LE(d(z), 3 * 0.0007 + 1e-12) << z;

    rec.m_fAbstandPuls[0] = 5000;
    rec.m_fAbstandMess[0] = 5000;
    const analyse::PulsanalyseErgebnis fern = analyse::Pulsanalyse(rec, {});
    ASSERT_EQ(fern.stoerungen.size(), 1u);
    EXPECT_FALSE(fern.stoerungen[0].erkennbar);
}

// The sensitivities against central differences of the model's pressure in
// ln k and ln(phi c), at the times of their largest values.
TEST(Pulsanalyse, SensitivitiesAgreeWithCentralDifferences)
{
    const KorvelinRecord rec = Beispiel(5, 1, 1, 10);
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(e.ok) << e.grund;
    const analyse::Empfindlichkeit& s = e.empfindlichkeit;
    DruckModell m(rec);
    const ModellWerte w0 = m.Werte();
    auto druck = [&](double fk, double fc, double t) {
        ModellWerte w = w0;
        w.permeabilitaet *= fk;
        w.porositaet *= fc;
        m.SetzeWerte(w);
        return m.Druck(t);
    };
    const double h = 1e-5;
    const double dk = (druck(std::exp(h), 1, s.tMaxLnK) - druck(std::exp(-h), 1, s.tMaxLnK)) / (2 * h);
    const double dc = (druck(1, std::exp(h), s.tMaxLnPhiC) - druck(1, std::exp(-h), s.tMaxLnPhiC)) / (2 * h);
    EXPECT_NEAR(s.maxLnK, dk, 1e-6 * std::fabs(dk));
    EXPECT_NEAR(s.maxLnPhiC, dc, 1e-6 * std::fabs(dc));
    EXPECT_GT(std::fabs(s.korrelation), 0);
    EXPECT_LE(std::fabs(s.korrelation), 1);
}

// The measured curve: the run's own pressures every 0.01 h, as measured
// values, give the simulated lags and amplitudes to the sampling.
TEST(Pulsanalyse, MeasuredCurveOfTheModelGivesTheSimulatedMetrics)
{
    KorvelinRecord rec = Beispiel(5, 1, 1, 10);
    const DruckModell m(rec);
    char zeile[80];
    for (int i = 0; i <= 1000; ++i) {
        const double t = i * 0.01;
        std::snprintf(zeile, sizeof zeile, "%10.3f   %18.6f  ", t, m.Druck(t));
        rec.m_arrMesswerte.push_back(zeile);
    }
    rec.m_bMesswerte = 1;
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(e.ok) << e.grund;
    ASSERT_TRUE(e.gemessen.vorhanden);
    ASSERT_EQ(e.gemessen.pulse.size(), e.simuliert.pulse.size());
    for (size_t i = 0; i < e.gemessen.pulse.size(); ++i) {
        const auto& g = e.gemessen.pulse[i];
        const auto& s = e.simuliert.pulse[i];
        EXPECT_EQ(g.extremum, s.extremum) << i;
        if (!g.extremum || !s.extremum)
            continue;
        EXPECT_NEAR(g.zeitverzug, s.zeitverzug, 0.01) << i;
        EXPECT_NEAR(g.amplitude, s.amplitude, 2e-3) << i; // the turn's curvature between samples
    }
    ASSERT_TRUE(e.gemessen.harmonisch.ok) << e.gemessen.harmonisch.grund;
    EXPECT_NEAR(e.gemessen.harmonisch.amplitude / e.simuliert.harmonisch.amplitude, 1, 1e-3);
}

// The same test in days (every time divided by 24): the same pressures, so
// the same amplitude, k and phi c; t_peak in days, the radius unchanged. To
// the until-times' single precision (1/24 h is not a float): about 1e-7 of
// 16 h, a few microbar where the pressure moves fastest.
TEST(Pulsanalyse, DaysGiveTheSameFiguresAsHours)
{
    const analyse::PulsanalyseErgebnis h = analyse::Pulsanalyse(Beispiel(8, 1, 1, 16), {});
    KorvelinRecord rec = Beispiel(8, 1.0 / 24, 1.0 / 24, 16.0 / 24);
    rec.m_bTage = 1;
    const analyse::PulsanalyseErgebnis d = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(h.ok && d.ok);
    ASSERT_TRUE(h.simuliert.harmonisch.ok && d.simuliert.harmonisch.ok);
    EXPECT_NEAR(d.simuliert.harmonisch.amplitude / h.simuliert.harmonisch.amplitude, 1, 2e-5);
    EXPECT_NEAR(d.simuliert.harmonisch.phase, h.simuliert.harmonisch.phase, 5e-5);
    EXPECT_NEAR(
        d.simuliert.harmonisch.inversion.permeabilitaet / h.simuliert.harmonisch.inversion.permeabilitaet, 1,
        5e-5);
    EXPECT_NEAR(d.simuliert.harmonisch.inversion.phiC / h.simuliert.harmonisch.inversion.phiC, 1, 5e-5);
    EXPECT_NEAR(d.tPeak.at(0) * 24, h.tPeak.at(0), 1e-9);
    EXPECT_NEAR(d.untersuchungsradius / h.untersuchungsradius, 1, 1e-6);
    ASSERT_EQ(d.simuliert.pulse.size(), h.simuliert.pulse.size());
    for (size_t i = 0; i < d.simuliert.pulse.size(); ++i) {
        const auto& a = d.simuliert.pulse[i];
        const auto& b = h.simuliert.pulse[i];
        ASSERT_EQ(a.extremum, b.extremum) << i;
        if (!a.extremum)
            continue;
        EXPECT_NEAR(a.zeitverzug * 24, b.zeitverzug, 1e-5) << i;
        EXPECT_NEAR(a.amplitude, b.amplitude, 2e-5) << i;
        EXPECT_NEAR(a.tdZuRdQuadrat, b.tdZuRdQuadrat, 1e-3 * b.tdZuRdQuadrat) << i;
    }
}
