#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "core/CKorvelinDoc.h"
#include "platform/Archive.h"
#include "support/ScriptedInputDialog.h"
#include "support/ScriptedMessages.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Float comparison takes -0.0 for 0.0; comparing the bit patterns shows whether a value came back
// exactly.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

float AusBits(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

// Writes the lowest byte first whatever the machine's own order: 300 becomes 2c 01 00 00.
void Le32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An Archive made without data is written to; one made from a buffer, as in the tests below, is
// read from.
Bytes Gespeichert(CKorvelinDoc& d)
{
    Archive ar;
    d.Serialize(ar);
    return ar.Bytes();
}

std::string DateiInhalt(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces what is there; an empty vector leaves a file of length 0.
void DateiSchreiben(const std::string& path, const Bytes& b)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// A test with values in every stored field, and some that are not stored.
void Fuellen(CKorvelinDoc& d)
{
    // Comes first, since the assignments below replace its defaults.
    d.Standardwerte();
    d.m_fStartzeit = 0.5f;
    d.m_fEndzeit = 48;
    d.m_fZeitschritt = 0.25f;
    d.m_fStartdruck = 210.5f;
    d.m_fDrucktrend = -0.01f;
    d.m_fFormationsvolumenfaktor = 1.2f;
    d.m_fMaechtigkeit = 12;
    d.m_fPermeabilitaet = 150;
    d.m_fViskositaet = 0.8f;
    d.m_fPorositaet = 0.2f;
    d.m_fKompressibilitaet = 1.5e-38f; // below the normal range
    d.m_nBohrungen = 3;
    d.m_bTage = 1;
    d.m_nStoerungen = 1;
    // The file counts the umlaut as one character: the test of broken files expects a length of 19
    // for this title. The %s would show up if the title were ever used as a format.
    d.m_strTitel = "Versuch Ölfeld 7 %s";
    d.m_nAusgabe = 5;
    // Three wells are set, so just the first three distances are stored. The sevens behind them
    // show whether loading clears the rest.
    const float abstand[11] = { 100, 250.5f, 1e-3f, 7, 7, 7, 7, 7, 7, 7, 7 };
    std::copy(abstand, abstand + 11, d.m_fAbstand);
    // Values that plain comparison or careless conversion would lose: a negative zero and a
    // subnormal number.
    const float mess[4] = { 10, 20, -0.0f, 40 }, puls[4] = { 11, 21, 31, AusBits(0x00012345) }; // subnormal
    std::copy(mess, mess + 4, d.m_fAbstandMess);
    std::copy(puls, puls + 4, d.m_fAbstandPuls);
    // Each line has 27 characters and takes 28 bytes in the file with its length byte; the offsets
    // of the broken files count on that.
    d.m_arrRatenZeit
        = { "    1       100          10", "    2       -50          20", "    3         0          30" };
    d.m_arrMesswerte = { "     1.000              200.000  " };
    d.m_bDetail = 1;
}

class DateiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name into this array, so it must be writable.
        char tmpl[] = "/tmp/korvelin-datei-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0); }

    std::string dir;
    RecordingMessages messages;
};

// Everything an open that is refused must leave alone.
struct Dokumentzustand {
    // Covers the stored fields only; the members below hold what the bytes would not show.
    Bytes gespeichert;
    std::vector<std::string> messwerte;
    std::vector<uint32_t> abstand;
    int32_t neuRechnen, detail;
    std::string pfad, titel;
    bool geaendert;

    explicit Dokumentzustand(CKorvelinDoc& d)
        : gespeichert(Gespeichert(d))
        , messwerte(d.m_arrMesswerte)
        , neuRechnen(d.m_bNeuRechnen)
        , detail(d.m_bDetail)
        , pfad(d.GetPathName())
        , titel(d.GetTitle())
        , geaendert(d.IsModified())
    {
        for (float f : d.m_fAbstand)
            abstand.push_back(Bits(f));
    }
    bool operator==(const Dokumentzustand& o) const
    {
        return gespeichert == o.gespeichert && messwerte == o.messwerte && abstand == o.abstand
            && neuRechnen == o.neuRechnen && detail == o.detail && pfad == o.pfad && titel == o.titel
            && geaendert == o.geaendert;
    }
};

} // namespace

