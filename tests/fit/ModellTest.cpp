// The fit's model: against the run at the run's time steps, its derivatives
// against central differences, the derivative of Ei against the exact
// -e^-u / u where the kernel's Ei is accurate, and the same bits for every
// thread count and instruction set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "core/LaufAufbau.h"
#include "core/kernel/Ei.h"
#include "core/kernel/EiAbleitung.h"
#include "core/kernel/KernelArbeiter.h"
#include "core/kernel/KernelDruck.h"
#include "core/kernel/KernelEi.h"
#include "fit/Modell.h"
#include "platform/Programmfehler.h"
#include "tests/fit/FitBeispiele.h"

namespace {

float UlpF(double x)
{
    const float f = static_cast<float>(std::fabs(x));
    return std::nextafter(f, std::numeric_limits<float>::infinity()) - f;
}

TEST(ModellTest, EqualToTheRunAtItsTimeSteps)
{
    for (const std::string& name : FitBeispiele()) {
        SCOPED_TRACE(name);
        Geladen g(name);
        ASSERT_TRUE(g.ok);
        const DruckModell modell(g.doc);

        // The run's pressures at its graph points, without the extra point
        // that a rate step adds one step before (it repeats the point before
        // it).
        std::vector<double> td;
        std::vector<float> p;
        const float schritt = g.doc.m_fRechenschritt;
        for (int i = 0; i < g.doc.m_MaxWerte; ++i) {
            if (i > 0 && std::fabs(g.doc.m_fX[i] - g.doc.m_fX[i - 1]) < schritt / 2)
                continue;
            td.push_back(g.doc.m_fX[i]);
            p.push_back(g.doc.m_fY[i]);
        }
        ASSERT_GT(td.size(), 50u);
        ModellAuswertung a;
        modell.Auswerten(td.data(), static_cast<int>(td.size()), ModellSpalten(), a);
        std::vector<double> dp;
        modell.Beitraege(td.data(), static_cast<int>(td.size()), dp);
        const size_t nb = modell.Bohrungen().size();
        double schlimmste = 0;
        for (size_t s = 0; s < td.size(); ++s) {
            // The run rounds every well's change and each partial sum to
            // single precision, and its T and eta are single-precision values
            // (relative 6e-8 each).
            double summe = 0, betrag = 0;
            for (size_t i = 0; i < nb; ++i) {
                summe += dp[s * nb + i];
                betrag += std::fabs(dp[s * nb + i]);
            }
            const double grenze = 2 * UlpF(p[s]) + (nb + 1) * UlpF(betrag) + 4e-7 * betrag;
            EXPECT_NEAR(a.druck[s], p[s], grenze) << "t = " << td[s];
            EXPECT_NEAR(summe, a.druck[s] - (modell.Werte().startdruck + modell.Werte().drucktrend * td[s]),
                1e-12 * (1 + betrag));
            schlimmste = std::max(schlimmste, std::fabs(a.druck[s] - p[s]) / grenze);
        }
        EXPECT_LT(schlimmste, 1.0);
    }
}

// Whether the Ei of some term moves across one of the places where the
// kernel's Ei changes its piece (a step below 1e-8 of its value where the
// series takes one more term, a kink at 0.26 and 0.35) while the model goes
// from one set of values to another: there a central difference measures the
// step, not the derivative.
bool UeberStufe(const DruckModell& a, const DruckModell& b, double ta, double tb)
{
    static const std::vector<double> stufen = [] {
        std::vector<double> s(std::begin(kernel_ei::kStopp) + 2, std::end(kernel_ei::kStopp));
        s.push_back(kernel_ei::kReiheBis);
        s.push_back(kernel_ei::kRationalAb);
        s.push_back(kernel_ei::kNull);
        return s;
    }();
    for (size_t i = 0; i < a.Bohrungen().size(); ++i) {
        const ModellBohrung& wa = a.Bohrungen()[i];
        const ModellBohrung& wb = b.Bohrungen()[i];
        for (size_t j = 0; j < wa.zeit.size(); ++j) {
            const double dta = ta - wa.zeit[j], dtb = tb - wb.zeit[j];
            if (dta <= 0 && dtb <= 0)
                continue;
            const double ua = dta > 0 ? a.U(wa.rr, dta) : std::numeric_limits<double>::infinity();
            const double ub = dtb > 0 ? b.U(wb.rr, dtb) : std::numeric_limits<double>::infinity();
            const double lo = std::min(ua, ub) * (1 - 1e-12), hi = std::max(ua, ub) * (1 + 1e-12);
            for (double s : stufen)
                if (s >= lo && s <= hi)
                    return true;
        }
    }
    return false;
}

TEST(ModellTest, DerivativesMatchCentralDifferences)
{
    for (const std::string& name : FitBeispiele()) {
        SCOPED_TRACE(name);
        Geladen g(name);
        ASSERT_TRUE(g.ok);
        const DruckModell modell(g.doc);
        ModellSpalten spalten;
        spalten.lnK = spalten.lnPhiC = spalten.zeit = true;
        for (int N = 1; N <= modell.Pulsbohrungen(); ++N)
            if (modell.AbstandNichtAnpassbar(N).empty())
                spalten.abstand.push_back(N);

        // Times spread over the run, off the grid.
        std::vector<double> t;
        const double t0 = modell.Startzeit(), t1 = modell.Endzeit();
        for (int s = 0; s < 240; ++s)
            t.push_back(t0 + (t1 - t0) * (s + 0.37) / 240.0);
        ModellAuswertung a;
        modell.Auswerten(t.data(), static_cast<int>(t.size()), spalten, a);

        constexpr double h = 1e-6;
        struct Ableitungsspalte {
            const char* name;
            const std::vector<double>* analytisch;
            std::function<void(ModellWerte&, double)> aendern; // by d times the scale
            double skala = 1; // the variable moves by h times this
            bool zeit = false;
        };
        std::vector<Ableitungsspalte> liste = {
            { "ln k", &a.dLnK, [](ModellWerte& w, double d) { w.permeabilitaet *= std::exp(d); }, 1 },
            { "ln phi c", &a.dLnPhiC, [](ModellWerte& w, double d) { w.porositaet *= std::exp(d); }, 1 },
            { "t", &a.dZeit, nullptr, t1 - t0, true },
        };
        for (size_t i = 0; i < spalten.abstand.size(); ++i) {
            const int N = spalten.abstand[i];
            const double r = modell.Werte().abstand[N - 1];
            liste.push_back(
                { "r", &a.dAbstand[i], [N, r](ModellWerte& w, double d) { w.abstand[N - 1] += d * r; }, r });
        }
        for (const Ableitungsspalte& sp : liste) {
            SCOPED_TRACE(sp.name);
            DruckModell plus = modell, minus = modell;
            const double schritt = h * sp.skala;
            if (!sp.zeit) {
                ModellWerte wp = modell.Werte(), wm = modell.Werte();
                sp.aendern(wp, h);
                sp.aendern(wm, -h);
                plus.SetzeWerte(wp);
                minus.SetzeWerte(wm);
            }
            double groesste = 0;
            for (double x : *sp.analytisch)
                groesste = std::max(groesste, std::fabs(x));
            ASSERT_GT(groesste, 0.0);
            int verglichen = 0;
            double fehler = 0;
            for (size_t s = 0; s < t.size(); ++s) {
                double tp = t[s], tm = t[s];
                if (sp.zeit) {
                    tp += schritt;
                    tm -= schritt;
                }
                if (UeberStufe(plus, minus, tp, tm))
                    continue;
                ++verglichen;
                const double dz = (plus.Druck(tp) - minus.Druck(tm)) / (2 * schritt);
                EXPECT_NEAR((*sp.analytisch)[s], dz, 1e-6 * groesste) << "t = " << t[s];
                fehler = std::max(fehler, std::fabs((*sp.analytisch)[s] - dz) / groesste);
            }
            EXPECT_GT(verglichen, 200);
            EXPECT_LT(fehler, 1e-6);
        }
    }
}

TEST(ModellTest, DerivativeOfTheKernelsEi)
{
    // The value is the kernel's Ei to the bit; the derivative u E'(u) is
    // -e^-u where the kernel's Ei is accurate (the series below 0.26 to
    // 1e-9, the rational form from 2 on to 1e-7), and it matches central
    // differences of the kernel's Ei everywhere between the places where it
    // changes its piece.
    for (double u = 1e-7; u < 160; u *= 1.013) {
        double e, ue;
        EiMitAbleitung(u, e, ue);
        EXPECT_EQ(e, kernel_ei::Ei(u)) << u;
        if (u < 0.25) {
            EXPECT_NEAR(ue, -std::exp(-u), 2e-8) << u;
        } else if (u > 2 && u < 150) {
            EXPECT_NEAR(ue / -std::exp(-u), 1.0, 1e-6) << u;
        }
        const double h = 1e-7 * u;
        bool stufe = false;
        for (double s : { 0x1.42fc7734c4453p-7, 0x1.9432dc451b876p-5, 0x1.10a131171dd5cp-3,
                 0x1.0d4eb61a9522bp-2, 0.26, 0.35, 155.0, 0x1.bcd97ab5b014bp-12, 0x1.5798edc65a9afp-25 })
            stufe = stufe || std::fabs(std::log(u / s)) < 1e-6;
        if (stufe || u > 155)
            continue;
        const double zd = u * (kernel_ei::Ei(u + h) - kernel_ei::Ei(u - h)) / (2 * h);
        EXPECT_NEAR(ue, zd, 1e-6 * std::fabs(ue) + 1e-14) << u;
    }
    // The blend region, where the kernel's Ei is furthest from E1: its slope
    // is not that of E1.
    double e, ue;
    EiMitAbleitung(0.3, e, ue);
    EXPECT_GT(std::fabs(ue + std::exp(-0.3)), 1e-3);
}

TEST(ModellTest, SameBitsForEveryThreadCountAndInstructionSet)
{
    Geladen g("vier_stoerungen");
    ASSERT_TRUE(g.ok);
    const DruckModell modell(g.doc);
    ModellSpalten spalten;
    spalten.lnK = spalten.lnPhiC = spalten.zeit = true;
    spalten.abstand = { 1 };
    std::vector<double> t;
    for (int s = 0; s < 3001; ++s)
        t.push_back(modell.Startzeit() + (modell.Endzeit() - modell.Startzeit()) * s / 3000.0);
    auto bits = [&](const ModellAuswertung& a) {
        std::vector<double> alles = a.druck;
        for (const auto* v : { &a.dLnK, &a.dLnPhiC, &a.dZeit, &a.dAbstand[0] })
            alles.insert(alles.end(), v->begin(), v->end());
        return alles;
    };
    const auto vorher = KernelDruck::Gewaehlt();
    KernelDruck::Waehlen(KernelDruck::Befehlssatz::Skalar);
    KernelArbeiter::SetzeFaeden(1);
    ModellAuswertung referenz;
    modell.Auswerten(t.data(), static_cast<int>(t.size()), spalten, referenz);
    const std::vector<double> ref = bits(referenz);
    for (auto satz : { KernelDruck::Befehlssatz::Skalar, KernelDruck::Befehlssatz::Avx2,
             KernelDruck::Befehlssatz::Avx512 }) {
        KernelDruck::Waehlen(satz);
        for (int faeden : { 1, 2, 3, 8 }) {
            KernelArbeiter::SetzeFaeden(faeden);
            ModellAuswertung a;
            modell.Auswerten(t.data(), static_cast<int>(t.size()), spalten, a);
            const std::vector<double> b = bits(a);
            ASSERT_EQ(b.size(), ref.size());
            EXPECT_EQ(std::memcmp(b.data(), ref.data(), b.size() * sizeof(double)), 0)
                << KernelDruck::Name(KernelDruck::Gewaehlt()) << " " << faeden;
        }
    }
    KernelArbeiter::SetzeFaeden(0);
    KernelDruck::Waehlen(vorher);
}

TEST(ModellTest, ModelWithFewerFaults)
{
    // The model of the first n faults is the model of the record with n
    // faults, and the image wells' part is what they add.
    Geladen g("vier_stoerungen");
    ASSERT_TRUE(g.ok);
    std::vector<double> t;
    for (int s = 1; s <= 50; ++s)
        t.push_back(g.doc.m_fEndzeit * s / 50.0);
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        KorvelinRecord rec = g.doc;
        rec.m_nStoerungen = n;
        const DruckModell weniger(g.doc, n), direkt(rec);
        EXPECT_EQ(weniger.Stoerungen(), n);
        EXPECT_EQ(weniger.Bohrungen().size(), direkt.Bohrungen().size());
        for (double z : t)
            EXPECT_EQ(weniger.Druck(z), direkt.Druck(z));
    }
    const DruckModell alle(g.doc);
    ASSERT_EQ(alle.Bohrungen().size(), 77u);
    std::vector<double> dp;
    alle.Beitraege(t.data(), static_cast<int>(t.size()), dp);
    const DruckModell ohne(g.doc, 0);
    for (size_t s = 0; s < t.size(); ++s) {
        double spiegel = 0;
        for (size_t i = 0; i < 77; ++i)
            if (alle.Bohrungen()[i].spiegel)
                spiegel += dp[s * 77 + i];
        EXPECT_NEAR(alle.Druck(t[s]) - ohne.Druck(t[s]), spiegel, 1e-9);
    }
}

