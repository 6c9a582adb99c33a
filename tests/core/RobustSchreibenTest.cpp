// Failed writes lose nothing: saving the document or "aus.txt" where the
// write cannot succeed says that it failed and why, leaves the earlier file
// byte for byte, leaves no temporary file behind, and leaves the document as
// it was (still modified, same path).
#include <gtest/gtest.h>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CKorvelinDoc.h"
#include "fuzz/RecordVergleich.h"
#include "platform/Format.h"
#include "support/Dateien.h"
#include "support/OhneSchreibrecht.h"
#include "support/ScriptedMessages.h"
#include "support/Testdaten.h"

namespace {

class RobustSchreiben : public ::testing::Test {
protected:
    void SetUp() override
    {
        char muster[] = "/tmp/korvelin-schreiben-XXXXXX";
        ASSERT_NE(mkdtemp(muster), nullptr);
        dir = muster;
        doc.OnNewDocument();
        Rechenbeispiel(doc);
        doc.m_fEndzeit = 20;
        doc.m_strTitel = std::string(400, 'T'); // larger than the size limit below
        for (int i = 0; i < 50; ++i)
            doc.m_arrErgebnis.push_back(Format("Zeile %d des Berichts", i));
        doc.SetPathName(dir + "/vorher.kor");
        doc.SetModifiedFlag(true);
    }
    void TearDown() override
    {
        chmod(dir.c_str(), 0755);
        std::string befehl = "rm -rf '" + dir + "'";
        ASSERT_EQ(std::system(befehl.c_str()), 0);
    }

    // Saves to pfad, under a file size limit of 200 bytes when grenze is
    // set, which must fail with the cause; the earlier file alt (when given)
    // is unchanged and the directory holds what it held.
    void SpeichernScheitert(
        const std::string& pfad, const std::string& ursache, const std::string& alt, bool grenze = false)
    {
        const std::string altInhalt = alt.empty() ? "" : Inhalt(alt);
        const auto vorher = Eintraege(dir);
        const KorvelinRecord record = doc;
        bool ok = true;
        if (grenze) {
            Groessengrenze g(200);
            ok = doc.OnSaveDocument(pfad);
        } else {
            ok = doc.OnSaveDocument(pfad);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(m.texts,
            std::vector<std::string> {
                "Die Datei " + pfad + " kann nicht gespeichert werden: " + ursache + "." });
        if (!alt.empty()) {
            EXPECT_EQ(Inhalt(alt), altInhalt);
        }
        EXPECT_EQ(Eintraege(dir), vorher);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), dir + "/vorher.kor");
        EXPECT_EQ(robust::RecordUnterschied(record, doc), "");
    }

    // Writes aus.txt in dir as the current directory.
    std::vector<std::string> ErgebnisseSpeichern(bool grenze = false)
    {
        char alt[4096];
        EXPECT_NE(getcwd(alt, sizeof alt), nullptr);
        EXPECT_EQ(chdir(dir.c_str()), 0);
        m.Clear();
        if (grenze) {
            Groessengrenze g(200);
            doc.OnErgebnisseSpeichern();
        } else {
            doc.OnErgebnisseSpeichern();
        }
        EXPECT_EQ(chdir(alt), 0);
        return m.texts;
    }

    static std::string AusFehler(const std::string& ursache)
    {
        return "Die Ergebnisse können nicht in die Datei aus.txt geschrieben werden: " + ursache + ".";
    }

    std::string dir;
    RecordingMessages m;
    CKorvelinDoc doc { m };
};

TEST_F(RobustSchreiben, FileSizeLimitKeepsTheEarlierDocument)
{
    Schreiben(dir + "/test.kor", "das alte Dokument");
    SpeichernScheitert(dir + "/test.kor", "Datei zu groß", dir + "/test.kor", true);
}

TEST_F(RobustSchreiben, FullDeviceSaysSo)
{
    // A device is written into, not replaced by a file.
    const std::string pfad = "/dev/full";
    ASSERT_EQ(access(pfad.c_str(), W_OK), 0);
    struct stat vorher;
    ASSERT_EQ(stat(pfad.c_str(), &vorher), 0);
    EXPECT_FALSE(doc.OnSaveDocument(pfad));
    EXPECT_EQ(m.texts,
        std::vector<std::string> {
            "Die Datei /dev/full kann nicht gespeichert werden: Kein Speicherplatz mehr "
            "auf dem Gerät." });
    struct stat nachher;
    ASSERT_EQ(stat(pfad.c_str(), &nachher), 0);
    EXPECT_TRUE(S_ISCHR(nachher.st_mode));
    EXPECT_EQ(nachher.st_rdev, vorher.st_rdev);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), dir + "/vorher.kor");
}

TEST_F(RobustSchreiben, ParentThatIsAFile)
{
    Schreiben(dir + "/datei", "kein Verzeichnis");
    SpeichernScheitert(dir + "/datei/test.kor", "Ein Teil des Pfades ist kein Verzeichnis", dir + "/datei");
}

