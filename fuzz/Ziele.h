#pragma once
// The bodies of the fuzz targets: each takes one input, drives the program's
// own reading code with it and checks what must hold afterwards. They return
// "" or a sentence saying which rule was broken; the libFuzzer entry points
// abort on such a sentence, and a GoogleTest case replays the kept inputs
// through the same functions.
//
// Header only, so that the fuzz programs and the tests share it without a
// library of their own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "cli/JsonRecord.h"
#include "core/CKorvelinDoc.h"
#include "core/Messreihe.h"
#include "dialogs/EingabePruefung.h"
#include "dialogs/Messwertdatei.h"
#include "fuzz/RecordVergleich.h"
#include "platform/Archive.h"
#include "platform/Format.h"
#include "platform/Zeilenlesen.h"

namespace robust {

// Steps a run may take inside a fuzz target; longer runs are shortened by
// moving the end time nearer.
constexpr double kMaxLaufSchritte = 3000;

// Collects every message; questions are answered with Yes.
class FuzzMeldungen : public Messages {
public:
    void Notice(const std::string& text) override { texte.push_back(text); }
    bool Question(const std::string& text) override
    {
        texte.push_back(text);
        return true;
    }
    std::vector<std::string> texte;
};

// A record with something in every list and result, so that a change of any
// field by a refused input shows.
inline void Vorbelegen(CKorvelinDoc& doc)
{
    doc.OnNewDocument();
    doc.m_strTitel = "vorher";
    doc.m_arrRatenZeit = { "    1           100             10" };
    doc.m_arrMesswerte = { "     1.000              99.000  " };
    doc.m_arrErgebnis.push_back("TESTSIMULATION");
    doc.m_fAbstand[0] = 100;
    doc.m_fX[3] = 7;
    doc.m_MaxWerte = 4;
    doc.m_strAchseX = "Zeit in Stunden";
}

// A directory of its own for the files the targets write and read, removed
// when the process ends.
inline const std::string& Arbeitsverzeichnis()
{
    static const std::string pfad = [] {
        std::string muster
            = access("/dev/shm", W_OK) == 0 ? "/dev/shm/korvelin-fuzz-XXXXXX" : "/tmp/korvelin-fuzz-XXXXXX";
        if (!mkdtemp(muster.data()))
            std::abort();
        static std::string fuerExit;
        fuerExit = muster;
        std::atexit([] {
            for (const char* name : { "/messwerte.txt", "/aus.txt" })
                unlink((fuerExit + name).c_str());
            rmdir(fuerExit.c_str());
        });
        return muster;
    }();
    return pfad;
}

inline bool DateiSchreiben(const std::string& pfad, const uint8_t* data, size_t size)
{
    std::FILE* f = std::fopen(pfad.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
    return std::fclose(f) == 0 && ok;
}

// The stored fields must be within what the program admits after a load.
inline std::string GeladenPruefen(const CKorvelinDoc& doc)
{
    if (doc.m_nBohrungen < 1 || doc.m_nBohrungen > KorvelinRecord::kMaxPulsbohrungen)
        return Format("well count %d after loading", doc.m_nBohrungen);
    if (doc.m_nStoerungen < 0 || doc.m_nStoerungen > 4)
        return Format("fault count %d after loading", doc.m_nStoerungen);
    for (int i = doc.m_nBohrungen; i < 100; ++i)
        if (doc.m_fAbstand[i] != 0.0f)
            return Format("distance %d not cleared after loading", i);
    if (!doc.m_arrMesswerte.empty())
        return "measured lines kept after loading";
    if (doc.m_bNeuRechnen != 1)
        return "m_bNeuRechnen not set after loading";
    return {};
}

// Reads the bytes of a written document into ziel, made fresh first; the
// reason when they do not read back whole, "" when they do.
inline std::string WiederEinlesen(const Archive& aus, CKorvelinDoc& ziel)
{
    Vorbelegen(ziel);
    try {
        Archive ar(aus.Bytes().data(), aus.Bytes().size());
        ziel.Serialize(ar);
        if (ar.Remaining() != 0)
            return "bytes left over";
    } catch (const ArchiveError& e) {
        return e.what();
    }
    return {};
}

// --- document file ----------------------------------------------------------
// Loading either takes the whole input or leaves the record untouched; what
// was taken is written and read back to the same fields, and writing that
// again gives the same bytes.
inline std::string Dokument(const uint8_t* data, size_t size)
{
    FuzzMeldungen meldungen;
    CKorvelinDoc doc(meldungen);
    Vorbelegen(doc);
    const KorvelinRecord vorher = doc;
    try {
        Archive ar(data, size);
        doc.Serialize(ar);
    } catch (const ArchiveError& e) {
        if (std::string(e.what()).empty())
            return "refused without a reason";
        const std::string diff = RecordUnterschied(vorher, doc);
        if (!diff.empty())
            return "refused load changed " + diff;
        return {};
    }
    if (std::string fehler = GeladenPruefen(doc); !fehler.empty())
        return fehler;
    if (!meldungen.texte.empty())
        return "loading showed a message: " + meldungen.texte.front();

    Archive aus;
    doc.Serialize(aus);
    CKorvelinDoc zurueck(meldungen);
    if (std::string grund = WiederEinlesen(aus, zurueck); !grund.empty())
        return "a written document does not read back: " + grund;
    if (std::string diff = GespeichertUnterschied(doc, zurueck); !diff.empty())
        return "written and read back, " + diff + " differs";
    Archive nochmal;
    zurueck.Serialize(nochmal);
    if (nochmal.Bytes() != aus.Bytes())
        return "writing a read-back document gives other bytes";
    return {};
}

// --- measured-values file ---------------------------------------------------
// The reading gives at most two messages besides the opening notice (the
// lines passed over, then the limit or the refusal); every line it keeps is
// one the reader reads back as two numbers with rising times, none after a
// refusal; the graph series stays within its 500 points, its times in single
// precision never going back.
inline std::string Messwerte(const uint8_t* data, size_t size)
{
    const std::string pfad = Arbeitsverzeichnis() + "/messwerte.txt";
    if (!DateiSchreiben(pfad, data, size))
        return "cannot write the input file";
    FuzzMeldungen meldungen;
    const MesswertdateiErgebnis e = MesswertdateiLesen(pfad, meldungen);
    if (meldungen.texte.empty() || meldungen.texte.front() != pfad + " wird geöffnet")
        return "no opening notice";
    if (meldungen.texte.size() > 3)
        return "more than two messages from the reading";
    if (!e.fehler.empty() && !e.zeilen.empty())
        return "lines kept from a refused file";
    if (e.status != Format("%d Zeilen wurden eingelesen", static_cast<int>(e.zeilen.size())))
        return "status does not match the lines: " + e.status;
    const size_t zeilenImText = static_cast<size_t>(std::count(data, data + size, '\n')) + 1;
    if (e.zeilen.size() + 1 > zeilenImText && !e.zeilen.empty())
        return "more lines kept than the file has";
    for (const std::string& z : e.zeilen) {
        double t = 0, p = 0;
        if (!MesszeileLesen(z, t, p) || !std::isfinite(t) || !std::isfinite(p))
            return "kept line does not hold two numbers: " + z;
        if (z.size() > 99 || z.find('\n') != std::string::npos)
            return "kept line longer than a line: " + z;
    }
    if (const Messreihe r = MessreiheAusZeilen(e.zeilen); !r.fehler.empty())
        return "kept lines the stored reading refuses: " + r.fehler;

    FuzzMeldungen grafikMeldungen;
    CKorvelinDoc doc(grafikMeldungen);
    doc.OnNewDocument();
    doc.m_arrMesswerte = e.zeilen;
    doc.MesswerteFuerGrafik();
    if (doc.m_Max3Werte < 0 || doc.m_Max3Werte > KorvelinRecord::kMaxPunkte
        || static_cast<size_t>(doc.m_Max3Werte) > e.zeilen.size())
        return Format("measured series holds %d points", doc.m_Max3Werte);
    if ((doc.m_Max3Werte >= 3) != (doc.m_bMesswerte == 1))
        return "m_bMesswerte does not match the point count";
    for (int i = 0; i < doc.m_Max3Werte; ++i) {
        if (!std::isfinite(doc.m_fXMess[i]) || !std::isfinite(doc.m_fYMess[i]))
            return Format("measured point %d is not finite", i);
        if (i > 0 && doc.m_fXMess[i] < doc.m_fXMess[i - 1])
            return Format("measured times go back at %d", i);
    }
    if (grafikMeldungen.texte.size() > 2)
        return "more than two messages from the measured series";
    return {};
}

// --- result file "aus.txt" ----------------------------------------------------
// Reading takes at most 1000 lines of at most 99 characters and says how many;
// a report of plain lines, written and read again, comes back behind the
// title line.
inline std::string Ergebnisse(const uint8_t* data, size_t size)
{
    const std::string& dir = Arbeitsverzeichnis();
    char alt[4096];
    if (!getcwd(alt, sizeof alt))
        return "getcwd failed";
    if (chdir(dir.c_str()) != 0)
        return "chdir failed";
    struct Zurueck {
        const char* pfad;
        ~Zurueck()
        {
            if (chdir(pfad) != 0)
                std::abort();
        }
    } zurueck { alt };

    if (!DateiSchreiben("aus.txt", data, size))
        return "cannot write aus.txt";
    FuzzMeldungen meldungen;
    CKorvelinDoc doc(meldungen);
    Vorbelegen(doc);
    doc.OnErgebnisseEinlesen();
    const size_t n = doc.m_arrErgebnis.size();
    if (n > 1000)
        return Format("%zu lines read", n);
    if (meldungen.texte.size() != 1
        || meldungen.texte.front() != Format("%d Zeilen wurden eingelesen", static_cast<int>(n)))
        return "count message does not match";
    bool schlicht = n < 999;
    for (size_t i = 0; i < n; ++i) {
        const std::string_view z = doc.m_arrErgebnis[i];
        // UTF-8 of at most 99 Windows-1252 characters.
        if (z.size() > 3 * 99)
            return Format("line %zu holds %zu bytes", i, z.size());
        schlicht = schlicht && z.size() >= 2 && z.size() < 98
            && std::all_of(z.begin(), z.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    }
    if (!schlicht)
        return {};

    const TextLines gelesen = doc.m_arrErgebnis;
    meldungen.texte.clear();
    doc.OnErgebnisseSpeichern();
    if (meldungen.texte.size() != 1)
        return "saving showed no single message";
    if (n == 0)
        return {};
    if (meldungen.texte.front() != "Die Ergebnisse sind in die Datei aus.txt geschrieben!")
        return "saving failed: " + meldungen.texte.front();
    doc.OnErgebnisseEinlesen();
    if (doc.m_arrErgebnis.size() != n + 1 || doc.m_arrErgebnis[0] != doc.GetTitle())
        return "written report does not read back behind its title";
    for (size_t i = 0; i < n; ++i)
        if (doc.m_arrErgebnis[i + 1] != gelesen[i])
            return Format("line %zu differs after writing and reading", i);
    return {};
}

// --- schedule parse and run -------------------------------------------------
// The input dialog of the run target: OK with the program's checks, then the
// end time is moved near enough for a short run.
class PruefendeEingabe : public InputDialog {
public:
    explicit PruefendeEingabe(Messages& m, bool detail)
        : m_messages(m)
        , m_detail(detail)
    {
    }
    bool DoModal(DlgInputDaten& daten) override
    {
        if (m_detail)
            daten.m_bDetail = 1;
        if (!EingabeBestaetigen(daten, m_messages))
            return false;
        // The step the kernel will take: the schedule parse may halve it.
        FuzzMeldungen still;
        CKorvelinDoc probe(still);
        probe.OnNewDocument();
        probe.m_arrRatenZeit = daten.m_arrRatenZeit;
        probe.m_fZeitschritt = daten.m_fZeitschritt;
        probe.m_nBohrungen = daten.m_nBohrungen;
        probe.RatenZeitSchemaLesen();
        const double schritt = probe.m_fRechenschritt;
        if (!(schritt > 0))
            return false;
        const double schritte = (static_cast<double>(daten.m_fEndzeit) - daten.m_fStartzeit) / schritt;
        if (schritte > kMaxLaufSchritte)
            daten.m_fEndzeit = static_cast<float>(daten.m_fStartzeit + kMaxLaufSchritte * schritt);
        bestaetigt = true;
        return true;
    }
    bool bestaetigt = false;

private:
    Messages& m_messages;
    bool m_detail;
};

// A document file, confirmed with OK as the input dialog would, then run.
// A byte after the document, if any, ticks "Ergebnisse im Detail".
// gerechnet tells whether the input got as far as a run.
inline std::string Lauf(const uint8_t* data, size_t size, bool* gerechnet = nullptr)
{
    if (gerechnet)
        *gerechnet = false;
    FuzzMeldungen meldungen;
    CKorvelinDoc doc(meldungen);
    doc.OnNewDocument();
    bool detail = false;
    try {
        Archive ar(data, size);
        doc.Serialize(ar);
        if (ar.Remaining() > 0)
            detail = (data[ar.Position()] & 1) != 0;
    } catch (const ArchiveError&) {
        return {};
    }
    PruefendeEingabe eingabe(meldungen, detail);
    doc.SetInputDialog(&eingabe);
    const int32_t n0 = doc.m_nBohrungen;
    doc.OnDataChange();
    if (!eingabe.bestaetigt)
        return {};
    if (gerechnet)
        *gerechnet = true;

    if (doc.m_nBohrungen != n0)
        return Format("well count %d after the run, %d entered", doc.m_nBohrungen, n0);
    for (int i = n0; i < KorvelinRecord::kMaxBohrungen; ++i)
        if (doc.m_fAbstand[i] != 0.0f)
            return Format("distance %d left after the run", i);
    if (doc.m_MaxWerte < 0 || doc.m_MaxWerte > KorvelinRecord::kMaxPunkte
        || doc.m_Max2Werte != doc.m_MaxWerte)
        return Format("graph holds %d / %d points", doc.m_MaxWerte, doc.m_Max2Werte);
    if (doc.m_nSpiegelbohrungen < 0 || doc.m_nSpiegelbohrungen + 2 > KorvelinRecord::kMaxBohrungen)
        return Format("%d image wells", doc.m_nSpiegelbohrungen);
    for (int i = 0; i < doc.m_MaxWerte; ++i) {
        const float werte[] = { doc.m_fX[i], doc.m_fY[i], doc.m_fY1[i], doc.m_fY2[i] };
        for (float v : werte)
            if (!std::isfinite(v))
                return Format("graph point %d is not finite", i);
        if (!(doc.m_fY[i] >= 0 && doc.m_fY[i] <= 2000))
            return Format("graph pressure %g out of range", static_cast<double>(doc.m_fY[i]));
    }
    const size_t zeilen = doc.m_arrErgebnis.size();
    if (zeilen < 8 || doc.m_arrErgebnis[zeilen - 4] != "    BERECHNUNG ABGESCHLOSSEN")
        return "report without its closing lines";
    if (zeilen > kMaxLaufSchritte + 400)
        return Format("report of %zu lines", zeilen);
    // The title stands as the user typed it; the well table shows the
    // distances of the image wells as they came out, and wells hundreds of
    // metres times 1e30 away give infinite or undefined ones there (their
    // squares overflow). Every other line holds numbers only.
    bool brunnenTabelle = false;
    for (size_t i = 3; i < zeilen; ++i) {
        const std::string_view z = doc.m_arrErgebnis[i];
        if (z == "    BOHRUNG    ABSTAND(M)   RATENAENDERUNGEN ")
            brunnenTabelle = true;
        else if (z == " ")
            brunnenTabelle = false;
        if (!brunnenTabelle && z.find("nan") != std::string_view::npos)
            return Format("report line %zu holds a value that is not a number: ", i) + std::string(z);
    }
    return {};
}

// --- JSON import --------------------------------------------------------------
// A refused text leaves the record as it was and names the cause; a taken one
// goes out to JSON and to the document file and back unchanged.
inline std::string Json(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FuzzMeldungen meldungen;
    CKorvelinDoc doc(meldungen);
    Vorbelegen(doc);
    const KorvelinRecord vorher = doc;
    std::string fehler;
    if (!JsonTextNachEingabe(text, doc, fehler)) {
        if (fehler.empty())
            return "refused without a reason";
        if (std::string diff = RecordUnterschied(vorher, doc); !diff.empty())
            return "refused import changed " + diff;
        return {};
    }
    // Through the text both ways, as export and import do it.
    std::string exportiert;
    if (!EingabeNachJsonText(doc, exportiert, fehler))
        return "imported input cannot be exported: " + fehler;
    CKorvelinDoc zurueck(meldungen);
    Vorbelegen(zurueck);
    if (!JsonTextNachEingabe(exportiert, zurueck, fehler))
        return "exported input does not import: " + fehler;
    if (std::string diff = GespeichertUnterschied(doc, zurueck); !diff.empty())
        return "JSON round trip changed " + diff;
    Archive aus;
    doc.Serialize(aus);
    CKorvelinDoc geladen(meldungen);
    if (std::string grund = WiederEinlesen(aus, geladen); !grund.empty())
        return "imported input does not load as a document: " + grund;
    if (std::string diff = GespeichertUnterschied(doc, geladen); !diff.empty())
        return "document round trip changed " + diff;
    return {};
}

} // namespace robust