TEST(Dateiformat, ByteForByte)
{
    StrictMessages m;
    CKorvelinDoc d(m);
    d.Standardwerte();
    d.m_strTitel = "Test";
    d.m_fAbstand[0] = 100;
    d.m_fAbstand[1] = 55; // beyond the one well: not stored
    const std::string zeile = "    1       100          10";
    d.m_arrRatenZeit = { zeile };

    Bytes erwartet;
    // Eleven floats make 44 bytes and the three integers after them 12, hence the 56 asserted
    // below. The porosity is the tenth float and starts at 9 * 4 = 36.
    for (float f : { 0.f, 0.f, 1.f, 1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.2f, 1.f })
        Le32(erwartet, Bits(f));
    Le32(erwartet, 1); // wells
    Le32(erwartet, 0); // days
    Le32(erwartet, 0); // faults
    ASSERT_EQ(erwartet.size(), 56u);
    // A short text is one length byte followed by its characters.
    erwartet.insert(erwartet.end(), { 0x04, 0x54, 0x65, 0x73, 0x74 });
    // m_nAusgabe with its default; it stands behind the title, apart from the other integers.
    Le32(erwartet, 10);
    Le32(erwartet, Bits(100));
    // Four fault pairs of two floats each, written even though the number of faults is 0.
    for (int i = 0; i < 8; ++i)
        Le32(erwartet, 0);
    // The number of lines takes two bytes, low byte first; each line then has a length byte like
    // the title.
    erwartet.insert(erwartet.end(), { 0x01, 0x00, static_cast<uint8_t>(zeile.size()) });
    erwartet.insert(erwartet.end(), zeile.begin(), zeile.end());

    const Bytes b = Gespeichert(d);
    EXPECT_EQ(b, erwartet);
    EXPECT_EQ(Bytes(b.begin() + 36, b.begin() + 40), (Bytes { 0xcd, 0xcc, 0x4c, 0x3e })); // porosity 0.2
    EXPECT_EQ(Bytes(b.begin() + 56, b.begin() + 61), (Bytes { 0x04, 0x54, 0x65, 0x73, 0x74 }));

    d.m_strTitel.clear();
    // An empty title still has its length byte. The sum is 127 bytes, 4 less than with "Test".
    EXPECT_EQ(Gespeichert(d).size(), 56 + 1 + 4 + 4 + 32 + 2 + (1 + zeile.size()));
}

TEST(Dateiformat, FaultPairsInOrderAndTheListAfterThem)
{
    StrictMessages m;
    CKorvelinDoc d(m);
    d.Standardwerte();
    d.m_nBohrungen = 2;
    d.m_fAbstand[0] = 1;
    d.m_fAbstand[1] = 2;
    const float mess[4] = { 11, 12, 13, 14 }, puls[4] = { 21, 22, 23, 24 };
    std::copy(mess, mess + 4, d.m_fAbstandMess);
    std::copy(puls, puls + 4, d.m_fAbstandPuls);
    d.m_arrRatenZeit = { "1 10 5", "2 10 5" };
    const Bytes b = Gespeichert(d);
    // The default title is empty and takes 1 byte, the output interval 4 and the two distances 8,
    // so the pairs start at byte 69.
    const size_t faults = 56 + 1 + 4 + 8; // no faults counted, all four pairs written
    std::vector<float> paare;
    for (size_t o = faults; o < faults + 32; o += 4) {
        uint32_t v = 0;
        // Widened before the shift, because a byte of 0x80 or more moved up by 24 would not fit
        // into an int.
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(b[o + i]) << (8 * i);
        paare.push_back(AusBits(v));
    }
    // The two arrays are interleaved, one pair per fault, and not written one after the other.
    EXPECT_EQ(paare, (std::vector<float> { 11, 21, 12, 22, 13, 23, 14, 24 }));
    EXPECT_EQ(b[faults + 32], 0x02);
    EXPECT_EQ(b[faults + 33], 0x00);
}

