#include "core/KernelZahlText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// A float times 10, 100 or 1000 is exact in double (24 + 7 significant bits
// at most), so rounding that product to an integer rounds the float's exact
// decimal value at the last place asked for; nearbyint does it in the
// current rounding mode, as the C library's printf does (ties to even by
// default). Beyond 1e15 (and for infinities and NaN) snprintf writes it.
char* KernelFestkomma(char* out, float v, int breite, int stellen)
{
    static constexpr double kZehner[4] = { 1.0, 10.0, 100.0, 1000.0 };
    const double x = v;
    if (!(std::fabs(x) < 1e15) || stellen < 1 || stellen > 3) {
        const int n = std::snprintf(out, 48, "%*.*f", breite, stellen, x);
        return out + (n > 0 && n < 48 ? n : 0);
    }
    const uint64_t ganz = static_cast<uint64_t>(std::nearbyint(std::fabs(x) * kZehner[stellen]));

    // Digits from the right: the decimals, the point, the integer part.
    char ziffern[32];
    char* p = ziffern + sizeof ziffern;
    uint64_t rest = ganz;
    for (int i = 0; i < stellen; ++i) {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (std::signbit(x))
        *--p = '-';

    const int laenge = static_cast<int>(ziffern + sizeof ziffern - p);
    for (int i = laenge; i < breite; ++i)
        *out++ = ' ';
    std::memcpy(out, p, static_cast<size_t>(laenge));
    return out + laenge;
}
