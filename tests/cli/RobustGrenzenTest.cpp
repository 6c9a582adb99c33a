// What the readers keep is bounded by their limits, not by the input: JSON
// nested too deep, a second field of one name, bytes after the object, lists
// longer than the record holds, a document claiming millions of lines and
// endless measured values all end in a message, also under an address-space
// limit far below what an unbounded reader would take. Export and import
// give each other's data back up to the document limit.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CliAufruf.h"
#include "cli/JsonRecord.h"
#include "core/CKorvelinDoc.h"
#include "core/Grenzen.h"
#include "dialogs/Messwertdatei.h"
#include "platform/Archive.h"
#include "support/Sanitizer.h"
#include "support/ScriptedInputDialog.h"
#include "support/ScriptedMessages.h"

namespace {

std::string GueltigesJson()
{
    return DateiText(BeispielJson("eine_bohrung"));
}

std::string Abgelehnt(const std::string& text)
{
    KorvelinRecord r;
    std::string fehler;
    EXPECT_FALSE(JsonTextNachEingabe(text, r, fehler));
    return fehler;
}

// Runs f in a child process whose address space is limited to grenzeMiB;
// true when the child ended normally with f's true (an uncaught bad_alloc
// would end it by a signal).
bool MitSpeichergrenze(size_t grenzeMiB, const std::function<bool()>& f)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit r {};
        r.rlim_cur = r.rlim_max = static_cast<rlim_t>(grenzeMiB) << 20;
        if (setrlimit(RLIMIT_AS, &r) != 0)
            _exit(3);
        _exit(f() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return false;
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Enthaelt(const std::vector<std::string>& texte, const std::string& teil)
{
    for (const std::string& t : texte)
        if (t.find(teil) != std::string::npos)
            return true;
    return false;
}

// The document bytes of a record.
std::string Dokument(const KorvelinRecord& eingabe)
{
    StrictMessages m;
    CKorvelinDoc d(m);
    d.OnNewDocument();
    static_cast<KorvelinRecord&>(d) = eingabe;
    Archive ar;
    d.Serialize(ar);
    return std::string(ar.Bytes().begin(), ar.Bytes().end());
}

KorvelinRecord Eingabe()
{
    StrictMessages m;
    CKorvelinDoc d(m);
    d.OnNewDocument();
    d.m_nBohrungen = 1;
    d.m_fAbstand[0] = 100;
    return static_cast<const KorvelinRecord&>(d);
}

} // namespace

TEST(RobustGrenzen, JsonRefusedWithWhatIsWrong)
{
    const std::string gueltig = GueltigesJson();
    ASSERT_EQ(gueltig.back(), '\n');
    const std::string tief = std::string(90000, '[') + std::string(90000, ']');
    const struct {
        const char* name;
        std::string text;
        std::string meldung;
    } faelle[] = {
        { "a title nested 90,000 deep, further fields after it",
            "{\"Titel\": " + tief + ", \"Bohrungen\": 1, \"Tage\": false}",
            "Das Feld \"Titel\" ist tiefer verschachtelt als erlaubt: es ist eine Zahl, ein Text, true oder "
            "false oder eine Liste von Zahlen oder Texten." },
        { "a list in a list", "{\"Abstand\": [100, [1]]}",
            "Das Feld \"Abstand\" ist tiefer verschachtelt als erlaubt: es ist eine Zahl, ein Text, true "
            "oder "
            "false oder eine Liste von Zahlen oder Texten." },
        { "deep arrays instead of the object", tief, "Die Datei enthält kein JSON-Objekt." },
        { "a field twice", "{\"Bohrungen\": 99, \"Tage\": false, \"Bohrungen\": 1}",
            "Das Feld \"Bohrungen\" steht zweimal in der Datei." },
        { "an unknown field before anything is built", "{\"Bohrung\": [" + std::string(100, '1') + "]}",
            "Das Feld \"Bohrung\" ist unbekannt." },
        { "a NUL after the closing brace", gueltig + std::string(1, '\0') + "x",
            "Nach dem Ende des JSON-Objekts folgen weitere Zeichen (ab Byte " + std::to_string(gueltig.size())
                + ")." },
        { "text after the closing brace", gueltig + "  x",
            "Nach dem Ende des JSON-Objekts folgen weitere Zeichen (ab Byte "
                + std::to_string(gueltig.size() + 2) + ")." },
        { "a NUL inside", "{\"Titel\": \"a" + std::string(1, '\0') + "\"}",
            "Die Datei enthält an Byte 12 ein Nullzeichen, das in JSON nicht stehen darf." },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Abgelehnt(f.text), f.meldung);
    }
    // Blanks after the object are no bytes that count.
    KorvelinRecord r;
    std::string fehler;
    EXPECT_TRUE(JsonTextNachEingabe(gueltig + " \n\t", r, fehler)) << fehler;
}

