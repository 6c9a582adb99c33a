#include "analysis/Auslegung.h"

#include <algorithm>
#include <cmath>

#include "core/kernel/Ei.h"
#include "core/kernel/Konstanten.h"
#include "platform/Format.h"

namespace {

using namespace analyse;

Empfindlichkeit Empfindlichkeiten(const DruckModell& m, const std::vector<double>& t)
{
    Empfindlichkeit e;
    ModellSpalten spalten;
    spalten.lnK = true;
    spalten.lnPhiC = true;
    ModellAuswertung a;
    m.Auswerten(t.data(), static_cast<int>(t.size()), spalten, a);
    e.t = t;
    e.dLnK = a.dLnK;
    e.dLnPhiC = a.dLnPhiC;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (std::fabs(e.dLnK[i]) > std::fabs(e.maxLnK)) {
            e.maxLnK = e.dLnK[i];
            e.tMaxLnK = t[i];
        }
        if (std::fabs(e.dLnPhiC[i]) > std::fabs(e.maxLnPhiC)) {
            e.maxLnPhiC = e.dLnPhiC[i];
            e.tMaxLnPhiC = t[i];
        }
        sab += e.dLnK[i] * e.dLnPhiC[i];
        saa += e.dLnK[i] * e.dLnK[i];
        sbb += e.dLnPhiC[i] * e.dLnPhiC[i];
    }
    e.korrelation = saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
    return e;
}

// The first time the difference of the pressures with and without fault f
// exceeds the limit, on the grid and then by bisection between grid points.
StoerungsSicht Stoerungssicht(const KorvelinRecord& rec, int f, const std::vector<double>& t, double grenze)
{
    StoerungsSicht s;
    s.stoerung = f;
    const DruckModell mit(rec, f), ohne(rec, f - 1);
    ModellAuswertung a, b;
    mit.Auswerten(t.data(), static_cast<int>(t.size()), ModellSpalten(), a);
    ohne.Auswerten(t.data(), static_cast<int>(t.size()), ModellSpalten(), b);
    for (size_t i = 0; i < t.size(); ++i)
        if (std::fabs(a.druck[i] - b.druck[i]) > grenze) {
            double lo = i > 0 ? t[i - 1] : t[i], hi = t[i];
            for (int k = 0; k < 60 && hi - lo > 1e-12 * std::max(1.0, std::fabs(hi)); ++k) {
                const double mitte = 0.5 * (lo + hi);
                (std::fabs(mit.Druck(mitte) - ohne.Druck(mitte)) > grenze ? hi : lo) = mitte;
            }
            s.erkennbar = true;
            s.zeit = hi;
            return s;
        }
    return s;
}

// The farthest fault the run would see, and the least changes of k and
// phi c. The fault is parallel to the line between pulse well 1 and the
// observation well, at d from both: its image lies sqrt(r^2 + 4 d^2) away.
// Its largest effect falls with the distance; the distance where it is
// 3 delta is found by stepping out by a factor and then by bisection.
Sichtweite SichtOhneStoerung(const DruckModell& modell, const KorvelinRecord& rec,
    const std::vector<double>& te, const Empfindlichkeit& e, double grenze)
{
    Sichtweite s;
    const ModellBohrung& b = modell.Bohrungen()[0];
    const double r = modell.Werte().abstand[0];
    auto sichtbar = [&](double rho) { return SpiegelGroesstwert(modell, b, rec, rho, te) > grenze; };
    if (std::fabs(e.maxLnK) > 0)
        s.relK = grenze / std::fabs(e.maxLnK);
    if (std::fabs(e.maxLnPhiC) > 0)
        s.relPhiC = grenze / std::fabs(e.maxLnPhiC);
    s.ok = true;
    if (!sichtbar(r))
        return s;
    double lo = r, hi = 1.5 * r;
    for (int i = 0; i < 200 && sichtbar(hi); ++i) {
        lo = hi;
        hi *= 1.5;
    }
    for (int i = 0; i < 60 && hi - lo > 1e-9 * hi; ++i) {
        const double mitte = std::sqrt(lo * hi);
        (sichtbar(mitte) ? lo : hi) = mitte;
    }
    s.spiegelabstand = lo;
    s.stoerungsabstand = 0.5 * std::sqrt(std::max(0.0, lo * lo - r * r));
    return s;
}

