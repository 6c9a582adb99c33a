// Bad input, one table: what the user is told (the whole of stderr of
// korvelin-cli), the exit status, and for a refused document that the open
// record is untouched, field by field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "CliAufruf.h"
#include "core/CKorvelinDoc.h"
#include "dialogs/Messwertdatei.h"
#include "fuzz/RecordVergleich.h"
#include "fuzz/Ziele.h"
#include "platform/Archive.h"
#include "platform/Format.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

using Bytes = std::vector<uint8_t>;

// How the case is checked besides korvelin-cli.
enum class Art {
    Abgelehnt, // opening refuses the file: the record stays as it was
    Leer, // an empty file: opened, nothing read, no dialog
    Messwerte, // a measured-values file: the lines kept by the reading
    Lauf, // only what korvelin-cli prints
};

// One row of the table. The rows are filled by position, so the order of the members matters;
// those with a default may be left off at the end.
struct Fall {
    std::string name;
    // Writes the input into the directory; returns the arguments of
    // korvelin-cli. The file opened in process is datei.
    std::function<std::vector<std::string>(const TempVerzeichnis&, std::string& datei)> anlegen;
    // Expected exit status of korvelin-cli. It can be 0 although messages are expected, because a
    // reading of measured values that ends early does not stop the run.
    int status;
    // The messages, in order; @ stands for the path of the file.
    std::vector<std::string> meldungen;
    // Selects the check made inside the test process after the command has run.
    Art art;
    size_t messzeilen = 0; // Art::Messwerte: lines kept
    // Additional check of the command's output; left empty when status and stderr say enough.
    std::function<void(const CliErgebnis&)> ausgabe = {};
    bool nurAlsBenutzer = false; // root reads any file
};

// Overwrites four bytes with v, lowest byte first, as the document file stores its numbers. The
// buffer must already reach to at + 4, since nothing is appended.
void Le32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Uses the document's own Serialize, so the test bytes follow the real file layout and only the
// damage is made by hand.
Bytes Gespeichert(CKorvelinDoc& d)
{
    Archive ar;
    d.Serialize(ar);
    return ar.Bytes();
}

void Schreiben(const std::string& pfad, const Bytes& b)
{
    DateiSchreiben(pfad, std::string(b.begin(), b.end()));
}

// One well, title "Test", one schedule line "1 100 10": 112 bytes. Title at
// 56, output interval at 61, the distance at 65, the fault pairs at 69, the
// list count at 101, its line at 103.
Bytes KleinesDokument(const std::string& titel = "Test")
{
    // The order counts: defaults first, then the worked example, then the values that fix the
    // layout. Only a title of four characters keeps the offsets given above; another length moves
    // everything behind the title.
    StrictMessages m;
    CKorvelinDoc d(m);
    d.OnNewDocument();
    Rechenbeispiel(d);
    d.m_fEndzeit = 20;
    d.m_strTitel = titel;
    d.m_arrRatenZeit = { "1 100 10" };
    return Gespeichert(d);
}

// Eleven wells and every fault distance set: 11 + 11 + 8 float fields.
Bytes VolleBohrungen()
{
    StrictMessages m;
    CKorvelinDoc d(m);
    d.OnNewDocument();
    d.m_fEndzeit = 20;
    // The file holds as many distances as there are wells, so eleven wells are needed to have all
    // eleven fields in the bytes.
    d.m_nBohrungen = 11;
    d.m_nStoerungen = 4;
    // Every distance gets an ordinary finite value, so that in each later case the one overwritten
    // field is the only thing to refuse.
    for (int i = 0; i < 11; ++i)
        d.m_fAbstand[i] = 100.0f + 10 * i;
    for (int k = 0; k < 4; ++k) {
        d.m_fAbstandMess[k] = 50.0f + k;
        d.m_fAbstandPuls[k] = 60.0f + k;
    }
    d.m_arrRatenZeit = { "1 100 10" };
    return Gespeichert(d);
}

// Names in file order: entry i belongs to the float at byte 4 * i. They are in the accusative
// because the message puts them after "für".
const char* const kFloatNamen[] = { "die Startzeit", "die Endzeit", "den Zeitschritt", "den Startdruck",
    "den Drucktrend", "den Formationsvolumenfaktor", "die Mächtigkeit", "die Permeabilität", "die Viskosität",
    "die Porosität", "die Kompressibilität" };

