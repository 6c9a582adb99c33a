// The loading archive over a file against the one over the same bytes: the
// same values at the same positions, the same refusals, in windows of every
// size; and what a file that changes while it is read gets.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Archive.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ArchiveDatei : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/korvelin-archiv-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        pfad = dir + "/a.bin";
    }
    void TearDown() override
    {
        if (fd >= 0)
            close(fd);
        ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    }

    void Schreiben(const Bytes& b)
    {
        const int w = open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(w, 0);
        ASSERT_EQ(write(w, b.data(), b.size()), static_cast<ssize_t>(b.size()));
        close(w);
    }
    // Opens the file written last and takes its fstat.
    void Oeffnen()
    {
        if (fd >= 0)
            close(fd);
        fd = open(pfad.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(fstat(fd, &st), 0);
    }

    std::string dir, pfad;
    int fd = -1;
    struct stat st { };
};

// A document-like sequence: every number and text form, and lists.
Bytes Muster()
{
    Archive ar;
    ar << 0.25f << int32_t { -7 } << std::string() << std::string("Störung €") << std::string(254, 'a')
       << std::string(300, 'b') << std::string(70000, 'c');
    ar << std::vector<std::string> { "    1       100          10", "", std::string(260, 'd') };
    std::vector<std::string> viele(70000);
    for (size_t i = 0; i < viele.size(); ++i)
        viele[i] = std::to_string(i % 97);
    ar << viele << 1.5f;
    return ar.Bytes();
}

// What the reads of Muster give, position by position, up to the refusal.
std::string Lesen(Archive& ar)
{
    std::string spur;
    auto stelle = [&] { spur += "@" + std::to_string(ar.Position()) + "/" + std::to_string(ar.Remaining()); };
    try {
        spur += std::to_string(ar.ReadFloat());
        stelle();
        spur += std::to_string(ar.ReadInt());
        stelle();
        for (int i = 0; i < 5; ++i) {
            spur += ar.ReadString();
            stelle();
        }
        for (int i = 0; i < 2; ++i) {
            for (const auto& z : ar.ReadStringList())
                spur += z + "|";
            stelle();
        }
        spur += std::to_string(ar.ReadFloat());
        stelle();
        if (ar.Remaining() == 0)
            ar.ConfirmFileEnd();
    } catch (const ArchiveError& e) {
        spur += std::string("!") + e.what();
    }
    return spur;
}

} // namespace

TEST_F(ArchiveDatei, AFileReadsAsItsBytesInWindowsOfEverySize)
{
    const Bytes gut = Muster();
    Bytes zuviel = gut;
    zuviel.resize(gut.size() + 3, 0x01);
    Bytes listeZuLang = gut;
    listeZuLang.resize(7 + 12 + 255 + 303 + 70007 + 2 + 1); // cut after the first list's count
    listeZuLang[7 + 12 + 255 + 303 + 70007] = 0xff;
    std::vector<Bytes> inhalte = { gut, zuviel, listeZuLang, { 0x01 }, { 0xff, 0xff } };
    // Cut at places in every field, and around the windows' edges.
    for (size_t n : { size_t(1), size_t(4), size_t(9), size_t(20), size_t(300), size_t(70600), size_t(70900),
             gut.size() / 2, gut.size() - 3, gut.size() - 1 })
        inhalte.emplace_back(gut.begin(), gut.begin() + static_cast<long>(n));
    for (size_t i = 0; i < inhalte.size(); ++i) {
        SCOPED_TRACE(i);
        const Bytes& b = inhalte[i];
        Archive mem(b.data(), b.size());
        const std::string erwartet = Lesen(mem);
        Schreiben(b);
        for (size_t fenster :
            { size_t(1), size_t(5), size_t(7), size_t(4096), size_t(65536), Archive::kFileWindow }) {
            SCOPED_TRACE(fenster);
            Oeffnen();
            Archive datei(fd, st, fenster);
            EXPECT_EQ(datei.Remaining(), b.size());
            EXPECT_EQ(Lesen(datei), erwartet);
        }
    }
    // The whole pattern reads to its end without a refusal.
    Archive mem(gut.data(), gut.size());
    EXPECT_EQ(Lesen(mem).find('!'), std::string::npos);
}

