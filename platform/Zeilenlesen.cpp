#include "platform/Zeilenlesen.h"

#include "platform/Zahlentext.h"

namespace {

void LeerUeberspringen(const char*& p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
}

// "0x1p4" would read as the number 0 followed by text; nobody means
// hexadecimal in these lines, so such a field holds no value at all.
bool Hexadezimal(const char* p)
{
    if (*p == '+' || *p == '-')
        ++p;
    return p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
}

bool IntFeld(const char*& p, int32_t& out)
{
    LeerUeberspringen(p);
    return !Hexadezimal(p) && DezimalIntLesen(p, out);
}

bool FloatFeld(const char*& p, float& out)
{
    LeerUeberspringen(p);
    return !Hexadezimal(p) && DezimalFloatLesen(p, out);
}

} // namespace

int ZeileLesenDFF(const std::string& zeile, int32_t& d, float& f1, float& f2)
{
    const char* p = zeile.c_str();
    if (!IntFeld(p, d))
        return 0;
    if (!FloatFeld(p, f1))
        return 1;
    if (!FloatFeld(p, f2))
        return 2;
    return 3;
}

int ZeileLesenFF(const std::string& zeile, float& f1, float& f2)
{
    const char* p = zeile.c_str();
    if (!FloatFeld(p, f1))
        return 0;
    if (!FloatFeld(p, f2))
        return 1;
    return 2;
}
