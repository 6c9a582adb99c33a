// korvelin-cli fit as a user calls it: recovery of known values from
// measured-value files made with the program's own model (irregular times,
// seeded noise, the file's rounding to 1 mbar), the JSON and the document it
// writes, and the refusals, each with its message and nothing written.
#include <cmath>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliAufruf.h"
#include "fit/Modell.h"
#include "platform/Format.h"
#include "schnittstelle/JsonRecord.h"

namespace {

KorvelinRecord Beispiel(const std::string& name)
{
    KorvelinRecord r;
    std::string fehler;
    EXPECT_TRUE(JsonTextNachEingabe(DateiText(BeispielJson(name)), r, fehler)) << fehler;
    return r;
}

std::string Speichern(const TempVerzeichnis& dir, const std::string& name, const KorvelinRecord& r)
{
    std::string text, fehler;
    EXPECT_TRUE(EingabeNachJsonText(r, text, fehler)) << fehler;
    DateiSchreiben(dir / (name + ".json"), text);
    const CliErgebnis e = CliAufrufen({ "import", dir / (name + ".json"), dir / (name + ".kor") });
    EXPECT_EQ(e.status, 0) << e.err;
    return dir / (name + ".kor");
}

// A measured-values file of n points at irregular times, the model's
// pressure plus seeded noise of sigma bar, as the file holds them (three
// decimals).
std::string Messdatei(
    const TempVerzeichnis& dir, const KorvelinRecord& wahr, int n, double sigma, unsigned saat)
{
    const DruckModell m(wahr);
    std::mt19937 zufall(saat);
    std::uniform_real_distribution<double> gleich(m.Startzeit(), m.Endzeit());
    std::normal_distribution<double> rauschen(0.0, sigma);
    std::vector<double> t;
    for (int i = 0; i < n; ++i)
        t.push_back(std::round(gleich(zufall) * 1000) / 1000);
    std::sort(t.begin(), t.end());
    t.erase(std::unique(t.begin(), t.end()), t.end());
    std::string text = "Zeit Druck\n";
    for (double z : t) {
        // The time as the file will give it back.
        const double gelesen = static_cast<float>(z);
        text += Format("%10.3f   %18.3f  \n", z, m.Druck(gelesen) + rauschen(zufall));
    }
    const std::string pfad = dir / Format("mess%u.txt", saat);
    DateiSchreiben(pfad, text);
    return pfad;
}

double Wert(const KorvelinRecord& r, const std::string& name)
{
    if (name == "Permeabilitaet")
        return r.m_fPermeabilitaet;
    if (name == "Porositaet")
        return r.m_fPorositaet;
    if (name == "Kompressibilitaet")
        return r.m_fKompressibilitaet;
    if (name == "Startdruck")
        return r.m_fStartdruck;
    if (name == "Drucktrend")
        return r.m_fDrucktrend;
    return r.m_fAbstand[std::stoi(name.substr(8)) - 1];
}

TEST(FitCli, FindsTheTrueValuesWithinThreeStandardErrors)
{
    const struct {
        const char* beispiel;
        const char* frei;
        double sigma;
        void (*daneben)(KorvelinRecord&);
    } faelle[] = {
        { "pulstest", "Permeabilitaet,Porositaet,Startdruck,Drucktrend", 0.003,
            [](KorvelinRecord& r) {
                r.m_fPermeabilitaet = 140;
                r.m_fPorositaet = 0.12f;
                r.m_fStartdruck = 101;
            } },
        { "eine_stoerung", "Permeabilitaet,Abstand.1", 0.001,
            [](KorvelinRecord& r) {
                r.m_fPermeabilitaet = 70;
                r.m_fAbstand[0] *= 1.1f;
            } },
        { "vier_stoerungen", "Permeabilitaet,Porositaet", 0.005,
            [](KorvelinRecord& r) {
                r.m_fPermeabilitaet = 80;
                r.m_fPorositaet = 0.3f;
            } },
        { "tage_trend", "Porositaet,Drucktrend", 0.002,
            [](KorvelinRecord& r) {
                r.m_fPorositaet = 0.25f;
                r.m_fDrucktrend = 0;
            } },
    };
    TempVerzeichnis dir;
    unsigned saat = 1;
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.beispiel);
        const KorvelinRecord wahr = Beispiel(f.beispiel);
        const std::string mess = Messdatei(dir, wahr, 250, f.sigma, saat++);
        KorvelinRecord start = wahr;
        f.daneben(start);
        const std::string kor = Speichern(dir, f.beispiel, start);
        const std::string vorher = DateiText(kor);
        const CliErgebnis e = CliAufrufen({ "fit", kor, "--messwerte", mess, "--frei", f.frei, "--json",
            dir / "fit.json", "--kor", dir / "angepasst.kor" });
        ASSERT_EQ(e.status, 0) << e.err;
        EXPECT_EQ(DateiText(kor), vorher);
        EXPECT_NE(e.out.find("ANPASSUNG AN DIE MESSWERTE\n"), std::string::npos) << e.out;
        EXPECT_NE(e.out.find("unabhängige Meßfehler"), std::string::npos);