TEST(RobustGrenzen, ListsLongerThanTheRecordHoldsAreRefusedWhileReading)
{
    std::string abstand = "{\"Abstand\": [1";
    for (int i = 0; i < KorvelinRecord::kMaxPulsbohrungen; ++i)
        abstand += ",1";
    EXPECT_EQ(Abgelehnt(abstand + "]}"), "Das Feld \"Abstand\" hat mehr als 11 Einträge.");

    // The schedule at its limit is taken, one line more is not.
    std::string json = GueltigesJson();
    const size_t stelle = json.find("\"RatenZeit\": [");
    ASSERT_NE(stelle, std::string::npos);
    const size_t anfang = stelle + std::string("\"RatenZeit\": [").size();
    const size_t ende = json.find(']', anfang);
    std::string zeilen;
    zeilen.reserve(3 * kMaxSchemazeilen);
    for (size_t i = 0; i < kMaxSchemazeilen; ++i)
        zeilen += i ? ",\"\"" : "\"\"";
    const std::string amRand = json.substr(0, anfang) + zeilen + json.substr(ende);
    KorvelinRecord r;
    std::string fehler;
    ASSERT_TRUE(JsonTextNachEingabe(amRand, r, fehler)) << fehler;
    EXPECT_EQ(r.m_arrRatenZeit.size(), kMaxSchemazeilen);
    EXPECT_EQ(Abgelehnt(json.substr(0, anfang) + zeilen + ",\"\"" + json.substr(ende)),
        "Das Feld \"RatenZeit\" hat mehr als 1000000 Einträge.");
}

// The largest document the reader opens, with the texts that grow most in
// JSON (control characters, written as \u001b): its export is imported again
// and gives the same bytes. One byte more and the reader refuses it, and an
// import that would write more refuses too.
TEST(RobustGrenzen, ExportAndImportGiveEachOthersDataBackAtTheLimit)
{
    if (kSanitizer)
        GTEST_SKIP() << "a 64 MiB document and 400 MB of JSON; the checks are the same without the sanitizer";
    KorvelinRecord e = Eingabe();
    e.m_arrRatenZeit.assign(kMaxSchemazeilen, std::string(1, '\x1b'));
    const size_t ohneTitel = Dokument(e).size();
    // A title of 65534 bytes or more takes a 7-byte length.
    e.m_strTitel.assign(kMaxDokumentBytes - ohneTitel - 6, '\x1b');
    const std::string bytes = Dokument(e);
    ASSERT_EQ(bytes.size(), kMaxDokumentBytes);

    TempVerzeichnis dir;
    DateiSchreiben(dir / "grenze.kor", bytes);
    RecordingMessages m;
    CKorvelinDoc d(m);
    d.OnNewDocument();
    ScriptedInputDialog laden;
    d.SetInputDialog(&laden);
    ASSERT_TRUE(d.OnOpenDocument(dir / "grenze.kor")) << ::testing::PrintToString(m.texts);
    std::string json, fehler;
    ASSERT_TRUE(EingabeNachJsonText(d, json, fehler)) << fehler;
    EXPECT_LE(json.size(), kMaxJsonBytes);
    std::printf(
        "document %zu bytes, its JSON %zu bytes (limit %zu)\n", bytes.size(), json.size(), kMaxJsonBytes);
    KorvelinRecord zurueck = Eingabe();
    ASSERT_TRUE(JsonTextNachEingabe(json, zurueck, fehler)) << fehler;
    json.clear();
    json.shrink_to_fit();
    EXPECT_TRUE(Dokument(zurueck) == bytes);

    // One byte more.
    e.m_strTitel += '\x1b';
    DateiSchreiben(dir / "zu_gross.kor", Dokument(e));
    m.texts.clear();
    EXPECT_FALSE(d.OnOpenDocument(dir / "zu_gross.kor"));
    EXPECT_TRUE(Enthaelt(m.texts, "Datei zu groß")) << ::testing::PrintToString(m.texts);
    static_cast<KorvelinRecord&>(d) = e;
    m.texts.clear();
    EXPECT_FALSE(d.OnSaveDocument(dir / "zu_gross.kor"));
    EXPECT_TRUE(Enthaelt(m.texts, "geöffnet werden Dokumente bis 67108864 Bytes"))
        << ::testing::PrintToString(m.texts);
}

