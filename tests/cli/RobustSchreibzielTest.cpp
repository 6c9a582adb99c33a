// Writes are honest about what they write to: a FIFO or a device at the path
// is written into and stays what it is, a full device is reported, owner and
// group of a replaced file stay, an interrupted write leaves no temporary
// file, names are bytes. The report on a terminal shows control characters
// instead of obeying them, and a measured-values pipe keeps its first byte.
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "CliAufruf.h"
#include "cli/CliBefehle.h"
#include "cli/JsonRecord.h"
#include "core/CKorvelinDoc.h"
#include "platform/SafeWrite.h"
#include "support/Dateien.h"
#include "support/ScriptedMessages.h"

namespace {

// Reads a FIFO to its end in a thread while the test writes into it. It is
// open before the constructor returns, so a writer that opens without
// waiting finds it.
class FifoLeser {
public:
    explicit FifoLeser(const std::string& pfad)
        : m_fd(open(pfad.c_str(), O_RDONLY | O_NONBLOCK))
        , m_thread([this] {
            char b[65536];
            bool etwas = false;
            for (int warten = 0; m_fd >= 0 && warten < 30000;) {
                const ssize_t n = read(m_fd, b, sizeof b);
                if (n > 0) {
                    text.append(b, static_cast<size_t>(n));
                    etwas = true;
                } else if (n == 0 && etwas) {
                    break; // the writer closed
                } else {
                    usleep(1000); // no writer yet, or nothing to read yet
                    ++warten;
                }
            }
        })
    {
    }
    ~FifoLeser()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            close(m_fd);
    }
    std::string Ende()
    {
        m_thread.join();
        return text;
    }

private:
    int m_fd;
    std::string text;
    std::thread m_thread;
};

