#include "fit/Anpassung.h"

#include <memory>

#include "fit/Loesen.h"
#include "fit/Profil.h"
#include "fit/Statistik.h"
#include "platform/Format.h"

using namespace fit_intern;

namespace {

// The message when a measured time lies outside the model's time range;
// empty when none does.
std::string ZeitbereichFehler(const DruckModell& modell, const FitEingabe& e)
{
    const int n = static_cast<int>(e.zeit.size());
    const char* einheit = modell.Tage() ? "Tage" : "Stunden";
    int ausserhalb = 0, erster = -1;
    // Both ends of the range are allowed. The first offender is named in the message and the
    // others are merely counted.
    for (int i = 0; i < n; ++i)
        if (!(e.zeit[i] >= modell.Startzeit() && e.zeit[i] <= modell.Endzeit())) {
            ++ausserhalb;
            if (erster < 0)
                erster = i;
        }
    if (ausserhalb == 0)
        return {};
    if (ausserhalb == 1)
        return Format("Der %d. Meßwert (Zeit %g %s) liegt außerhalb des gerechneten Zeitbereichs von %g bis "
                      "%g %s.",
            erster + 1, e.zeit[erster], einheit, modell.Startzeit(), modell.Endzeit(), einheit);
    return Format("Der %d. Meßwert (Zeit %g %s) liegt außerhalb des gerechneten Zeitbereichs von %g bis %g "
                  "%s; %d Meßwerte liegen außerhalb.",
        erster + 1, e.zeit[erster], einheit, modell.Startzeit(), modell.Endzeit(), einheit, ausserhalb);
}

// Why the fit is refused before it starts; empty when the input can be fitted.
std::string EingabeFehler(const DruckModell& modell, const FitEingabe& e)
{
    const int n = static_cast<int>(e.zeit.size());
    const int p = static_cast<int>(e.frei.size());
    if (n == 0)
        return "Es sind keine Meßwerte gegeben: ohne Meßwerte kann nichts angepaßt werden.";
    if (p == 0)
        return "Es ist kein Parameter zum Anpassen genannt.";
    // At least one degree of freedom must remain, because the variance is divided by n - p: three
    // free parameters need four points.
    if (n < p + 1)
        return Format(
            "Zu wenige Meßwerte: %d Punkte für %d freie Parameter, nötig sind mindestens %d.", n, p, p + 1);
    std::string grund = ZeitbereichFehler(modell, e);
    if (!grund.empty())
        return grund;
    // Repeats the parser's check for inputs whose parameter list was not built by
    // FitParameterLesen.
    for (const FitParameter& q : e.frei)
        if (q.groesse == FitGroesse::Abstand) {
            grund = modell.AbstandNichtAnpassbar(q.bohrung);
            if (!grund.empty())
                return grund;
        }
    // Later loops take their length from the times and index the pressures with it.
    if (e.zeit.size() != e.druck.size())
        return "Zeiten und Drücke der Meßwerte sind verschieden viele.";
    return {};
}

} // namespace

FitErgebnis Anpassen(const DruckModell& modell, const FitEingabe& e)
{
    FitErgebnis r;
    r.punkte = static_cast<int>(e.zeit.size());
    r.werte = modell.Werte();
    r.meldung = EingabeFehler(modell, e);
    if (!r.meldung.empty())
        return r;

    // Told apart at the start, or refused before any iteration.
    r.meldung = Singulaer(JacobiEigen(modell, modell.Werte(), e), e.frei, nullptr);
    if (!r.meldung.empty()) {
        r.status = FitStatus::Singulaer;
        return r;
    }

    std::unique_ptr<Aufgabe> aufgabe;
    Loesung l = LoesenMitRueckfall(modell, e, aufgabe, r.linearEliminiert);
    r.modellAuswertungen = aufgabe->modellAuswertungen;
    r.jacobiAuswertungen = aufgabe->jacobiAuswertungen;
    r.eiAuswertungen = aufgabe->eiAuswertungen;
    r.iterationen = l.ceres ? l.summary.num_successful_steps + l.summary.num_unsuccessful_steps : 0;
    r.abbruchgrund = l.ceres ? Abbruchgrund(l.summary)
                             : "Nur Startdruck und Drucktrend sind frei: sie sind exakt gelöst (lineare "
                               "Ausgleichsrechnung).";
    if (OhneLoesung(l, r))
        return r;
    // The free parameters not on a bound optimised to the bounded optimum.
    if (!GrenzenNachloesen(modell, e, *aufgabe, l, r))
        return r;
    r.werte = l.werte;

    RestStatistik(modell, e, static_cast<int>(e.frei.size()), r);
    Eigen::MatrixXd kov;
    r.meldung = Singulaer(JacobiEigen(modell, r.werte, e), e.frei, &kov);
    if (!r.meldung.empty()) {
        r.status = FitStatus::Singulaer;
        return r;
    }
    ParameterStatistik(modell, e, *aufgabe, kov, r);
    if (e.profile)
        ProfilBereiche(modell, e, *aufgabe, r);
    Abgeleitete(modell, e, *aufgabe, kov, r);
    Bewerten(modell, e, *aufgabe, r);
    if (e.weiter && !e.weiter(e.maxIterationen, r.rss)) {
        r.status = FitStatus::Abgebrochen;
        r.meldung = "Die Anpassung wurde abgebrochen.";
        return r;
    }
    r.status = FitStatus::Konvergiert;
    return r;
}