TEST(Dateiformat, LongTitlesAndManyLinesTakeTheLongerPrefixes)
{
    StrictMessages m;
    CKorvelinDoc d(m);
    d.Standardwerte();
    d.m_strTitel = std::string(300, 'T');
    Bytes b = Gespeichert(d);
    // 300 does not fit into one byte: ff announces a two-byte length, and 0x012c follows with its
    // low byte first.
    EXPECT_EQ(Bytes(b.begin() + 56, b.begin() + 59), (Bytes { 0xff, 0x2c, 0x01 }));

    d.m_strTitel = std::string(70000, 'T');
    d.m_arrRatenZeit.assign(70000, "1 1 1");
    b = Gespeichert(d);
    // 70000 is 0x11170 and too large for two bytes as well, so ff and ff ff lead to a four-byte
    // length. The prefix has 7 bytes and the text begins at 63.
    EXPECT_EQ(Bytes(b.begin() + 56, b.begin() + 63), (Bytes { 0xff, 0xff, 0xff, 0x70, 0x11, 0x01, 0x00 }));
    const size_t liste = 63 + 70000 + 4 + 4 + 32;
    // The count of lines starts at two bytes, so a single ff ff leads to its four-byte form,
    // without the ff that a text has in front.
    EXPECT_EQ(
        Bytes(b.begin() + liste, b.begin() + liste + 6), (Bytes { 0xff, 0xff, 0x70, 0x11, 0x01, 0x00 }));

    CKorvelinDoc e(m);
    Archive in(b.data(), b.size());
    e.Serialize(in);
    EXPECT_EQ(e.m_strTitel, d.m_strTitel);
    EXPECT_EQ(e.m_arrRatenZeit, d.m_arrRatenZeit);
}

TEST(Dateiformat, RoundTripBitForBit)
{
    StrictMessages m;
    CKorvelinDoc a(m);
    Fuellen(a);
    const Bytes b = Gespeichert(a);

    CKorvelinDoc e(m);
    e.Standardwerte();
    // The target gets values that differ from the saved ones, so each field shows whether loading
    // set it, cleared it or left it alone.
    std::fill(std::begin(e.m_fAbstand), std::end(e.m_fAbstand), 9.0f);
    e.m_arrMesswerte = { "1 2", "3 4" };
    e.m_arrErgebnis.push_back("TESTSIMULATION");
    e.m_bDetail = 0;
    e.m_bNeuRechnen = 0;
    Archive in(b.data(), b.size());
    e.Serialize(in);
    // Reading must use up exactly what writing produced; a field missing on one side would leave
    // bytes over or run short.
    EXPECT_EQ(in.Remaining(), 0u);

    // Both lists name the fields in the same order, as they are compared by index.
    const float* pa[] = { &a.m_fStartzeit, &a.m_fEndzeit, &a.m_fZeitschritt, &a.m_fStartdruck,
        &a.m_fDrucktrend, &a.m_fFormationsvolumenfaktor, &a.m_fMaechtigkeit, &a.m_fPermeabilitaet,
        &a.m_fViskositaet, &a.m_fPorositaet, &a.m_fKompressibilitaet };
    const float* pe[] = { &e.m_fStartzeit, &e.m_fEndzeit, &e.m_fZeitschritt, &e.m_fStartdruck,
        &e.m_fDrucktrend, &e.m_fFormationsvolumenfaktor, &e.m_fMaechtigkeit, &e.m_fPermeabilitaet,
        &e.m_fViskositaet, &e.m_fPorositaet, &e.m_fKompressibilitaet };
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(Bits(*pe[i]), Bits(*pa[i])) << i;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Bits(e.m_fAbstandMess[k]), Bits(a.m_fAbstandMess[k])) << k;
        EXPECT_EQ(Bits(e.m_fAbstandPuls[k]), Bits(a.m_fAbstandPuls[k])) << k;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bits(e.m_fAbstand[i]), Bits(a.m_fAbstand[i])) << i;
    EXPECT_EQ(e.m_nBohrungen, 3);
    EXPECT_EQ(e.m_bTage, 1);
    EXPECT_EQ(e.m_nStoerungen, 1);
    EXPECT_EQ(e.m_strTitel, a.m_strTitel);
    EXPECT_EQ(e.m_nAusgabe, 5);
    EXPECT_EQ(e.m_arrRatenZeit, a.m_arrRatenZeit);

    // What loading does beyond the stored fields.
    for (int i = 3; i < 100; ++i)
        EXPECT_EQ(e.m_fAbstand[i], 0.0f) << i;
    // Loading clears the distances up to index 99; from 100 on they keep their old values.
    for (int i = 100; i < 160; ++i)
        EXPECT_EQ(e.m_fAbstand[i], 9.0f) << i;
    // Old measurements do not belong to the loaded input and are dropped, and a new calculation is
    // called for. The detail switch and the old results stay.
    EXPECT_TRUE(e.m_arrMesswerte.empty());
    EXPECT_EQ(e.m_bNeuRechnen, 1);
    EXPECT_EQ(e.m_bDetail, 0);
    ASSERT_EQ(e.m_arrErgebnis.size(), 1u);

    // Saving again gives the same bytes, so loading has lost nothing that is stored.
    EXPECT_EQ(Gespeichert(e), b);
}

