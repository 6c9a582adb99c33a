// F1: the fit of Permeabilitaet, Porositaet, Startdruck and Drucktrend to
// 10,000 synthetic measured points on W2's geometry (77 wells, ten pulses),
// on one thread and on all, against the same fit written with numpy and
// scipy (bench/numpy_fit.py: scipy.optimize.least_squares, analytic numpy
// Jacobian, exact scipy.special.exp1), in one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Arbeitslast.h"
#include "BenchHilfen.h"
#include "core/kernel/KernelArbeiter.h"
#include "fit/Anpassung.h"

namespace {

// The one fit problem that the benchmark, the summary and the numpy run share. Vorbereiten fills
// it. While ok is false, start may be null, so ok has to be tested before start is used; after a
// failed load fehler holds the message.
struct Fitlast {
    bool ok = false;
    std::string fehler;
    KorvelinRecord wahr;
    std::unique_ptr<DruckModell> start;
    FitEingabe eingabe;
    FitErgebnis letztes; // of the last benchmark iteration
};

Fitlast& Last()
{
    static Fitlast f;
    return f;
}

// 10,000 irregular times over W2's run, its pressures with 2 mbar of seeded
// noise; the fit starts off the true values.
void Vorbereiten()
{
    Fitlast& f = Last();
    Arbeitslast w2;
    if (!ArbeitslastLaden("W2", std::string(KORVELIN_BENCH_DIR) + "/w2.json", w2, f.fehler))
        return;
    f.wahr = w2.vorlage;
    const DruckModell wahr(f.wahr);
    // The fixed seed gives the same times and noise in each run with the same standard library, so
    // that results can be compared between builds.
    std::mt19937 zufall(2024);
    std::uniform_real_distribution<double> gleich(wahr.Startzeit(), wahr.Endzeit());
    std::normal_distribution<double> rauschen(0.0, 0.002);
    std::vector<double>& t = f.eingabe.zeit;
    for (int i = 0; i < 10000; ++i)
        t.push_back(gleich(zufall));
    // Sorting has to come before Auswerten: druck[i] belongs to zeit[i], and a later sort of the
    // times alone would break the pairs.
    std::sort(t.begin(), t.end());
    ModellAuswertung a;
    wahr.Auswerten(t.data(), static_cast<int>(t.size()), ModellSpalten(), a);
    f.eingabe.druck = a.druck;
    // Noise with a deviation of 0.002 leaves a sum of squares near 10000 * 0.002 * 0.002 = 0.04
    // even at the true values, so the fit cannot be expected to reach zero.
    for (double& p : f.eingabe.druck)
        p += rauschen(zufall);
    std::string fehler;
    // Keep the order of these names: the summary prints parameter[0] to parameter[3] as k, phi, p0
    // and trend.
    FitParameterLesen("Permeabilitaet,Porositaet,Startdruck,Drucktrend", wahr, f.eingabe.frei, fehler);
    f.start = std::make_unique<DruckModell>(wahr);
    ModellWerte w = wahr.Werte();
    // With the true values 100, 0.2, 200 and 0 that the summary names, the fit starts from 130,
    // 0.16, 200.3 and 0.001.
    w.permeabilitaet *= 1.3;
    w.porositaet *= 0.8;
    w.startdruck += 0.3;
    w.drucktrend += 0.001;
    f.start->SetzeWerte(w);
    f.ok = true;
}

// The fit alone (profile false), as scipy's least_squares does it, or with
// the profile intervals of its parameters.
void F1(benchmark::State& state, int faeden, bool profile)
{
    Fitlast& f = Last();
    if (!f.ok) {
        state.SkipWithError(f.fehler.c_str());
        return;
    }
    KernelArbeiter::SetzeFaeden(faeden);
    FitEingabe eingabe = f.eingabe;
    eingabe.profile = profile;
    for (auto _ : state) {
        f.letztes = Anpassen(*f.start, eingabe);
        benchmark::DoNotOptimize(f.letztes.rss);
    }
    state.counters["Iterationen"] = f.letztes.iterationen;
    state.counters["Ei"] = static_cast<double>(f.letztes.eiAuswertungen);
    KernelArbeiter::SetzeFaeden(0);
}

struct NumpyFit {
    bool ok = false;
    double sekunden = 0;
    int auswertungen = 0, jacobi = 0;
    double wert[4] = {};
    std::string meldung;
};

// The same data and start for the numpy version, as JSON: the wells of the
// run with their squared distances and rate changes, the fixed values, the
// measured points, the start and the bounds (in the solver's space).
NumpyFit NumpyMessen()
{
    NumpyFit n;
    const Fitlast& f = Last();
    // start is dereferenced without a test, so the caller has to make sure that Fitlast::ok is
    // set, as FitZusammenfassen does.
    const DruckModell& m = *f.start;
    nlohmann::json j;
    nlohmann::json bohrungen = nlohmann::json::array();
    for (const ModellBohrung& b : m.Bohrungen()) {
        nlohmann::json e = nlohmann::json::array();
        // Two numbers in braces become a JSON array; pairs led by a string, as in the push_back
        // after this loop, become the members of an object.
        for (size_t k = 0; k < b.zeit.size(); ++k)
            e.push_back({ b.zeit[k], b.dq[k] });
        bohrungen.push_back({ { "rr", b.rr }, { "eintraege", e } });
    }
    j["bohrungen"] = bohrungen;
    j["B"] = f.wahr.m_fFormationsvolumenfaktor;
    j["mu"] = f.wahr.m_fViskositaet;
    j["h"] = f.wahr.m_fMaechtigkeit;
    j["c"] = m.Werte().kompressibilitaet;
    j["F"] = m.Tage() ? 24.0 : 1.0;
    j["zeit"] = f.eingabe.zeit;
    j["druck"] = f.eingabe.druck;
    j["start"]
        = { m.Werte().permeabilitaet, m.Werte().porositaet, m.Werte().startdruck, m.Werte().drucktrend };
    const FitGrenzen g;
    // The first row holds the lower bounds, the second the upper ones, as least_squares takes
    // them, both in the order of j["start"].
    j["grenzen"] = { { g.permeabilitaet[0], g.porositaet[0], g.startdruck[0], g.drucktrend[0] },
        { g.permeabilitaet[1], g.porositaet[1], g.startdruck[1], g.drucktrend[1] } };
    const std::string pfad = "/tmp/korvelin-bench-fit-" + std::to_string(getpid()) + ".json";
    {
        // The inner scope closes the file, and so flushes it, before python3 opens it.
        std::ofstream aus(pfad);
        aus << j.dump();
    }
    const std::string befehl
        = std::string("/usr/bin/python3 '") + KORVELIN_BENCH_DIR + "/numpy_fit.py' '" + pfad + "' 2>&1";
    const std::string ausgabe = Befehlsausgabe(befehl);
    std::remove(pfad.c_str());
    try {
        // Output before the first brace, such as a warning that 2>&1 mixed in, is passed over.
        // Without a brace find gives npos and substr throws out_of_range, caught below like a
        // missing key; ok then stays false and meldung takes the start of the output.
        const auto r = nlohmann::json::parse(ausgabe.substr(ausgabe.find('{')));
        n.sekunden = r.at("sekunden");
        n.auswertungen = r.at("auswertungen");
        n.jacobi = r.at("jacobi");
        for (int i = 0; i < 4; ++i)
            n.wert[i] = r.at("wert").at(i);
        n.ok = n.sekunden > 0;
    } catch (const std::exception&) {
        n.meldung = ausgabe.empty() ? "keine Ausgabe" : ausgabe.substr(0, 300);
    }
    return n;
}

} // namespace

