#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Fehlertext.h"
#include "platform/SafeWrite.h"
#include "support/Dateien.h"
#include "support/OhneSchreibrecht.h"

namespace {

class SafeWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/korvelin-safewrite-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }

    std::vector<std::string> Namen() const { return Eintraege(dir); }

    std::string dir;
};

} // namespace

TEST_F(SafeWriteTest, WritesANewFile)
{
    const std::string p = dir + "/neu.kor";
    // The explicit length 4 carries the zero byte along; without it the string would end after
    // "ab".
    EXPECT_EQ(SafeWrite(p, std::string("ab\0c", 4)), 0);
    EXPECT_EQ(Inhalt(p), std::string("ab\0c", 4));
    EXPECT_EQ(Namen(), std::vector<std::string> { "neu.kor" });
}

TEST_F(SafeWriteTest, ReplacesAFileAndKeepsItsPermissions)
{
    const std::string p = dir + "/alt.kor";
    // Longer than the new text, so a tail left over from the old contents would show.
    Schreiben(p, "old contents that are longer");
    ASSERT_EQ(chmod(p.c_str(), 0640), 0);
    EXPECT_EQ(SafeWrite(p, "new"), 0);
    EXPECT_EQ(Inhalt(p), "new");
    struct stat st;
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Namen(), std::vector<std::string> { "alt.kor" });
}

TEST_F(SafeWriteTest, FollowsASymbolicLink)
{
    Schreiben(dir + "/echt.kor", "old");
    // The target is relative and resolves from the directory of the link. lstat below looks at the
    // link itself, which a plain replacement would have turned into a regular file.
    ASSERT_EQ(symlink("echt.kor", (dir + "/link.kor").c_str()), 0);
    EXPECT_EQ(SafeWrite(dir + "/link.kor", "new"), 0);
    EXPECT_EQ(Inhalt(dir + "/echt.kor"), "new");
    struct stat st;
    ASSERT_EQ(lstat((dir + "/link.kor").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(SafeWriteTest, FailuresLeaveTheOldFileAndNoTemporary)
{
    Schreiben(dir + "/alt.kor", "old");
    ASSERT_EQ(mkdir((dir + "/ordner").c_str(), 0755), 0);
    EXPECT_EQ(SafeWrite(dir + "/ordner", "x"), EISDIR);
    EXPECT_EQ(SafeWrite(dir + "/fehlt/neu.kor", "x"), ENOENT);
    EXPECT_EQ(SafeWrite(dir + "/alt.kor/neu.kor", "x"), ENOTDIR);
    EXPECT_EQ(SafeWrite("", "x"), ENOENT);
    {
        Groessengrenze grenze(2);
        // The text has 21 bytes against a limit of 2. The limit object lives in this block, before
        // the old file is read back.
        EXPECT_EQ(SafeWrite(dir + "/alt.kor", "longer than two bytes"), EFBIG);
    }
    EXPECT_EQ(Inhalt(dir + "/alt.kor"), "old");
    EXPECT_EQ(Namen(), (std::vector<std::string> { "alt.kor", "ordner" }));
}

TEST_F(SafeWriteTest, ADirectoryWithoutWritePermission)
{
    Schreiben(dir + "/alt.kor", "old");
    {
        OhneSchreibrecht schutz(dir);
        ASSERT_TRUE(schutz.Ok());
        // The old file itself may be writable, yet the write must fail rather than fall back to
        // overwriting it in place. The inner block ends before TearDown, whose rm needs write
        // permission on the directory.
        EXPECT_EQ(SafeWrite(dir + "/alt.kor", "new"), EACCES);
    }
    EXPECT_EQ(Inhalt(dir + "/alt.kor"), "old");
    EXPECT_EQ(Namen(), std::vector<std::string> { "alt.kor" });
}

// A pipe named through /dev/fd (a link to no file) and the process's own
// stdout are written into as they are, not replaced by a file beside them.
TEST_F(SafeWriteTest, WritesIntoAPipeNamedByALink)
{
    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    EXPECT_EQ(SafeWrite("/dev/fd/" + std::to_string(rohr[1]), "im Rohr\n"), 0);
    close(rohr[1]);
    char puffer[64] = {};
    EXPECT_EQ(read(rohr[0], puffer, sizeof puffer - 1), 8);
    EXPECT_STREQ(puffer, "im Rohr\n");
    close(rohr[0]);

    ASSERT_EQ(pipe(rohr), 0);
    std::fflush(stdout);
    const int altesStdout = dup(STDOUT_FILENO);
    ASSERT_GE(altesStdout, 0);
    ASSERT_EQ(dup2(rohr[1], STDOUT_FILENO), STDOUT_FILENO);
    close(rohr[1]);
    const int err = SafeWrite("/dev/stdout", "auf stdout\n");
    dup2(altesStdout, STDOUT_FILENO);
    close(altesStdout);
    EXPECT_EQ(err, 0);
    std::memset(puffer, 0, sizeof puffer);
    EXPECT_EQ(read(rohr[0], puffer, sizeof puffer - 1), 11);
    EXPECT_STREQ(puffer, "auf stdout\n");
    close(rohr[0]);
}

namespace {
volatile std::sig_atomic_t g_timerSignale = 0;
extern "C" void Zaehlen(int)
{
    g_timerSignale = g_timerSignale + 1;
}
} // namespace

TEST_F(SafeWriteTest, ASignalTheProcessHandlesItselfLeavesTheWriteAlone)
{
    // A timer's signal with the program's own handler (a fuzzer's, a
    // profiler's) does not end the process: the file being written must not
    // go with it.
    struct sigaction eigen {
    }, vorher {};
    eigen.sa_handler = Zaehlen;
    sigemptyset(&eigen.sa_mask);
    ASSERT_EQ(sigaction(SIGALRM, &eigen, &vorher), 0);
    g_timerSignale = 0;
    const std::string p = dir + "/aus.txt";
    SafeWriter w;
    ASSERT_EQ(w.Open(p), 0);
    EXPECT_EQ(w.Write("erste Zeile\n"), 0);
    raise(SIGALRM);
    EXPECT_EQ(w.Write("zweite Zeile\n"), 0);
    EXPECT_EQ(w.Commit(), 0);
    sigaction(SIGALRM, &vorher, nullptr);
    EXPECT_EQ(g_timerSignale, 1);
    EXPECT_EQ(Inhalt(p), "erste Zeile\nzweite Zeile\n");
    EXPECT_EQ(Namen(), std::vector<std::string> { "aus.txt" });
}

TEST(Fehlertext, GermanTextsForTheCommonCauses)
{
    struct Fall {
        int err;
        const char* text;
    };
    // EACCES and EPERM share one text. A number without a text of its own appears in the message.
    const Fall faelle[] = {
        { ENOENT, "Datei nicht gefunden" },
        { EACCES, "Zugriff verweigert" },
        { EPERM, "Zugriff verweigert" },
        { ENOSPC, "Kein Speicherplatz mehr auf dem Gerät" },
        { EISDIR, "Ist ein Verzeichnis" },
        { EFBIG, "Datei zu groß" },
        { EROFS, "Dateisystem ist nur lesbar" },
        { 12345, "Systemfehler 12345" },
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Fehlertext(f.err), f.text);
}