TEST(RobustGrenzen, ReadersEndWithAMessageUnderAnAddressSpaceLimit)
{
    if (kSanitizer)
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
    TempVerzeichnis dir;

    // A document of the reader's size whose schedule claims 67 million empty
    // lines (the count before them, then a zero length byte each).
    {
        std::string bytes = Dokument(Eingabe());
        ASSERT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
        bytes.resize(bytes.size() - 2);
        const uint32_t n = static_cast<uint32_t>(kMaxDokumentBytes - bytes.size() - 6);
        bytes += "\xff\xff";
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((n >> (8 * i)) & 0xff);
        bytes.resize(kMaxDokumentBytes, '\0');
        DateiSchreiben(dir / "leer.kor", bytes);
    }
    // Ten million measured points.
    {
        std::ofstream f(dir / "mess.txt", std::ios::binary);
        // Rising times: a time that repeats would refuse the file first.
        f << "Zeit Druck\n";
        for (int i = 0; i < 10000000; ++i)
            f << i << " 1\n";
    }
    // A JSON whose schedule has one line more than the limit.
    {
        std::string json = GueltigesJson();
        const size_t anfang = json.find("\"RatenZeit\": [") + std::string("\"RatenZeit\": [").size();
        std::string zeilen;
        for (size_t i = 0; i <= kMaxSchemazeilen; ++i)
            zeilen += i ? ",\"\"" : "\"\"";
        DateiSchreiben(
            dir / "lang.json", json.substr(0, anfang) + zeilen + json.substr(json.find(']', anfang)));
    }

    constexpr size_t kGrenzeMiB = 768;
    EXPECT_TRUE(MitSpeichergrenze(kGrenzeMiB, [&] {
        RecordingMessages m;
        CKorvelinDoc d(m);
        d.OnNewDocument();
        return !d.OnOpenDocument(dir / "leer.kor") && Enthaelt(m.texts, "erlaubt sind höchstens 1000000");
    }));
    EXPECT_TRUE(MitSpeichergrenze(kGrenzeMiB, [&] {
        RecordingMessages m;
        const MesswertdateiErgebnis e = MesswertdateiLesen(dir / "mess.txt", m);
        return e.zeilen.size() == kMaxMesswerte && Enthaelt(m.texts, "mehr als 1000000 Meßwerte");
    }));
    // A stream without end.
    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    const pid_t schreiber = fork();
    if (schreiber == 0) {
        close(rohr[0]);
        // Rising times without end.
        for (long i = 0;; i += 1024) {
            std::string block;
            for (long k = i; k < i + 1024; ++k)
                block += std::to_string(k) + " 1\n";
            if (write(rohr[1], block.data(), block.size()) <= 0)
                break;
        }
        _exit(0);
    }
    close(rohr[1]);
    EXPECT_TRUE(MitSpeichergrenze(kGrenzeMiB, [&] {
        RecordingMessages m;
        const MesswertdateiErgebnis e = MesswertdateiLesen("/dev/fd/" + std::to_string(rohr[0]), m);
        return e.zeilen.size() == kMaxMesswerte && Enthaelt(m.texts, "mehr als 1000000 Meßwerte");
    }));
    close(rohr[0]);
    kill(schreiber, SIGKILL);
    waitpid(schreiber, nullptr, 0);

    EXPECT_TRUE(MitSpeichergrenze(kGrenzeMiB, [&] {
        RecordingMessages m;
        KorvelinRecord r;
        std::string fehler;
        return !JsonTextNachEingabe(DateiText(dir / "lang.json"), r, fehler)
            && fehler == "Das Feld \"RatenZeit\" hat mehr als 1000000 Einträge.";
    }));
    // The result file as a stream without end: the reader takes its 1000
    // pieces and stops.
    {
        TempVerzeichnis ergebnis;
        ASSERT_EQ(mkfifo((ergebnis / "aus.txt").c_str(), 0644), 0);
        const pid_t quelle = fork();
        if (quelle == 0) {
            signal(SIGPIPE, SIG_DFL);
            const int fd = open((ergebnis / "aus.txt").c_str(), O_WRONLY);
            const std::string block(4096, 'x');
            while (fd >= 0 && write(fd, block.data(), block.size()) > 0) { }
            _exit(0);
        }
        EXPECT_TRUE(MitSpeichergrenze(kGrenzeMiB, [&] {
            if (chdir(ergebnis.Pfad().c_str()) != 0)
                return false;
            RecordingMessages m;
            CKorvelinDoc d(m);
            d.OnErgebnisseEinlesen();
            return d.m_arrErgebnis.size() == 1000 && Enthaelt(m.texts, "1000 Zeilen wurden eingelesen");
        }));
        kill(quelle, SIGKILL);
        waitpid(quelle, nullptr, 0);
    }
    const std::string tief = "{\"Titel\": " + std::string(1 << 20, '[') + "}";
    EXPECT_TRUE(MitSpeichergrenze(kGrenzeMiB, [&] {
        KorvelinRecord r;
        std::string fehler;
        return !JsonTextNachEingabe(tief, r, fehler) && fehler.find("\"Titel\"") != std::string::npos;
    }));
}