TEST_F(RobustSchreiben, DirectoryWhereTheFileShouldBe)
{
    ASSERT_EQ(mkdir((dir + "/test.kor").c_str(), 0755), 0);
    Schreiben(dir + "/test.kor/darin", "bleibt");
    SpeichernScheitert(dir + "/test.kor", "Ist ein Verzeichnis", dir + "/test.kor/darin");
}

TEST_F(RobustSchreiben, LinkIntoAPathThatCannotHoldAFile)
{
    // A dangling link names where the file goes; it is not replaced by one.
    Schreiben(dir + "/datei", "kein Verzeichnis");
    ASSERT_EQ(symlink("datei/test.kor", (dir + "/test.kor").c_str()), 0);
    SpeichernScheitert(dir + "/test.kor", "Ein Teil des Pfades ist kein Verzeichnis", dir + "/datei");
    char ziel[256] = {};
    ASSERT_GT(readlink((dir + "/test.kor").c_str(), ziel, sizeof ziel - 1), 0);
    EXPECT_STREQ(ziel, "datei/test.kor");
}

TEST_F(RobustSchreiben, DanglingLinkGetsItsFile)
{
    ASSERT_EQ(mkdir((dir + "/ablage").c_str(), 0755), 0);
    ASSERT_EQ(symlink("ablage/test.kor", (dir + "/test.kor").c_str()), 0);
    EXPECT_TRUE(doc.OnSaveDocument(dir + "/test.kor"));
    EXPECT_TRUE(m.texts.empty());
    struct stat st;
    ASSERT_EQ(lstat((dir + "/test.kor").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_GT(Inhalt(dir + "/ablage/test.kor").size(), 400u);
}

TEST_F(RobustSchreiben, DirectoryWithoutWritePermission)
{
    Schreiben(dir + "/test.kor", "das alte Dokument");
    OhneSchreibrecht schutz(dir);
    ASSERT_TRUE(schutz.Ok());
    SpeichernScheitert(dir + "/test.kor", "Zugriff verweigert", dir + "/test.kor");
}

TEST_F(RobustSchreiben, ResultFileFailuresKeepTheEarlierOne)
{
    const TextLines bericht = doc.m_arrErgebnis;
    struct Fall {
        const char* name;
        std::function<void()> anlegen;
        bool grenze;
        std::string ursache;
    };
    const std::string alt = "die alten Ergebnisse\n";
    const Fall faelle[] = {
        { "file size limit", [&] { Schreiben(dir + "/aus.txt", alt); }, true, "Datei zu groß" },
        { "link to a full device", [&] { ASSERT_EQ(symlink("/dev/full", (dir + "/aus.txt").c_str()), 0); },
            false, "Kein Speicherplatz mehr auf dem Gerät" },
        { "link below a file",
            [&] {
                Schreiben(dir + "/datei", alt);
                ASSERT_EQ(symlink("datei/aus.txt", (dir + "/aus.txt").c_str()), 0);
            },
            false, "Ein Teil des Pfades ist kein Verzeichnis" },
        { "directory named aus.txt",
            [&] {
                ASSERT_EQ(mkdir((dir + "/aus.txt").c_str(), 0755), 0);
                Schreiben(dir + "/aus.txt/darin", alt);
            },
            false, "Ist ein Verzeichnis" },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        ASSERT_EQ(std::system(("rm -rf '" + dir + "'/*").c_str()), 0);
        f.anlegen();
        const auto vorher = Eintraege(dir);
        std::vector<std::pair<std::string, std::string>> inhalte;
        for (const char* e : { "aus.txt", "datei", "aus.txt/darin" }) {
            // Regular files only: a link to /dev/full reads without end.
            struct stat st;
            if (lstat((dir + "/" + e).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                inhalte.push_back({ e, Inhalt(dir + "/" + e) });
        }
        EXPECT_EQ(ErgebnisseSpeichern(f.grenze), std::vector<std::string> { AusFehler(f.ursache) });
        EXPECT_EQ(Eintraege(dir), vorher);
        for (const auto& [e, text] : inhalte)
            EXPECT_EQ(Inhalt(dir + "/" + e), text) << e;
        EXPECT_EQ(doc.m_arrErgebnis, bericht);
        EXPECT_TRUE(doc.IsModified());
    }

    // The same writes succeed once the obstacle is gone.
    ASSERT_EQ(std::system(("rm -rf '" + dir + "'/*").c_str()), 0);
    EXPECT_EQ(ErgebnisseSpeichern(),
        std::vector<std::string> { "Die Ergebnisse sind in die Datei aus.txt geschrieben!" });
    EXPECT_EQ(Inhalt(dir + "/aus.txt").substr(0, 33), "vorher.kor\nZeile 0 des Berichts\nZ");
}

TEST_F(RobustSchreiben, ResultFileInADirectoryWithoutWritePermission)
{
    Schreiben(dir + "/aus.txt", "die alten Ergebnisse\n");
    {
        OhneSchreibrecht schutz(dir);
        ASSERT_TRUE(schutz.Ok());
        EXPECT_EQ(ErgebnisseSpeichern(), std::vector<std::string> { AusFehler("Zugriff verweigert") });
    }
    EXPECT_EQ(Inhalt(dir + "/aus.txt"), "die alten Ergebnisse\n");
}

} // namespace
