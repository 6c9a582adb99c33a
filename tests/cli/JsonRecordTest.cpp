// The JSON form of the stored input: what goes out comes back bit for bit,
// and what is refused is named.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "cli/JsonRecord.h"

namespace {

using json = nlohmann::ordered_json;

KorvelinRecord Eingabe()
{
    KorvelinRecord r;
    r.m_fStartzeit = -0.0f;
    r.m_fEndzeit = 123.456f;
    r.m_fZeitschritt = 0.1f;
    r.m_fStartdruck = FLT_MAX;
    r.m_fDrucktrend = -1e-40f; // subnormal
    r.m_fFormationsvolumenfaktor = 1.0f / 3.0f;
    r.m_fMaechtigkeit = 10;
    r.m_fPermeabilitaet = 3.14159274f;
    r.m_fViskositaet = 1e-7f;
    r.m_fPorositaet = 0.2f;
    r.m_fKompressibilitaet = 16777217.0f;
    r.m_nBohrungen = 3;
    r.m_bTage = 1;
    r.m_nStoerungen = 4;
    r.m_strTitel = "Prüfung \"Süd\" m³\n2. Zeile";
    r.m_nAusgabe = 10000;
    r.m_fAbstand[0] = 100;
    r.m_fAbstand[1] = 0.5f;
    r.m_fAbstand[2] = 7;
    for (int k = 0; k < 4; ++k) {
        r.m_fAbstandMess[k] = 10.0f * k + 0.1f;
        r.m_fAbstandPuls[k] = -1.5f * k;
    }
    r.m_arrRatenZeit
        = { "    1           100             10", "    1             0             20", "2 -5 1e3" };
    return r;
}

bool GleicheBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectGleicheEingabe(const KorvelinRecord& a, const KorvelinRecord& b)
{
    const float KorvelinRecord::*floats[] = {
        &KorvelinRecord::m_fStartzeit,
        &KorvelinRecord::m_fEndzeit,
        &KorvelinRecord::m_fZeitschritt,
        &KorvelinRecord::m_fStartdruck,
        &KorvelinRecord::m_fDrucktrend,
        &KorvelinRecord::m_fFormationsvolumenfaktor,
        &KorvelinRecord::m_fMaechtigkeit,
        &KorvelinRecord::m_fPermeabilitaet,
        &KorvelinRecord::m_fViskositaet,
        &KorvelinRecord::m_fPorositaet,
        &KorvelinRecord::m_fKompressibilitaet,
    };
    for (auto f : floats)
        EXPECT_TRUE(GleicheBits(a.*f, b.*f)) << a.*f << " vs " << b.*f;
    EXPECT_EQ(a.m_nBohrungen, b.m_nBohrungen);
    EXPECT_EQ(a.m_bTage, b.m_bTage);
    EXPECT_EQ(a.m_nStoerungen, b.m_nStoerungen);
    EXPECT_EQ(a.m_strTitel, b.m_strTitel);
    EXPECT_EQ(a.m_nAusgabe, b.m_nAusgabe);
    for (int i = 0; i < KorvelinRecord::kMaxBohrungen; ++i)
        EXPECT_TRUE(GleicheBits(a.m_fAbstand[i], b.m_fAbstand[i])) << "Abstand " << i;
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(GleicheBits(a.m_fAbstandMess[k], b.m_fAbstandMess[k]));
        EXPECT_TRUE(GleicheBits(a.m_fAbstandPuls[k], b.m_fAbstandPuls[k]));
    }
    EXPECT_EQ(a.m_arrRatenZeit, b.m_arrRatenZeit);
}

json AlsJson(const KorvelinRecord& r)
{
    json j;
    std::string fehler;
    EXPECT_TRUE(EingabeNachJson(r, j, fehler)) << fehler;
    return j;
}

TEST(JsonRecord, RoundTripThroughTextIsBitExact)
{
    const KorvelinRecord r = Eingabe();
    KorvelinRecord zurueck;
    std::string fehler;
    ASSERT_TRUE(JsonTextNachEingabe(AlsJson(r).dump(2), zurueck, fehler)) << fehler;
    ExpectGleicheEingabe(r, zurueck);
}