// The batch program under an address-space limit (prlimit --as) on a JSON of
// a million schedule lines: at every limit it either does its work or says
// that the memory was too little, never an abort.
TEST(RobustGrenzen, ImportAndExportUnderAnAddressSpaceLimitSaySoInsteadOfAborting)
{
    if (kSanitizer)
        GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
    if (std::system("prlimit --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "prlimit is not installed";
    TempVerzeichnis dir;
    std::string json = GueltigesJson();
    const size_t anfang = json.find("\"RatenZeit\": [") + std::string("\"RatenZeit\": [").size();
    std::string zeilen;
    for (size_t i = 0; i < kMaxSchemazeilen; ++i)
        zeilen += i ? ",\"    1           100             10\"" : "\"    1           100             10\"";
    DateiSchreiben(dir / "gross.json", json.substr(0, anfang) + zeilen + json.substr(json.find(']', anfang)));
    ASSERT_EQ(CliAufrufen({ "import", dir / "gross.json", dir / "gross.kor" }).status, 0);

    int genug = 0, zuWenig = 0;
    for (int mib = 100; mib <= 400; mib += 100) {
        for (const bool import : { true, false }) {
            SCOPED_TRACE(std::to_string(mib) + (import ? " MiB import" : " MiB export"));
            const std::string befehl = "prlimit --as=" + std::to_string(mib << 20) + " '" + CliProgramm()
                + "' "
                + (import ? "import '" + (dir / "gross.json") + "' '" + (dir / "neu.kor") + "'"
                          : "export '" + (dir / "gross.kor") + "'")
                + " >/dev/null 2>'" + (dir / "err") + "'";
            const int roh = std::system(befehl.c_str());
            ASSERT_TRUE(WIFEXITED(roh)) << roh;
            const std::string err = DateiText(dir / "err");
            if (WEXITSTATUS(roh) == 0) {
                ++genug;
                EXPECT_EQ(err, "");
            } else {
                ++zuWenig;
                EXPECT_EQ(WEXITSTATUS(roh), 1);
                const std::string datei = import ? dir / "gross.json" : dir / "gross.kor";
                EXPECT_EQ(err,
                    "Korvelin: Zu wenig Speicher für den " + std::string(import ? "Import" : "Export")
                        + " von " + datei + ".\n");
            }
        }
    }
    EXPECT_GT(genug, 0);
    EXPECT_GT(zuWenig, 0);
}