void FitRegistrieren()
{
    Vorbereiten();
    const int alle = KernelArbeiter::Faeden();
    for (int f : { 1, alle }) {
        benchmark::RegisterBenchmark(("F1/faeden:" + std::to_string(f)).c_str(), F1, f, false)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("F1/profile/faeden:" + std::to_string(f)).c_str(), F1, f, true)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        if (alle == 1)
            break;
    }
}

void FitZusammenfassen(const std::function<double(const std::string&)>& zeit)
{
    const Fitlast& f = Last();
    const int alle = KernelArbeiter::Faeden();
    const double t1 = zeit("F1/faeden:1");
    const double tn = zeit("F1/faeden:" + std::to_string(alle));
    if (!f.ok || t1 <= 0) {
        std::printf("\nF1: nicht gemessen (%s)\n", f.fehler.c_str());
        return;
    }
    const FitErgebnis& r = f.letztes;
    std::printf("\nF1 (Anpassung von Permeabilitaet, Porositaet, Startdruck, Drucktrend an %d Punkte, "
                "Geometrie von W2, %zu Bohrungen):\n",
        r.punkte, f.start->Bohrungen().size());
    std::printf("  1 Faden %.1f ms, %d Fäden %.1f ms (%.2f x, %.2f je Faden); %d Iterationen, %d "
                "Modell-, davon %d Jacobi-Auswertungen; %lld Ei mit Ableitung: %.2f ns je Ei (1 Faden)\n",
        t1 * 1e3, alle, tn * 1e3, t1 / tn, t1 / tn / alle, r.iterationen, r.modellAuswertungen,
        r.jacobiAuswertungen, static_cast<long long>(r.eiAuswertungen), t1 * 1e9 / r.eiAuswertungen);
    std::printf("  Ergebnis: k %.6f mD, phi %.7f, p0 %.6f bar, Trend %.3e bar/h (wahr 100, 0.2, 200, 0); "
                "Abbruch: %s\n",
        r.parameter[0].wert, r.parameter[1].wert, r.parameter[2].wert, r.parameter[3].wert,
        r.abbruchgrund.c_str());
    const double p1 = zeit("F1/profile/faeden:1");
    const double pn = zeit("F1/profile/faeden:" + std::to_string(alle));
    if (p1 > 0 && pn > 0)
        std::printf("  mit den Profil-Intervallen der vier Parameter und der Diffusivität: 1 Faden %.1f ms "
                    "(%.1f x die Anpassung allein), %d Fäden %.1f ms (%.2f x)\n",
            p1 * 1e3, p1 / t1, alle, pn * 1e3, p1 / pn);
    const double d1 = zeit("Decke/faeden:1"), dn = zeit("Decke/faeden:" + std::to_string(alle));
    if (d1 > 0 && dn > 0)
        std::printf(
            "  Decke dieser Maschine für %d Fäden im selben Lauf %.2f x; F1 erreicht %.2f davon (Ziel 0.8)\n",
            alle, d1 / dn, (t1 / tn) / (d1 / dn));
    const NumpyFit n = NumpyMessen();
    if (!n.ok) {
        std::printf("  numpy/scipy: nicht verfügbar (%s)\n", n.meldung.c_str());
        return;
    }
    std::printf("  numpy/scipy (least_squares, exp1): %.2f s, %d Modell-, %d Jacobi-Auswertungen; k %.6f, "
                "phi %.7f, p0 %.6f, Trend %.3e\n",
        n.sekunden, n.auswertungen, n.jacobi, n.wert[0], n.wert[1], n.wert[2], n.wert[3]);
    std::printf("  wir gegen numpy: 1 Faden %.1f x schneller (Ziel 50), alle %d Fäden %.1f x; Fäden gegen 1 "
                "Faden %.2f x = %.2f x Fäden\n",
        n.sekunden / t1, alle, n.sekunden / tn, t1 / tn, t1 / tn / alle);
}
