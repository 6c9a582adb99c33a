#include "Arbeitslast.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "BenchHilfen.h"
#include "core/CKorvelinDoc.h"
#include "core/kernel/KernelDruck.h"
#include "schnittstelle/JsonRecord.h"

namespace {

// The step times of a run, by the kernel's own rule.
template <class F> void Schritte(const KorvelinRecord& r, F&& je)
{
    float t = r.m_fStartzeit;
    bool weiter = t <= r.m_fEndzeit;
    while (weiter) {
        je(t);
        const float naechste = t + r.m_fRechenschritt;
        // The times are summed in float, and naechste > t ends the loop when the step is zero,
        // negative or too small to change t. From 0 to 1 in steps of 0.25, je gets 0, 0.25, 0.5,
        // 0.75 and 1; a start after the end gives no call.
        weiter = naechste > t && naechste <= r.m_fEndzeit;
        t = naechste;
    }
}

} // namespace

void Laufzustand(const KorvelinRecord& vorlage, KorvelinRecord& zustand)
{
    // The first steps of Berechnung.
    StilleMeldungen still;
    // Only the KorvelinRecord base of doc is filled and copied back; whatever else doc holds ends
    // with it.
    CKorvelinDoc doc(still);
    static_cast<KorvelinRecord&>(doc) = vorlage;
    doc.SchemaUndSpiegelbohrungen();
    zustand = static_cast<const KorvelinRecord&>(doc);
}

bool ArbeitslastLaden(const std::string& name, const std::string& datei, Arbeitslast& a, std::string& fehler)
{
    std::ifstream f(datei, std::ios::binary);
    if (!f) {
        fehler = datei + ": nicht lesbar";
        return false;
    }
    std::stringstream text;
    text << f.rdbuf();
    a.name = name;
    if (!JsonTextNachEingabe(text.str(), a.vorlage, fehler)) {
        fehler = datei + ": " + fehler;
        return false;
    }
    a.beschreibung = a.vorlage.m_strTitel;
    KorvelinRecord zustand;
    Laufzustand(a.vorlage, zustand);
    const KernelDruck kern(zustand);
    a.bohrungen = kern.Bohrungen();
    a.schritte = 0;
    a.auswertungen = 0;
    Schritte(zustand, [&](float t) {
        ++a.schritte;
        a.auswertungen += kern.Auswertungen(t);
    });
    return true;
}

bool FuerNumpySchreiben(const Arbeitslast& a, const std::string& pfad, std::string& fehler)
{
    KorvelinRecord zustand;
    Laufzustand(a.vorlage, zustand);
    const KernelDruck kern(zustand);
    const KernelBlockDaten d = kern.Daten();
    std::ofstream out(pfad, std::ios::binary);
    if (!out) {
        fehler = pfad + ": nicht schreibbar";
        return false;
    }
    char zahl[64];
    auto z = [&](double v) {
        // 17 significant digits let a double be read back exactly. The buffer is shared, but each
        // call returns a string of its own, so several calls in one output expression do not
        // disturb each other.
        std::snprintf(zahl, sizeof zahl, "%.17g", v);
        return std::string(zahl);
    };
    out << "{\n  \"eta36\": " << z(d.eta36) << ",\n  \"F\": " << z(d.F) << ",\n  \"faktor\": " << z(d.faktor)
        << ",\n  \"T\": " << z(d.T) << ",\n  \"trend\": " << z(d.trend) << ",\n  \"start\": " << z(d.start)
        << ",\n  \"bohrungen\": [";
    for (int k = 0; k < d.nBohrungen; ++k) {
        const KernelBohrung& b = d.bohrungen[k];
        out << (k ? ",\n" : "\n") << "    {\"rr\": " << z(b.rr) << ", \"eintraege\": [";
        for (int j = b.erster; j < b.ende; ++j)
            out << (j > b.erster ? ", " : "") << "[" << z(d.eintraege[j].bisVorher) << ", "
                << z(d.eintraege[j].dq) << "]";
        out << "]}";
    }
    out << "\n  ],\n  \"zeiten\": [";
    bool erste = true;
    Schritte(zustand, [&](float t) {
        out << (erste ? "" : ", ") << z(t);
        erste = false;
    });
    out << "]\n}\n";
    return static_cast<bool>(out);
}
