#include "cli/JsonRecord.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "cli/JsonSpeicher.h"
#include "core/Grenzen.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"

namespace {

using json = nlohmann::ordered_json;

struct FloatFeld {
    const char* name;
    float KorvelinRecord::*feld;
};

// Fields 1 to 11 of the document file.
const FloatFeld kParameter[] = {
    { "Startzeit", &KorvelinRecord::m_fStartzeit },
    { "Endzeit", &KorvelinRecord::m_fEndzeit },
    { "Zeitschritt", &KorvelinRecord::m_fZeitschritt },
    { "Startdruck", &KorvelinRecord::m_fStartdruck },
    { "Drucktrend", &KorvelinRecord::m_fDrucktrend },
    { "Formationsvolumenfaktor", &KorvelinRecord::m_fFormationsvolumenfaktor },
    { "Maechtigkeit", &KorvelinRecord::m_fMaechtigkeit },
    { "Permeabilitaet", &KorvelinRecord::m_fPermeabilitaet },
    { "Viskositaet", &KorvelinRecord::m_fViskositaet },
    { "Porositaet", &KorvelinRecord::m_fPorositaet },
    { "Kompressibilitaet", &KorvelinRecord::m_fKompressibilitaet },
};

const char* const kAndereFelder[] = {
    "Bohrungen",
    "Tage",
    "Stoerungen",
    "Titel",
    "Ausgabe",
    "Abstand",
    "AbstandMess",
    "AbstandPuls",
    "RatenZeit",
};

// The counts a document file may hold: the program opens no other (the
// number of distances in the file is the well count).
constexpr int32_t kMinBohrungen = 1;
constexpr int32_t kMaxBohrungen = KorvelinRecord::kMaxPulsbohrungen;
constexpr int32_t kMaxStoerungen = 4;

bool GleicheBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The shortest decimal that reads back, through double, to the same float:
// 0.2f is written 0.2, not 0.20000000298023224.
double KuerzesteZahl(float f)
{
    char text[32];
    for (int stellen = 1; stellen <= 9; ++stellen) {
        std::snprintf(text, sizeof text, "%.*g", stellen, static_cast<double>(f));
        const double d = std::strtod(text, nullptr);
        if (GleicheBits(static_cast<float>(d), f))
            return d;
    }
    return f;
}

bool ZahlSchreiben(float f, const std::string& name, json& ziel, std::string& fehler)
{
    if (!std::isfinite(f)) {
        fehler = Format(
            "Das Feld \"%s\" enthält keine endliche Zahl; JSON kann sie nicht aufnehmen.", name.c_str());
        return false;
    }
    ziel = KuerzesteZahl(f);
    return true;
}

enum class Zahl { ok, keine, zuGross };

// A JSON number as single precision. Values just beyond FLT_MAX that still
// round to it (its own shortest form 3.4028235e+38 is one) are taken.
Zahl FloatLesen(const json& v, float& out)
{
    if (!v.is_number())
        return Zahl::keine;
    const double d = v.get<double>();
    if (!std::isfinite(d))
        return Zahl::zuGross;
    if (std::fabs(d) > static_cast<double>(FLT_MAX)) {
        if (std::fabs(d) - static_cast<double>(FLT_MAX) >= std::ldexp(1.0, 103))
            return Zahl::zuGross;
        out = d > 0 ? FLT_MAX : -FLT_MAX;
        return Zahl::ok;
    }
    out = static_cast<float>(d);
    return Zahl::ok;
}

std::string FloatFehler(Zahl z, const std::string& name)
{
    if (z == Zahl::zuGross)
        return Format("Das Feld \"%s\" ist zu groß für eine Zahl einfacher Genauigkeit.", name.c_str());
    return Format("Das Feld \"%s\" muß eine Zahl sein.", name.c_str());
}

bool IntLesen(const json& j, const char* name, int32_t& out, std::string& fehler)
{
    const json& v = j.at(name);
    if (!v.is_number_integer()) {
        fehler = Format("Das Feld \"%s\" muß eine ganze Zahl sein.", name);
        return false;
    }
    bool imBereich;
    int64_t wert = 0;
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        imBereich = u <= static_cast<uint64_t>(INT32_MAX);
        wert = imBereich ? static_cast<int64_t>(u) : 0;
    } else {
        wert = v.get<int64_t>();
        imBereich = wert >= INT32_MIN && wert <= INT32_MAX;
    }
    if (!imBereich) {
        fehler = Format(
            "Das Feld \"%s\" muß eine ganze Zahl zwischen %d und %d sein.", name, INT32_MIN, INT32_MAX);
        return false;
    }
    out = static_cast<int32_t>(wert);
    return true;
}

