#include "messdaten/Zahlenlesen.h"

#include <charconv>
#include <cmath>
#include <cstring>

std::string_view OhneRand(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool DezimalzahlLesen(std::string_view text, bool dezimalkomma, double& wert)
{
    text = OhneRand(text);
    // from_chars takes no leading '+'; a second sign after it stays refused.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return false;
    }
    if (text.empty() || text.size() > 64)
        return false;
    // Only digits, one sign, the chosen decimal mark and an exponent: this
    // refuses "inf", "nan", hexadecimal and the other mark.
    const char marke = dezimalkomma ? ',' : '.';
    char puffer[65];
    size_t n = 0;
    for (char c : text) {
        if (c == marke)
            c = '.';
        else if (c == '.' || c == ','
            || !((c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
        puffer[n++] = c;
    }
    double v = 0;
    const auto r = std::from_chars(puffer, puffer + n, v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != puffer + n || !std::isfinite(v))
        return false;
    wert = v;
    return true;
}
