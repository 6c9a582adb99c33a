#include "schnittstelle/CliBefehle.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unistd.h>

#include "core/CKorvelinDoc.h"
#include "core/Grenzen.h"
#include "dialogs/BatchEingabe.h"
#include "platform/EigenerFaden.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"
#include "platform/LaufAusfuehrung.h"
#include "schnittstelle/Dokumentzugang.h"
#include "schnittstelle/JsonRecord.h"
#include "schnittstelle/Stroeme.h"
#include "views/BerichtPdf.h"

namespace {

// Tells whether UpdateAllViews came, which OnDataChange does only after a run.
class LaufBeobachter : public DocumentView {
public:
    void OnUpdate() override { aktualisiert = true; }
    bool aktualisiert = false;
};

// Passes every message on and remembers the last one.
class MerkendeMessages : public Messages {
public:
    explicit MerkendeMessages(Messages& weiter)
        : m_weiter(weiter)
    {
    }
    void Notice(const std::string& text) override
    {
        letzte = text;
        m_weiter.Notice(text);
    }
    bool Question(const std::string& text) override
    {
        letzte = text;
        return m_weiter.Question(text);
    }
    Answer QuestionYesNoCancel(const std::string& text) override
    {
        letzte = text;
        return m_weiter.QuestionYesNoCancel(text);
    }
    std::string letzte;

private:
    Messages& m_weiter;
};

// The line with its C0 controls (but the tab) and DEL in caret notation,
// ESC as ^[, CR as ^M; the C1 controls of UTF-8 as M-^ and their letter.
std::string_view Sichtbar(std::string_view zeile, std::string& puffer)
{
    auto steuer = [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; };
    bool etwas = false;
    for (size_t i = 0; i < zeile.size() && !etwas; ++i) {
        const unsigned char c = static_cast<unsigned char>(zeile[i]);
        etwas = steuer(c) || (c == 0xc2 && i + 1 < zeile.size() && (zeile[i + 1] & 0xe0) == 0x80);
    }
    if (!etwas)
        return zeile;
    puffer.clear();
    for (size_t i = 0; i < zeile.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(zeile[i]);
        if (steuer(c)) {
            puffer += '^';
            puffer += static_cast<char>(c ^ 0x40);
        } else if (c == 0xc2 && i + 1 < zeile.size()
            && (static_cast<unsigned char>(zeile[i + 1]) & 0xe0) == 0x80) {
            puffer += "M-^";
            puffer += static_cast<char>((static_cast<unsigned char>(zeile[i + 1]) - 0x80) ^ 0x40);
            ++i;
        } else {
            puffer += static_cast<char>(c);
        }
    }
    return puffer;
}

// Progress lines go to stderr only when it is a terminal.
bool TerminalFortschritt()
{
    return isatty(STDERR_FILENO) == 1;
}

// A report of more pages than this says so before its PDF is written.
constexpr int kVieleSeiten = 10000;

std::string Dauer(double sekunden)
{
    const long s = std::lround(sekunden);
    if (s >= 3600)
        return Format("%ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    return Format("%ld:%02ld", s / 60, s % 60);
}

// One line on stderr, rewritten in place: share done, time gone, time left.
// It appears after half a second of work, is renewed four times a second and
// is wiped at the end, so that the messages and the report stand as always.
class Fortschrittszeile {
public:
    explicit Fortschrittszeile(const char* was)
        : m_was(was)
        , m_beginn(std::chrono::steady_clock::now())
    {
    }
    ~Fortschrittszeile() { Ende(); }
    void Melden(double anteil, const std::string& zusatz = {})
    {
        const auto jetzt = std::chrono::steady_clock::now();
        const double vergangen = std::chrono::duration<double>(jetzt - m_beginn).count();
        if (vergangen < 0.5 || (m_gezeigt && jetzt - m_zuletzt < std::chrono::milliseconds(250)))
            return;
        m_zuletzt = jetzt;
        anteil = std::clamp(anteil, 0.0, 1.0);
        const std::string rest = anteil > 0.005 ? Dauer(vergangen * (1 - anteil) / anteil) : "?";
        std::fprintf(stderr, "\r%s: %3d %%, %s vergangen, noch etwa %s%s\033[K", m_was,
            static_cast<int>(anteil * 100), Dauer(vergangen).c_str(), rest.c_str(), zusatz.c_str());
        std::fflush(stderr);
        m_gezeigt = true;
    }
    void Ende()
    {
        if (!m_gezeigt)
            return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        m_gezeigt = false;
    }

private:
    const char* m_was;
    std::chrono::steady_clock::time_point m_beginn, m_zuletzt;
    bool m_gezeigt = false;
};

// The run on a thread of its own while this one keeps the progress line;
// what the run throws (no memory left) is thrown here again.
class TerminalLauf : public LaufAusfuehrung {
public:
    bool Ausfuehren(const std::function<void(LaufSteuerung&)>& arbeit) override
    {
        LaufSteuerung steuerung;
        Fortschrittszeile zeile("Berechnung"); // wiped when it goes
        const bool eigener = AufEigenemFaden(
            steuerung, [&] { arbeit(steuerung); }, std::chrono::milliseconds(100),
            [&] { zeile.Melden(steuerung.Fortschritt()); });
        // No thread to be had: the run goes on here, without the progress line.
        if (!eigener)
            arbeit(steuerung);
        return true;
    }
};

// No memory left ends the command with a message naming what it was doing,
// not with an abort.
template <class Befehl> int MitSpeicherMeldung(Messages& messages, const std::string& was, Befehl befehl)
{
    try {
        return befehl();
    } catch (const std::bad_alloc&) {
        messages.Notice(Format("Zu wenig Speicher für %s.", was.c_str()));
        return kAusgangAbgelehnt;
    }
}

// A file or a pipe gets the report byte for byte; a terminal sees the
// control characters of a title or a schedule line instead of obeying them.
int BerichtSchreiben(const CKorvelinDoc& doc, std::FILE* bericht, Messages& messages)
{
    const bool terminal = isatty(fileno(bericht)) == 1;
    std::string sichtbar;
    // The lines gathered into pieces of 64 KiB, one write each: a million
    // lines are then no two million locked stream calls. A longer line
    // goes out on its own.
    constexpr size_t kStueck = size_t(1) << 16;
    const std::unique_ptr<char[]> stueck(new char[kStueck]);
    size_t belegt = 0;
    doc.m_arrErgebnis.FuerZeilen(0, doc.m_arrErgebnis.size(), [&](std::string_view zeile) {
        if (terminal)
            zeile = Sichtbar(zeile, sichtbar);
        if (belegt + zeile.size() + 1 > kStueck) {
            std::fwrite(stueck.get(), 1, belegt, bericht);
            belegt = 0;
        }
        if (zeile.size() + 1 > kStueck) {
            std::fwrite(zeile.data(), 1, zeile.size(), bericht);
            std::fputc('\n', bericht);
            return;
        }
        std::memcpy(stueck.get() + belegt, zeile.data(), zeile.size());
        belegt += zeile.size();
        stueck[belegt++] = '\n';
    });
    std::fwrite(stueck.get(), 1, belegt, bericht);
    return AusgabeAbschliessen(bericht, messages, "Der Bericht");
}

int Lauf(const LaufOptionen& aufruf, Messages& messages, std::FILE* bericht)
{
    if (aufruf.datei == "-" && aufruf.messwerte == "-") {
        messages.Notice(
            "Nur eine Datei kann von der Standardeingabe gelesen werden, nicht das Dokument und die "
            "Meßwerte zugleich.");
        return kAusgangAufruf;
    }
    LaufOptionen o = aufruf;
    o.datei = EingabeDatei(o.datei);
    o.messwerte = EingabeDatei(o.messwerte);
    // A measured-values file that cannot be read would only give an empty
    // list in the dialog; on the command line it is a mistake to report.
    if (!o.messwerte.empty())
        if (const int err = LesbarkeitPruefen(o.messwerte)) {
            messages.Notice(LeseFehler(o.messwerte, err));
            return kAusgangAbgelehnt;
        }

    MerkendeMessages merkend(messages);
    CKorvelinDoc doc(merkend);
    doc.OnNewDocument();
    BatchEingabe eingabe(merkend);
    eingabe.SetDetail(o.detail);
    if (!o.messwerte.empty())
        eingabe.SetMesswertdatei(AbsoluterPfad(o.messwerte));
    doc.SetInputDialog(&eingabe);
    LaufBeobachter beobachter;
    doc.AddView(&beobachter);
    // On a terminal a long run shows its progress; scripts see nothing of it.
    TerminalLauf terminalLauf;
    if (TerminalFortschritt())
        doc.SetLaufAusfuehrung(&terminalLauf);

    const std::string pfad = AbsoluterPfad(o.datei);
    if (!doc.OnOpenDocument(pfad))
        return kAusgangAbgelehnt;
    doc.SetPathName(pfad);
    if (!eingabe.Gerechnet(o.datei, beobachter.aktualisiert, o.wozu))
        return kAusgangAbgelehnt;
    if (bericht && BerichtSchreiben(doc, bericht, messages) != kAusgangOk)
        return kAusgangAbgelehnt;

    if (o.aus) {
        merkend.letzte.clear();
        doc.OnErgebnisseSpeichern();
        // The command has no result of its own; its closing notice says that
        // the file was written.
        if (merkend.letzte != "Die Ergebnisse sind in die Datei aus.txt geschrieben!")
            return kAusgangAbgelehnt;
    }
    if (!o.danach)
        return kAusgangOk;
    if (!TerminalFortschritt())
        return o.danach(doc, messages);
    // The report's printed pages: a line with their progress, and before a
    // very long report a word on what is coming.
    Fortschrittszeile zeile("PDF");
    BerichtPdfFortschrittVorgeben([&](int seite, int seiten) {
        if (seite == 0 && seiten > kVieleSeiten)
            messages.Notice(
                Format("Der Bericht hat %d Seiten; sie werden jetzt in die PDF-Datei geschrieben.", seiten));
        if (seiten > 0)
            zeile.Melden(static_cast<double>(seite) / seiten, Format(", Seite %d von %d", seite, seiten));
    });
    const int status = o.danach(doc, messages);
    BerichtPdfFortschrittVorgeben({});
    return status;
}

int Export(const std::string& datei, Messages& messages, std::FILE* out)
{
    CKorvelinDoc doc(messages);
    doc.OnNewDocument();
    if (!OhneLaufLaden(doc, EingabeDatei(datei), messages))
        return kAusgangAbgelehnt;
    std::string text, fehler;
    if (!EingabeNachJsonText(doc, text, fehler)) {
        messages.Notice(Format("%s: %s", datei.c_str(), fehler.c_str()));
        return kAusgangAbgelehnt;
    }
    std::fwrite(text.data(), 1, text.size(), out);
    return AusgabeAbschliessen(out, messages, "Die Eingabe");
}

int Import(const std::string& jsonDatei, const std::string& korDatei, Messages& messages)
{
    std::string text;
    if (const int err = GanzeDateiLesen(EingabeDatei(jsonDatei), text, kMaxJsonBytes)) {
        messages.Notice(LeseFehler(jsonDatei, err));
        return kAusgangAbgelehnt;
    }
    CKorvelinDoc doc(messages);
    doc.OnNewDocument();
    std::string fehler;
    if (!JsonTextNachEingabe(text, doc, fehler)) {
        messages.Notice(Format("%s: %s", jsonDatei.c_str(), fehler.c_str()));
        return kAusgangAbgelehnt;
    }
    return doc.OnSaveDocument(AbsoluterPfad(AusgabeDatei(korDatei))) ? kAusgangOk : kAusgangAbgelehnt;
}

} // namespace

int AusgabeAbschliessen(std::FILE* out, Messages& messages, const char* was)
{
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out)) {
        const int err = errno ? errno : EIO;
        messages.Notice(Format("%s konnte nicht ausgegeben werden: %s.", was, Fehlertext(err).c_str()));
        return kAusgangAbgelehnt;
    }
    return kAusgangOk;
}

int LaufBefehl(const LaufOptionen& o, Messages& messages, std::FILE* bericht)
{
    return MitSpeicherMeldung(
        messages, "den Lauf von " + o.datei, [&] { return Lauf(o, messages, bericht); });
}

int ExportBefehl(const std::string& datei, Messages& messages, std::FILE* out)
{
    return MitSpeicherMeldung(
        messages, "den Export von " + datei, [&] { return Export(datei, messages, out); });
}

int ImportBefehl(const std::string& jsonDatei, const std::string& korDatei, Messages& messages)
{
    return MitSpeicherMeldung(
        messages, "den Import von " + jsonDatei, [&] { return Import(jsonDatei, korDatei, messages); });
}
