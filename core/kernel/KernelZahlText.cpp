#include "core/kernel/KernelZahlText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// A float times 10, 100 or 1000 is exact in double (24 + 7 significant bits
// at most), so rounding that product to an integer rounds the float's exact
// decimal value at the last place asked for. Below 2^52, adding and taking
// away 2^52 rounds it in the current rounding mode, as the C library's printf
// does (ties to even in the default mode, which this program never leaves).
// From 1e12 on (and for infinities and NaN) snprintf writes the number.
namespace {

template <int S> char* Festkomma(char* out, double x, int breite)
{
    constexpr double kZehner = S == 1 ? 10.0 : S == 2 ? 100.0 : 1000.0;
    constexpr uint64_t kTeiler = S == 1 ? 10 : S == 2 ? 100 : 1000;
    const double gerundet = (std::fabs(x) * kZehner + 0x1p52) - 0x1p52;
    const uint64_t ganz = static_cast<uint64_t>(gerundet);
    uint64_t vorne = ganz / kTeiler;
    uint32_t hinten = static_cast<uint32_t>(ganz % kTeiler);

    // The length first, then the digits from the right straight into out
    // (no copy): the decimals, the point, the integer part, the sign.
    int stellen = 1;
    for (uint64_t v = vorne; v >= 10; v /= 10)
        ++stellen;
    const bool minus = std::signbit(x);
    const int laenge = (minus ? 1 : 0) + stellen + 1 + S;
    for (int i = laenge; i < breite; ++i)
        *out++ = ' ';
    char* const ende = out + laenge;
    char* p = ende;
    for (int i = 0; i < S; ++i) {
        *--p = static_cast<char>('0' + hinten % 10);
        hinten /= 10;
    }
    *--p = '.';
    if (vorne <= UINT32_MAX) {
        uint32_t v = static_cast<uint32_t>(vorne);
        do {
            *--p = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
    } else {
        do {
            *--p = static_cast<char>('0' + vorne % 10);
            vorne /= 10;
        } while (vorne != 0);
    }
    if (minus)
        *--p = '-';
    return ende;
}

} // namespace

char* KernelFestkomma(char* out, float v, int breite, int stellen)
{
    const double x = v;
    if (std::fabs(x) < 1e12) {
        switch (stellen) {
        case 1:
            return Festkomma<1>(out, x, breite);
        case 2:
            return Festkomma<2>(out, x, breite);
        case 3:
            return Festkomma<3>(out, x, breite);
        default:
            break;
        }
    }
    const int n = std::snprintf(out, 48, "%*.*f", breite, stellen, x);
    return out + (n > 0 && n < 48 ? n : 0);
}