TEST(JsonRecord, FieldsInFileOrderWithShortestNumbers)
{
    const json j = AlsJson(Eingabe());
    std::vector<std::string> namen;
    for (const auto& el : j.items())
        namen.push_back(el.key());
    const std::vector<std::string> erwartet = { "Startzeit", "Endzeit", "Zeitschritt", "Startdruck",
        "Drucktrend", "Formationsvolumenfaktor", "Maechtigkeit", "Permeabilitaet", "Viskositaet",
        "Porositaet", "Kompressibilitaet", "Bohrungen", "Tage", "Stoerungen", "Titel", "Ausgabe", "Abstand",
        "AbstandMess", "AbstandPuls", "RatenZeit" };
    EXPECT_EQ(namen, erwartet);
    EXPECT_EQ(j["Porositaet"].dump(), "0.2");
    EXPECT_EQ(j["Zeitschritt"].dump(), "0.1");
    EXPECT_EQ(j["Maechtigkeit"].dump(), "10.0");
    EXPECT_EQ(j["Startzeit"].dump(), "-0.0");
    EXPECT_EQ(j["Tage"].dump(), "true");
    EXPECT_EQ(j["Abstand"].size(), 3u); // one per entered well
}

TEST(JsonRecord, ExportRefusesNumbersJsonCannotHold)
{
    for (float wert : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() }) {
        KorvelinRecord r = Eingabe();
        r.m_fAbstandPuls[2] = wert;
        json j;
        std::string fehler;
        EXPECT_FALSE(EingabeNachJson(r, j, fehler));
        EXPECT_NE(fehler.find("\"AbstandPuls[2]\""), std::string::npos) << fehler;
    }
}

// Every field, taken away or given the wrong type, is refused by its name.
TEST(JsonRecord, MissingOrMistypedFieldIsNamed)
{
    const json gut = AlsJson(Eingabe());
    for (const auto& el : gut.items()) {
        const std::string name = el.key();
        SCOPED_TRACE(name);
        const json falsch = el.value().is_string() ? json(17) : json("17");

        json ohne = gut;
        ohne.erase(name);
        json vertauscht = gut;
        vertauscht[name] = falsch;
        for (const auto& [j, wort] : { std::pair { ohne, "fehlt" }, std::pair { vertauscht, "muß" } }) {
            KorvelinRecord r = Eingabe();
            r.m_strTitel = "unverändert";
            std::string fehler;
            EXPECT_FALSE(JsonNachEingabe(j, r, fehler));
            EXPECT_NE(fehler.find("\"" + name + "\""), std::string::npos) << fehler;
            EXPECT_NE(fehler.find(wort), std::string::npos) << fehler;
            EXPECT_EQ(r.m_strTitel, "unverändert"); // nothing taken over
        }
    }
}

TEST(JsonRecord, RefusedValues)
{
    struct Fall {
        const char* beschreibung;
        void (*aendern)(json&);
        const char* imText;
    };
    const Fall faelle[] = {
        { "unknown field", [](json& j) { j["Detail"] = true; }, "\"Detail\" ist unbekannt" },
        { "too many wells", [](json& j) { j["Bohrungen"] = 12; }, "\"Bohrungen\" muß zwischen 1 und 11" },
        { "no well", [](json& j) { j["Bohrungen"] = 0; }, "\"Bohrungen\" muß zwischen 1 und 11" },
        { "five faults", [](json& j) { j["Stoerungen"] = 5; }, "\"Stoerungen\" muß zwischen 0 und 4" },
        { "negative fault count", [](json& j) { j["Stoerungen"] = -1; },
            "\"Stoerungen\" muß zwischen 0 und 4" },
        { "distances not one per well", [](json& j) { j["Abstand"].erase(0); },
            "\"Abstand\" muß eine Liste von 3" },
        { "distance not a number", [](json& j) { j["Abstand"][1] = "50"; }, "\"Abstand[1]\" muß eine Zahl" },
        { "three fault distances", [](json& j) { j["AbstandMess"].erase(3); },
            "\"AbstandMess\" muß eine Liste von 4" },
        { "schedule line not a text", [](json& j) { j["RatenZeit"][1] = 1; }, "\"RatenZeit\"" },
        { "schedule not a list", [](json& j) { j["RatenZeit"] = "1 100 10"; }, "\"RatenZeit\"" },
        { "float beyond single precision", [](json& j) { j["Endzeit"] = 1e39; }, "\"Endzeit\" ist zu groß" },
        { "integer with a fraction", [](json& j) { j["Ausgabe"] = 2.5; }, "\"Ausgabe\" muß eine ganze Zahl" },
        { "integer beyond 32 bits", [](json& j) { j["Stoerungen"] = 3000000000u; },
            "\"Stoerungen\" muß eine ganze Zahl zwischen" },
        { "day flag as a number", [](json& j) { j["Tage"] = 1; }, "\"Tage\" muß true oder false" },
        { "not an object", [](json& j) { j = json::array(); }, "kein JSON-Objekt" },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.beschreibung);
        json j = AlsJson(Eingabe());
        f.aendern(j);
        KorvelinRecord r;
        std::string fehler;
        EXPECT_FALSE(JsonNachEingabe(j, r, fehler));
        EXPECT_NE(fehler.find(f.imText), std::string::npos) << fehler;
    }
}

