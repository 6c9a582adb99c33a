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

    // Digits from the right: the decimals, the point, the integer part.
    char ziffern[24];
    char* p = ziffern + sizeof ziffern;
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
    if (std::signbit(x))
        *--p = '-';

    const int laenge = static_cast<int>(ziffern + sizeof ziffern - p);
    for (int i = laenge; i < breite; ++i)
        *out++ = ' ';
    std::memcpy(out, p, static_cast<size_t>(laenge));
    return out + laenge;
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
