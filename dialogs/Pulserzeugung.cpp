#include "dialogs/Pulserzeugung.h"

#include <cmath>
#include <cstdio>

#include "dialogs/Schemaeditor.h"
#include "platform/Format.h"

namespace {

// The end time's field takes up to 10000.
constexpr double kLetzteZeit = 10000;

bool WellePruefen(int bohrung, std::string& fehler)
{
    if (bohrung < 1 || bohrung > 11) {
        fehler = Format("Die Pulsbohrung muß zwischen 1 und 11 liegen (angegeben: %d).", bohrung);
        return false;
    }
    return true;
}

bool RatePruefen(double rate, std::string& fehler)
{
    if (!std::isfinite(rate) || rate == 0 || std::fabs(rate) > 1e9) {
        fehler = Format("Die Rate muß eine Zahl ungleich 0 sein (angegeben: %g m3/Tag).", rate);
        return false;
    }
    return true;
}

// The times as the lines will hold them ("%g"), rising and within the end
// time's range.
bool ZeitenPruefen(const std::vector<std::string>& zeilen, std::string& fehler)
{
    double vorher = -1;
    for (const std::string& z : zeilen) {
        int b = 0;
        float rate = 0, zeit = 0;
        if (std::sscanf(z.c_str(), "%d %f %f", &b, &rate, &zeit) != 3 || !(zeit > vorher)) {
            fehler = Format("Die Zeiten der Pulsfolge steigen mit sechs Stellen nicht an (bei %g); bitte "
                            "längere Pulse oder Pausen wählen.",
                static_cast<double>(zeit));
            return false;
        }
        vorher = zeit;
    }
    if (vorher > kLetzteZeit) {
        fehler = Format(
            "Die Pulsfolge endet erst bei %g; die Endzeit kann höchstens %g sein.", vorher, kLetzteZeit);
        return false;
    }
    return true;
}

bool DauerPruefen(const char* was, double wert, std::string& fehler)
{
    if (!(wert > 0) || !std::isfinite(wert)) {
        fehler = Format("%s muß größer als 0 sein (angegeben: %g).", was, wert);
        return false;
    }
    return true;
}

} // namespace

bool PulseErzeugen(const Pulsfolge& p, std::vector<std::string>& zeilen, std::string& fehler)
{
    if (!WellePruefen(p.bohrung, fehler))
        return false;
    if (p.pulse < 1 || p.pulse > kMaxPulse) {
        fehler = Format(
            "Die Anzahl der Pulse muß zwischen 1 und %d liegen (angegeben: %d).", kMaxPulse, p.pulse);
        return false;
    }
    if (!DauerPruefen("Die Pulsdauer", p.pulsdauer, fehler) || !DauerPruefen("Die Pause", p.pause, fehler)
        || !RatePruefen(p.rate, fehler))
        return false;
    if (!(p.vorlauf >= 0) || !std::isfinite(p.vorlauf)) {
        fehler = Format("Der Vorlauf darf nicht negativ sein (angegeben: %g).", p.vorlauf);
        return false;
    }
    std::vector<std::string> neu;
    const auto zeile = [&](double rate, double zeit) {
        neu.push_back(SchemaZeile(p.bohrung, static_cast<float>(rate), static_cast<float>(zeit)));
    };
    if (p.vorlauf > 0)
        zeile(0, p.vorlauf);
    for (int i = 0; i < p.pulse; ++i) {
        const double beginn = p.vorlauf + i * (p.pulsdauer + p.pause);
        zeile(p.rate, beginn + p.pulsdauer);
        zeile(0, beginn + p.pulsdauer + p.pause);
    }
    if (!ZeitenPruefen(neu, fehler))
        return false;
    zeilen = std::move(neu);
    return true;
}

bool KonstanteRate(
    int bohrung, double rate, double dauer, std::vector<std::string>& zeilen, std::string& fehler)
{
    if (!WellePruefen(bohrung, fehler) || !RatePruefen(rate, fehler)
        || !DauerPruefen("Die Dauer", dauer, fehler))
        return false;
    std::vector<std::string> neu { SchemaZeile(
        bohrung, static_cast<float>(rate), static_cast<float>(dauer)) };
    if (!ZeitenPruefen(neu, fehler))
        return false;
    zeilen = std::move(neu);
    return true;
}

double SchemaEnde(const std::vector<std::string>& zeilen)
{
    double ende = 0;
    for (const std::string& z : zeilen) {
        int b = 0;
        float rate = 0, zeit = 0;
        if (std::sscanf(z.c_str(), "%d %f %f", &b, &rate, &zeit) == 3 && zeit > ende)
            ende = zeit;
    }
    return ende;
}

std::vector<std::string> SchemaMitBohrung(
    const std::vector<std::string>& alt, int bohrung, const std::vector<std::string>& neu)
{
    std::vector<std::string> ergebnis;
    bool eingefuegt = false;
    for (const std::string& z : alt) {
        int b = 0;
        if (std::sscanf(z.c_str(), "%d", &b) == 1 && b == bohrung)
            continue;
        if (!eingefuegt && std::sscanf(z.c_str(), "%d", &b) == 1 && b > bohrung) {
            ergebnis.insert(ergebnis.end(), neu.begin(), neu.end());
            eingefuegt = true;
        }
        ergebnis.push_back(z);
    }
    if (!eingefuegt)
        ergebnis.insert(ergebnis.end(), neu.begin(), neu.end());
    return ergebnis;
}
