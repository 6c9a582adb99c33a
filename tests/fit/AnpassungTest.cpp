// The fit: recovery of known values from pressures the model made itself
// (several arrangements, irregular times, seeded noise), the standard errors
// against the spread of many noisy fits, the refusals, the quantile, and the
// same bits for every thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "core/kernel/KernelArbeiter.h"
#include "fit/Anpassung.h"
#include "fit/Loesen.h"
#include "platform/Format.h"
#include "tests/fit/FitBeispiele.h"

namespace {

// n irregular times in the run's range (sorted, distinct), seeded.
std::vector<double> Zeiten(const DruckModell& m, int n, unsigned saat)
{
    // The fixed seed makes the times repeatable from run to run, so a failure can be reproduced.
    std::mt19937 zufall(saat);
    std::uniform_real_distribution<double> gleich(m.Startzeit(), m.Endzeit());
    std::vector<double> t(static_cast<size_t>(n));
    for (double& z : t)
        z = gleich(zufall);
    // unique removes only neighbouring duplicates, so the sort has to come first. The result can
    // hold fewer than n times; callers take the size from the vector.
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    return t;
}

std::vector<double> Messung(
    const DruckModell& wahr, const std::vector<double>& t, double sigma, unsigned saat)
{
    // The pressures come from the same model that is fitted later, so the true parameter values
    // are known exactly.
    ModellAuswertung a;
    wahr.Auswerten(t.data(), static_cast<int>(t.size()), ModellSpalten(), a);
    std::mt19937 zufall(saat);
    // The distribution requires a standard deviation above 0. For sigma = 0 it gets 1.0, but the
    // loop below then draws nothing and the pressures stay exact.
    std::normal_distribution<double> rauschen(0.0, sigma > 0 ? sigma : 1.0);
    for (double& p : a.druck)
        if (sigma > 0)
            p += rauschen(zufall);
    return a.druck;
}

std::vector<FitParameter> Frei(const DruckModell& m, const char* liste)
{
    std::vector<FitParameter> frei;
    std::string fehler;
    // Not fatal: on a bad list the test is marked as failed with the reader's message, and the
    // function still returns.
    EXPECT_TRUE(FitParameterLesen(liste, m, frei, fehler)) << fehler;
    return frei;
}

struct Fall {
    const char* beispiel;
    const char* frei;
    // Number of times drawn; the run uses the size left after duplicates are removed.
    int punkte;
    double sigma; // bar
};

// The start: the free parameters off the true values.
ModellWerte Daneben(const ModellWerte& wahr, const std::vector<FitParameter>& frei)
{
    // Begins with the true values, so parameters that are not free keep them and the fit has only
    // the free ones to find.
    ModellWerte w = wahr;
    for (const FitParameter& p : frei) {
        const double v = p.Wert(wahr);
        switch (p.groesse) {
        case FitGroesse::Permeabilitaet:
            p.Setzen(w, v * 1.35);
            break;
        case FitGroesse::Porositaet:
            p.Setzen(w, v * 0.7);
            break;
        case FitGroesse::Kompressibilitaet:
            p.Setzen(w, v * 1.25);
            break;
        // Initial pressure and trend are shifted by an amount, not a factor: a factor would leave
        // a trend of 0 where it is, and the fit would start at the solution.
        case FitGroesse::Startdruck:
            p.Setzen(w, v + 0.4);
            break;
        case FitGroesse::Drucktrend:
            p.Setzen(w, v + 0.002);
            break;
        case FitGroesse::Abstand:
            p.Setzen(w, v * 1.08);
            break;
        }
    }
    return w;
}

void Wiederfinden(const Fall& f, const KorvelinRecord& rec)
{
    SCOPED_TRACE(std::string(f.beispiel) + " " + f.frei + " sigma " + std::to_string(f.sigma));
    const DruckModell wahr(rec);
    // The seed depends on the number of points, so the exact and the noisy case of one example
    // with equal counts use the same times: 300 points give seed 307 in both.
    const std::vector<double> t = Zeiten(wahr, f.punkte, 7u + static_cast<unsigned>(f.punkte));
    FitEingabe e;
    e.zeit = t;
    e.druck = Messung(wahr, t, f.sigma, 11u);
    e.frei = Frei(wahr, f.frei);
    // A copy of the true model in which only the parameter values are replaced; wells, rates and
    // faults stay those that made the data.
    DruckModell start = wahr;
    const ModellWerte w = Daneben(wahr.Werte(), e.frei);
    start.SetzeWerte(w);

    const FitErgebnis r = Anpassen(start, e);
    // A fatal assertion leaves only this function, so the caller's loop goes on with its next
    // case.
    ASSERT_EQ(r.status, FitStatus::Konvergiert) << r.meldung;
    ASSERT_EQ(r.parameter.size(), e.frei.size());
    for (const FitParameterErgebnis& p : r.parameter) {
        // The reported parameter reads its own true value out of the model's values, which works
        // the same for a distance as for the permeability.
        const double soll = p.parameter.Wert(wahr.Werte());
        EXPECT_EQ(p.start, p.parameter.Wert(w)) << p.name;
        EXPECT_TRUE(p.amRand.empty()) << p.name;
        if (f.sigma == 0) {
            // Relative error of 1e-6, with a floor for true values near 0: for a trend of 0 the
            // tolerance is 1e-6 * 1e-3 = 1e-9 instead of 0.
            EXPECT_NEAR(p.wert, soll, 1e-6 * std::max(std::fabs(soll), 1e-3)) << p.name;
        } else {
            EXPECT_GT(p.standardfehler, 0) << p.name;
            // With noise the fit cannot hit the true value, so the distance is measured in the
            // standard errors the fit itself reports.
            EXPECT_LE(std::fabs(p.wert - soll), 3 * p.standardfehler)
                << p.name << " " << p.wert << " " << soll;
            // The half width of the confidence interval must be the t quantile times the standard
            // error; the tolerance only allows for rounding.
            EXPECT_NEAR(
                p.vertrauensbereich[1] - p.wert, r.tQuantil * p.standardfehler, 1e-12 * std::fabs(p.wert));
        }
    }
    EXPECT_EQ(r.punkte, static_cast<int>(t.size()));
    // Each free parameter uses up one degree of freedom: 300 points and 4 parameters leave 296.
    EXPECT_EQ(r.freiheitsgrade, r.punkte - static_cast<int>(e.frei.size()));
    if (f.sigma > 0) {
        // The estimate of sigma scatters by about 1 / sqrt(2 * degrees of freedom). For 150 points
        // and 4 parameters that is about 6 %, so 15 % leaves room for some 2.5 times that.
        EXPECT_NEAR(r.standardabweichung / f.sigma, 1.0, 0.15);
        EXPECT_NEAR(r.durbinWatson, 2.0, 0.4); // independent noise
        // The Durbin-Watson value is about 2 * (1 - r1) with r1 the lag-one autocorrelation, so
        // 0.2 here corresponds to the 0.4 allowed above.
        EXPECT_LT(std::fabs(r.autokorrelation1), 0.2);
    }
    EXPECT_GT(r.iterationen, 0);
    EXPECT_GE(r.modellAuswertungen, r.jacobiAuswertungen);
    EXPECT_GT(r.jacobiAuswertungen, 0);
}

TEST(AnpassungTest, FindsTheTrueValuesAgain)
{
    const Fall faelle[] = {
        { "pulstest", "Permeabilitaet,Porositaet,Startdruck,Drucktrend", 300, 0 },
        { "pulstest", "Permeabilitaet,Porositaet,Startdruck,Drucktrend", 300, 0.003 },
        { "eine_stoerung", "Permeabilitaet,Porositaet,Abstand.1", 250, 0 },
        { "eine_stoerung", "Permeabilitaet,Porositaet,Abstand.1", 250, 0.002 },
        { "vier_stoerungen", "Permeabilitaet, Porositaet, Startdruck, Abstand.1", 400, 0 },
        { "vier_stoerungen", "Permeabilitaet,Porositaet,Startdruck", 400, 0.005 },
        { "zwei_bohrungen_stoerungen", "Permeabilitaet,Porositaet,Drucktrend", 200, 0 },
        { "zwei_bohrungen_stoerungen", "Permeabilitaet,Porositaet,Drucktrend", 200, 0.001 },
        { "tage_trend", "Permeabilitaet,Porositaet,Startdruck,Drucktrend", 150, 0 },
        { "tage_trend", "Permeabilitaet,Porositaet,Startdruck,Drucktrend", 150, 0.004 },
    };
    for (const Fall& f : faelle) {
        Geladen g(f.beispiel);
        ASSERT_TRUE(g.ok);
        Wiederfinden(f, g.doc);
    }
}

TEST(AnpassungTest, TwoPulseWellsWithoutAFault)
{
    // The second well 150 m away, with a pulse of its own.
    Geladen g("pulstest");
    ASSERT_TRUE(g.ok);
    KorvelinRecord rec = g.doc;
    rec.m_nBohrungen = 2;
    rec.m_fAbstand[1] = 150;
    rec.m_arrRatenZeit.push_back("    2           -80             30");
    rec.m_arrRatenZeit.push_back("    2             0             60");
    for (double sigma : { 0.0, 0.001 })
        Wiederfinden(
            { "pulstest mit zweiter Bohrung", "Permeabilitaet,Porositaet,Abstand.2", 300, sigma }, rec);
    // With both distances free, porosity and the distances only enter
    // through phi r^2: no data can tell them apart.
    const DruckModell m(rec);
    FitEingabe e;
    e.zeit = Zeiten(m, 100, 1);
    e.druck = Messung(m, e.zeit, 0, 1);
    e.frei = Frei(m, "Permeabilitaet,Porositaet,Abstand.1,Abstand.2");
    const FitErgebnis r = Anpassen(m, e);
    EXPECT_EQ(r.status, FitStatus::Singulaer);
    EXPECT_EQ(r.meldung,
        "Die Aufgabe ist singulär: Porositaet, Abstand.1 und Abstand.2 lassen sich aus diesen "
        "Meßwerten nicht voneinander unterscheiden.");
}

TEST(AnpassungTest, StandardErrorsMatchTheScatterOfManyFits)
{
    // 120 fits to independent noise: the spread of the fitted values is what
    // the standard errors say (within the sampling error of a spread of 120
    // values, about 7 %).
    Geladen g("pulstest");
    ASSERT_TRUE(g.ok);
    const DruckModell wahr(g.doc);
    const std::vector<double> t = Zeiten(wahr, 80, 3);
    std::vector<std::vector<double>> werte(3);
    std::vector<double> fehler(3, 0.0);
    constexpr int kAnzahl = 120;
    for (int k = 0; k < kAnzahl; ++k) {
        FitEingabe e;
        e.zeit = t;
        e.druck = Messung(wahr, t, 0.004, 100u + static_cast<unsigned>(k));
        e.frei = Frei(wahr, "Permeabilitaet,Porositaet,Startdruck");
        const FitErgebnis r = Anpassen(wahr, e);
        ASSERT_EQ(r.status, FitStatus::Konvergiert) << r.meldung;
        for (int i = 0; i < 3; ++i) {
            werte[i].push_back(r.parameter[i].wert);
            // The standard error without the noise of its own RSS.
            fehler[i] += r.parameter[i].standardfehler / r.standardabweichung * 0.004 / kAnzahl;
        }
    }
    for (int i = 0; i < 3; ++i) {
        double m = 0, q = 0;
        for (double v : werte[i])
            m += v / kAnzahl;
        for (double v : werte[i])
            q += (v - m) * (v - m) / (kAnzahl - 1);
        EXPECT_NEAR(std::sqrt(q) / fehler[i], 1.0, 0.2) << i;
    }
}

TEST(AnpassungTest, StudentQuantile)
{
    EXPECT_NEAR(StudentT(0.975, 67), 1.9960, 5e-5); // n = 69, p = 2
    EXPECT_NEAR(StudentT(0.975, 1), 12.7062, 5e-5);
    EXPECT_NEAR(StudentT(0.975, 1000000), 1.95997, 5e-5);
}

TEST(AnpassungTest, SameBitsForEveryThreadCount)
{
    Geladen g("vier_stoerungen");
    ASSERT_TRUE(g.ok);
    const DruckModell wahr(g.doc);
    FitEingabe e;
    e.zeit = Zeiten(wahr, 2000, 5);
    e.druck = Messung(wahr, e.zeit, 0.003, 9);
    e.frei = Frei(wahr, "Permeabilitaet,Porositaet,Startdruck,Drucktrend,Abstand.1");
    DruckModell start = wahr;
    start.SetzeWerte(Daneben(wahr.Werte(), e.frei));
    std::vector<double> erst;
    for (int faeden : { 1, 2, 5, 16 }) {
        KernelArbeiter::SetzeFaeden(faeden);
        const FitErgebnis r = Anpassen(start, e);
        ASSERT_EQ(r.status, FitStatus::Konvergiert) << r.meldung;
        std::vector<double> bits = r.rest;
        for (const auto& p : r.parameter)
            bits.insert(bits.end(), { p.wert, p.standardfehler });
        for (const auto& z : r.korrelation)
            bits.insert(bits.end(), z.begin(), z.end());
        bits.push_back(r.iterationen);
        if (erst.empty())
            erst = bits;
        ASSERT_EQ(bits.size(), erst.size());
        EXPECT_EQ(std::memcmp(bits.data(), erst.data(), bits.size() * sizeof(double)), 0) << faeden;
    }
    KernelArbeiter::SetzeFaeden(0);
}

TEST(AnpassungTest, Refusals)
{
    Geladen g("eine_stoerung");
    ASSERT_TRUE(g.ok);
    const DruckModell m(g.doc);
    std::vector<FitParameter> frei;
    std::string fehler;
    const struct {
        const char* liste;
        const char* meldung;
    } namen[] = {
        { "Permeabilitaet,Dichte",
            "Unbekannter Parameter \"Dichte\": anpassen lassen sich Permeabilitaet, "
            "Porositaet, Kompressibilitaet, Startdruck, Drucktrend und Abstand.N." },
        { "Porositaet,Kompressibilitaet",
            "Porositaet und Kompressibilitaet können nicht zusammen angepaßt werden: "
            "nur ihr Produkt geht in den Druck ein." },
        { "Permeabilitaet,,Porositaet",
            "In der Liste der freien Parameter \"Permeabilitaet,,Porositaet\" fehlt ein "
            "Name; anpassen lassen sich Permeabilitaet, Porositaet, Kompressibilitaet, "
            "Startdruck, Drucktrend und Abstand.N." },
        { "Permeabilitaet,Permeabilitaet", "Der Parameter Permeabilitaet ist zweimal genannt." },
        { "Abstand.2", "Es gibt keine 2.Pulsbohrung: der Test rechnet mit 1 Pulsbohrung." },
    };
    for (const auto& n : namen) {
        EXPECT_FALSE(FitParameterLesen(n.liste, m, frei, fehler)) << n.liste;
        EXPECT_EQ(fehler, n.meldung);
    }
    {
        Geladen keil("keil");
        ASSERT_TRUE(keil.ok);
        const DruckModell mk(keil.doc);
        EXPECT_FALSE(FitParameterLesen("Abstand.1", mk, frei, fehler));
        EXPECT_EQ(fehler, mk.AbstandNichtAnpassbar(1));
        EXPECT_NE(fehler.find("Keil"), std::string::npos);
    }

    FitEingabe e;
    e.frei = Frei(m, "Permeabilitaet,Porositaet");
    EXPECT_EQ(
        Anpassen(m, e).meldung, "Es sind keine Meßwerte gegeben: ohne Meßwerte kann nichts angepaßt werden.");
    e.zeit = { 10, 20 };
    e.druck = { 99, 98 };
    EXPECT_EQ(Anpassen(m, e).meldung,
        "Zu wenige Meßwerte: 2 Punkte für 2 freie Parameter, nötig sind mindestens 3.");
    e.zeit = { 10, 20, 200, 300 };
    e.druck = { 99, 98, 97, 96 };
    const FitErgebnis aus = Anpassen(m, e);
    EXPECT_EQ(aus.status, FitStatus::Abgelehnt);
    EXPECT_EQ(aus.meldung,
        Format("Der 3. Meßwert (Zeit 200 Stunden) liegt außerhalb des gerechneten Zeitbereichs "
               "von 0 bis %g Stunden; 2 Meßwerte liegen außerhalb.",
            m.Endzeit()));

    // Before the first rate change no parameter but the initial pressure
    // changes the pressure; and two constant columns cannot be told apart.
    e.zeit = { 0, 1e-9, 2e-9 };
    e.druck = { 100, 100, 100 };
    const FitErgebnis s = Anpassen(m, e);
    EXPECT_EQ(s.status, FitStatus::Singulaer);
    EXPECT_EQ(s.meldung,
        "Die Aufgabe ist singulär: Permeabilitaet und Porositaet wirken sich an keiner Meßzeit auf den Druck "
        "aus.");

    // A solver held to one iteration does not converge from far away.
    e.zeit = { 10, 20, 30, 40, 50 };
    e.druck = { 99, 98, 97.5, 97, 96.8 };
    e.maxIterationen = 1;
    DruckModell weit = m;
    ModellWerte w = m.Werte();
    w.permeabilitaet *= 20;
    weit.SetzeWerte(w);
    const FitErgebnis nk = Anpassen(weit, e);
    EXPECT_EQ(nk.status, FitStatus::NichtKonvergiert);
    EXPECT_EQ(nk.meldung, "Die Anpassung konvergiert nicht: Die Höchstzahl von 1 Iterationen ist erreicht.");

    std::vector<double> zt, zp;
    EXPECT_FALSE(MesspunkteLesen({ "1 100", "2 99", "2 98" }, zt, zp, fehler));
    EXPECT_EQ(fehler, "Die Zeiten der Meßwerte steigen nicht an: der 3. Meßwert \"2 98\".");
    EXPECT_FALSE(MesspunkteLesen({ "1 100", "zwei" }, zt, zp, fehler));
    EXPECT_EQ(fehler, "Der 2. Meßwert hat nicht Zeit und Druck: \"zwei\".");
}

} // namespace