bool IstFifo(const std::string& pfad)
{
    struct stat st;
    return lstat(pfad.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

bool MitFenster()
{
    return CliAufrufen({ "run", "--help" }).out.find("--graph") != std::string::npos;
}

// A document with the title given, from the worked example.
std::string Dokument(const TempVerzeichnis& dir, const std::string& titel)
{
    KorvelinRecord r;
    std::string text, fehler;
    EXPECT_TRUE(JsonTextNachEingabe(DateiText(BeispielJson("eine_bohrung")), r, fehler)) << fehler;
    r.m_strTitel = titel;
    EXPECT_TRUE(EingabeNachJsonText(r, text, fehler)) << fehler;
    DateiSchreiben(dir / "t.json", text);
    EXPECT_EQ(CliAufrufen({ "import", dir / "t.json", dir / "t.kor" }).status, 0);
    return dir / "t.kor";
}

} // namespace

TEST(RobustSchreibziel, SafeWriteIntoAFifoAndAFullDevice)
{
    TempVerzeichnis dir;
    ASSERT_EQ(mkfifo((dir / "rohr").c_str(), 0644), 0);
    FifoLeser leser(dir / "rohr");
    EXPECT_EQ(SafeWrite(dir / "rohr", "durch das Rohr\n"), 0);
    EXPECT_EQ(leser.Ende(), "durch das Rohr\n");
    EXPECT_TRUE(IstFifo(dir / "rohr"));

    ASSERT_EQ(symlink("/dev/full", (dir / "voll").c_str()), 0);
    EXPECT_EQ(SafeWrite(dir / "voll", "x"), ENOSPC);
    SafeWriter w;
    ASSERT_EQ(w.Open(dir / "voll"), 0);
    EXPECT_EQ(w.Write(std::string(200000, 'x')), ENOSPC);
    w.Cancel();
    EXPECT_EQ(Eintraege(dir.Pfad()), (std::vector<std::string> { "rohr", "voll" }));
}

// A link that leads round in a circle is refused as a plain open refuses it,
// and stays a link.
TEST(RobustSchreibziel, ALinkLoopIsRefusedAndKept)
{
    TempVerzeichnis dir;
    ASSERT_EQ(symlink("b", (dir / "a").c_str()), 0);
    ASSERT_EQ(symlink("a", (dir / "b").c_str()), 0);
    EXPECT_EQ(SafeWrite(dir / "a", "x"), ELOOP);
    CliErgebnis e = CliAufrufen({ "fit", BeispielKor("pulstest"), "--messwerte",
        std::string(KORVELIN_SOURCE_DIR) + "/examples/messwerte_pulstest.txt", "--kor", dir / "b" });
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("kann nicht gespeichert werden"), std::string::npos) << e.err;
    for (const char* name : { "a", "b" }) {
        struct stat st;
        ASSERT_EQ(lstat((dir / name).c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
    }
    EXPECT_EQ(Eintraege(dir.Pfad()), (std::vector<std::string> { "a", "b" }));
}

TEST(RobustSchreibziel, ASaveKeepsOwnerGroupAndPermissions)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    TempVerzeichnis dir;
    DateiSchreiben(dir / "d.kor", "alt");
    ASSERT_EQ(chown((dir / "d.kor").c_str(), 1234, 5678), 0);
    ASSERT_EQ(chmod((dir / "d.kor").c_str(), 0640), 0);
    ASSERT_EQ(SafeWrite(dir / "d.kor", "neu"), 0);
    struct stat st;
    ASSERT_EQ(stat((dir / "d.kor").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(DateiText(dir / "d.kor"), "neu");
}

// A signal that ends the process in the middle of a write: the process ends
// by the signal as it would have, the old file stays and no temporary file is
// left.
TEST(RobustSchreibziel, AnInterruptedWriteLeavesNoTemporaryFile)
{
    for (const int sig : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGXFSZ }) {
        SCOPED_TRACE(sig);
        TempVerzeichnis dir;
        DateiSchreiben(dir / "aus.txt", "alt\n");
        const pid_t pid = fork();
        if (pid == 0) {
            // SIGQUIT and SIGXFSZ would dump a core.
            const rlimit keinKern { 0, 0 };
            setrlimit(RLIMIT_CORE, &keinKern);
            signal(sig, SIG_DFL);
            SafeWriter w;
            if (w.Open(dir / "aus.txt") != 0)
                _exit(2);
            for (int i = 0; i < 100; ++i)
                w.Write(std::string(100000, 'x'));
            raise(sig);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_EQ(Eintraege(dir.Pfad()), std::vector<std::string> { "aus.txt" });
        EXPECT_EQ(DateiText(dir / "aus.txt"), "alt\n");
    }
    // After a write the handlers are the ones before it.
    {
        SafeWriter w;
        TempVerzeichnis dir;
        ASSERT_EQ(w.Open(dir / "a"), 0);
        EXPECT_EQ(w.Commit(), 0);
    }
    for (const int sig : { SIGTERM, SIGHUP, SIGPIPE }) {
        struct sigaction jetzt { };
        ASSERT_EQ(sigaction(sig, nullptr, &jetzt), 0);
        EXPECT_EQ(jetzt.sa_handler, SIG_DFL) << sig;
    }
}

TEST(RobustSchreibziel, ExportsIntoAFifoAFullDeviceAndNamesThatAreBytes)
{
    if (!MitFenster())
        GTEST_SKIP() << "built without the window";
    TempVerzeichnis dir;
    ASSERT_EQ(symlink("/dev/full", (dir / "voll.png").c_str()), 0);
    ASSERT_EQ(symlink("/dev/full", (dir / "voll.pdf").c_str()), 0);
    const std::string kein = "Kein Speicherplatz mehr auf dem Gerät";
    for (const auto& [option, datei] : { std::pair<std::string, std::string> { "--graph", "voll.png" },
             { "--graph", "voll.pdf" }, { "--pdf", "voll.pdf" } }) {
        SCOPED_TRACE(option + " " + datei);
        const CliErgebnis e = CliAufrufen({ "run", BeispielKor("eine_bohrung"), option, dir / datei });
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.err,
            "Korvelin: Die Datei \"" + (dir / datei) + "\" kann nicht geschrieben werden: " + kein + "\n");
    }

    for (const std::string option : { "--graph", "--pdf" }) {
        SCOPED_TRACE(option);
        const std::string rohr = dir / (option == "--pdf" ? "rohr.pdf" : "rohr.png");
        ASSERT_EQ(mkfifo(rohr.c_str(), 0644), 0);
        FifoLeser leser(rohr);
        const CliErgebnis e = CliAufrufen({ "run", BeispielKor("eine_bohrung"), option, rohr });
        EXPECT_EQ(e.status, 0) << e.err;
        EXPECT_EQ(e.err, "");
        const std::string inhalt = leser.Ende();
        EXPECT_EQ(
            inhalt.substr(0, option == "--pdf" ? 4 : 8), option == "--pdf" ? "%PDF" : "\x89PNG\r\n\x1a\n");
        EXPECT_TRUE(IstFifo(rohr));
    }

    // Names that are no UTF-8 are written under exactly their bytes.
    for (const auto& [option, name] : { std::pair<std::string, std::string> { "--graph", "bild\xff.png" },
             { "--pdf",
                 "ber\xe4"
                 "cht.pdf" },
             { "--graph",
                 "ber\xe4"
                 "cht.svg" } }) {
        SCOPED_TRACE(name);
        const CliErgebnis e = CliAufrufen({ "run", BeispielKor("eine_bohrung"), option, dir / name });
        EXPECT_EQ(e.status, 0) << e.err;
        struct stat st;
        EXPECT_EQ(stat((dir / name).c_str(), &st), 0);
        EXPECT_GT(st.st_size, 100);
    }
    for (const std::string& n : Eintraege(dir.Pfad()))
        EXPECT_EQ(n.find("\xef\xbf\xbd"), std::string::npos) << n;
}

TEST(RobustSchreibziel, ControlCharactersOfATitleAreShownOnATerminalOnly)
{
    TempVerzeichnis dir;
    const std::string titel = "Versuch\x1b[2J\rneu\nZeile\xc2\x9d"
                              "31m";
    const std::string kor = Dokument(dir, titel);
    LaufOptionen o;
    o.datei = kor;

    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios t {};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    std::FILE* terminal = fdopen(slave, "w");
    ASSERT_NE(terminal, nullptr);
    std::string gesehen;
    std::thread leser([&] {
        char b[4096];
        ssize_t n;
        while ((n = read(master, b, sizeof b)) > 0)
            gesehen.append(b, static_cast<size_t>(n));
    });
    RecordingMessages m;
    EXPECT_EQ(LaufBefehl(o, m, terminal), 0);
    std::fclose(terminal);
    leser.join();
    close(master);
    EXPECT_NE(gesehen.find("Versuch^[[2J^Mneu^JZeileM-^]31m"), std::string::npos) << gesehen.substr(0, 300);
    EXPECT_EQ(gesehen.find('\x1b'), std::string::npos);

    // Into a file the same report goes byte for byte.
    std::FILE* datei = std::fopen((dir / "bericht").c_str(), "wb");
    ASSERT_NE(datei, nullptr);
    EXPECT_EQ(LaufBefehl(o, m, datei), 0);
    std::fclose(datei);
    EXPECT_NE(DateiText(dir / "bericht").find(titel), std::string::npos);
}

// A measured-values file given as a pipe: the check that it can be read
// takes nothing from it. The file begins with an empty header line, so a
// lost first byte would make the first point the header.
TEST(RobustSchreibziel, MeasuredValuesThroughAPipeKeepTheirFirstByte)
{
    TempVerzeichnis dir;
    const std::string kor = Dokument(dir, "Rohr");
    ASSERT_EQ(mkfifo((dir / "mess").c_str(), 0644), 0);
    std::thread schreiber([&] {
        const int fd = open((dir / "mess").c_str(), O_WRONLY);
        const std::string text = "\n1 99\n2 98.5\n3 98\n";
        if (fd >= 0) {
            EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
            close(fd);
        }
    });
    LaufOptionen o;
    o.datei = kor;
    o.messwerte = dir / "mess";
    size_t punkte = 0;
    o.danach = [&](const CKorvelinDoc& doc, Messages&) {
        punkte = doc.m_arrMesswerte.size();
        return 0;
    };
    RecordingMessages m;
    std::FILE* nichts = std::fopen("/dev/null", "w");
    EXPECT_EQ(LaufBefehl(o, m, nichts), 0) << ::testing::PrintToString(m.texts);
    std::fclose(nichts);
    schreiber.join();
    EXPECT_EQ(punkte, 3u);
}

// A closed stdout is named in German, not as a number.
TEST(RobustSchreibziel, AClosedOutputIsNamedInGerman)
{
    TempVerzeichnis dir;
    const std::string befehl
        = "'" + CliProgramm() + "' run '" + BeispielKor("eine_bohrung") + "' >&- 2>'" + (dir / "err") + "'";
    const int roh = std::system(befehl.c_str());
    EXPECT_TRUE(WIFEXITED(roh) && WEXITSTATUS(roh) == 1) << roh;
    EXPECT_EQ(DateiText(dir / "err"),
        "Korvelin: Der Bericht konnte nicht ausgegeben werden: Die Ausgabe ist nicht geöffnet.\n");
}
