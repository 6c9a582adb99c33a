#include <gtest/gtest.h>

#include <boost/math/special_functions/expint.hpp>
#include <cmath>

#include "core/CKorvelinDoc.h"
#include "diagnose/Diagnose.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

// A line source with rate changes dq_j at t_j, exact E1 (Boost.Math):
// p = p0 + trend t - A sum dq_j E1(c / (t - t_j)), dp/dt from
// dE1(c/tau)/dt = exp(-c/tau) / tau.
struct Linienquelle {
    double A = 0.009329, c = 0.003, p0 = 100, trend = 0;
    std::vector<Ratenaenderung> a;
    void operator()(const std::vector<double>& t, std::vector<double>& p, std::vector<double>& d) const
    {
        p.assign(t.size(), 0);
        d.assign(t.size(), 0);
        for (size_t i = 0; i < t.size(); ++i) {
            p[i] = p0 + trend * t[i];
            d[i] = trend;
            for (const Ratenaenderung& r : a) {
                const double tau = t[i] - r.zeit;
                if (tau <= 0)
                    continue;
                p[i] -= A * r.dq * boost::math::expint(1, c / tau);
                d[i] -= A * r.dq * std::exp(-c / tau) / tau;
            }
        }
    }
};

} // namespace

// Constant rate from t = 2 h with a trend: the model's derivative is
// A q exp(-u) exactly, the readings' Bourdet derivative (20 per decade) within
// 2 % of it and 1e-3 at the median.
TEST(Diagnose, ConstantRate)
{
    Linienquelle q;
    q.trend = -0.01;
    q.a = { { 2, 100 } };
    std::vector<double> tm;
    for (int i = 0; i <= 80; ++i)
        tm.push_back(2 + std::pow(10.0, -2 + i / 20.0));
    std::vector<double> pm, unbenutzt;
    q(tm, pm, unbenutzt);
    const Diagnose d = DiagnoseBerechnen(q.a, tm, pm, q.trend, q, 102, 0.1, false);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.beginn, 2);
    EXPECT_EQ(d.aenderungen, 1u);
    for (size_t i = 0; i < d.simuliert.dt.size(); ++i) {
        const double u = q.c / d.simuliert.dt[i];
        EXPECT_NEAR(d.simuliert.ableitung[i], q.A * 100 * std::exp(-u), 1e-12);
        EXPECT_NEAR(d.simuliert.dp[i], q.A * 100 * boost::math::expint(1, u), 1e-12);
    }
    ASSERT_EQ(d.gemessen.dt.size(), 81u);
    std::vector<double> rel;
    for (size_t i = 0; i < 81; ++i) {
        EXPECT_NEAR(d.gemessen.dt[i], tm[i] - 2, 1e-12);
        rel.push_back(
            std::fabs(d.gemessen.ableitung[i] / (q.A * 100 * std::exp(-q.c / d.gemessen.dt[i])) - 1));
    }
    EXPECT_LT(*std::max_element(rel.begin(), rel.end()), 0.02);
    std::nth_element(rel.begin(), rel.begin() + 40, rel.end());
    EXPECT_LT(rel[40], 1e-3);
}

// Production from 0 to 10 h, shut in: against the superposition time
// X = ln(t - 10) - ln t the build-up is a line of slope A q once the
// logarithmic approximation holds (c small), for the model and the readings.
TEST(Diagnose, BuildUpAgainstSuperpositionTime)
{
    Linienquelle q;
    q.c = 1e-4;
    q.a = { { 0, 100 }, { 10, -100 } };
    std::vector<double> tm;
    for (int i = 0; i <= 60; ++i)
        tm.push_back(10 + std::pow(10.0, -1 + i / 20.0));
    std::vector<double> pm, unbenutzt;
    q(tm, pm, unbenutzt);
    const Diagnose d = DiagnoseBerechnen(q.a, tm, pm, 0, q, 20, 0.1, false);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.beginn, 10);
    EXPECT_EQ(d.aenderungen, 2u);
    // From 1 h on u is below 1e-4 and the approximation holds to that.
    for (size_t i = 0; i < d.simuliert.dt.size(); ++i) {
        if (d.simuliert.dt[i] >= 1) {
            EXPECT_NEAR(d.simuliert.ableitung[i] / (q.A * 100), 1, 1e-3) << d.simuliert.dt[i];
        }
    }
    for (size_t i = 0; i < d.gemessen.dt.size(); ++i)
        EXPECT_NEAR(d.gemessen.ableitung[i] / (q.A * 100), 1, 0.02) << d.gemessen.dt[i];
    // dp is the build-up from the pressure at 10 h.
    std::vector<double> p10, x;
    q({ 10 }, p10, x);
    EXPECT_NEAR(d.gemessen.dp.back(), pm.back() - p10[0], 1e-12);
}

