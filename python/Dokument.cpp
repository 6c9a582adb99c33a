// korvelin.Dokument: runs as `korvelin-cli run` does (the input confirmed as
// OK in the input dialog would, the same checks and messages), fits and
// analyses as its fit and analyse do.
#include "Dokument.h"

#include <cerrno>
#include <cmath>
#include <utility>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "Fehler.h"
#include "JsonNachPython.h"
#include "Laufergebnis.h"
#include "OhneGil.h"
#include "Pfade.h"
#include "PythonLauf.h"
#include "analysis/AnalyseBericht.h"
#include "analysis/Pulsanalyse.h"
#include "diagnose/Diagnose.h"
#include "dialogs/BatchEingabe.h"
#include "dialogs/EingabePruefung.h"
#include "fit/Anpassung.h"
#include "fit/FitBericht.h"
#include "fit/Modell.h"
#include "platform/Archive.h"
#include "platform/Format.h"
#include "schnittstelle/AnalyseBefehl.h"
#include "schnittstelle/DiagnoseBefehl.h"
#include "schnittstelle/Dokumentzugang.h"
#include "schnittstelle/FitBefehl.h"
#include "schnittstelle/JsonRecord.h"

namespace py = pybind11;

namespace {

void LesbarOderFehler(const std::string& pfad)
{
    if (const int err = LesbarkeitPruefen(pfad))
        throw Dateifehler(err, LeseFehler(pfad, err), pfad);
}

// The record through the file's bytes, so that it is exactly what `import`
// writes and `run` then loads.
void DurchDateibytes(CKorvelinDoc& doc)
{
    Archive schreiben;
    doc.Serialize(schreiben);
    const auto& bytes = schreiben.Bytes();
    Archive lesen(bytes.data(), bytes.size());
    doc.Serialize(lesen);
}

} // namespace

Dokument::Dokument()
    : m_doc(std::make_unique<CKorvelinDoc>(m_meldungen))
{
    m_doc->OnNewDocument();
}

std::unique_ptr<Dokument> Dokument::Laden(const py::handle& pfad)
{
    const std::string datei = PfadAusPython(pfad);
    auto d = std::make_unique<Dokument>();
    OhneGil ohneGil;
    LesbarOderFehler(AbsoluterPfad(datei));
    if (!OhneLaufLaden(*d->m_doc, datei, d->m_meldungen))
        throw Dateifehler(EINVAL, d->m_meldungen.Letzte(), datei);
    d->m_meldungen.texte.clear();
    return d;
}

std::unique_ptr<Dokument> Dokument::AusJson(const py::dict& eingabe)
{
    const nlohmann::ordered_json j = PythonNachJson(eingabe);
    auto d = std::make_unique<Dokument>();
    std::string fehler;
    if (!JsonNachEingabe(j, *d->m_doc, fehler))
        throw Eingabefehler(fehler);
    DurchDateibytes(*d->m_doc);
    return d;
}

void Dokument::Speichern(const py::handle& pfad)
{
    const std::string ziel = AbsoluterPfad(PfadAusPython(pfad));
    const std::string anzeige = py::str(py::module_::import("os").attr("fsdecode")(pfad));
    OhneGil ohneGil;
    std::lock_guard<std::mutex> sperre(m_sperre);
    m_meldungen.texte.clear();
    if (const int err = m_doc->Speichern(ziel))
        throw Dateifehler(err, m_meldungen.Letzte(), anzeige);
}

py::object Dokument::AlsJson()
{
    nlohmann::ordered_json j;
    {
        OhneGil ohneGil;
        std::lock_guard<std::mutex> sperre(m_sperre);
        std::string fehler;
        if (!EingabeNachJson(*m_doc, j, fehler))
            throw Eingabefehler(fehler);
    }
    return JsonNachPython(j);
}

