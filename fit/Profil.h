#pragma once
// The bounded optimum and the profile of the residual sum of squares: the
// solver run again with some parameters held (on their bounds, or at the
// values a profile asks for).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <atomic>
#include <functional>
#include <thread>

#include <Eigen/Dense>

#include "fit/Loesen.h"

namespace fit_intern {

// Cancelling profiles spread over the kernel's threads: FitEingabe::weiter is
// asked on the thread that started the fit only (as the solver asks it);
// once it says stop, every side stops.
class ProfilAbbruch {
public:
    explicit ProfilAbbruch(const FitEingabe& e)
        : m_weiter(e.weiter)
        , m_max(e.maxIterationen)
        , m_rufer(std::this_thread::get_id())
    {
    }
    bool Jetzt() const
    {
        if (!m_ja.load() && m_weiter && std::this_thread::get_id() == m_rufer && !m_weiter(m_max, 0.0))
            m_ja.store(true);
        return m_ja.load();
    }

private:
    const std::function<bool(int, double)>& m_weiter;
    int m_max;
    std::thread::id m_rufer;
    mutable std::atomic<bool> m_ja { false };
};

// The residual sum of squares of the model at w.
double Rss(const DruckModell& modell, const ModellWerte& w, const FitEingabe& e);

// Whether p's value in w lies on its lower (-1) or upper (+1) bound within
// 1e-9 relative; 0 when it does not.
int AufGrenze(const Aufgabe& a, const FitParameter& p, const ModellWerte& w);

// After a solution l of e: while parameters end on a bound, they are held
// there and the others solved again from l; a held one whose gradient
// points inwards is set free again. l.werte becomes the bounded optimum;
// the evaluations are added to the counts in r. False (with status and
// message in r) when a run is cancelled or fails.
bool GrenzenNachloesen(
    const DruckModell& modell, const FitEingabe& e, const Aufgabe& a, Loesung& l, FitErgebnis& r);

// The parameters held at values, the others of e minimised within their
// bounds from start: the profiled sum of squares (NaN when the solver
// gives none); loesung gets the values there.
double ProfilRss(const DruckModell& modell, const FitEingabe& e,
    const std::vector<std::pair<FitParameter, double>>& gehalten, const ModellWerte& start,
    ModellWerte* loesung);

// The profile intervals of every parameter and their notes, into r (after
// ParameterStatistik).
void ProfilBereiche(const DruckModell& modell, const FitEingabe& e, const Aufgabe& a, FitErgebnis& r);

// The side of a profile interval: from s0 (where f < 0) towards sGrenze in
// steps growing from schritt, the root of f; sGrenze (amRand set) when f
// stays below 0 up to it.
double ProfilSeite(
    const std::function<double(double)>& f, double s0, double schritt, double sGrenze, bool& amRand);

// The transmissibility, storage and diffusivity with their standard errors
// (delta method on kov, the covariance up to the variance) and profile
// intervals, each when a parameter it depends on is free; into r.abgeleitet.
void Abgeleitete(const DruckModell& modell, const FitEingabe& e, const Aufgabe& a, const Eigen::MatrixXd& kov,
    FitErgebnis& r);

// The verdict and its notes: bounds reached, pairs that cannot be told apart
// (correlation over the parameters not on a bound), high autocorrelation
// (with the widened intervals).
void Bewerten(const DruckModell& modell, const FitEingabe& e, const Aufgabe& a, FitErgebnis& r);

} // namespace fit_intern