TEST_F(DateiTest, OpenSetsPathAndTitleAndClearsModifiedBeforeTheDialog)
{
    CKorvelinDoc a(messages);
    Fuellen(a);
    const std::string p = dir + "/Versuch 7.kor";
    ASSERT_TRUE(a.OnSaveDocument(p));

    CKorvelinDoc d(messages);
    d.Standardwerte();
    d.SetModifiedFlag(true);
    ScriptedInputDialog dlg;
    bool geaendertBeimOeffnen = true;
    std::string titelBeimOeffnen;
    dlg.aktion = [&](DlgInputDaten&) {
        geaendertBeimOeffnen = d.IsModified();
        titelBeimOeffnen = d.GetTitle();
        return false;
    };
    d.SetInputDialog(&dlg);
    ASSERT_TRUE(d.OnOpenDocument(p));
    EXPECT_TRUE(messages.texts.empty());
    ASSERT_EQ(dlg.aufrufe, 1);
    EXPECT_FALSE(geaendertBeimOeffnen);
    EXPECT_EQ(titelBeimOeffnen, "Versuch 7.kor");
    EXPECT_EQ(dlg.gesehen.m_strTitel, "Versuch Ölfeld 7 %s");
    EXPECT_EQ(dlg.gesehen.m_nBohrungen, 3);
    EXPECT_EQ(dlg.gesehen.m_fAbstand[2], 1e-3f);
    EXPECT_EQ(dlg.gesehen.m_fAbstand[3], 0.0f);
    EXPECT_TRUE(dlg.gesehen.m_arrMesswerte.empty());
    EXPECT_EQ(dlg.gesehen.m_arrRatenZeit, a.m_arrRatenZeit);
    // Cancelled: the loaded input stays, unmodified.
    EXPECT_EQ(d.GetPathName(), p);
    EXPECT_EQ(d.GetTitle(), "Versuch 7.kor");
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(Gespeichert(d), Gespeichert(a));
}

TEST_F(DateiTest, AChangeConfirmedWhileOpeningLeavesTheDocumentModified)
{
    CKorvelinDoc a(messages);
    a.Standardwerte();
    a.m_fAbstand[0] = 100;
    a.m_fEndzeit = 10;
    a.m_fStartdruck = 200;
    a.m_fMaechtigkeit = 10;
    a.m_fPermeabilitaet = 100;
    a.m_arrRatenZeit = { "    1       100          10" };
    const std::string p = dir + "/t.kor";
    ASSERT_TRUE(a.OnSaveDocument(p));

    CKorvelinDoc d(messages);
    d.Standardwerte();
    ScriptedInputDialog dlg;
    d.SetInputDialog(&dlg);
    dlg.aktion = [](DlgInputDaten& x) {
        x.m_fEndzeit = 20;
        return true;
    };
    ASSERT_TRUE(d.OnOpenDocument(p));
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_TRUE(d.IsModified());
    EXPECT_EQ(d.m_fEndzeit, 20.0f);
    ASSERT_GT(d.m_arrErgebnis.size(), 0u);
    EXPECT_EQ(d.m_arrErgebnis[0], "TESTSIMULATION");

    // Confirmed without a change: stays unmodified.
    dlg.aktion = [](DlgInputDaten&) { return true; };
    ASSERT_TRUE(d.OnOpenDocument(p));
    EXPECT_FALSE(d.IsModified());
}