bool FloatListeLesen(
    const json& j, const char* name, size_t anzahl, const char* jeWas, float* ziel, std::string& fehler)
{
    const json& v = j.at(name);
    if (!v.is_array() || v.size() != anzahl) {
        fehler
            = Format("Das Feld \"%s\" muß eine Liste von %zu Zahlen sein (eine je %s).", name, anzahl, jeWas);
        return false;
    }
    for (size_t i = 0; i < anzahl; ++i) {
        const Zahl z = FloatLesen(v[i], ziel[i]);
        if (z != Zahl::ok) {
            fehler = FloatFehler(z, Format("%s[%zu]", name, i));
            return false;
        }
    }
    return true;
}

} // namespace

namespace {

// The fields as an object; without mitSchema the schedule is an empty list.
bool NachJson(const KorvelinRecord& r, json& j, std::string& fehler, bool mitSchema)
{
    json out = json::object();
    for (const FloatFeld& f : kParameter)
        if (!ZahlSchreiben(r.*f.feld, f.name, out[f.name], fehler))
            return false;
    out["Bohrungen"] = r.m_nBohrungen;
    out["Tage"] = r.m_bTage != 0;
    out["Stoerungen"] = r.m_nStoerungen;
    out["Titel"] = r.m_strTitel;
    out["Ausgabe"] = r.m_nAusgabe;

    // The file holds as many distances as it says wells; a count outside the
    // record cannot come from a file that loaded.
    const int32_t n = std::max(0, std::min(r.m_nBohrungen, KorvelinRecord::kMaxBohrungen));
    json abstand = json::array();
    for (int32_t i = 0; i < n; ++i)
        if (!ZahlSchreiben(r.m_fAbstand[i], Format("Abstand[%d]", i), abstand.emplace_back(), fehler))
            return false;
    out["Abstand"] = std::move(abstand);

    json mess = json::array(), puls = json::array();
    for (int k = 0; k < 4; ++k) {
        if (!ZahlSchreiben(r.m_fAbstandMess[k], Format("AbstandMess[%d]", k), mess.emplace_back(), fehler))
            return false;
        if (!ZahlSchreiben(r.m_fAbstandPuls[k], Format("AbstandPuls[%d]", k), puls.emplace_back(), fehler))
            return false;
    }
    out["AbstandMess"] = std::move(mess);
    out["AbstandPuls"] = std::move(puls);
    out["RatenZeit"] = mitSchema ? json(r.m_arrRatenZeit) : json::array();
    j = std::move(out);
    return true;
}

} // namespace

bool EingabeNachJson(const KorvelinRecord& r, json& j, std::string& fehler)
{
    return NachJson(r, j, fehler, true);
}

bool EingabeNachJsonText(const KorvelinRecord& r, std::string& text, std::string& fehler)
{
    // The schedule, most of the data, is written line by line after the
    // other fields instead of through a second copy of it in an object;
    // the text is the same as the object's dump.
    json j;
    if (!NachJson(r, j, fehler, false))
        return false;
    text = j.dump(2, ' ', false, json::error_handler_t::replace);
    if (r.m_arrRatenZeit.empty()) {
        text += "\n";
        return true;
    }
    const std::string leer = "\"RatenZeit\": []\n}";
    if (text.size() < leer.size() || text.compare(text.size() - leer.size(), leer.size(), leer) != 0) {
        fehler = "Das Feld \"RatenZeit\" kann nicht geschrieben werden.";
        return false;
    }
    text.resize(text.size() - 3); // "]\n}"
    text += "\n";
    for (size_t i = 0; i < r.m_arrRatenZeit.size(); ++i) {
        text += "    ";
        text += json(r.m_arrRatenZeit[i]).dump(-1, ' ', false, json::error_handler_t::replace);
        text += i + 1 < r.m_arrRatenZeit.size() ? ",\n" : "\n";
    }
    text += "  ]\n}\n";
    return true;
}