// What opening says about the small document cut after k bytes (0 < k <
// 112), from the layout of the file.
std::string AbbruchUrsache(size_t k)
{
    // Missing bytes of a four-byte number that starts at the given offset: cut after 10 bytes, the
    // number at 8 lacks 8 + 4 - 10 = 2.
    auto zahl = [k](size_t at) {
        return Format(
            "Die Datei endet vorzeitig: an Byte %zu fehlen %zu Bytes für eine Zahl.", at, at + 4 - k);
    };
    // One byte at the offset holds the length, the rest up to k is text. Needs k > at, or the
    // unsigned subtraction would wrap; the branches below handle k == 56 and k == 103 first for
    // that reason.
    auto text = [k](size_t at, size_t laenge) {
        return Format("Die Datei ist beschädigt: der Text an Byte %zu soll %zu Zeichen lang sein, es folgen "
                      "aber nur noch %zu Bytes.",
            at, laenge, k - at - 1);
    };
    // The first 56 bytes are fourteen four-byte numbers, so rounding k down to a multiple of 4
    // gives the number that is cut. A cut exactly between two numbers reports the next one with
    // all 4 bytes missing.
    if (k < 56)
        return zahl(k / 4 * 4);
    if (k == 56)
        return "Die Datei endet vorzeitig: an Byte 56 fehlen 1 Bytes für die Länge eines Textes.";
    // The length byte is there but the four letters are not: cut after 58 bytes, 1 byte of text is
    // left.
    if (k < 61)
        return text(56, 4);
    // The numbers behind the title start at 61 and are no longer aligned to multiples of 4, hence
    // the shift. Cut after 67 bytes, the number at 65 lacks 2.
    if (k < 101)
        return zahl(61 + (k - 61) / 4 * 4);
    // The line count takes two bytes, so 101 leaves 2 missing and 102 leaves 1.
    if (k < 103)
        return Format(
            "Die Datei endet vorzeitig: an Byte 101 fehlen %zu Bytes für die Zeilenzahl einer Liste.",
            103 - k);
    // The count is complete and promises a line, but nothing follows. This is reported for the
    // list, before any text is read.
    if (k == 103)
        return "Die Datei ist beschädigt: die Liste an Byte 101 soll 1 Zeilen haben, es folgen aber nur "
               "noch 0 Bytes.";
    // From 104 to 111 the length byte of the schedule line is present and its 8 characters are cut
    // short.
    return text(103, 8);
}

// The @ stays in the text until the test knows the path and Ersetzt puts it in.
std::string Abgelehnt(const std::string& ursache)
{
    return "Die Datei @ kann nicht gelesen werden. " + ursache;
}

// A document file made from bytes, run.
std::function<std::vector<std::string>(const TempVerzeichnis&, std::string&)> Dokument(Bytes b)
{
    // The bytes are captured by value, because the function runs long after the table has been
    // built. Setting datei makes the same file available to the check in process.
    return [b](const TempVerzeichnis& dir, std::string& datei) {
        datei = dir / "test.kor";
        Schreiben(datei, b);
        return std::vector<std::string> { "run", datei };
    };
}

// The small document run with a measured-values file of this text.
std::function<std::vector<std::string>(const TempVerzeichnis&, std::string&)> Messwerte(std::string text)
{
    // The document is intact here and datei names the measured-values file, so @ in the messages
    // and the reading in process both refer to that one.
    return [text](const TempVerzeichnis& dir, std::string& datei) {
        Schreiben(dir / "test.kor", KleinesDokument());
        datei = dir / "mess.txt";
        DateiSchreiben(datei, text);
        return std::vector<std::string> { "run", dir / "test.kor", "--messwerte", datei };
    };
}

std::string Wiederholt(const std::string& zeile, size_t n)
{
    std::string s;
    // The largest use is a million lines of 8 bytes; reserving avoids growing the string again and
    // again.
    s.reserve(zeile.size() * n);
    for (size_t i = 0; i < n; ++i)
        s += zeile;
    return s;
}