void Dokument::EingabeSetzen(const py::dict& eingabe)
{
    nlohmann::ordered_json neu = PythonNachJson(eingabe);
    OhneGil ohneGil;
    std::lock_guard<std::mutex> sperre(m_sperre);
    nlohmann::ordered_json j;
    std::string fehler;
    if (!EingabeNachJson(*m_doc, j, fehler))
        throw Eingabefehler(fehler);
    for (auto it = neu.begin(); it != neu.end(); ++it) {
        if (!j.contains(it.key()))
            throw Eingabefehler("Das Dokument hat kein Feld " + it.key() + ".");
        j[it.key()] = it.value();
    }
    Sammler meldungen;
    CKorvelinDoc probe(meldungen);
    probe.OnNewDocument();
    if (!JsonNachEingabe(j, probe, fehler))
        throw Eingabefehler(fehler);
    DurchDateibytes(probe);
    // OK of the input dialog on the new values, on a copy.
    DlgInputDaten daten;
    probe.InDialogKopieren(daten);
    if (!EingabeBestaetigen(daten, meldungen)) {
        std::string felder;
        for (auto it = neu.begin(); it != neu.end(); ++it)
            felder += (felder.empty() ? "" : ", ") + it.key();
        throw Eingabefehler(felder + ": " + meldungen.Letzte());
    }
    static_cast<KorvelinRecord&>(*m_doc) = static_cast<const KorvelinRecord&>(probe);
    m_doc->SetModifiedFlag(true);
}

std::unique_ptr<Dokument> Dokument::Kopie()
{
    auto d = std::make_unique<Dokument>();
    OhneGil ohneGil;
    std::lock_guard<std::mutex> sperre(m_sperre);
    static_cast<KorvelinRecord&>(*d->m_doc) = static_cast<const KorvelinRecord&>(*m_doc);
    d->m_messwertdatei = m_messwertdatei;
    return d;
}

// Remembered like `run --messwerte`: read with the input dialog's OK.
void Dokument::MesswerteLaden(const py::handle& pfad)
{
    const std::string absolut = AbsoluterPfad(PfadAusPython(pfad));
    OhneGil ohneGil;
    LesbarOderFehler(absolut);
    std::lock_guard<std::mutex> sperre(m_sperre);
    m_messwertdatei = absolut;
}

bool Dokument::Bestaetigen(bool detail, const std::string& messwertdatei, PythonLauf* lauf)
{
    const KorvelinRecord vorher = *m_doc;
    m_meldungen.texte.clear();
    BatchEingabe eingabe(m_meldungen);
    eingabe.SetDetail(detail);
    if (!messwertdatei.empty())
        eingabe.SetMesswertdatei(messwertdatei);
    m_doc->SetInputDialog(&eingabe);
    m_doc->SetLaufAusfuehrung(lauf);
    m_doc->OnDataChange();
    m_doc->SetLaufAusfuehrung(nullptr);
    m_doc->SetInputDialog(nullptr);
    if (lauf != nullptr && lauf->Unterbrochen()) {
        static_cast<KorvelinRecord&>(*m_doc) = vorher;
        return false;
    }
    if (eingabe.Abgelehnt())
        throw Eingabefehler(m_meldungen.Letzte());
    return true;
}

py::dict Dokument::Rechnen(bool detail)
{
    auto e = std::make_shared<Laufergebnis>();
    PythonLauf lauf;
    bool fertig = false;
    {
        OhneGil ohneGil;
        std::lock_guard<std::mutex> sperre(m_sperre);
        fertig = Bestaetigen(detail, m_messwertdatei, &lauf);
        if (fertig)
            LaufergebnisAufnehmen(*m_doc, m_meldungen.texte, *e);
    }
    if (!fertig)
        lauf.Erneut();
    return LaufergebnisNachPython(e);
}