// From a document: the model of the fit, its measured lines (more than the
// graph's 500), the pulse well's changes.
TEST(Diagnose, FromARecord)
{
    RecordingMessages m;
    CKorvelinDoc doc(m);
    doc.OnNewDocument();
    Rechenbeispiel(doc);
    doc.m_fEndzeit = 100;
    doc.m_arrRatenZeit = { "    1           100            200" };
    for (int i = 1; i <= 600; ++i)
        doc.m_arrMesswerte.push_back(std::to_string(0.1 * i) + " " + std::to_string(100 - 0.001 * i));
    const Diagnose d = DiagnoseAusRecord(doc);
    ASSERT_TRUE(d.ok) << d.grund;
    EXPECT_EQ(d.beginn, 0);
    EXPECT_EQ(d.gemessen.dt.size(), 600u);
    // A = 9.329 B mu / (k h), u = phi mu c 1e-5 r^2 2500 / (3.6 k t).
    const double Aq = 9.329 / (100 * 10) * 100;
    const double g = 0.2 * 1e-5 * 1e4 * 2500 / (3.6 * 100);
    for (size_t i = 0; i < d.simuliert.dt.size(); ++i) {
        const double u = g / d.simuliert.dt[i];
        // The run's Ei, whose derivative the model uses, differs from the
        // exact E1 by a few parts in 1e3 between u = 0.26 and 1.
        if (u < 5) {
            EXPECT_NEAR(d.simuliert.ableitung[i] / (Aq * std::exp(-u)), 1, 1e-2) << u;
        }
    }
}

// Flow regimes against the closed form: a constant rate with an image well
// at 30 times the distance, of the same sign (a sealing fault) or the
// opposite (a constant-pressure boundary). The derivative is
// A q (exp(-u) +- exp(-900 u)): flat at A q until the image's term passes a
// tenth of it, then rising or falling. The flat level gives k h / mu =
// 9.329 q / level = 1000 (A = 0.009329 for k h / mu = 1000, B = 1).
TEST(Diagnose, FlowRegimesOfARadialStretchAndABoundary)
{
    for (const int zeichen : { 1, -1 }) {
        const double A = 0.009329, c = 1e-3, q = 100;
        const ModellFunktion f
            = [&](const std::vector<double>& t, std::vector<double>& p, std::vector<double>& d) {
                  p.assign(t.size(), 100);
                  d.assign(t.size(), 0);
                  for (size_t i = 0; i < t.size(); ++i) {
                      if (t[i] <= 0)
                          continue;
                      p[i] = 100
                          - A * q
                              * (boost::math::expint(1, c / t[i])
                                  + zeichen * boost::math::expint(1, 900 * c / t[i]));
                      d[i] = -A * q * (std::exp(-c / t[i]) + zeichen * std::exp(-900 * c / t[i])) / t[i];
                  }
              };
        const Diagnose d = DiagnoseBerechnen({ { 0, q } }, {}, {}, 0, f, 10, 0.1, false);
        ASSERT_TRUE(d.ok);
        const Fliessbereiche& b = d.simuliert.bereiche;
        ASSERT_TRUE(b.radial) << zeichen;
        EXPECT_NEAR(b.khMu / 1000, 1, 0.03) << zeichen;
        EXPECT_LT(b.bis, 1.0);
        EXPECT_EQ(b.spaeter, zeichen);
        // Where the image's term is a tenth of the level: exp(-900 c / t) = 0.1.
        const double t10 = 900 * c / std::log(10.0);
        EXPECT_GT(b.ab, t10 / 1.5) << zeichen;
        EXPECT_LT(b.ab, t10 * 1.5) << zeichen;
    }
}

// The period can be chosen: the second of four changes opens at 10 h and
// ends at the third; a period beyond the last is refused by name.
TEST(Diagnose, ChosenPeriod)
{
    const double A = 0.009329, c = 0.003;
    const std::vector<Ratenaenderung> a = { { 0, 100 }, { 10, -100 }, { 20, 100 }, { 30, -100 } };
    const ModellFunktion f
        = [&](const std::vector<double>& t, std::vector<double>& p, std::vector<double>& d) {
              p.assign(t.size(), 100);
              d.assign(t.size(), 0);
              for (size_t i = 0; i < t.size(); ++i)
                  for (const Ratenaenderung& r : a)
                      if (t[i] > r.zeit) {
                          p[i] -= A * r.dq * boost::math::expint(1, c / (t[i] - r.zeit));
                          d[i] -= A * r.dq * std::exp(-c / (t[i] - r.zeit)) / (t[i] - r.zeit);
                      }
          };
    const Diagnose d = DiagnoseBerechnen(a, {}, {}, 0, f, 40, 0.1, false, 2);
    ASSERT_TRUE(d.ok) << d.grund;
    EXPECT_EQ(d.periode, 2);
    EXPECT_EQ(d.perioden, 4);
    EXPECT_EQ(d.beginn, 10);
    EXPECT_EQ(d.ende, 20);
    EXPECT_EQ(d.aenderungen, 2u);
    EXPECT_NEAR(d.simuliert.dt.back(), 10, 1e-12);
    const Diagnose zuviel = DiagnoseBerechnen(a, {}, {}, 0, f, 40, 0.1, false, 5);
    EXPECT_FALSE(zuviel.ok);
    EXPECT_EQ(zuviel.grund, "Die Periode 5 gibt es nicht: vor dem Ende der Zeiten gibt es 4 (1 bis 4).");
}