        const nlohmann::ordered_json j = nlohmann::ordered_json::parse(DateiText(dir / "fit.json"));
        std::vector<std::string> schluessel;
        for (auto it = j.begin(); it != j.end(); ++it)
            schluessel.push_back(it.key());
        EXPECT_EQ(schluessel,
            (std::vector<std::string> { "parameter", "korrelation", "punkte", "freiheitsgrade", "rmse",
                "standardabweichung", "mittlerer_rest", "autokorrelation_1", "durbin_watson", "iterationen",
                "abbruchgrund", "reste", "status", "hinweise", "abgeleitet" }));
        EXPECT_EQ(j["status"], "konvergiert");
        const int n = j["punkte"];
        EXPECT_EQ(j["reste"].size(), static_cast<size_t>(n));
        EXPECT_EQ(j["freiheitsgrade"].get<int>(), n - static_cast<int>(j["parameter"].size()));
        double rss = 0;
        for (const auto& r : j["reste"]) {
            EXPECT_NEAR(
                r["rest"].get<double>(), r["gemessen"].get<double>() - r["simuliert"].get<double>(), 1e-12);
            rss += std::pow(r["rest"].get<double>(), 2);
        }
        EXPECT_NEAR(j["rmse"].get<double>(), std::sqrt(rss / n), 1e-12);

        // The fitted document holds the fitted values.
        const CliErgebnis exp = CliAufrufen({ "export", dir / "angepasst.kor" });
        ASSERT_EQ(exp.status, 0) << exp.err;
        KorvelinRecord angepasst;
        std::string fehler;
        ASSERT_TRUE(JsonTextNachEingabe(exp.out, angepasst, fehler)) << fehler;

        size_t k = 0;
        for (auto it = j["parameter"].begin(); it != j["parameter"].end(); ++it, ++k) {
            const double soll = Wert(wahr, it.key());
            const double wert = (*it)["wert"], se = (*it)["standardfehler"];
            // The start as the record holds it, in its shortest form.
            EXPECT_EQ(static_cast<float>((*it)["start"].get<double>()), Wert(start, it.key())) << it.key();
            EXPECT_EQ((*it)["start"].get<double>(), std::stod(Format("%g", Wert(start, it.key()))))
                << it.key();
            EXPECT_LE(std::fabs(wert - soll), 3 * se) << it.key() << " " << wert << " " << soll << " " << se;
            EXPECT_EQ(Wert(angepasst, it.key()), static_cast<float>(wert)) << it.key();
            EXPECT_EQ(j["korrelation"][k][k].get<double>(), 1.0);
        }
    }
}

TEST(FitCli, RefusalsWithTheirMessageAndNoFilesWritten)
{
    TempVerzeichnis dir;
    const KorvelinRecord wahr = Beispiel("pulstest");
    const std::string kor = Speichern(dir, "pulstest", wahr);
    const std::string mess = Messdatei(dir, wahr, 40, 0.002, 7);
    DateiSchreiben(dir / "leer.txt", "Zeit Druck\n");
    DateiSchreiben(dir / "zwei.txt", "Zeit Druck\n 10.0 99.0\n 20.0 98.5\n");
    DateiSchreiben(dir / "spaet.txt", "Zeit Druck\n 10.0 99.0\n 20.0 98.5\n 500.0 98.0\n");
    // Before its first rate change no parameter of the well matters.
    KorvelinRecord spaet = wahr;
    spaet.m_arrRatenZeit = { "    1             0             50", "    1           100             80" };
    const std::string korSpaet = Speichern(dir, "spaet", spaet);
    DateiSchreiben(dir / "frueh.txt", "Zeit Druck\n 10.0 100.0\n 20.0 100.0\n 30.0 100.0\n");

    const DruckModell m(wahr);
    const struct {
        std::string kor, mess, frei, meldung;
    } faelle[] = {
        { kor, mess, "Permeabilitaet,Dichte",
            "Unbekannter Parameter \"Dichte\": anpassen lassen sich Permeabilitaet, Porositaet, "
            "Kompressibilitaet, Startdruck, Drucktrend und Abstand.N." },
        { kor, mess, "Porositaet,Kompressibilitaet",
            "Porositaet und Kompressibilitaet können nicht zusammen angepaßt werden: nur ihr Produkt geht in "
            "den "
            "Druck ein." },
        { kor, dir / "leer.txt", "Permeabilitaet",
            "Es sind keine Meßwerte gegeben: ohne Meßwerte kann nichts angepaßt werden." },
        { kor, dir / "zwei.txt", "Permeabilitaet,Porositaet",
            "Zu wenige Meßwerte: 2 Punkte für 2 freie Parameter, nötig sind mindestens 3." },
        { kor, dir / "spaet.txt", "Permeabilitaet",
            Format(
                "Der 3. Meßwert (Zeit 500 Stunden) liegt außerhalb des gerechneten Zeitbereichs von 0 bis %g "
                "Stunden.",
                m.Endzeit()) },
        { korSpaet, dir / "frueh.txt", "Permeabilitaet,Porositaet",
            "Die Aufgabe ist singulär: Permeabilitaet und Porositaet wirken sich an keiner Meßzeit auf den "
            "Druck "
            "aus." },
        { kor, mess, "Abstand.3", "Es gibt keine 3.Pulsbohrung: der Test rechnet mit 1 Pulsbohrung." },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.frei + " " + f.mess);
        const std::string vorher = DateiText(f.kor);
        const CliErgebnis e = CliAufrufen({ "fit", f.kor, "--messwerte", f.mess, "--frei", f.frei, "--json",
            dir / "nicht.json", "--kor", dir / "nicht.kor" });
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.out, "");
        EXPECT_NE(e.err.find("Korvelin: " + f.meldung + "\n"), std::string::npos) << e.err;
        EXPECT_EQ(DateiText(f.kor), vorher);
        EXPECT_FALSE(std::ifstream(dir / "nicht.json").good());
        EXPECT_FALSE(std::ifstream(dir / "nicht.kor").good());
    }
    // Without a measured-values file: wrong usage.
    EXPECT_EQ(CliAufrufen({ "fit", kor }).status, 2);
}

} // namespace