// One sentence per design figure.
std::vector<std::string> Saetze(const PulsanalyseErgebnis& e)
{
    std::vector<std::string> z;
    const char* einheit = e.tage ? "Tagen" : "Stunden";
    const double grenze = 3 * e.aufloesung;
    const Sichtweite& s = e.sicht;
    if (s.stoerungsabstand > 0)
        z.push_back(Format("Eine gerade dichte Störung, parallel zur Verbindungslinie der 1. Bohrung mit der "
                           "Beobachtungsbohrung, wird bis zu einem Abstand von %.1f m von beiden Bohrungen "
                           "innerhalb des Laufs erkannt (ihr Spiegelbild hebt den Druck dann um %.6g bar).",
            s.stoerungsabstand, grenze));
    else
        z.push_back(
            Format("Eine gerade dichte Störung wird in keinem Abstand innerhalb des Laufs mit %.6g bar "
                   "erkannt.",
                grenze));
    z.push_back(Format("Eine Änderung der Permeabilität um %.3g %% ändert den Druck innerhalb des Laufs um "
                       "%.6g bar und wird damit gerade erkannt.",
        100 * s.relK, grenze));
    z.push_back(
        Format("Eine Änderung von Porosität mal Kompressibilität um %.3g %% ändert den Druck innerhalb "
               "des Laufs um %.6g bar und wird damit gerade erkannt.",
            100 * s.relPhiC, grenze));
    for (const StoerungsSicht& f : e.stoerungen)
        z.push_back(f.erkennbar
                ? Format("Die %d. Störung wird nach %.4f %s erkannt.", f.stoerung, f.zeit, einheit)
                : Format("Die %d. Störung wird innerhalb des Laufs nicht erkannt.", f.stoerung));
    z.push_back(
        Format("Der Untersuchungsradius (%.1f m) und der größte Abstand einer erkennbaren Störung "
               "(%.1f m) sind verschieden: der Radius ist die Entfernung, bis zu der sich der Druck bis "
               "zum Ende ausbreitet (u = 1), unabhängig von Rate und Meßgerät; eine Störung zeigt sich "
               "erst, wenn ihr Spiegelbild, gut doppelt so weit von der Beobachtungsbohrung entfernt, "
               "dort den Druck um %.6g bar ändert, und das hängt von der Rate und der Auflösung ab.",
            e.untersuchungsradius, s.stoerungsabstand, grenze));
    return z;
}

} // namespace

double analyse::SpiegelGroesstwert(const DruckModell& modell, const ModellBohrung& b,
    const KorvelinRecord& rec, double rho, const std::vector<double>& t)
{
    const ModellWerte& w = modell.Werte();
    const double F = rec.m_bTage ? kStundenProTag : 1.0;
    const double phiC = w.porositaet * w.kompressibilitaet;
    const double faktor = kDruckFaktor * rec.m_fFormationsvolumenfaktor * rec.m_fViskositaet
        / (w.permeabilitaet * rec.m_fMaechtigkeit);
    const double uFaktor
        = rho * rho * phiC * rec.m_fViskositaet / (4 * kDiffusivitaet * w.permeabilitaet * F);
    double groesst = 0;
    for (double z : t) {
        double dp = 0;
        for (size_t j = 0; j < b.zeit.size() && j < b.dq.size(); ++j)
            if (z > b.zeit[j])
                dp += b.dq[j] * kernel_ei::Ei(uFaktor / (z - b.zeit[j]));
        groesst = std::max(groesst, std::fabs(faktor * dp));
    }
    return groesst;
}

// Time to the peak per pulse well, the radius of investigation, when each
// fault shows, the sensitivities and the notes on what the figures assume.
void analyse::Auslegung(PulsanalyseErgebnis& erg, const DruckModell& modell, const KorvelinRecord& rec,
    const std::vector<double>& t, double aufloesung)
{
    const ModellWerte& w = modell.Werte();
    const double F = rec.m_bTage ? kStundenProTag : 1.0;
    const double phiC = w.porositaet * w.kompressibilitaet;
    for (int N = 0; N < modell.Pulsbohrungen(); ++N) {
        const double r = w.abstand[static_cast<size_t>(N)];
        erg.tPeak.push_back(phiC * rec.m_fViskositaet * r * r / (4 * kDiffusivitaet * w.permeabilitaet) / F);
    }
    // r = sqrt(4 eta' t); sqrt(4 kDiffusivitaet) is 12, exactly.
    erg.untersuchungsradius = std::sqrt(4 * kDiffusivitaet)
        * std::sqrt(w.permeabilitaet * modell.Endzeit() * F / (phiC * rec.m_fViskositaet));
    for (int f = 1; f <= modell.Stoerungen(); ++f)
        erg.stoerungen.push_back(Stoerungssicht(rec, f, t, 3 * aufloesung));
    // The sensitivities on at most 4001 points of the grid.
    std::vector<double> te;
    const size_t schritt = std::max<size_t>(1, (t.size() + 3999) / 4000);
    for (size_t i = 0; i < t.size(); i += schritt)
        te.push_back(t[i]);
    if (te.back() != t.back())
        te.push_back(t.back());
    erg.empfindlichkeit = Empfindlichkeiten(modell, te);
    erg.sicht = SichtOhneStoerung(modell, rec, te, erg.empfindlichkeit, 3 * aufloesung);
    erg.saetze = Saetze(erg);

    if (modell.Pulsbohrungen() > 1)
        erg.hinweise.push_back("Die Pulse sind die der 1. Bohrung; die Pulse weiterer Bohrungen gegen den "
                               "Hintergrund der anderen werden nicht getrennt ausgewertet.");
    if (modell.Stoerungen() > 0)
        erg.hinweise.push_back("Die Umrechnung der harmonischen Antwort in k und phi*c nimmt eine "
                               "unbegrenzte Lagerstätte an (ohne Störungen).");
}
