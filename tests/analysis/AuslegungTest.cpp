// What the run can see without a fault entered, against the closed form of
// the line source and against the run's own fault model.
#include <gtest/gtest.h>

#include <boost/math/special_functions/expint.hpp>
#include <boost/math/tools/roots.hpp>
#include <cmath>
#include <cstdint>

#include "analysis/Pulsanalyse.h"
#include "fit/Modell.h"
#include "tests/analysis/Pulsbeispiel.h"

namespace {

// The largest |p with fault 1 - p without| over the run, the fault at d
// from both wells (the run's own image wells).
double Stoerungswirkung(KorvelinRecord rec, double d)
{
    rec.m_nStoerungen = 1;
    rec.m_fAbstandPuls[0] = static_cast<float>(d);
    rec.m_fAbstandMess[0] = static_cast<float>(d);
    const DruckModell mit(rec, 1), ohne(rec, 0);
    double groesst = 0;
    for (double t = 0.01; t <= rec.m_fEndzeit + 1e-9; t += 0.01)
        groesst = std::max(groesst, std::fabs(mit.Druck(t) - ohne.Druck(t)));
    return groesst;
}

} // namespace

// 100 m3/day for the whole run of 20 h: the image's effect is largest at
// the end, A q E1(rho^2 phi mu c / (144 k t)) with A = 9.329 B mu / (k h),
// so the farthest image is where that is 3 delta (exact E1 of Boost.Math).
TEST(Auslegung, FarthestFaultAgreesWithTheClosedFormAndTheFaultModel)
{
    const KorvelinRecord rec = Beispiel(1, 20, 1, 20);
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(e.ok) << e.grund;
    ASSERT_TRUE(e.sicht.ok);
    const double A = 9.329 * 1 * 1 / (100 * 10), grenze = 3 * 0.0007;
    auto f = [&](double rho) {
        return A * 100 * boost::math::expint(1, rho * rho * 0.2 / (144 * 100 * 20.0)) - grenze;
    };
    std::uintmax_t schritte = 200;
    const auto r = boost::math::tools::toms748_solve(
        f, 100.0, 1e5, boost::math::tools::eps_tolerance<double>(50), schritte);
    const double rho = 0.5 * (r.first + r.second);
    EXPECT_NEAR(e.sicht.spiegelabstand / rho, 1, 1e-6);
    const double d = 0.5 * std::sqrt(rho * rho - 100 * 100);
    EXPECT_NEAR(e.sicht.stoerungsabstand / d, 1, 1e-6);
    // The run's own fault (image placed by the fault input) a percent nearer
    // shows, a percent farther does not.
    EXPECT_GT(Stoerungswirkung(rec, 0.99 * d), grenze);
    EXPECT_LT(Stoerungswirkung(rec, 1.01 * d), grenze);
}

// The smallest changes of k and phi c: the model with k (or phi) changed by
// that share moves the pressure by 3 delta somewhere in the run, to first
// order (within a percent).
TEST(Auslegung, SmallestVisibleChangesMoveThePressureByThreeDelta)
{
    const KorvelinRecord rec = Beispiel(5, 1, 1, 10);
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(rec, {});
    ASSERT_TRUE(e.ok) << e.grund;
    DruckModell m(rec);
    const ModellWerte w0 = m.Werte();
    auto groessteAenderung = [&](double fk, double fphi) {
        double groesst = 0;
        for (double t = 0.005; t <= 10; t += 0.005) {
            m.SetzeWerte(w0);
            const double a = m.Druck(t);
            ModellWerte w = w0;
            w.permeabilitaet *= fk;
            w.porositaet *= fphi;
            m.SetzeWerte(w);
            groesst = std::max(groesst, std::fabs(m.Druck(t) - a));
        }
        return groesst;
    };
    const double grenze = 3 * 0.0007;
    EXPECT_NEAR(groessteAenderung(std::exp(e.sicht.relK), 1) / grenze, 1, 0.01);
    EXPECT_NEAR(groessteAenderung(1, std::exp(e.sicht.relPhiC)) / grenze, 1, 0.01);
    // One sentence per figure: the fault distance, k, phi c, the radius.
    EXPECT_EQ(e.saetze.size(), 4u);
}