// As korvelin-cli fit: the input confirmed with the measured values, then
// the fit; uebernehmen writes the fitted values into the document (as --kor
// does into its file).
py::object Dokument::Anpassen(
    const py::handle& messwerte, const std::vector<std::string>& frei, bool uebernehmen)
{
    const std::string absolut = AbsoluterPfad(PfadAusPython(messwerte));
    std::string liste;
    for (const std::string& name : frei)
        liste += (liste.empty() ? "" : ",") + name;
    nlohmann::ordered_json j;
    std::vector<std::string> bericht;
    PythonLauf lauf;
    {
        OhneGil ohneGil;
        LesbarOderFehler(absolut);
        std::lock_guard<std::mutex> sperre(m_sperre);
        if (Bestaetigen(false, absolut, &lauf)) {
            FitErgebnis r;
            std::string fehler;
            if (!DokumentAnpassen(*m_doc, liste, r, fehler))
                throw Eingabefehler(fehler);
            if (uebernehmen) {
                FitUebernehmen(r, *m_doc);
                m_doc->SetModifiedFlag(true);
            }
            j = FitJsonObjekt(r);
            bericht = FitBericht(r, m_doc->m_strTitel, m_doc->m_bTage != 0);
        }
    }
    if (lauf.Unterbrochen())
        lauf.Erneut();
    return py::make_tuple(JsonNachPython(j), bericht);
}

// As korvelin-cli analyse: the run, then the pulse analysis of it.
py::object Dokument::Analysieren(double aufloesung)
{
    if (const std::string fehler = AufloesungFehler(aufloesung); !fehler.empty())
        throw Eingabefehler(fehler);
    nlohmann::json j;
    std::vector<std::string> bericht;
    PythonLauf lauf;
    {
        OhneGil ohneGil;
        std::lock_guard<std::mutex> sperre(m_sperre);
        if (Bestaetigen(false, m_messwertdatei, &lauf)) {
            analyse::AnalyseOptionen o;
            o.aufloesung = aufloesung;
            const analyse::PulsanalyseErgebnis e = analyse::Pulsanalyse(*m_doc, o);
            if (!e.ok)
                throw Eingabefehler(e.grund);
            j = AnalyseJsonObjekt(e);
            bericht = AnalyseBericht(e, m_doc->m_strTitel);
        }
    }
    if (lauf.Unterbrochen())
        lauf.Erneut();
    return py::make_tuple(JsonNachPython(j), bericht);
}

// As korvelin-cli diagnose --json: the run, then the log-log diagnostic.
py::object Dokument::Diagnose(double fenster)
{
    if (!(fenster > 0) || !std::isfinite(fenster))
        throw Eingabefehler(Format("Das Glättungsfenster muss größer als 0 sein (angegeben: %g).", fenster));
    nlohmann::json j;
    PythonLauf lauf;
    {
        OhneGil ohneGil;
        std::lock_guard<std::mutex> sperre(m_sperre);
        if (Bestaetigen(false, m_messwertdatei, &lauf))
            j = DiagnoseJsonObjekt(DiagnoseAusRecord(*m_doc, fenster));
    }
    if (lauf.Unterbrochen())
        lauf.Erneut();
    return JsonNachPython(j);
}

py::object Dokument::DruckBei(const py::handle& zeiten)
{
    auto t = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(zeiten);
    if (!t)
        throw Eingabefehler("Die Zeiten müssen Zahlen sein.");
    const py::ssize_t n = t.size();
    py::array_t<double> p(t.request().shape);
    const double* ein = t.data();
    double* aus = p.mutable_data();
    {
        OhneGil ohneGil;
        std::lock_guard<std::mutex> sperre(m_sperre);
        // The model needs the run's set-up: the input as OK confirms it, on a
        // copy, without a run.
        Sammler meldungen;
        CKorvelinDoc probe(meldungen);
        static_cast<KorvelinRecord&>(probe) = static_cast<const KorvelinRecord&>(*m_doc);
        DlgInputDaten daten;
        probe.InDialogKopieren(daten);
        if (!EingabeBestaetigen(daten, meldungen))
            throw Eingabefehler(meldungen.Letzte());
        static_cast<KorvelinEingabe&>(probe) = std::move(daten);
        const DruckModell modell(probe);
        ModellAuswertung a;
        modell.Auswerten(ein, static_cast<int>(n), ModellSpalten {}, a);
        std::copy(a.druck.begin(), a.druck.end(), aus);
    }
    return std::move(p);
}
