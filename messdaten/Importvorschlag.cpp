#include "messdaten/Importvorschlag.h"

#include <cctype>

#include "messdaten/Zeitstempel.h"

namespace {

bool Buchstabe(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

std::string Klein(std::string_view s)
{
    std::string k(s);
    for (char& c : k)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

// digits, the mark, digits (with an optional sign): "1450,10" for ','.
bool MitMarke(std::string_view f, char marke)
{
    size_t i = !f.empty() && (f[0] == '-' || f[0] == '+') ? 1 : 0;
    const size_t a = i;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
        ++i;
    if (i == a || i >= f.size() || f[i] != marke)
        return false;
    const size_t b = ++i;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
        ++i;
    return i > b && i == f.size();
}

} // namespace

std::optional<Werteinheit> EinheitAusName(std::string_view name)
{
    const std::string k = Klein(name);
    // The last word of letters that names a unit: "Druck [psi]" → psi.
    std::optional<Werteinheit> e;
    for (size_t i = 0; i < k.size();) {
        if (!Buchstabe(k[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < k.size() && Buchstabe(k[j]))
            ++j;
        const std::string_view wort = std::string_view(k).substr(i, j - i);
        if (wort == "psi" || wort == "psia" || wort == "psig")
            e = Werteinheit::Psi;
        else if (wort == "kpa")
            e = Werteinheit::KPa;
        else if (wort == "mpa")
            e = Werteinheit::MPa;
        else if (wort == "bar" || wort == "bara" || wort == "barg")
            e = Werteinheit::Bar;
        else if (wort == "m")
            e = Werteinheit::Meter;
        i = j;
    }
    return e;
}

bool DezimalkommaErkennen(const std::vector<std::vector<std::string>>& zeilen)
{
    bool komma = false;
    for (const auto& reihe : zeilen)
        for (const std::string& f : reihe) {
            if (MitMarke(f, '.'))
                return false;
            komma = komma || MitMarke(f, ',');
        }
    return komma;
}

std::string TeststartVorschlag(const std::vector<std::vector<std::string>>& zeilen, size_t spalte)
{
    for (const auto& reihe : zeilen) {
        Zeitstempel z {};
        if (spalte < reihe.size() && ZeitstempelLesen(reihe[spalte], z))
            return reihe[spalte];
    }
    return {};
}