TEST(AnpassungTest, KeinEnglischerTextDesLoesers)
{
    // Ceres' messages are English; what reaches the report is German, for
    // every way the solver can stop.
    const struct {
        ceres::TerminationType art;
        const char* meldung;
        const char* beginn;
    } faelle[] = {
        { ceres::CONVERGENCE, "Function tolerance reached. |cost_change|/cost: 1e-15 <= 1e-14", "Die Summe" },
        { ceres::CONVERGENCE, "Parameter tolerance reached. Relative step_norm: 1e-13 <= 1e-12.",
            "Die Parameter" },
        { ceres::CONVERGENCE, "Gradient tolerance reached. Gradient max norm: 1e-15 <= 1e-14",
            "Der Gradient" },
        { ceres::CONVERGENCE, "Minimum trust region radius reached. Trust region radius: 1e-33 <= 1e-32",
            "Der Vertrauensbereich" },
        { ceres::NO_CONVERGENCE, "Maximum number of iterations reached. Number of iterations: 200.",
            "Die Höchstzahl" },
        { ceres::FAILURE, "Residual and Jacobian evaluation failed.", "An den Startwerten" },
        { ceres::FAILURE,
            "Number of consecutive invalid steps more than "
            "Solver::Options::max_num_consecutive_invalid_steps: 5",
            "Zu viele Schritte" },
        { ceres::FAILURE, "Linear solver failed due to unrecoverable non-numeric causes.", "Das lineare" },
        { ceres::FAILURE, "Something new.", "Der Löser hat mit einem Fehler" },
        { ceres::USER_SUCCESS, "User callback returned SOLVER_TERMINATE_SUCCESSFULLY.",
            "Der Löser hat angehalten" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.meldung);
        ceres::Solver::Summary s;
        s.termination_type = f.art;
        s.message = f.meldung;
        const std::string text = fit_intern::Abbruchgrund(s);
        EXPECT_EQ(text.rfind(f.beginn, 0), 0u) << text;
        EXPECT_EQ(text.find(f.meldung), std::string::npos);
        FitErgebnis r;
        fit_intern::Loesung l;
        l.summary = s;
        l.ceres = true;
        l.fehlgeschlagen = true;
        ASSERT_TRUE(fit_intern::OhneLoesung(l, r));
        EXPECT_EQ(r.meldung.rfind("Die Anpassung ist gescheitert: ", 0), 0u);
        EXPECT_EQ(r.meldung.find(f.meldung), std::string::npos);
        if (f.art != ceres::FAILURE) {
            EXPECT_NE(r.meldung.find("An der Lösung"), std::string::npos) << r.meldung;
        }
    }
}