std::vector<Fall> Tabelle()
{
    std::vector<Fall> t;
    const Bytes klein = KleinesDokument();

    // Cut at every byte.
    t.push_back({ "empty file", Dokument({}), 1,
        { "Die Datei @ ist leer: es gibt keine Eingabe zu rechnen." }, Art::Leer });
    for (size_t k = 1; k < klein.size(); ++k)
        t.push_back({ Format("cut after %zu bytes", k), Dokument(Bytes(klein.begin(), klein.begin() + k)), 1,
            { Abgelehnt(AbbruchUrsache(k)) }, Art::Abgelehnt });

    // Well counts the program never writes.
    for (int32_t n : { 0, -5, 12, 1000, std::numeric_limits<int32_t>::max() }) {
        Bytes b = klein;
        Le32(b, 44, static_cast<uint32_t>(n));
        t.push_back({ Format("well count %d", n), Dokument(b), 1,
            { Abgelehnt(Format("Die Anzahl der Pulsbohrungen ist %d, erlaubt sind 1 bis 11.", n)) },
            Art::Abgelehnt });
    }
    for (int32_t n : { -1, 5 }) {
        Bytes b = klein;
        Le32(b, 52, static_cast<uint32_t>(n));
        t.push_back({ Format("fault count %d", n), Dokument(b), 1,
            { Abgelehnt(Format("Die Anzahl der Störungen ist %d, erlaubt sind 0 bis 4.", n)) },
            Art::Abgelehnt });
    }

    // Length prefixes and counts far beyond the file.
    {
        Bytes b(klein.begin(), klein.begin() + 56);
        b.insert(b.end(), { 0xff, 0xff, 0xff, 0, 0, 0, 0 });
        Le32(b, 59, 0x7ffffff0u);
        b.insert(b.end(), klein.begin() + 61, klein.end());
        t.push_back({ "title length 2147483632", Dokument(b), 1,
            { Abgelehnt(Format("Die Datei ist beschädigt: der Text an Byte 56 soll 2147483632 Zeichen lang "
                               "sein, es folgen aber nur noch %zu Bytes.",
                b.size() - 63)) },
            Art::Abgelehnt });
    }
    {
        Bytes b(klein.begin(), klein.begin() + 56);
        b.insert(b.end(), { 0xff, 0xfd, 0xff });
        b.insert(b.end(), klein.begin() + 61, klein.end());
        t.push_back({ "title length 65533", Dokument(b), 1,
            { Abgelehnt(Format("Die Datei ist beschädigt: der Text an Byte 56 soll 65533 Zeichen lang sein, "
                               "es folgen aber nur noch %zu Bytes.",
                b.size() - 59)) },
            Art::Abgelehnt });
    }
    for (uint32_t n : { 1000000u, 0xffffffffu }) {
        Bytes b(klein.begin(), klein.begin() + 101);
        b.insert(b.end(), { 0xff, 0xff, 0, 0, 0, 0 });
        Le32(b, 103, n);
        b.insert(b.end(), klein.begin() + 103, klein.end());
        t.push_back({ Format("list count %u", n), Dokument(b), 1,
            { Abgelehnt(Format("Die Datei ist beschädigt: die Liste an Byte 101 soll %u Zeilen haben, es "
                               "folgen aber nur noch 9 Bytes.",
                n)) },
            Art::Abgelehnt });
    }
    {
        Bytes b = klein;
        b[101] = 0xfe;
        b[102] = 0xff;
        t.push_back({ "list count 65534", Dokument(b), 1,
            { Abgelehnt("Die Datei ist beschädigt: die Liste an Byte 101 soll 65534 Zeilen haben, es folgen "
                        "aber nur noch 9 Bytes.") },
            Art::Abgelehnt });
    }

    // NaN and infinities in every float field (eleven wells: the distances
    // of wells 4 to 11 pass the input checks with a plain comparison).
    const Bytes voll = VolleBohrungen();
    struct Stelle {
        size_t at;
        std::string was;
    };
    std::vector<Stelle> felder;
    for (size_t i = 0; i < 11; ++i)
        felder.push_back({ 4 * i, kFloatNamen[i] });
    const size_t abstand = 56 + 1 + 4;
    for (int i = 0; i < 11; ++i)
        felder.push_back({ abstand + 4 * i, Format("den Abstand der %d.Pulsbohrung", i + 1) });
    for (int k = 0; k < 4; ++k) {
        felder.push_back(
            { abstand + 44 + 8 * k, Format("den Abstand der Meßbohrung zur %d.Störung", k + 1) });
        felder.push_back(
            { abstand + 48 + 8 * k, Format("den Abstand der Pulsbohrung zur %d.Störung", k + 1) });
    }
    const struct {
        float wert;
        const char* text;
    } unzahlen[] = { { std::numeric_limits<float>::quiet_NaN(), "nan" },
        { -std::numeric_limits<float>::quiet_NaN(), "nan" },
        { std::numeric_limits<float>::infinity(), "unendlich" },
        { -std::numeric_limits<float>::infinity(), "unendlich" } };
    for (const Stelle& f : felder)
        for (const auto& u : unzahlen) {
            Bytes b = voll;
            uint32_t bits;
            std::memcpy(&bits, &u.wert, 4);
            Le32(b, f.at, bits);
            t.push_back({ Format("%g for %s", static_cast<double>(u.wert), f.was.c_str()), Dokument(b), 1,
                { Abgelehnt(
                    Format("Die Datei ist beschädigt: an Byte %zu steht für %s keine endliche Zahl (%s).",
                        f.at, f.was.c_str(), u.text)) },
                Art::Abgelehnt });
        }

    // Paths that are no readable file.
    t.push_back({ "document path is a directory",
        [](const TempVerzeichnis& dir, std::string& datei) {
            datei = dir / "ordner.kor";
            mkdir(datei.c_str(), 0755);
            return std::vector<std::string> { "run", datei };
        },
        1, { "Die Datei @ kann nicht geöffnet werden: Ist ein Verzeichnis." }, Art::Abgelehnt });
    t.push_back({ "document path missing",
        [](const TempVerzeichnis& dir, std::string& datei) {
            datei = dir / "fehlt.kor";
            return std::vector<std::string> { "run", datei };
        },
        1, { "Die Datei @ kann nicht geöffnet werden: Datei nicht gefunden." }, Art::Abgelehnt });
    t.push_back({ "document without read permission",
        [klein](const TempVerzeichnis& dir, std::string& datei) {
            datei = dir / "gesperrt.kor";
            Schreiben(datei, klein);
            chmod(datei.c_str(), 0200);
            return std::vector<std::string> { "run", datei };
        },
        1, { "Die Datei @ kann nicht geöffnet werden: Zugriff verweigert." }, Art::Abgelehnt, 0, {}, true });
    t.push_back({ "measured file is a directory",
        [klein](const TempVerzeichnis& dir, std::string& datei) {
            Schreiben(dir / "test.kor", klein);
            datei = dir / "mess";
            mkdir(datei.c_str(), 0755);
            return std::vector<std::string> { "run", dir / "test.kor", "--messwerte", datei };
        },
        1, { "Die Datei @ kann nicht gelesen werden: Ist ein Verzeichnis." }, Art::Lauf });
    t.push_back({ "measured file without read permission",
        [klein](const TempVerzeichnis& dir, std::string& datei) {
            Schreiben(dir / "test.kor", klein);
            datei = dir / "mess.txt";
            DateiSchreiben(datei, "Zeit Druck\n1 100\n");
            chmod(datei.c_str(), 0200);
            return std::vector<std::string> { "run", dir / "test.kor", "--messwerte", datei };
        },
        1, { "Die Datei @ kann nicht gelesen werden: Zugriff verweigert." }, Art::Lauf, 0, {}, true });

    // Devices without end: every reading is bounded.
    t.push_back({ "document path /dev/zero",
        [](const TempVerzeichnis&, std::string& datei) {
            datei = "/dev/zero";
            return std::vector<std::string> { "run", datei };
        },
        1, { "Die Datei @ kann nicht geöffnet werden: Datei zu groß." }, Art::Abgelehnt });
    t.push_back({ "measured file /dev/zero",
        [klein](const TempVerzeichnis& dir, std::string& datei) {
            Schreiben(dir / "test.kor", klein);
            datei = "/dev/zero";
            return std::vector<std::string> { "run", dir / "test.kor", "--messwerte", datei };
        },
        0, { "@ wird geöffnet", "In der 1.Zeile 100 Zeichen gelesen" }, Art::Messwerte, 0 });
    t.push_back({ "JSON file /dev/zero",
        [](const TempVerzeichnis& dir, std::string& datei) {
            datei = "/dev/zero";
            return std::vector<std::string> { "import", datei, dir / "neu.kor" };
        },
        1, { "Die Datei @ kann nicht gelesen werden: Datei zu groß." }, Art::Lauf });

    t.push_back({ "JSON nested a million deep",
        [](const TempVerzeichnis& dir, std::string& datei) {
            datei = dir / "tief.json";
            DateiSchreiben(datei, std::string(1000000, '[') + std::string(1000000, ']'));
            return std::vector<std::string> { "import", datei, dir / "neu.kor" };
        },
        1, { "@: Die Datei enthält kein JSON-Objekt." }, Art::Lauf });

    // Measured-values files: a line that is not two numbers is named and
    // passed over, a limit ends the reading with its message, and the run goes
    // on with the lines read; a time that does not rise refuses file and run.
    const std::string kopf = "Zeit Druck\n";
    t.push_back({ "decimal comma", Messwerte(kopf + "1 100\n2,5 99\n3 98\n"), 0,
        { "@ wird geöffnet", "Die Zeile 3 enthält keine 2 Zahlen und wird übergangen: \"2,5 99\"" },
        Art::Messwerte, 2 });
    t.push_back(
        { "blank line", Messwerte(kopf + "1 100\n\n3 98\n"), 0, { "@ wird geöffnet" }, Art::Messwerte, 2 });
    t.push_back(
        { "line of 120 characters", Messwerte(kopf + "1 100\n2 99 " + std::string(120 - 5, 'x') + "\n3 98\n"),
            0, { "@ wird geöffnet", "In der 3.Zeile 100 Zeichen gelesen" }, Art::Messwerte, 1 });
    t.push_back({ "line of 99 characters", Messwerte(kopf + "1 100\n2 99 " + std::string(99 - 5, 'x') + "\n"),
        0, { "@ wird geöffnet" }, Art::Messwerte, 2 });
    t.push_back({ "a million lines of one time", Messwerte(kopf + Wiederholt("1.5 100\n", 1000000)), 1,
        { "@ wird geöffnet",
            "Die Meßwertdatei wird nicht übernommen: die Zeit in Zeile 3 ist nicht größer als die der Zeile "
            "davor: \"1.5 100\"." },
        Art::Messwerte, 0 });
    t.push_back({ "no final line break", Messwerte(kopf + "1 100\n2 99"), 0, { "@ wird geöffnet" },
        Art::Messwerte, 2 });
    t.push_back({ "CR LF endings", Messwerte("Zeit Druck\r\n1 100\r\n2 99\r\n3 98\r\n"), 0,
        { "@ wird geöffnet" }, Art::Messwerte, 3 });
    t.push_back({ "UTF-8 byte order mark", Messwerte("\xef\xbb\xbfZeit Druck\n1 100\n2 99\n"), 0,
        { "@ wird geöffnet" }, Art::Messwerte, 2 });
    t.push_back({ "byte order mark before a data line",
        Messwerte("\xef\xbb\xbf"
                  "1 100\n2 99\n"),
        0, { "@ wird geöffnet" }, Art::Messwerte, 1 });
    t.push_back({ "measured line %s%n%d", Messwerte(kopf + "1 100\n%s%n%d\n"), 0,
        { "@ wird geöffnet", "Die Zeile 3 enthält keine 2 Zahlen und wird übergangen: \"%s%n%d\"" },
        Art::Messwerte, 1 });
    t.push_back({ "measured line with %s%n%d after its numbers", Messwerte(kopf + "1 100 %s%n%d\n2 99\n"), 0,
        { "@ wird geöffnet" }, Art::Messwerte, 2 });

    // A title that looks like a format is shown as it stands.
    t.push_back({ "title %s%n%d", Dokument(KleinesDokument("%s%n%d %x %%")), 0, {}, Art::Lauf, 0,
        [](const CliErgebnis& e) {
            const auto z = Zeilen(e.out);
            ASSERT_GE(z.size(), 3u);
            EXPECT_EQ(z[2], "%s%n%d %x %%");
        } });
    return t;
}

