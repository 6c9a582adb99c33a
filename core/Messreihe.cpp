#include "core/Messreihe.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/Grenzen.h"
#include "platform/Fehlertext.h"
#include "platform/Format.h"

namespace {

// The longest line taken (the old reader's buffer held 100 with the end).
constexpr size_t kMaxZeichen = 99;
// Lines named in one notice at most; the rest are counted.
constexpr size_t kMaxGenannt = 10;

bool Leer(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Feld(std::string_view& rest)
{
    size_t a = 0;
    while (a < rest.size() && Leer(rest[a]))
        ++a;
    size_t b = a;
    while (b < rest.size() && !Leer(rest[b]))
        ++b;
    const std::string_view feld = rest.substr(a, b - a);
    rest.remove_prefix(b);
    return feld;
}

bool Zahl(std::string_view feld, double& x)
{
    if (!feld.empty() && feld[0] == '+') {
        feld.remove_prefix(1);
        if (!feld.empty() && feld[0] == '-')
            return false;
    }
    if (feld.empty())
        return false;
    const char* ende = feld.data() + feld.size();
    double w = 0;
    const auto [p, ec] = std::from_chars(feld.data(), ende, w, std::chars_format::general);
    // The graph and the document hold single precision: a value beyond
    // float's range would become infinite there.
    if (ec != std::errc() || p != ende || !std::isfinite(w)
        || std::fabs(w) > std::numeric_limits<float>::max())
        return false;
    x = w;
    return true;
}

bool NurLeer(std::string_view z)
{
    for (char c : z)
        if (!Leer(c))
            return false;
    return true;
}

// Reads the lines from a source of characters (next() gives EOF at the end).
template <class Quelle> Messdatei Lesen(Quelle next)
{
    Messdatei d;
    std::string zeile;
    for (int L = 1;; ++L) {
        // A line is cut after kMaxZeichen + 2 characters (still too long
        // after a CR is dropped), so that a file without line breaks (or a
        // device without end) never fills the memory.
        zeile.clear();
        int c = 0;
        bool etwas = false;
        while (zeile.size() < kMaxZeichen + 2 && (c = next()) != EOF) {
            etwas = true;
            if (c == '\n')
                break;
            zeile.push_back(static_cast<char>(c));
        }
        if (!etwas)
            break;
        if (!zeile.empty() && zeile.back() == '\r')
            zeile.pop_back();
        if (zeile.size() > kMaxZeichen) {
            // The limit of a line ends the reading, as it always has; the
            // lines before are kept.
            d.grenze = Format("In der %d.Zeile 100 Zeichen gelesen", L);
            break;
        }
        if (L == 1)
            continue;
        double t = 0, p = 0;
        if (!MesszeileLesen(zeile, t, p)) {
            if (!NurLeer(zeile))
                d.hinweise.push_back(Format(
                    "Die Zeile %d enthält keine 2 Zahlen und wird übergangen: \"%s\"", L, zeile.c_str()));
            continue;
        }
        if (!d.zeit.empty() && !(t > d.zeit.back())) {
            d.fehler = Format("Die Meßwertdatei wird nicht übernommen: die Zeit in Zeile %d ist nicht größer "
                              "als die der Zeile davor: \"%s\".",
                L, zeile.c_str());
            d.zeilen.clear();
            d.zeit.clear();
            d.druck.clear();
            break;
        }
        if (d.zeilen.size() >= kMaxMesswerte) {
            d.grenze = Format("Die Datei enthält mehr als %zu Meßwerte; es werden die ersten %zu genommen.",
                kMaxMesswerte, kMaxMesswerte);
            break;
        }
        d.zeilen.push_back(zeile);
        d.zeit.push_back(t);
        d.druck.push_back(p);
    }
    d.zeilen.shrink_to_fit();
    return d;
}

} // namespace

bool MesszeileLesen(std::string_view zeile, double& zeit, double& druck)
{
    std::string_view rest = zeile;
    double t = 0, p = 0;
    if (!Zahl(Feld(rest), t) || !Zahl(Feld(rest), p))
        return false;
    zeit = t;
    druck = p;
    return true;
}

std::string MesszeileAnzeige(const std::string& zeile)
{
    double t = 0, p = 0;
    if (!MesszeileLesen(zeile, t, p))
        return zeile;
    return Format("%10.3f   %18.3f  ", t, p);
}

Messdatei MessdateiLesen(std::FILE* f)
{
    return Lesen([f] { return std::fgetc(f); });
}

Messdatei MessdateiAusText(std::string_view text)
{
    size_t i = 0;
    return Lesen([&] { return i < text.size() ? static_cast<unsigned char>(text[i++]) : EOF; });
}

Messdatei MessdateiAusPfad(const std::string& pfad)
{
    std::FILE* f = std::fopen(pfad.c_str(), "rb");
    if (!f) {
        Messdatei d;
        d.fehler = Format(
            "Die Meßwertdatei %s kann nicht geöffnet werden: %s.", pfad.c_str(), Fehlertext(errno).c_str());
        return d;
    }
    Messdatei d = MessdateiLesen(f);
    std::fclose(f);
    return d;
}

std::string HinweiseText(const Messdatei& d)
{
    std::string text;
    for (size_t i = 0; i < d.hinweise.size() && i < kMaxGenannt; ++i) {
        if (i > 0)
            text += '\n';
        text += d.hinweise[i];
    }
    if (d.hinweise.size() > kMaxGenannt)
        text += Format("\n… und %zu weitere Zeilen, die übergangen werden.", d.hinweise.size() - kMaxGenannt);
    return text;
}

Messreihe MessreiheAusZeilen(const std::vector<std::string>& zeilen)
{
    Messreihe r;
    r.zeit.reserve(zeilen.size());
    r.druck.reserve(zeilen.size());
    for (size_t i = 0; i < zeilen.size(); ++i) {
        double t = 0, p = 0;
        if (!MesszeileLesen(zeilen[i], t, p)) {
            r.fehler = Format("Der %zu. Meßwert hat nicht Zeit und Druck: \"%s\".", i + 1, zeilen[i].c_str());
            break;
        }
        if (!r.zeit.empty() && !(t > r.zeit.back())) {
            r.fehler = Format("Die Zeiten der Meßwerte steigen nicht an: der %zu. Meßwert \"%s\".", i + 1,
                zeilen[i].c_str());
            break;
        }
        r.zeit.push_back(t);
        r.druck.push_back(p);
    }
    r.gelesen = r.zeit.size();
    return r;
}
