#include <gtest/gtest.h>

#include <cmath>

#include "Linienquelle.h"
#include "analysis/Harmonische.h"
#include "analysis/Pulsanalyse.h"
#include "tests/analysis/Pulsbeispiel.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

const analyse::LinienquelleDaten kBeispiel { 100, 10, 1, 1, kPi };

// Midpoints of 256 equal steps in each of the cycles [2 von, 2 bis).
void Abtasten(
    int von, int bis, const std::function<double(double)>& f, std::vector<double>& t, std::vector<double>& p)
{
    for (int m = von; m < bis; ++m)
        for (int i = 0; i < 256; ++i) {
            t.push_back(2.0 * m + (i + 0.5) * 2.0 / 256);
            p.push_back(f(t.back()));
        }
}

} // namespace

// The rate's fundamental for other pulse ratios, against a midpoint sum of
// (2/T) integral q e^{-i omega t} dt.
TEST(Harmonische, RatePhasorIsTheFourierCoefficientOfTheCycle)
{
    for (double fStrich : { 0.5, 0.3, 0.8 }) {
        const double T = 3.0, q = 70, q0 = 10;
        const std::complex<double> X
            = analyse::RatenZeiger({ { fStrich * T, q }, { (1 - fStrich) * T, q0 } });
        std::complex<double> summe;
        const int n = 200000;
        for (int i = 0; i < n; ++i) {
            const double t = (i + 0.5) * T / n;
            summe += (t < fStrich * T ? q : q0) * std::exp(std::complex<double>(0, -2 * kPi * t / T));
        }
        summe *= 2.0 / n;
        EXPECT_LT(std::abs(X - summe), 1e-6) << fStrich;
        EXPECT_NEAR(std::abs(X), 2 / kPi * (q - q0) * std::sin(kPi * fStrich), 1e-12);
    }
}

// The line source's phasor for the example: (2q/pi) 2 A K0(r sqrt(i omega /
// eta)) with q = 100 and omega = pi/h.
TEST(Harmonische, LineSourcePhasorOfTheExample)
{
    const std::complex<double> H = analyse::LinienquelleAntwort(kBeispiel, 100, 0.2);
    EXPECT_NEAR(std::abs(H) * 2 * 100 / kPi, 0.47892, 1e-5);
    EXPECT_NEAR(std::arg(H), -1.28206, 1e-5);
}

// Twenty cycles with the exact E1, less the response to 50 m3/day; the fit
// over cycles 6 to 20 (the first quarter left out as the start-up).
TEST(Harmonische, FirstHarmonicOfTwentyCyclesWithTheExactE1)
{
    std::vector<double> t, p;
    Abtasten(
        5, 20, [](double z) { return linienquelle::Druck(z, 20) - linienquelle::Konstant(z, 50); }, t, p);
    const analyse::HarmonischeAnpassung a = analyse::HarmonischAnpassen(t, p, kPi, 0, 10, 40);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.punkte, 15 * 256);
    const std::complex<double> Q = analyse::RatenZeiger({ { 1, 100 }, { 1, 0 } });
    const std::complex<double> H = -a.zeiger / Q;
    EXPECT_NEAR(std::abs(a.zeiger) / 0.47892, 1, 1e-4);
    EXPECT_NEAR(std::arg(H), -1.28206, 1e-3);
    // Back to the reservoir: within 0.1 %.
    const analyse::Inversion inv = analyse::PhasorInvertieren(H, kBeispiel, -1.3);
    ASSERT_TRUE(inv.ok) << inv.grund;
    EXPECT_NEAR(inv.permeabilitaet / 100, 1, 1e-3);
    EXPECT_NEAR(inv.phiC / 0.2, 1, 1e-3);
}

// The closed-form phasor inverts to the values it came from, also where the
// phase lag exceeds pi (the hint, -x/sqrt 2 - pi/16, lies within pi/16 of the
// continued phase), and a phase that no line source gives is refused.
TEST(Harmonische, InversionReturnsTheValuesOfTheClosedForm)
{
    for (double phiC : { 0.2, 0.02, 5.0, 20.0 })
        for (double k : { 1.0, 100.0, 3000.0 }) {
            const std::complex<double> H = analyse::LinienquelleAntwort(kBeispiel, k, phiC);
            const double x = kBeispiel.abstand * std::sqrt(kBeispiel.omegaProStunde * phiC / (36 * k));
            const analyse::Inversion inv
                = analyse::PhasorInvertieren(H, kBeispiel, -x / std::sqrt(2.0) - kPi / 16);
            ASSERT_TRUE(inv.ok) << k << " " << phiC << " " << inv.grund;
            EXPECT_NEAR(inv.x / x, 1, 1e-10);
            EXPECT_NEAR(inv.permeabilitaet / k, 1, 1e-9) << k << " " << phiC;
            EXPECT_NEAR(inv.phiC / phiC, 1, 1e-9) << k << " " << phiC;
        }
    EXPECT_FALSE(analyse::PhasorInvertieren({ 0, 0 }, kBeispiel, -1).ok);
    // A lag of almost nothing: no x that small in the search range.
    EXPECT_FALSE(analyse::PhasorInvertieren(std::polar(1e-3, -1e-12), kBeispiel, -1e-12).ok);
}

// The inversion's accuracy with the program's Ei, measured over a table of
// tests (distance, period, pulse ratio; 20 cycles at 100 m3/day) and stated
// in the documentation by x = r sqrt(omega / eta). The same table with the
// exact E1 (scipy, the same fit) gives at most 0.1 % up to x = 4 and 1.2 %
// at x = 7.9: the rest is the program's Ei where the swing is small.
TEST(Harmonische, InversionAccuracyWithTheProgramsEiOverATable)
{
    struct Grenze {
        double x, fehler;
    };
    const Grenze grenzen[] = { { 1.5, 1e-3 }, { 2.7, 5e-3 }, { 4.0, 1.2e-2 }, { 8.0, 3.5e-2 } };
    for (const double r : { 50.0, 100.0, 300.0 })
        for (const double T : { 0.5, 2.0, 8.0 })
            for (const double fs : { 0.25, 0.5 }) {
                KorvelinRecord rec = Beispiel(20, fs * T, (1 - fs) * T, 20 * T);
                rec.m_fAbstand[0] = static_cast<float>(r);
                const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
                ASSERT_TRUE(e.ok) << e.grund;
                const analyse::HarmonischeAntwort& h = e.simuliert.harmonisch;
                ASSERT_TRUE(h.ok && h.inversion.ok) << r << " " << T << " " << h.grund << h.inversion.grund;
                const double x = r * std::sqrt(2 * kPi / T / (36 * 100 / 0.2));
                double grenze = 1;
                for (const Grenze& g : grenzen)
                    if (x <= g.x) {
                        grenze = g.fehler;
                        break;
                    }
                EXPECT_LT(std::fabs(h.inversion.permeabilitaet / 100 - 1), grenze)
                    << r << " " << T << " " << fs;
                EXPECT_LT(std::fabs(h.inversion.phiC / 0.2 - 1), grenze) << r << " " << T << " " << fs;
            }
}
