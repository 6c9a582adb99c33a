#include "messdaten/CsvTeilen.h"

const char* TrennzeichenName(Trennzeichen t)
{
    switch (t) {
    case Trennzeichen::Komma:
        return "Komma";
    case Trennzeichen::Semikolon:
        return "Semikolon";
    case Trennzeichen::Tab:
        return "Tabulator";
    case Trennzeichen::Leerzeichen:
        return "Leerzeichen";
    }
    return "";
}

namespace {

bool IstLeer(char c)
{
    return c == ' ' || c == '\t';
}

// Takes one field from the front of rest; after it rest starts behind the
// separator, or is empty with ende set.
bool FeldNehmen(std::string_view& rest, Trennzeichen t, std::string_view& feld, bool& ende)
{
    const char sep = t == Trennzeichen::Komma ? ',' : t == Trennzeichen::Semikolon ? ';' : '\t';
    const bool leer = t == Trennzeichen::Leerzeichen;
    size_t i = 0;
    // Blanks before a quote are allowed.
    size_t q = 0;
    while (q < rest.size() && rest[q] == ' ')
        ++q;
    if (q < rest.size() && rest[q] == '"') {
        size_t j = q + 1;
        for (;;) {
            if (j >= rest.size())
                return false;
            if (rest[j] == '"') {
                if (j + 1 < rest.size() && rest[j + 1] == '"') {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        feld = rest.substr(q + 1, j - q - 1);
        i = j + 1;
        // Anything up to the separator after the closing quote is dropped.
        while (i < rest.size() && !(leer ? IstLeer(rest[i]) : rest[i] == sep))
            ++i;
    } else {
        while (i < rest.size() && !(leer ? IstLeer(rest[i]) : rest[i] == sep))
            ++i;
        feld = rest.substr(0, i);
    }
    if (i >= rest.size()) {
        rest = {};
        ende = true;
        return true;
    }
    if (leer) {
        while (i < rest.size() && IstLeer(rest[i]))
            ++i;
        ende = i >= rest.size();
    } else {
        ++i;
        ende = false;
    }
    rest.remove_prefix(i);
    return true;
}

} // namespace

namespace {

// Hands each field of a line to `feld` in turn, keeping none: the memory a
// line takes does not grow with its fields. False for a line whose quote is
// not closed.
template <class F> bool FelderDurchgehen(std::string_view zeile, Trennzeichen t, F&& feld)
{
    if (!zeile.empty() && zeile.back() == '\r')
        zeile.remove_suffix(1);
    if (t == Trennzeichen::Leerzeichen) {
        while (!zeile.empty() && IstLeer(zeile.front()))
            zeile.remove_prefix(1);
        while (!zeile.empty() && IstLeer(zeile.back()))
            zeile.remove_suffix(1);
        if (zeile.empty())
            return true;
    }
    bool ende = false;
    while (!ende) {
        std::string_view f;
        if (!FeldNehmen(zeile, t, f, ende))
            return false;
        feld(f);
    }
    return true;
}

bool Gefuellt(std::string_view f)
{
    return f.find_first_not_of(" \t\r") != std::string_view::npos;
}

} // namespace

bool FelderTeilen(std::string_view zeile, Trennzeichen t, std::vector<std::string_view>& felder)
{
    felder.clear();
    return FelderDurchgehen(zeile, t, [&felder](std::string_view f) { felder.push_back(f); });
}

bool FelderTeilen(std::string_view zeile, Trennzeichen t, std::vector<std::string_view>& felder,
    size_t hoechstens, Feldzahl& zahl)
{
    felder.clear();
    zahl = {};
    return FelderDurchgehen(zeile, t, [&](std::string_view f) {
        if (felder.size() < hoechstens)
            felder.push_back(f);
        ++zahl.alle;
        if (Gefuellt(f))
            zahl.bisGefuellt = zahl.alle;
    });
}

std::string FeldText(std::string_view feld)
{
    std::string s;
    for (size_t i = 0; i < feld.size(); ++i) {
        s.push_back(feld[i]);
        if (feld[i] == '"' && i + 1 < feld.size() && feld[i + 1] == '"')
            ++i;
    }
    // Surrounding blanks of a header name are no part of it.
    const auto a = s.find_first_not_of(" \t");
    const auto b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

namespace {

// A token of a number, a date or a clock time: digits and the marks these
// are written with, at least one digit.
bool Zahlartig(std::string_view s)
{
    bool ziffer = false;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ziffer = true;
        else if (std::string_view(".,:-+eETZ/").find(c) == std::string_view::npos)
            return false;
    }
    return ziffer;
}

// A field that a gauge table holds: one such token, or a date and a clock
// time separated by one blank.
bool Plausibel(std::string_view feld)
{
    while (!feld.empty() && (feld.front() == ' ' || feld.front() == '\t'))
        feld.remove_prefix(1);
    while (!feld.empty() && (feld.back() == ' ' || feld.back() == '\t' || feld.back() == '\r'))
        feld.remove_suffix(1);
    const auto blank = feld.find(' ');
    if (blank == std::string_view::npos)
        return Zahlartig(feld);
    const std::string_view zeit = feld.substr(blank + 1);
    return Zahlartig(feld.substr(0, blank)) && zeit.find(':') != std::string_view::npos && Zahlartig(zeit);
}

} // namespace

Trennzeichen TrennzeichenErkennen(const std::vector<std::string_view>& zeilen, bool dezimalkomma)
{
    // Each candidate is scored by the share of fields that look like a
    // number, a date or a time; a tie goes to the one giving more fields, then
    // to the order below (a comma is more often a decimal mark).
    const Trennzeichen reihe[]
        = { Trennzeichen::Semikolon, Trennzeichen::Tab, Trennzeichen::Komma, Trennzeichen::Leerzeichen };
    Trennzeichen beste = Trennzeichen::Leerzeichen;
    double besteWertung = -1;
    size_t besteFelder = 0;
    for (Trennzeichen t : reihe) {
        if (dezimalkomma && t == Trennzeichen::Komma)
            continue;
        double wertung = 0;
        size_t felderZahl = 0;
        for (std::string_view z : zeilen) {
            if (z.find_first_not_of(" \t\r") == std::string_view::npos)
                continue;
            size_t alle = 0, gut = 0;
            const bool geschlossen = FelderDurchgehen(z, t, [&](std::string_view f) {
                ++alle;
                gut += Plausibel(f) ? 1 : 0;
            });
            if (!geschlossen || alle < 2)
                continue;
            wertung += static_cast<double>(gut) / static_cast<double>(alle);
            felderZahl += alle;
        }
        if (wertung > besteWertung + 1e-9 || (wertung > besteWertung - 1e-9 && felderZahl > besteFelder)) {
            besteWertung = wertung;
            besteFelder = felderZahl;
            beste = t;
        }
    }
    return beste;
}
