// Long batch work on a terminal: a progress line that is wiped at the end,
// and a word before a report of more than 10,000 printed pages. With stderr
// not a terminal, stderr holds exactly the messages, as always.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "CliAufruf.h"
#include "schnittstelle/JsonRecord.h"

namespace {

// Runs korvelin-cli with stderr on a pseudo-terminal and returns what the
// terminal got.
std::string AufTerminal(const std::vector<std::string>& argumente)
{
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return "openpty failed";
    termios t {};
    tcgetattr(slave, &t);
    cfmakeraw(&t);
    tcsetattr(slave, TCSANOW, &t);
    CliArgumente argv(argumente);
    const pid_t pid = fork();
    if (pid == 0) {
        const int nichts = open("/dev/null", O_RDWR);
        dup2(nichts, 0);
        dup2(nichts, 1);
        dup2(slave, 2);
        close(master);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // On one thread, so that the pages take long enough for the line to
        // appear (after half a second) on a machine with many processors.
        setenv("KORVELIN_THREADS", "1", 1);
        execv(argv.Daten()[0], argv.Daten());
        _exit(127);
    }
    close(slave);
    std::string text;
    char b[4096];
    ssize_t n;
    while ((n = read(master, b, sizeof b)) > 0)
        text.append(b, static_cast<size_t>(n));
    close(master);
    waitpid(pid, nullptr, 0);
    return text;
}

// What a terminal shows in the end: every progress line up to its wipe taken
// out.
std::string OhneFortschritt(std::string text)
{
    for (size_t p; (p = text.find('\r')) != std::string::npos;) {
        const size_t wisch = text.find("\r\033[K", p);
        const size_t ende = text.find("\033[K", p);
        if (wisch != std::string::npos && wisch == p) {
            text.erase(p, 4);
            continue;
        }
        if (ende == std::string::npos)
            break;
        text.erase(p, ende + 3 - p);
    }
    return text;
}

} // namespace

TEST(RobustFortschritt, ALongPdfShowsItsProgressOnATerminalOnly)
{
    if (CliAufrufen({ "run", "--help" }).out.find("--pdf") == std::string::npos)
        GTEST_SKIP() << "built without the window";
    TempVerzeichnis dir;
    // Three million steps, every one reported: 51,816 printed pages.
    KorvelinRecord r;
    std::string text, fehler;
    ASSERT_TRUE(JsonTextNachEingabe(DateiText(BeispielJson("eine_bohrung")), r, fehler)) << fehler;
    r.m_fEndzeit = 3000;
    r.m_fZeitschritt = 0.001f;
    r.m_nAusgabe = 1;
    ASSERT_TRUE(EingabeNachJsonText(r, text, fehler)) << fehler;
    DateiSchreiben(dir / "lang.json", text);
    ASSERT_EQ(CliAufrufen({ "import", dir / "lang.json", dir / "lang.kor" }).status, 0);

    const CliErgebnis ohne = CliAufrufen({ "run", dir / "lang.kor", "--pdf", dir / "ohne.pdf" });
    ASSERT_EQ(ohne.status, 0) << ohne.err;
    EXPECT_EQ(ohne.err.find('\r'), std::string::npos);
    EXPECT_EQ(ohne.err.find("Seiten"), std::string::npos);

    const std::string terminal = AufTerminal({ "run", dir / "lang.kor", "--pdf", dir / "mit.pdf" });
    EXPECT_NE(terminal.find("\rPDF: "), std::string::npos) << terminal;
    EXPECT_NE(terminal.find(" vergangen, noch etwa "), std::string::npos);
    EXPECT_EQ(terminal.substr(terminal.size() - 4), "\r\033[K");
    // The terminal holds the messages as they are, with the word on the
    // pages before the writing (its own line breaks are CR LF there).
    std::string erwartet = ohne.err;
    const std::string wort
        = "Korvelin: Der Bericht hat 51816 Seiten; sie werden jetzt in die PDF-Datei geschrieben.\n";
    erwartet += wort;
    EXPECT_EQ(OhneFortschritt(terminal), erwartet);
    EXPECT_EQ(DateiText(dir / "mit.pdf").size(), DateiText(dir / "ohne.pdf").size());
}