namespace {

// An unknown name is most often a misspelt one: it is named before the
// field that is then missing.
bool FelderVollstaendig(const json& j, std::string& fehler)
{
    for (const auto& [name, wert] : j.items()) {
        (void)wert;
        bool bekannt = false;
        for (const FloatFeld& f : kParameter)
            bekannt = bekannt || name == f.name;
        for (const char* f : kAndereFelder)
            bekannt = bekannt || name == f;
        if (!bekannt) {
            fehler = Format("Das Feld \"%s\" ist unbekannt.", name.c_str());
            return false;
        }
    }
    for (const FloatFeld& f : kParameter)
        if (!j.contains(f.name)) {
            fehler = Format("Das Feld \"%s\" fehlt.", f.name);
            return false;
        }
    for (const char* f : kAndereFelder)
        if (!j.contains(f)) {
            fehler = Format("Das Feld \"%s\" fehlt.", f);
            return false;
        }
    return true;
}

// The record's values as read, before they are taken over.
struct GeleseneWerte {
    float parameter[std::size(kParameter)];
    int32_t bohrungen = 0, stoerungen = 0, ausgabe = 0;
    bool tage = false;
    float abstand[kMaxBohrungen];
    float mess[4], puls[4];
};

bool ZahlenLesen(const json& j, GeleseneWerte& w, std::string& fehler)
{
    for (size_t i = 0; i < std::size(kParameter); ++i) {
        const Zahl z = FloatLesen(j.at(kParameter[i].name), w.parameter[i]);
        if (z != Zahl::ok) {
            fehler = FloatFehler(z, kParameter[i].name);
            return false;
        }
    }
    if (!IntLesen(j, "Bohrungen", w.bohrungen, fehler))
        return false;
    if (w.bohrungen < kMinBohrungen || w.bohrungen > kMaxBohrungen) {
        fehler
            = Format("Das Feld \"Bohrungen\" muß zwischen %d und %d liegen.", kMinBohrungen, kMaxBohrungen);
        return false;
    }
    if (!j.at("Tage").is_boolean()) {
        fehler = "Das Feld \"Tage\" muß true oder false sein.";
        return false;
    }
    w.tage = j.at("Tage").get<bool>();
    if (!IntLesen(j, "Stoerungen", w.stoerungen, fehler))
        return false;
    if (w.stoerungen < 0 || w.stoerungen > kMaxStoerungen) {
        fehler = Format("Das Feld \"Stoerungen\" muß zwischen 0 und %d liegen.", kMaxStoerungen);
        return false;
    }
    if (!j.at("Titel").is_string()) {
        fehler = "Das Feld \"Titel\" muß ein Text sein.";
        return false;
    }
    if (!IntLesen(j, "Ausgabe", w.ausgabe, fehler))
        return false;
    return FloatListeLesen(j, "Abstand", static_cast<size_t>(w.bohrungen), "Pulsbohrung", w.abstand, fehler)
        && FloatListeLesen(j, "AbstandMess", 4, "Störung", w.mess, fehler)
        && FloatListeLesen(j, "AbstandPuls", 4, "Störung", w.puls, fehler);
}

// The schedule as a list of texts: from the object, or with zeilen, taken
// out of it while it was parsed (its list then holds what was no text).
bool SchemaLesen(const json& j, const std::vector<std::string>* zeilen, std::vector<std::string>& texte,
    std::string& fehler)
{
    const json& schema = j.at("RatenZeit");
    bool nurTexte = schema.is_array() && (!zeilen || schema.empty());
    for (size_t i = 0; nurTexte && i < schema.size(); ++i)
        nurTexte = schema[i].is_string();
    if (nurTexte && !zeilen)
        texte = schema.get<std::vector<std::string>>();
    if (!nurTexte) {
        fehler = "Das Feld \"RatenZeit\" muß eine Liste von Texten sein (eine Zeile des Schemas je Text).";
        return false;
    }
    if ((zeilen ? *zeilen : texte).size() > kMaxSchemazeilen) {
        fehler = Format("Das Feld \"RatenZeit\" hat mehr als %zu Einträge.", kMaxSchemazeilen);
        return false;
    }
    return true;
}

// The document file holds its texts in Windows-1252; a character beyond
// it would be written as '?' without a word.
bool Darstellbar(const std::string& titel, const std::vector<std::string>& liste, std::string& fehler)
{
    auto darstellbar = [](const std::string& t) { return FromCp1252(ToCp1252(t)) == t; };
    if (!darstellbar(titel)) {
        fehler = "Das Feld \"Titel\" enthält ein Zeichen, das die Dokumentdatei nicht aufnehmen kann "
                 "(sie speichert Windows-1252).";
        return false;
    }
    // A NUL would end the title wherever it is shown, and the document
    // file refuses it.
    if (const size_t i = titel.find('\0'); i != std::string::npos) {
        fehler = Format("Das Feld \"Titel\" enthält an seiner %zu. Stelle ein Nullzeichen (\\u0000).", i + 1);
        return false;
    }
    for (size_t i = 0; i < liste.size(); ++i)
        if (!darstellbar(liste[i])) {
            fehler
                = Format("Die Zeile %zu des Feldes \"RatenZeit\" enthält ein Zeichen, das die Dokumentdatei "
                         "nicht aufnehmen kann (sie speichert Windows-1252).",
                    i + 1);
            return false;
        }
    return true;
}

// As JsonNachEingabe; with zeilen, the schedule's texts were taken out of
// the object while it was parsed (its list holds what was no text).
bool NachEingabe(const json& j, KorvelinRecord& r, std::string& fehler, std::vector<std::string>* zeilen)
{
    if (!j.is_object()) {
        fehler = "Die Datei enthält kein JSON-Objekt.";
        return false;
    }
    GeleseneWerte w;
    std::vector<std::string> texte;
    if (!FelderVollstaendig(j, fehler) || !ZahlenLesen(j, w, fehler) || !SchemaLesen(j, zeilen, texte, fehler)
        || !Darstellbar(j.at("Titel").get<std::string>(), zeilen ? *zeilen : texte, fehler))
        return false;

    // Everything is read: take it over.
    for (size_t i = 0; i < std::size(kParameter); ++i)
        r.*kParameter[i].feld = w.parameter[i];
    r.m_nBohrungen = w.bohrungen;
    r.m_bTage = w.tage ? 1 : 0;
    r.m_nStoerungen = w.stoerungen;
    r.m_strTitel = j.at("Titel").get<std::string>();
    r.m_nAusgabe = w.ausgabe;
    std::fill(std::begin(r.m_fAbstand), std::end(r.m_fAbstand), 0.0f);
    std::copy(w.abstand, w.abstand + w.bohrungen, r.m_fAbstand);
    std::copy(w.mess, w.mess + 4, r.m_fAbstandMess);
    std::copy(w.puls, w.puls + 4, r.m_fAbstandPuls);
    r.m_arrRatenZeit = zeilen ? std::move(*zeilen) : std::move(texte);
    return true;
}

} // namespace