TEST_F(DateiTest, AnEmptyFileReadsNothingAndOpensNoDialog)
{
    const std::string p = dir + "/leer.kor";
    DateiSchreiben(p, {});
    CKorvelinDoc d(messages);
    Fuellen(d);
    d.SetModifiedFlag(true);
    ScriptedInputDialog dlg;
    d.SetInputDialog(&dlg);
    const Bytes vorher = Gespeichert(d);
    ASSERT_TRUE(d.OnOpenDocument(p));
    EXPECT_EQ(dlg.aufrufe, 0);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(Gespeichert(d), vorher);
    EXPECT_EQ(d.m_arrMesswerte.size(), 1u);
    EXPECT_EQ(d.m_fAbstand[5], 7.0f);
    EXPECT_EQ(d.GetTitle(), "leer.kor");
    EXPECT_FALSE(d.IsModified());
}

TEST_F(DateiTest, BrokenFilesAreRefusedAndTheDocumentStaysAsItWas)
{
    CKorvelinDoc a(messages);
    Fuellen(a);
    const Bytes gut = Gespeichert(a);

    auto mitInt = [&](size_t offset, uint32_t v) {
        Bytes b = gut;
        for (int i = 0; i < 4; ++i)
            b.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    auto ab = [&](size_t offset, Bytes rest) {
        Bytes b(gut.begin(), gut.begin() + static_cast<long>(offset));
        b.insert(b.end(), rest.begin(), rest.end());
        return b;
    };
    const size_t liste = gut.size() - (2 + 3 * 28);
    struct Fall {
        const char* was;
        Bytes inhalt;
        std::string ursache;
    };
    Bytes nulImTitel = gut;
    nulImTitel.at(57 + 3) = 0;
    Bytes dahinter = gut;
    dahinter.resize(gut.size() + 700, 'x');
    std::vector<Fall> faelle = {
        { "one byte", { 0x00 }, "Die Datei endet vorzeitig: an Byte 0 fehlen 3 Bytes für eine Zahl." },
        { "cut in the title", Bytes(gut.begin(), gut.begin() + 60),
            "der Text an Byte 56 soll 19 Zeichen lang sein, es folgen aber nur noch 3 Bytes." },
        { "cut before the list", Bytes(gut.begin(), gut.begin() + static_cast<long>(liste)), "an Byte" },
        { "cut in the last line", Bytes(gut.begin(), gut.end() - 1), "es folgen aber nur noch 26 Bytes" },
        { "no wells", mitInt(44, 0), "Die Anzahl der Pulsbohrungen ist 0, erlaubt sind 1 bis 11." },
        { "12 wells", mitInt(44, 12), "Die Anzahl der Pulsbohrungen ist 12, erlaubt sind 1 bis 11." },
        { "negative wells", mitInt(44, 0xffffffff), "Die Anzahl der Pulsbohrungen ist -1," },
        { "huge wells", mitInt(44, 0x7fffffff), "Die Anzahl der Pulsbohrungen ist 2147483647," },
        { "5 faults", mitInt(52, 5), "Die Anzahl der Störungen ist 5, erlaubt sind 0 bis 4." },
        { "title of 2 GB", ab(56, { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f, 'x' }),
            "der Text an Byte 56 soll 2147483647 Zeichen lang sein, es folgen aber nur noch 1 Bytes." },
        { "list of 4 billion lines", ab(liste, { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00 }),
            "soll 4294967295 Zeilen haben, es folgen aber nur noch 1 Bytes." },
        { "list of 40000 lines", ab(liste, { 0x40, 0x9c, 0x00 }), "soll 40000 Zeilen haben" },
        // The unit is 0 or 1: any other number ran as days and an export and
        // import changed it.
        { "days as 2", mitInt(48, 2), "an Byte 48 steht für die Zeiteinheit 2, erlaubt sind 0 (Stunden)" },
        { "days as -1", mitInt(48, 0xffffffff), "an Byte 48 steht für die Zeiteinheit -1" },
        // Bytes after the last schedule line were dropped on the next save.
        { "700 bytes after the list", dahinter,
            "hinter der letzten Zeile der Raten-Zeit-Tabelle stehen ab Byte " + std::to_string(gut.size())
                + " noch 700 Bytes." },
        { "one byte after the list", ab(gut.size(), { 0x00 }), "noch 1 Bytes" },
        { "NUL in the title", nulImTitel,
            "der Titel ab Byte 56 enthält an seiner 4. Stelle ein Nullzeichen." },
    };
    // Every shorter prefix of a good file is refused.
    for (size_t n = 1; n < gut.size(); n += 7)
        faelle.push_back({ "prefix", Bytes(gut.begin(), gut.begin() + static_cast<long>(n)), "Die Datei" });

    for (const auto& f : faelle) {
        SCOPED_TRACE(f.was);
        const std::string p = dir + "/kaputt.kor";
        DateiSchreiben(p, f.inhalt);
        CKorvelinDoc d(messages);
        Fuellen(d);
        d.m_fAbstandMess[0] = 99;
        d.SetPathName(dir + "/vorher.kor");
        d.SetModifiedFlag(true);
        ScriptedInputDialog dlg;
        d.SetInputDialog(&dlg);
        const Dokumentzustand vorher(d);
        messages.Clear();
        EXPECT_FALSE(d.OnOpenDocument(p));
        EXPECT_EQ(dlg.aufrufe, 0);
        EXPECT_TRUE(Dokumentzustand(d) == vorher);
        ASSERT_EQ(messages.texts.size(), 1u);
        const std::string& text = messages.texts[0];
        EXPECT_EQ(text.rfind("Die Datei " + p + " kann nicht gelesen werden. ", 0), 0u) << text;
        EXPECT_NE(text.find(f.ursache), std::string::npos) << text;
    }
}

// A document is not written when its reading would refuse it: the value is
// named, and the old file stays.
TEST_F(DateiTest, ASaveRefusesWhatLoadingWouldRefuse)
{
    struct Fall {
        const char* was;
        std::function<void(CKorvelinDoc&)> aendern;
        const char* ursache;
    };
    const Fall faelle[] = {
        { "infinite trend", [](CKorvelinDoc& d) { d.m_fDrucktrend = -INFINITY; },
            "an Byte 16 steht für den Drucktrend keine endliche Zahl (unendlich)." },
        { "NaN permeability", [](CKorvelinDoc& d) { d.m_fPermeabilitaet = NAN; },
            "für die Permeabilität keine endliche Zahl (nan)" },
        { "NaN distance", [](CKorvelinDoc& d) { d.m_fAbstand[1] = NAN; }, "den Abstand der 2.Pulsbohrung" },
        { "days as 2", [](CKorvelinDoc& d) { d.m_bTage = 2; }, "die Zeiteinheit 2" },
        { "NUL in the title", [](CKorvelinDoc& d) { d.m_strTitel = std::string("a\0b", 3); }, "Nullzeichen" },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const std::string p = dir + "/alt.kor";
        DateiSchreiben(p, Bytes { 'a', 'l', 't' });
        CKorvelinDoc d(messages);
        Fuellen(d);
        f.aendern(d);
        messages.Clear();
        EXPECT_FALSE(d.OnSaveDocument(p));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_EQ(messages.texts[0].rfind("Die Datei " + p + " wird nicht gespeichert", 0), 0u)
            << messages.texts[0];
        EXPECT_NE(messages.texts[0].find(f.ursache), std::string::npos) << messages.texts[0];
        EXPECT_EQ(DateiInhalt(p), "alt");
    }
}

TEST_F(DateiTest, FilesThatCannotBeOpenedNameTheFileAndTheCause)
{
    ASSERT_EQ(mkdir((dir + "/ordner.kor").c_str(), 0755), 0);
    DateiSchreiben(dir + "/gesperrt.kor", { 0x00 });
    ASSERT_EQ(chmod((dir + "/gesperrt.kor").c_str(), 0), 0);
    struct Fall {
        std::string pfad, text;
    };
    std::vector<Fall> faelle = {
        { dir + "/fehlt.kor",
            "Die Datei " + dir + "/fehlt.kor kann nicht geöffnet werden: Datei nicht gefunden." },
        { dir + "/ordner.kor",
            "Die Datei " + dir + "/ordner.kor kann nicht geöffnet werden: Ist ein Verzeichnis." },
    };
    // A file far larger than any document is not read into memory.
    {
        std::ofstream(dir + "/riesig.kor");
        ASSERT_EQ(truncate((dir + "/riesig.kor").c_str(), (off_t(64) << 20) + 1), 0);
    }
    faelle.push_back({ dir + "/riesig.kor",
        "Die Datei " + dir + "/riesig.kor kann nicht geöffnet werden: Datei zu groß." });
    if (geteuid() != 0)
        faelle.push_back({ dir + "/gesperrt.kor",
            "Die Datei " + dir + "/gesperrt.kor kann nicht geöffnet werden: Zugriff verweigert." });
    for (const auto& f : faelle) {
        CKorvelinDoc d(messages);
        Fuellen(d);
        ScriptedInputDialog dlg;
        d.SetInputDialog(&dlg);
        const Dokumentzustand vorher(d);
        messages.Clear();
        EXPECT_FALSE(d.OnOpenDocument(f.pfad));
        EXPECT_TRUE(Dokumentzustand(d) == vorher);
        EXPECT_EQ(dlg.aufrufe, 0);
        EXPECT_EQ(messages.texts, std::vector<std::string> { f.text });
    }
}

TEST_F(DateiTest, SaveWritesTheFileAndClearsModified)
{
    CKorvelinDoc d(messages);
    Fuellen(d);
    d.SetModifiedFlag(true);
    const std::string p = dir + "/neu.kor";
    ASSERT_TRUE(d.OnSaveDocument(p));
    EXPECT_TRUE(messages.texts.empty());
    const Bytes b = Gespeichert(d);
    // The file holds the same bytes as serializing in memory, with nothing added around them.
    EXPECT_EQ(DateiInhalt(p), std::string(b.begin(), b.end()));
    EXPECT_FALSE(d.IsModified());
    EXPECT_EQ(d.GetPathName(), p);
    EXPECT_EQ(d.GetTitle(), "neu.kor");
}

TEST_F(DateiTest, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    const std::string p = dir + "/alt.kor";
    DateiSchreiben(p, { 'a', 'l', 't' });
    ASSERT_EQ(mkdir((dir + "/ordner.kor").c_str(), 0755), 0);

    CKorvelinDoc d(messages);
    Fuellen(d);
    d.SetPathName(dir + "/vorher.kor");
    d.SetModifiedFlag(true);

    // Writing fails part way, as on a full disk.
    {
        // Writing past the limit raises this signal, which by default ends the process. Ignored,
        // the write fails with an error that the save can report.
        const auto alterHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit alt;
        getrlimit(RLIMIT_FSIZE, &alt);
        rlimit neu = alt;
        // Ten bytes are fewer than the 56 of the fixed fields, so the save breaks off part way.
        // Lowering the soft limit alone lets the process raise it again below.
        neu.rlim_cur = 10;
        setrlimit(RLIMIT_FSIZE, &neu);
        EXPECT_FALSE(d.OnSaveDocument(p));
        // Restored at once, since the limit applies to every file the process writes.
        setrlimit(RLIMIT_FSIZE, &alt);
        std::signal(SIGXFSZ, alterHandler);
    }
    EXPECT_FALSE(d.OnSaveDocument(dir + "/ordner.kor"));
    EXPECT_FALSE(d.OnSaveDocument(dir + "/fehlt/neu.kor"));
    EXPECT_EQ(messages.texts,
        (std::vector<std::string> {
            "Die Datei " + p + " kann nicht gespeichert werden: Datei zu groß.",
            "Die Datei " + dir + "/ordner.kor kann nicht gespeichert werden: Ist ein Verzeichnis.",
            "Die Datei " + dir + "/fehlt/neu.kor kann nicht gespeichert werden: Datei nicht gefunden.",
        }));
    // The old content survives the failed save, so the target must not be emptied before the new
    // data are complete.
    EXPECT_EQ(DateiInhalt(p), "alt");
    // The changes are still unsaved, and the document keeps the path it had before the three
    // attempts.
    EXPECT_TRUE(d.IsModified());
    EXPECT_EQ(d.GetPathName(), dir + "/vorher.kor");
}