TEST(JsonRecord, AcceptedEdgeValues)
{
    json j = AlsJson(Eingabe());
    j["Endzeit"] = 100; // an integer is a number too
    j["Startdruck"] = 3.4028235e38; // FLT_MAX as written, a little above it as a double
    j["RatenZeit"] = json::array(); // an empty schedule is stored; the input dialog refuses it
    KorvelinRecord r;
    std::string fehler;
    ASSERT_TRUE(JsonNachEingabe(j, r, fehler)) << fehler;
    EXPECT_EQ(r.m_fEndzeit, 100.0f);
    EXPECT_EQ(r.m_fStartdruck, FLT_MAX);
    EXPECT_TRUE(r.m_arrRatenZeit.empty());
}

TEST(JsonRecord, SyntaxErrorIsReported)
{
    KorvelinRecord r;
    std::string fehler;
    EXPECT_FALSE(JsonTextNachEingabe("{\"Startzeit\": 0,", r, fehler));
    EXPECT_NE(fehler.find("kein gültiges JSON"), std::string::npos) << fehler;
}

// A syntax error is told in German with its line, column and byte; a byte of
// another encoding is named by its value, never echoed raw.
TEST(JsonRecord, SyntaxErrorsAreGermanWithTheirPlace)
{
    const struct {
        const char* text;
        const char* meldung;
    } faelle[] = {
        { "{\"Startzeit\": 0,", "in Zeile 1, Spalte 17 (Byte 16) die Datei endet mitten im JSON." },
        { "{\n  \"Titel\": \"Ol\xe9\"\n}",
            "in Zeile 2, Spalte 15 (Byte 16) ein Text enthält das Byte 0xe9, "
            "das kein gültiges UTF-8 ist." },
        { "{\n\n  \"Tage\": tru }", "in Zeile 3, Spalte " },
        { "{\"Titel\": \"a\tb\"}", "ein Steuerzeichen (das Byte 0x09)" },
        { "{\"Startzeit\": 01}", "in Zeile 1, Spalte" },
        { "{\"Titel\": \"\\q\"}", "eine ungültige \\-Folge" },
        { "{\"Startzeit\": 1e999}", "eine Zahl, die zu groß für eine Gleitkommazahl ist" },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        KorvelinRecord r = Eingabe();
        std::string fehler;
        EXPECT_FALSE(JsonTextNachEingabe(f.text, r, fehler));
        EXPECT_NE(fehler.find(f.meldung), std::string::npos) << fehler;
        for (const char* englisch :
            { "syntax error", "parse error", "while parsing", "last read", "expected" })
            EXPECT_EQ(fehler.find(englisch), std::string::npos) << fehler;
        for (const char c : fehler)
            EXPECT_NE(c, '\xe9') << fehler;
    }
    // A NUL written as \u0000 would end the title wherever it is shown.
    json j = AlsJson(Eingabe());
    j["Titel"] = std::string("a\0b", 3);
    KorvelinRecord r = Eingabe();
    std::string fehler;
    EXPECT_FALSE(JsonTextNachEingabe(j.dump(), r, fehler));
    EXPECT_EQ(fehler, "Das Feld \"Titel\" enthält an seiner 2. Stelle ein Nullzeichen (\\u0000).");
}

} // namespace
