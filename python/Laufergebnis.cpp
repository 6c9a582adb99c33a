#include "Laufergebnis.h"

#include <algorithm>
#include <cmath>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "core/CKorvelinDoc.h"
#include "fit/Modell.h"

namespace py = pybind11;

namespace {

template <class T> py::array_t<T> Sicht(const std::shared_ptr<Laufergebnis>& e, const std::vector<T>& v)
{
    auto* halter = new std::shared_ptr<Laufergebnis>(e);
    py::capsule basis(halter, [](void* p) { delete static_cast<std::shared_ptr<Laufergebnis>*>(p); });
    return py::array_t<T>({ static_cast<py::ssize_t>(v.size()) }, { sizeof(T) }, v.data(), basis);
}

// Every step of the run, t = start + k * step up to the end, with the
// model's pressure and each pulse well's rate.
void AlleSchritte(const CKorvelinDoc& d, Laufergebnis& e)
{
    const double start = d.m_fStartzeit, ende = d.m_fEndzeit, schritt = d.m_fRechenschritt;
    if (!(schritt > 0) || !(ende >= start) || !std::isfinite((ende - start) / schritt))
        return;
    const auto n = static_cast<size_t>(std::floor((ende - start) / schritt + 1e-9)) + 1;
    e.zeit.resize(n);
    for (size_t k = 0; k < n; ++k)
        e.zeit[k] = start + static_cast<double>(k) * schritt;
    const DruckModell modell(d);
    ModellAuswertung a;
    modell.Auswerten(e.zeit.data(), static_cast<int>(n), ModellSpalten {}, a);
    e.druck = std::move(a.druck);
    e.raten.assign(static_cast<size_t>(modell.Pulsbohrungen()), std::vector<double>(n, 0.0));
    for (const ModellBohrung& b : modell.Bohrungen()) {
        if (b.spiegel || b.puls < 1 || b.puls > modell.Pulsbohrungen())
            continue;
        std::vector<double>& q = e.raten[static_cast<size_t>(b.puls - 1)];
        for (size_t j = 0; j < b.zeit.size(); ++j)
            for (size_t k = 0; k < n; ++k)
                if (e.zeit[k] > b.zeit[j] || j == 0)
                    q[k] += b.dq[j];
    }
}

} // namespace

void LaufergebnisAufnehmen(const CKorvelinDoc& d, const std::vector<std::string>& meldungen, Laufergebnis& e)
{
    e.bericht.reserve(d.m_arrErgebnis.size());
    d.m_arrErgebnis.FuerZeilen(
        0, d.m_arrErgebnis.size(), [&e](std::string_view z) { e.bericht.emplace_back(z); });
    e.meldungen = meldungen;
    e.bohrungen = d.m_nBohrungen;
    const auto n = static_cast<size_t>(std::max(d.m_MaxWerte, 0));
    e.grafikZeit.assign(d.m_fX, d.m_fX + n);
    e.grafikDruck.assign(d.m_fY, d.m_fY + n);
    e.grafikRate1.assign(d.m_fY1, d.m_fY1 + n);
    e.grafikRate2.assign(d.m_fY2, d.m_fY2 + n);
    const auto m = static_cast<size_t>(std::max(d.m_Max3Werte, 0));
    e.messzeit.assign(d.m_fXMess, d.m_fXMess + m);
    e.messdruck.assign(d.m_fYMess, d.m_fYMess + m);
    AlleSchritte(d, e);
}

py::dict LaufergebnisNachPython(const std::shared_ptr<Laufergebnis>& e)
{
    py::dict d;
    d["bericht"] = e->bericht;
    d["meldungen"] = e->meldungen;
    d["zeit"] = Sicht(e, e->zeit);
    d["druck"] = Sicht(e, e->druck);
    for (size_t i = 0; i < e->raten.size(); ++i) {
        d[py::str("rate" + std::to_string(i + 1))] = Sicht(e, e->raten[i]);
    }
    d["grafik_zeit"] = Sicht(e, e->grafikZeit);
    d["grafik_druck"] = Sicht(e, e->grafikDruck);
    d["grafik_rate1"] = Sicht(e, e->grafikRate1);
    if (e->bohrungen > 1)
        d["grafik_rate2"] = Sicht(e, e->grafikRate2);
    d["messzeit"] = Sicht(e, e->messzeit);
    d["messdruck"] = Sicht(e, e->messdruck);
    return d;
}
