#pragma once
// The bodies of the fuzz targets over the evaluation: the gauge import with
// its options drawn from the input, the fit of a run document to measured
// values, and the pulse analysis of a run. Each calls the entry point a
// command calls, so that the parts below may change freely. As in Ziele.h
// they return "" or the rule that was broken.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalyseBericht.h"
#include "analysis/Pulsanalyse.h"
#include "cli/AnalyseBefehl.h"
#include "cli/FitBefehl.h"
#include "fit/Anpassung.h"
#include "fuzz/Ziele.h"
#include "messdaten/MesswertImport.h"

namespace robust {

// Takes bytes off the front of the input for the choices of a target.
class Wahl {
public:
    Wahl(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    uint8_t Byte()
    {
        if (m_pos >= m_size)
            return 0;
        return m_data[m_pos++];
    }
    // One of n, from one byte.
    unsigned Aus(unsigned n) { return Byte() % n; }
    std::string_view Rest() const
    {
        return { reinterpret_cast<const char*>(m_data) + m_pos, m_size - m_pos };
    }
    size_t Position() const { return m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

inline Tabellenform TabellenformWaehlen(Wahl& w)
{
    Tabellenform f;
    const unsigned t = w.Aus(5);
    if (t < 4)
        f.trenner = static_cast<Trennzeichen>(t);
    f.dezimalkomma = w.Aus(2) == 1;
    f.kopfzeilen = static_cast<int>(w.Aus(4));
    f.zeit.nummer = 1 + static_cast<int>(w.Aus(3));
    f.wert.nummer = 1 + static_cast<int>(w.Aus(3));
    f.zeitform = static_cast<Zeitform>(w.Aus(5));
    f.einheit = static_cast<Werteinheit>(w.Aus(5));
    f.absenkung = w.Aus(2) == 1;
    return f;
}

// --- gauge import --------------------------------------------------------------
// Eight bytes of options, then the table. A refused import writes nothing;
// a taken one writes lines the measured-values reader takes as two finite
// numbers, at rising times, within its 99 characters, under a one-line
// header.
inline std::string Import(const uint8_t* data, size_t size)
{
    Wahl w(data, size);
    ImportEinstellungen e;
    e.tabelle = TabellenformWaehlen(w);
    static const char* const kStarts[]
        = { "", "0", "1,5", "-2", "2024-03-01T08:00:00", "01.03.2024 08:00:00" };
    e.teststart = kStarts[w.Aus(6)];
    e.tage = w.Aus(2) == 1;
    const unsigned auf = w.Aus(7);
    static const double kDruecke[] = { 100, 0, -5, 1e300, NAN, INFINITY };
    if (auf < 6)
        e.druckAuf = kDruecke[auf];
    e.grundlinie = w.Aus(2) == 1;
    e.ausduennung = static_cast<Ausduennung>(w.Aus(4));
    e.anzahl = 1 + w.Aus(64);
    e.intervall = 0.0005 * w.Aus(16);
    const std::string_view text = w.Rest();
    const ImportErgebnis r = MesswerteImportieren(text, "ta\nbelle.csv", e);
    if (!r.fehler.empty()) {
        if (!r.zeilen.empty())
            return "refused import with lines to write";
        return {};
    }
    if (r.zeilen.empty())
        return "taken import without lines";
    if (r.kopf.find('\n') != std::string::npos || r.kopf.size() > 99)
        return "header is not one line the reader takes";
    double vorher = -INFINITY;
    for (const std::string& z : r.zeilen) {
        if (z.size() > 99)
            return "line longer than the reader takes: " + z;
        float t = 0, p = 0;
        if (ZeileLesenFF(z, t, p) != 2 || !std::isfinite(t) || !std::isfinite(p))
            return "line the reader refuses: " + z;
        const double td = std::strtod(z.c_str(), nullptr);
        if (!(td > vorher))
            return "time does not rise: " + z;
        vorher = td;
    }
    (void)TabelleAnsehen(text, e.tabelle);
    return {};
}

// A document (Serialize) confirmed and run as fuzz_lauf does, with the
// measured values of the text after it (its first 40 lines); false when the
// input gets no run.
inline bool Gerechnet(Wahl& w, CKorvelinDoc& doc, FuzzMeldungen& meldungen)
{
    const std::string_view rest = w.Rest();
    size_t ende = 0;
    try {
        Archive ar(rest.data(), rest.size());
        doc.Serialize(ar);
        ende = ar.Position();
    } catch (const ArchiveError&) {
        return false;
    }
    std::string messwerte;
    size_t zeilen = 0;
    for (size_t i = ende; i < rest.size() && zeilen < 40; ++i) {
        messwerte += rest[i];
        zeilen += rest[i] == '\n' ? 1 : 0;
    }
    const std::string pfad = Arbeitsverzeichnis() + "/messwerte.txt";
    if (!DateiSchreiben(pfad, reinterpret_cast<const uint8_t*>(messwerte.data()), messwerte.size()))
        return false;
    doc.m_arrMesswerte = MesswertdateiLesen(pfad, meldungen).zeilen;
    PruefendeEingabe eingabe(meldungen, false);
    const std::vector<std::string> gemessen = doc.m_arrMesswerte;
    doc.SetInputDialog(&eingabe);
    doc.OnDataChange();
    doc.SetInputDialog(nullptr);
    doc.m_arrMesswerte = gemessen;
    return eingabe.bestaetigt;
}

// --- fit --------------------------------------------------------------------------
// One byte picks the free parameters, then a document and its measured
// values. A converged fit has finite values within its bounds and a JSON
// that parses; the document with the fitted values saves and loads again.
// erreicht tells whether the fit converged.
inline std::string Anpassung(const uint8_t* data, size_t size, bool* erreicht = nullptr)
{
    Wahl w(data, size);
    static const char* const kNamen[] = { "Permeabilitaet", "Porositaet", "Kompressibilitaet", "Startdruck",
        "Drucktrend", "Abstand.1", "Abstand.2", "Unbekannt" };
    const uint8_t bits = w.Byte();
    std::string frei;
    for (unsigned i = 0; i < 8; ++i)
        if (bits & (1u << i))
            frei += (frei.empty() ? "" : ",") + std::string(kNamen[i]);
    FuzzMeldungen meldungen;
    CKorvelinDoc doc(meldungen);
    doc.OnNewDocument();
    if (!Gerechnet(w, doc, meldungen))
        return {};
    FitErgebnis r;
    std::string fehler;
    if (!DokumentAnpassen(doc, frei, r, fehler)) {
        if (fehler.empty())
            return "refused fit without a reason";
        return {};
    }
    if (erreicht)
        *erreicht = true;
    for (const FitParameterErgebnis& p : r.parameter)
        if (!std::isfinite(p.wert))
            return "fitted " + p.name + " is not finite";
    if (!(r.rmse >= 0))
        return "rmse not a number";
    try {
        if (nlohmann::json::parse(FitJson(r)).is_discarded())
            return "fit JSON discarded";
    } catch (const nlohmann::json::exception& e) {
        return std::string("fit JSON does not parse: ") + e.what();
    }
    CKorvelinDoc aus(meldungen);
    static_cast<KorvelinRecord&>(aus) = doc;
    FitUebernehmen(r, aus);
    Archive ar;
    aus.Serialize(ar);
    CKorvelinDoc zurueck(meldungen);
    if (std::string grund = WiederEinlesen(ar, zurueck); !grund.empty())
        return "fitted document does not load: " + grund;
    return {};
}

// --- pulse analysis -------------------------------------------------------------
// One byte picks the gauge resolution, then a document and its measured
// values. A finished analysis gives a report and a JSON that parses, without
// values that are no number outside null.
// erreicht tells whether the analysis finished.
inline std::string Analyse(const uint8_t* data, size_t size, bool* erreicht = nullptr)
{
    Wahl w(data, size);
    static const double kAufloesungen[] = { 0.0007, 1e-9, 0.5, 1e3 };
    analyse::AnalyseOptionen o;
    o.aufloesung = kAufloesungen[w.Aus(4)];
    FuzzMeldungen meldungen;
    CKorvelinDoc doc(meldungen);
    doc.OnNewDocument();
    if (!Gerechnet(w, doc, meldungen))
        return {};
    const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(doc, o);
    if (!e.ok) {
        if (e.grund.empty())
            return "refused analysis without a reason";
        return {};
    }
    if (erreicht)
        *erreicht = true;
    if (analyse::AnalyseBericht(e, doc.m_strTitel).empty())
        return "analysis without a report";
    try {
        if (nlohmann::json::parse(AnalyseJson(e)).is_discarded())
            return "analysis JSON discarded";
    } catch (const nlohmann::json::exception& ex) {
        return std::string("analysis JSON does not parse: ") + ex.what();
    }
    return {};
}

} // namespace robust