bool JsonNachEingabe(const json& j, KorvelinRecord& r, std::string& fehler)
{
    return NachEingabe(j, r, fehler, nullptr);
}

namespace {

// Raised from the parser's callback: the text is refused before the value
// that is wrong is built.
struct JsonAbgelehnt {
    std::string text;
};

bool FeldBekannt(const std::string& name)
{
    for (const FloatFeld& f : kParameter)
        if (name == f.name)
            return true;
    for (const char* f : kAndereFelder)
        if (name == f)
            return true;
    return false;
}

// Entries a list of this field may hold before it is refused while reading:
// the schedule's line limit, for the distances the most wells.
size_t MaxEintraege(const std::string& feld)
{
    return feld == "RatenZeit" ? kMaxSchemazeilen : static_cast<size_t>(kMaxBohrungen);
}

// The object is parsed with a callback that sees every value before it is
// built: a field's value is a number, a text, a truth value or a list of
// numbers or texts, so anything nested deeper, a second field of one name, an
// unknown name and a list longer than any field holds are refused at once.
// The memory taken is so bounded by what the record keeps.
// The schedule's texts are taken out of the object as they are read: they
// are most of the data, and a large object needs memory even to be given
// back.
// The parser's object needs memory even to be given back, so a parse that
// runs out of it would end in an abort while it unwinds: a reserve is held
// while parsing, and the next event of the parse after it was needed ends it
// with bad_alloc, after the lines read so far have been given back too.
json ObjektLesen(std::string_view text, std::vector<std::string>& zeilen)
{
    Notreserve reserve;
    std::string feld;
    std::vector<std::string> gesehen;
    size_t eintraege = 0;
    json::parser_callback_t pruefen = [&](int tiefe, json::parse_event_t ereignis, json& wert) {
        if (Notreserve::Knapp()) {
            std::vector<std::string>().swap(zeilen);
            throw std::bad_alloc();
        }
        switch (ereignis) {
        case json::parse_event_t::key:
            if (tiefe == 1) {
                feld = wert.get<std::string>();
                if (!FeldBekannt(feld))
                    throw JsonAbgelehnt { Format("Das Feld \"%s\" ist unbekannt.", feld.c_str()) };
                if (std::find(gesehen.begin(), gesehen.end(), feld) != gesehen.end())
                    throw JsonAbgelehnt { Format(
                        "Das Feld \"%s\" steht zweimal in der Datei.", feld.c_str()) };
                gesehen.push_back(feld);
                eintraege = 0;
            }
            break;
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            if (tiefe == 0 && ereignis == json::parse_event_t::array_start)
                throw JsonAbgelehnt { "Die Datei enthält kein JSON-Objekt." };
            if (tiefe >= 2)
                throw JsonAbgelehnt { Format(
                    "Das Feld \"%s\" ist tiefer verschachtelt als erlaubt: es ist eine "
                    "Zahl, ein Text, true oder false oder eine Liste von Zahlen oder "
                    "Texten.",
                    feld.c_str()) };
            break;
        case json::parse_event_t::value:
            if (tiefe == 2 && ++eintraege > MaxEintraege(feld))
                throw JsonAbgelehnt { Format(
                    "Das Feld \"%s\" hat mehr als %zu Einträge.", feld.c_str(), MaxEintraege(feld)) };
            if (tiefe == 2 && feld == "RatenZeit" && wert.is_string()) {
                zeilen.push_back(std::move(wert.get_ref<std::string&>()));
                return false;
            }
            break;
        default:
            break;
        }
        return true;
    };
    return json::parse(text.begin(), text.end(), pruefen);
}

// A byte for a message: itself when it is a printable ASCII character, else
// its hexadecimal value (a byte of another encoding is never echoed raw).
std::string ZeichenText(std::string_view text, size_t i)
{
    if (i >= text.size())
        return "das Ende der Datei";
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x21 && c < 0x7f)
        return Format("„%c“", static_cast<char>(c));
    return Format("das Byte 0x%02x", static_cast<unsigned>(c));
}

