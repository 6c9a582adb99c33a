#include "fit/Anpassung.h"

#include <cmath>
#include <cstdio>

#include "platform/Format.h"

bool MesspunkteLesen(const std::vector<std::string>& zeilen, std::vector<double>& zeit,
    std::vector<double>& druck, std::string& fehler)
{
    zeit.clear();
    druck.clear();
    for (size_t i = 0; i < zeilen.size(); ++i) {
        float t = 0, p = 0;
        if (std::sscanf(zeilen[i].c_str(), "%f %f", &t, &p) != 2 || !std::isfinite(t) || !std::isfinite(p)) {
            fehler = Format("Der %zu. Meßwert hat nicht Zeit und Druck: \"%s\".", i + 1, zeilen[i].c_str());
            return false;
        }
        if (!zeit.empty() && !(t > zeit.back())) {
            fehler = Format("Die Zeiten der Meßwerte steigen nicht an: der %zu. Meßwert \"%s\".", i + 1,
                zeilen[i].c_str());
            return false;
        }
        zeit.push_back(t);
        druck.push_back(p);
    }
    return true;
}
