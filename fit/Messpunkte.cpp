#include "fit/Anpassung.h"

#include <utility>

#include "core/Messreihe.h"

bool MesspunkteLesen(const std::vector<std::string>& zeilen, std::vector<double>& zeit,
    std::vector<double>& druck, std::string& fehler)
{
    Messreihe r = MessreiheAusZeilen(zeilen);
    zeit = std::move(r.zeit);
    druck = std::move(r.druck);
    if (r.fehler.empty())
        return true;
    fehler = std::move(r.fehler);
    zeit.clear();
    druck.clear();
    return false;
}