// A file that turns out shorter than its fstat said (cut after it, or a pipe
// passed off as a file) is refused where it ends, not read past.
TEST_F(ArchiveDatei, AFileShorterThanItsSizeIsRefusedWhereItEnds)
{
    const Bytes gut = Muster();
    const std::string ende = "!Die Datei wurde beim Lesen verändert: sie endet an Byte ";
    const std::string gekuerzt
        = ende + "70600, beim Öffnen war sie " + std::to_string(gut.size()) + " Bytes groß.";
    for (size_t fenster : { size_t(5), size_t(4096), Archive::kFileWindow }) {
        SCOPED_TRACE(fenster);
        Schreiben(gut);
        Oeffnen();
        ASSERT_EQ(truncate(pfad.c_str(), 70600), 0);
        Archive datei(fd, st, fenster);
        const std::string spur = Lesen(datei);
        EXPECT_EQ(spur.substr(spur.find('!')), gekuerzt);
    }

    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    ASSERT_EQ(write(rohr[1], gut.data(), 1000), 1000);
    close(rohr[1]);
    struct stat vorgeblich = st;
    vorgeblich.st_size = static_cast<off_t>(gut.size());
    Archive ausRohr(rohr[0], vorgeblich);
    const std::string rohrSpur = Lesen(ausRohr);
    close(rohr[0]);
    EXPECT_EQ(rohrSpur.substr(rohrSpur.find('!')),
        ende + "1000, beim Öffnen war sie " + std::to_string(gut.size()) + " Bytes groß.");
}

TEST_F(ArchiveDatei, AFileThatGrowsOrChangesWhileReadIsRefusedAtItsEnd)
{
    const Bytes gut = Muster();
    struct Fall {
        const char* was;
        std::function<void(const std::string&)> aendern;
        std::string meldung;
    };
    const Fall faelle[] = {
        { "unchanged", [](const std::string&) {}, "" },
        { "grown",
            [](const std::string& p) {
                const int w = open(p.c_str(), O_WRONLY | O_APPEND);
                ASSERT_EQ(write(w, "x", 1), 1);
                close(w);
            },
            "!Die Datei wurde beim Lesen verändert: sie ist länger als die " + std::to_string(gut.size())
                + " Bytes, die sie beim Öffnen hatte." },
        { "rewritten in place",
            [](const std::string& p) {
                const int w = open(p.c_str(), O_WRONLY);
                ASSERT_EQ(pwrite(w, "\x02", 1, 4), 1);
                // A later time than the open saw, however coarse the clock.
                const struct timespec zeiten[2] = { { 0, UTIME_OMIT }, { 2000000000, 0 } };
                ASSERT_EQ(futimens(w, zeiten), 0);
                close(w);
            },
            "!Die Datei wurde beim Lesen verändert: ihre Größe oder Änderungszeit ist nicht mehr die vom "
            "Öffnen." },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Schreiben(gut);
        Oeffnen();
        Archive datei(fd, st, Archive::kFileWindow);
        f.aendern(pfad);
        const std::string spur = Lesen(datei);
        const std::string schluss = spur.substr(spur.rfind('@'));
        if (f.meldung.empty())
            EXPECT_EQ(spur.find('!'), std::string::npos) << schluss;
        else
            EXPECT_NE(spur.find(f.meldung), std::string::npos) << schluss;
    }
}

// A read the system refuses gives its errno, for the caller's message.
TEST_F(ArchiveDatei, AReadTheSystemRefusesNamesTheCause)
{
    fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(fstat(fd, &st), 0);
    st.st_size = 100;
    Archive datei(fd, st);
    try {
        datei.ReadInt();
        FAIL() << "read from a directory";
    } catch (const ArchiveReadError& e) {
        EXPECT_EQ(e.Errno(), EISDIR);
        EXPECT_STREQ(e.what(), "Beim Lesen ab Byte 0 meldet das System: Ist ein Verzeichnis.");
    }
}