// The parser's finding in German, with the line, column and byte where it
// stopped.
std::string JsonSyntaxFehler(std::string_view text, const json::parse_error& e)
{
    size_t byte = e.byte > 0 ? std::min<size_t>(e.byte - 1, text.size()) : 0;
    const std::string_view w = e.what();
    auto hat = [&w](const char* s) { return w.find(s) != std::string_view::npos; };
    // The parser stops behind an ill-formed sequence: name its first byte.
    if (hat("ill-formed UTF-8"))
        for (size_t k = 0;
             k < 4 && byte > 0 && (byte >= text.size() || static_cast<unsigned char>(text[byte]) < 0x80); ++k)
            --byte;
    size_t zeile = 1, spalte = 1;
    for (size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++zeile;
            spalte = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++spalte;
    }
    std::string grund;
    if (hat("ill-formed UTF-8"))
        grund = "ein Text enthält " + ZeichenText(text, byte) + ", das kein gültiges UTF-8 ist";
    else if (byte >= text.size() || hat("unexpected end of input") || hat("missing closing quote"))
        grund = "die Datei endet mitten im JSON";
    else if (hat("control character"))
        grund = "ein Text enthält ein Steuerzeichen (" + ZeichenText(text, byte)
            + "), das in JSON als \\u-Folge stehen muss";
    else if (hat("surrogate") || hat("'\\u'") || hat("after backslash"))
        grund = "ein Text enthält eine ungültige \\-Folge";
    else if (hat("invalid number"))
        grund = "eine Zahl ist falsch geschrieben";
    else
        grund = "unerwartet steht hier " + ZeichenText(text, byte);
    return Format("Die Datei enthält kein gültiges JSON: in Zeile %zu, Spalte %zu (Byte %zu) %s.", zeile,
        spalte, byte, grund.c_str());
}

} // namespace

bool JsonTextNachEingabe(std::string_view text, KorvelinRecord& r, std::string& fehler)
{
    // The parser takes a NUL for the end of the input; what follows it would
    // go unseen.
    const size_t nul = text.find('\0');
    json j;
    const JsonAbbau<json> abbau(j);
    std::vector<std::string> zeilen;
    try {
        j = ObjektLesen(text.substr(0, nul), zeilen);
    } catch (const JsonAbgelehnt& e) {
        fehler = e.text;
        return false;
    } catch (const json::parse_error& e) {
        // The value ended and something other than blanks follows.
        if (std::string_view(e.what()).find("; expected end of input") != std::string_view::npos) {
            fehler = Format("Nach dem Ende des JSON-Objekts folgen weitere Zeichen (ab Byte %zu).",
                e.byte > 0 ? e.byte - 1 : 0);
            return false;
        }
        fehler = nul == std::string_view::npos
            ? JsonSyntaxFehler(text, e)
            : Format("Die Datei enthält an Byte %zu ein Nullzeichen, das in JSON nicht stehen darf.", nul);
        return false;
    } catch (const json::out_of_range&) {
        fehler = "Die Datei enthält eine Zahl, die zu groß für eine Gleitkommazahl ist.";
        return false;
    } catch (const json::exception&) {
        fehler = "Die Datei enthält kein gültiges JSON.";
        return false;
    }
    if (nul != std::string_view::npos) {
        fehler = Format("Nach dem Ende des JSON-Objekts folgen weitere Zeichen (ab Byte %zu).", nul);
        return false;
    }
    return NachEingabe(j, r, fehler, &zeilen);
}
