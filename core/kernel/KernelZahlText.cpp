#include "core/kernel/KernelZahlText.h"

#include <algorithm>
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

constexpr char kPaare[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// The digits of v ending at p, two at a time; returns their start.
template <class U> char* ZiffernVon(char* p, U v)
{
    while (v >= 100) {
        const unsigned r = static_cast<unsigned>(v % 100);
        v /= 100;
        p -= 2;
        std::memcpy(p, kPaare + size_t(2) * r, 2);
    }
    if (v >= 10) {
        p -= 2;
        std::memcpy(p, kPaare + size_t(2) * v, 2);
    } else {
        *--p = static_cast<char>('0' + v);
    }
    return p;
}

// Below 2^32 in 32-bit arithmetic (a shorter multiply for each division by
// 100).
char* Ziffern(char* p, uint64_t v)
{
    return v <= UINT32_MAX ? ZiffernVon(p, static_cast<uint32_t>(v)) : ZiffernVon(p, v);
}

// The decimals and the point ending at e.
template <int S> void Nachkomma(char* e, unsigned hinten)
{
    if (S == 1) {
        e[-1] = static_cast<char>('0' + hinten);
    } else if (S == 2) {
        std::memcpy(e - 2, kPaare + size_t(2) * hinten, 2);
    } else {
        std::memcpy(e - 2, kPaare + size_t(2) * (hinten % 100), 2);
        e[-3] = static_cast<char>('0' + hinten / 100);
    }
    e[-S - 1] = '.';
}

int Stellen(uint64_t v)
{
    // The usual sizes without a loop.
    if (v < 10000)
        return v < 10 ? 1 : v < 100 ? 2 : v < 1000 ? 3 : 4;
    int n = 5;
    for (uint64_t g = 100000; n < 20 && v >= g; g *= 10)
        ++n;
    return n;
}

template <int S> char* Festkomma(char* out, double x, int breite)
{
    constexpr double kZehner = S == 1 ? 10.0 : S == 2 ? 100.0 : 1000.0;
    constexpr uint64_t kTeiler = S == 1 ? 10 : S == 2 ? 100 : 1000;
    const double gerundet = (std::fabs(x) * kZehner + 0x1p52) - 0x1p52;
    const uint64_t ganz = static_cast<uint64_t>(gerundet);
    const uint64_t vorne = ganz / kTeiler;
    const unsigned hinten = static_cast<unsigned>(ganz % kTeiler);
    const bool minus = std::signbit(x);
    // Straight into out, stores only (a field built in a buffer and copied
    // would wait on the store forwarding): 24 spaces, the decimals, the
    // digits from the right, the sign. At most 17 characters (below 1e12).
    const int stellen = Stellen(vorne);
    const int laenge = std::max(stellen + (minus ? 1 : 0) + 1 + S, breite);
    char* const e = out + laenge;
    std::memset(out, ' ', 24);
    Nachkomma<S>(e, hinten);
    char* p = Ziffern(e - S - 1, vorne);
    if (minus)
        p[-1] = '-';
    return e;
}

} // namespace

char* KernelFestkomma(char* out, float v, int breite, int stellen)
{
    const double x = v;
    if (std::fabs(x) < 1e12 && breite <= 24) {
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
