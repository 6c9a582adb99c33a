#include "platform/Zahlentext.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/Format.h"

namespace {

bool IstZiffer(char c)
{
    return c >= '0' && c <= '9';
}
bool IstLeer(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the decimal number syntax at p, 0 when there is none.
size_t DezimalLaenge(const char* p)
{
    size_t i = 0;
    if (p[i] == '+' || p[i] == '-')
        ++i;
    size_t ziffern = 0;
    while (IstZiffer(p[i])) {
        ++i;
        ++ziffern;
    }
    if (p[i] == '.') {
        ++i;
        while (IstZiffer(p[i])) {
            ++i;
            ++ziffern;
        }
    }
    if (ziffern == 0)
        return 0;
    // An exponent counts only when digits follow it.
    if (p[i] == 'e' || p[i] == 'E') {
        size_t j = i + 1;
        if (p[j] == '+' || p[j] == '-')
            ++j;
        if (IstZiffer(p[j])) {
            while (IstZiffer(p[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

std::string_view OhneRand(std::string_view t)
{
    while (!t.empty() && IstLeer(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && IstLeer(t.back()))
        t.remove_suffix(1);
    return t;
}

} // namespace

std::string ZahlText(float v)
{
    return Format("%.6g", static_cast<double>(v));
}

namespace {

// The number of the decimal syntax at p as a double, n its length; false on
// overflow (underflow reads as zero).
bool DezimalDouble(const char* p, size_t n, double& out)
{
    const char* first = p;
    bool negativ = false;
    if (*first == '+' || *first == '-') {
        negativ = *first == '-';
        ++first;
    }
    double d = 0;
    const auto r = std::from_chars(first, p + n, d, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        const std::string_view s(first, static_cast<size_t>(p + n - first));
        const size_t e = s.find_first_of("eE");
        if (e == std::string_view::npos || e + 1 >= s.size() || s[e + 1] != '-')
            return false;
        d = 0;
    } else if (r.ec != std::errc() || r.ptr != p + n) {
        return false;
    }
    out = negativ ? -d : d;
    return true;
}

} // namespace

bool DezimalFloatLesen(const char*& p, float& out)
{
    const size_t n = DezimalLaenge(p);
    if (n == 0)
        return false;
    const char* first = p;
    bool negativ = false;
    if (*first == '+' || *first == '-') {
        negativ = *first == '-';
        ++first;
    }
    // Read as double and narrow, as the field exchange always did; a value
    // beyond the float range is no number for a float field.
    double d = 0;
    const auto r = std::from_chars(first, p + n, d, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is refused.
        const std::string_view s(first, static_cast<size_t>(p + n - first));
        const size_t e = s.find_first_of("eE");
        if (e == std::string_view::npos || e + 1 >= s.size() || s[e + 1] != '-')
            return false;
        d = 0;
    } else if (r.ec != std::errc() || r.ptr != p + n) {
        return false;
    }
    const float f = static_cast<float>(negativ ? -d : d);
    if (!std::isfinite(f))
        return false;
    out = f;
    p += n;
    return true;
}

bool DezimalIntLesen(const char*& p, int32_t& out)
{
    size_t i = 0;
    bool negativ = false;
    if (p[i] == '+' || p[i] == '-') {
        negativ = p[i] == '-';
        ++i;
    }
    const size_t start = i;
    while (IstZiffer(p[i]))
        ++i;
    if (i == start)
        return false;
    int64_t v = 0;
    for (size_t k = start; k < i; ++k) {
        v = v * 10 + (p[k] - '0');
        if (v > int64_t { std::numeric_limits<int32_t>::max() } + 1)
            return false;
    }
    if (negativ)
        v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(v);
    p += i;
    return true;
}

bool TextIstFloat(std::string_view text, float& out)
{
    const std::string s(OhneRand(text));
    const char* p = s.c_str();
    float v = 0;
    if (!DezimalFloatLesen(p, v) || *p != '\0')
        return false;
    out = v;
    return true;
}

bool TextIstDouble(std::string_view text, double& out)
{
    const std::string s(OhneRand(text));
    const size_t n = DezimalLaenge(s.c_str());
    double v = 0;
    if (n == 0 || n != s.size() || !DezimalDouble(s.c_str(), n, v) || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool TextIstInt(std::string_view text, int32_t& out)
{
    const std::string s(OhneRand(text));
    const char* p = s.c_str();
    int32_t v = 0;
    if (!DezimalIntLesen(p, v) || *p != '\0')
        return false;
    out = v;
    return true;
}

std::string BereichMeldungFloat(const std::string& feld, float min, float max)
{
    return Format("Bitte geben Sie im Feld \"%s\" einen Wert von %g bis %g ein.", feld.c_str(),
        static_cast<double>(min), static_cast<double>(max));
}

std::string BereichMeldungInt(const std::string& feld, int32_t min, int32_t max)
{
    return Format(
        "Bitte geben Sie im Feld \"%s\" eine ganze Zahl von %d bis %d ein.", feld.c_str(), min, max);
}

std::string KeineZahlMeldung(const std::string& feld)
{
    return Format("Bitte geben Sie im Feld \"%s\" eine Zahl ein.", feld.c_str());
}

std::string KeineGanzeZahlMeldung(const std::string& feld)
{
    return Format("Bitte geben Sie im Feld \"%s\" eine ganze Zahl ein.", feld.c_str());
}