std::string Ersetzt(std::string text, const std::string& pfad)
{
    // Replaces one @ only, so an @ within the path itself is not replaced again. Texts without one
    // come back unchanged.
    const auto at = text.find('@');
    if (at != std::string::npos)
        text.replace(at, 1, pfad);
    return text;
}

// Each row is checked twice: korvelin-cli runs as its own process, then the same file is read in
// this process, where the record and the single messages can be inspected.
TEST(RobustEingabe, BadInputGivesItsMessageAndLeavesTheRecord)
{
    for (const Fall& f : Tabelle()) {
        SCOPED_TRACE(f.name);
        // Reading would succeed for root, and the expected refusal would not occur.
        if (f.nurAlsBenutzer && geteuid() == 0) {
            std::printf("[ SKIPPED  ] %s: root reads every file\n", f.name.c_str());
            continue;
        }
        TempVerzeichnis dir;
        std::string datei;
        // Must come before the messages are put together, because it writes the input and sets
        // datei, which replaces the @.
        const std::vector<std::string> argumente = f.anlegen(dir, datei);
        std::vector<std::string> erwartet;
        std::string stderrText;
        for (const std::string& m : f.meldungen) {
            erwartet.push_back(Ersetzt(m, datei));
            // On stderr each message has the program's name in front and a line break behind; the
            // check in process compares the texts without them.
            stderrText += "Korvelin: " + erwartet.back() + "\n";
        }

        const CliErgebnis e = CliAufrufen(argumente);
        EXPECT_EQ(e.status, f.status);
        EXPECT_EQ(e.err, stderrText);
        // A failed command must leave stdout empty, so that a caller never takes part of a report
        // for a result.
        if (f.status != 0) {
            EXPECT_EQ(e.out, "");
        }
        if (f.ausgabe)
            f.ausgabe(e);

        RecordingMessages m;
        switch (f.art) {
        case Art::Abgelehnt:
        case Art::Leer: {
            CKorvelinDoc doc(m);
            // The record is filled beforehand, and path and modified flag are set, so that any
            // reset or partly read field shows up as a difference.
            robust::Vorbelegen(doc);
            doc.SetPathName("/alt/vorher.kor");
            doc.SetModifiedFlag(true);
            // The copy has to be taken before opening; it is what the record is compared with
            // afterwards.
            const KorvelinRecord vorher = doc;
            // Of the two kinds handled here, only the empty file opens successfully. The record
            // must be unchanged in both.
            EXPECT_EQ(doc.OnOpenDocument(datei), f.art == Art::Leer);
            EXPECT_EQ(robust::RecordUnterschied(vorher, doc), "");
            if (f.art == Art::Abgelehnt) {
                EXPECT_EQ(m.texts, erwartet);
                EXPECT_EQ(doc.GetPathName(), "/alt/vorher.kor");
                EXPECT_TRUE(doc.IsModified());
            } else {
                // The message in the table for the empty file comes from the run, so opening alone
                // stays silent.
                EXPECT_TRUE(m.texts.empty());
            }
            break;
        }
        case Art::Messwerte: {
            const MesswertdateiErgebnis r = MesswertdateiLesen(datei, m);
            EXPECT_EQ(r.zeilen.size(), f.messzeilen);
            EXPECT_EQ(r.status, Format("%zu Zeilen wurden eingelesen", f.messzeilen));
            // The reading's own messages: the notice, then the one that ended it.
            const size_t eigene = std::min<size_t>(erwartet.size(), 2);
            const std::vector<std::string> lesen(erwartet.begin(), erwartet.begin() + eigene);
            // With 500 lines or more, the second message in the table is already the run's notice
            // about the plot, so only the opening notice is expected from the reading.
            if (f.messzeilen < 500)
                EXPECT_EQ(m.texts, lesen);
            else
                EXPECT_EQ(m.texts, std::vector<std::string>(1, erwartet.front()));
            break;
        }
        case Art::Lauf:
            break;
        }
    }
}

} // namespace