TEST(ModellTest, DistanceOnlyWhereTheImageWellsSimplyFollowIt)
{
    const struct {
        const char* name;
        bool anpassbar;
    } faelle[] = { { "eine_bohrung", true }, { "eine_stoerung", true }, { "parallele_stoerungen", true },
        { "drei_stoerungen", true }, { "vier_stoerungen", true }, { "keil", false },
        { "zwei_bohrungen_stoerungen", false } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        Geladen g(f.name);
        ASSERT_TRUE(g.ok);
        const DruckModell modell(g.doc);
        EXPECT_EQ(modell.AbstandNichtAnpassbar(1).empty(), f.anpassbar) << modell.AbstandNichtAnpassbar(1);
        EXPECT_FALSE(modell.AbstandNichtAnpassbar(modell.Pulsbohrungen() + 1).empty());
        if (!f.anpassbar) {
            ModellWerte w = modell.Werte();
            w.abstand[0] *= 1.1;
            DruckModell kopie = modell;
            EXPECT_THROW(kopie.SetzeWerte(w), Programmfehler);
            EXPECT_EQ(kopie.WerteFehler(w), modell.AbstandNichtAnpassbar(1));
        }
    }
}

} // namespace

TEST(ModellTest, AusSchemaTabellenWieAusDenZeilen)
{
    // The set-up from given tables is the one from the lines they are read
    // from, and a table written by hand gives the model of the lines that
    // say the same.
    for (const std::string& name : FitBeispiele()) {
        SCOPED_TRACE(name);
        Geladen g(name);
        ASSERT_TRUE(g.ok);
        KorvelinRecord tabellen = g.doc;
        SchemaTabellenLesen(tabellen);
        tabellen.m_arrRatenZeit.clear();
        const DruckModell ausZeilen(g.doc), ausTabellen(tabellen, DruckModell::AusSchemaTabellen());
        ASSERT_EQ(ausZeilen.Bohrungen().size(), ausTabellen.Bohrungen().size());
        for (size_t i = 0; i < ausZeilen.Bohrungen().size(); ++i)
            EXPECT_EQ(ausZeilen.Bohrungen()[i].letzteBisZeit, ausTabellen.Bohrungen()[i].letzteBisZeit);
        for (int s = 1; s <= 20; ++s) {
            const double t = g.doc.m_fEndzeit * s / 20.0;
            EXPECT_EQ(ausZeilen.Druck(t), ausTabellen.Druck(t));
        }
    }
    Geladen g("pulstest");
    ASSERT_TRUE(g.ok);
    KorvelinRecord zeilen = g.doc, tabellen = g.doc;
    zeilen.m_arrRatenZeit = { "1 0 2.5", "1 -12.75 33" };
    SchemaTabellenLesen(tabellen);
    std::fill(std::begin(tabellen.m_nBohrung), std::end(tabellen.m_nBohrung), 0);
    tabellen.m_nBohrung[0] = tabellen.m_nBohrung[1] = 1;
    tabellen.m_fRate[0] = 0.0f;
    tabellen.m_fBisZeit[0] = 2.5f;
    tabellen.m_fRate[1] = -12.75f;
    tabellen.m_fBisZeit[1] = 33.0f;
    const DruckModell a(zeilen), b(tabellen, DruckModell::AusSchemaTabellen());
    ASSERT_EQ(b.Bohrungen().size(), 1u);
    EXPECT_EQ(b.Bohrungen()[0].letzteBisZeit, 33.0);
    for (double t : { 1.0, 2.5, 3.0, 17.25, 40.0 })
        EXPECT_EQ(a.Druck(t), b.Druck(t));
}
