// A document file read in windows against the same bytes read whole (from a
// pipe, which has no size): the same record, the same messages, for the
// bundled examples, a document larger than a window, and damaged copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "core/CKorvelinDoc.h"
#include "platform/Archive.h"
#include "support/ScriptedInputDialog.h"
#include "support/ScriptedMessages.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Lesen(const std::string& pfad)
{
    std::ifstream f(pfad, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// What an open gave: its answer, its messages (the path as DATEI), the
// stored record and whether the input dialog came.
struct Geoeffnet {
    bool ok = false;
    std::vector<std::string> meldungen;
    Bytes gespeichert;
    int dialoge = 0;
    bool operator==(const Geoeffnet& o) const
    {
        return ok == o.ok && meldungen == o.meldungen && gespeichert == o.gespeichert && dialoge == o.dialoge;
    }
};

Geoeffnet Oeffnen(const std::string& pfad)
{
    RecordingMessages messages;
    CKorvelinDoc d(messages);
    d.OnNewDocument();
    ScriptedInputDialog dlg;
    d.SetInputDialog(&dlg);
    Geoeffnet g;
    g.ok = d.OnOpenDocument(pfad);
    for (std::string t : messages.texts) {
        if (const size_t i = t.find(pfad); i != std::string::npos)
            t.replace(i, pfad.size(), "DATEI");
        g.meldungen.push_back(t);
    }
    Archive ar;
    d.Serialize(ar);
    g.gespeichert = ar.Bytes();
    g.dialoge = dlg.aufrufe;
    return g;
}

class DateiFenster : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/korvelin-fenster-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_EQ(mkfifo((dir + "/rohr.kor").c_str(), 0600), 0);
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }

    // The bytes opened from a file and from a pipe.
    std::pair<Geoeffnet, Geoeffnet> BeideWege(const Bytes& b)
    {
        const std::string datei = dir + "/datei.kor", rohr = dir + "/rohr.kor";
        std::ofstream(datei, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        std::thread schreiber([&] {
            const int w = open(rohr.c_str(), O_WRONLY);
            for (size_t i = 0; w >= 0 && i < b.size();) {
                const ssize_t n = write(w, b.data() + i, b.size() - i);
                if (n <= 0)
                    break;
                i += static_cast<size_t>(n);
            }
            if (w >= 0)
                close(w);
        });
        Geoeffnet ausRohr = Oeffnen(rohr);
        schreiber.join();
        return { Oeffnen(datei), ausRohr };
    }

    // The document and copies damaged at its edges and around the windows'.
    void Pruefen(const Bytes& gut, size_t zeilen)
    {
        // Where the schedule's count stands: before the lines of the list.
        Archive liste;
        CKorvelinDoc d(messages);
        std::vector<std::string> z;
        {
            Archive ar(gut.data(), gut.size());
            d.Serialize(ar);
            z = d.m_arrRatenZeit;
        }
        ASSERT_EQ(z.size(), zeilen);
        liste << z;
        const size_t zaehler = gut.size() - liste.Bytes().size();
        std::vector<Bytes> faelle = { gut };
        const size_t fenster = Archive::kFileWindow;
        for (size_t n : { size_t(1), size_t(4), size_t(45), size_t(57), zaehler + 1, gut.size() / 2,
                 fenster - 1, fenster + 1, 2 * fenster + 3, gut.size() - 1 })
            if (n < gut.size())
                faelle.emplace_back(gut.begin(), gut.begin() + static_cast<long>(n));
        Bytes dahinter = gut;
        dahinter.resize(gut.size() + 5, 'x');
        faelle.push_back(dahinter);
        Bytes zuvieleZeilen = gut;
        zuvieleZeilen.resize(zaehler + 2 + 40);
        zuvieleZeilen[zaehler] = 0xfe;
        zuvieleZeilen[zaehler + 1] = 0xff;
        faelle.push_back(zuvieleZeilen);
        for (size_t i = 0; i < faelle.size(); ++i) {
            SCOPED_TRACE(i);
            const auto [ausDatei, ausRohr] = BeideWege(faelle[i]);
            EXPECT_TRUE(ausDatei == ausRohr) << (ausDatei.meldungen.empty() ? "" : ausDatei.meldungen[0]);
            EXPECT_EQ(ausDatei.ok, i == 0);
            EXPECT_EQ(ausDatei.meldungen.size(), i == 0 ? 0u : 1u);
        }
        // A good document reads back to its own bytes.
        EXPECT_EQ(BeideWege(gut).first.gespeichert, gut);
    }

    std::string dir;
    RecordingMessages messages;
};

} // namespace

TEST_F(DateiFenster, TheBundledExamplesReadAsTheirBytes)
{
    int beispiele = 0;
    for (const auto& e :
        std::filesystem::directory_iterator(std::string(KORVELIN_BINARY_DIR) + "/examples")) {
        if (e.path().extension() != ".kor")
            continue;
        SCOPED_TRACE(e.path().string());
        const Bytes gut = Lesen(e.path().string());
        CKorvelinDoc d(messages);
        Archive ar(gut.data(), gut.size());
        d.Serialize(ar);
        Pruefen(gut, d.m_arrRatenZeit.size());
        ++beispiele;
    }
    EXPECT_GE(beispiele, 10);
}

// Larger than two windows, so that lines and numbers lie across their edges.
TEST_F(DateiFenster, ADocumentOfManyWindowsReadsAsItsBytes)
{
    CKorvelinDoc d(messages);
    d.OnNewDocument();
    d.m_arrRatenZeit.clear();
    char zeile[64];
    for (int i = 0; i < 90000; ++i) {
        std::snprintf(zeile, sizeof zeile, "%5d    %10g   %12d", 1, 100.0 - i % 7, i + 1);
        d.m_arrRatenZeit.emplace_back(zeile);
    }
    Archive ar;
    d.Serialize(ar);
    ASSERT_GT(ar.Bytes().size(), 2 * Archive::kFileWindow + 3);
    Pruefen(ar.Bytes(), d.m_arrRatenZeit.size());
}
