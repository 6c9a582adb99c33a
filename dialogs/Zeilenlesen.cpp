#include "dialogs/Zeilenlesen.h"

#include "platform/Zahlentext.h"

namespace {

void LeerUeberspringen(const char*& p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
}

} // namespace

int ZeileLesenDFF(const std::string& zeile, int32_t& d, float& f1, float& f2)
{
    const char* p = zeile.c_str();
    LeerUeberspringen(p);
    if (!DezimalIntLesen(p, d))
        return 0;
    LeerUeberspringen(p);
    if (!DezimalFloatLesen(p, f1))
        return 1;
    LeerUeberspringen(p);
    if (!DezimalFloatLesen(p, f2))
        return 2;
    return 3;
}

int ZeileLesenFF(const std::string& zeile, float& f1, float& f2)
{
    const char* p = zeile.c_str();
    LeerUeberspringen(p);
    if (!DezimalFloatLesen(p, f1))
        return 0;
    LeerUeberspringen(p);
    if (!DezimalFloatLesen(p, f2))
        return 1;
    return 2;
}
