#include "fit/Loesen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

#include <glog/logging.h>

#include "platform/Format.h"

namespace fit_intern {

namespace {

class Kosten : public ceres::CostFunction {
public:
    explicit Kosten(const Aufgabe& a)
        : m_a(a)
    {
        set_num_residuals(a.Punkte());
        mutable_parameter_block_sizes()->push_back(static_cast<int32_t>(a.IterierteParameter().size()));
    }
    bool Evaluate(double const* const* x, double* rest, double** jac) const override
    {
        return m_a.Auswerten(x[0], rest, jac ? jac[0] : nullptr, nullptr);
    }

private:
    const Aufgabe& m_a;
};

class Rueckmeldung : public ceres::IterationCallback {
public:
    explicit Rueckmeldung(const std::function<bool(int, double)>& weiter)
        : m_weiter(weiter)
    {
    }
    ceres::CallbackReturnType operator()(const ceres::IterationSummary& s) override
    {
        if (m_weiter && !m_weiter(s.iteration, 2 * s.cost)) {
            abgebrochen = true;
            return ceres::SOLVER_ABORT;
        }
        return ceres::SOLVER_CONTINUE;
    }
    bool abgebrochen = false;

private:
    const std::function<bool(int, double)>& m_weiter;
};

bool AusserhalbGrenzen(const Aufgabe& a, const ModellWerte& w)
{
    for (const FitParameter& p : a.LineareParameter()) {
        double lo, hi;
        a.Grenzen(p, lo, hi);
        const double v = p.Wert(w);
        if (!(v >= lo && v <= hi))
            return true;
    }
    return false;
}

// The solver library logs through glog straight to stderr (a block of text
// when a residual is not finite); the program's messages say what matters,
// in German. Only a fatal check, which ends the process anyway, stays.
void LoeserProtokollAus()
{
    static std::once_flag einmal;
    std::call_once(einmal, [] {
        FLAGS_minloglevel = google::GLOG_FATAL;
        FLAGS_stderrthreshold = google::GLOG_FATAL;
        FLAGS_logtostderr = false;
        FLAGS_alsologtostderr = false;
    });
}

} // namespace

std::string Abbruchgrund(const ceres::Solver::Summary& s)
{
    const std::string& m = s.message;
    if (m.rfind("Function tolerance", 0) == 0)
        return "Die Summe der Fehlerquadrate ändert sich nicht mehr (relative Änderung unter 1e-14).";
    if (m.rfind("Parameter tolerance", 0) == 0)
        return "Die Parameter ändern sich nicht mehr (relative Änderung unter 1e-12).";
    if (m.rfind("Gradient tolerance", 0) == 0)
        return "Der Gradient der Fehlerquadratsumme verschwindet (unter 1e-14).";
    if (s.termination_type == ceres::NO_CONVERGENCE)
        return Format("Die Höchstzahl von %d Iterationen ist erreicht.",
            s.iterations.empty() ? 0 : s.iterations.back().iteration);
    if (m.rfind("Minimum trust region radius", 0) == 0)
        return "Der Vertrauensbereich des Lösers ist auf sein Minimum geschrumpft: kein Schritt verbessert "
               "die "
               "Anpassung mehr.";
    if (s.termination_type == ceres::FAILURE)
        return Fehlschlag(s);
    // Ceres' own texts are English and reach the report: none is passed on.
    return "Der Löser hat angehalten.";
}

std::string Fehlschlag(const ceres::Solver::Summary& s)
{
    const std::string& m = s.message;
    if (s.termination_type != ceres::FAILURE)
        return "An der Lösung läßt sich der Druck nicht berechnen.";
    if (m.find("evaluation failed") != std::string::npos)
        return "An den Startwerten läßt sich der Druck nicht berechnen.";
    if (m.find("consecutive invalid steps") != std::string::npos)
        return "Zu viele Schritte nacheinander führten zu Werten, an denen sich der Druck nicht berechnen "
               "läßt.";
    if (m.find("inear solver") != std::string::npos)
        return "Das lineare Gleichungssystem eines Schritts ließ sich nicht lösen.";
    return "Der Löser hat mit einem Fehler angehalten.";
}

Loesung Loesen(const Aufgabe& a, const FitEingabe& e)
{
    Loesung l;
    const std::vector<Iteriert>& it = a.IterierteParameter();
    const ModellWerte& start = a.Start();
    l.x.resize(it.size());
    for (size_t k = 0; k < it.size(); ++k) {
        const double v = std::clamp(it[k].p.Wert(start), it[k].lo, it[k].hi);
        l.x[k] = a.Nach(it[k], v);
    }
    if (!it.empty()) {
        ceres::Problem::Options po;
        ceres::Problem problem(po);
        problem.AddResidualBlock(new Kosten(a), nullptr, l.x.data());
        for (size_t k = 0; k < it.size(); ++k) {
            const int i = static_cast<int>(k);
            if (it[k].log) {
                if (it[k].lo > 0)
                    problem.SetParameterLowerBound(l.x.data(), i, std::log(it[k].lo));
                if (std::isfinite(it[k].hi))
                    problem.SetParameterUpperBound(l.x.data(), i, std::log(it[k].hi));
            } else {
                problem.SetParameterLowerBound(l.x.data(), i, it[k].lo);
                problem.SetParameterUpperBound(l.x.data(), i, it[k].hi);
            }
        }
        ceres::Solver::Options o;
        o.linear_solver_type = ceres::DENSE_QR;
        o.max_num_iterations = e.maxIterationen;
        o.function_tolerance = 1e-14;
        o.parameter_tolerance = 1e-12;
        o.gradient_tolerance = 1e-14;
        o.num_threads = 1;
        o.logging_type = ceres::SILENT;
        o.minimizer_progress_to_stdout = false;
        Rueckmeldung r(e.weiter);
        o.callbacks.push_back(&r);
        LoeserProtokollAus();
        ceres::Solve(o, &problem, &l.summary);
        l.ceres = true;
        l.abgebrochen = r.abgebrochen;
        l.fehlgeschlagen = l.summary.termination_type == ceres::FAILURE;
    }
    std::vector<double> rest(static_cast<size_t>(a.Punkte()));
    std::vector<double> linear;
    if (!a.Auswerten(l.x.data(), rest.data(), nullptr, &linear))
        l.fehlgeschlagen = true;
    l.werte = a.WerteVon(l.x.data());
    for (size_t k = 0; k < a.LineareParameter().size(); ++k)
        a.LineareParameter()[k].Setzen(l.werte, linear[k]);
    return l;
}

Loesung LoesenMitRueckfall(
    const DruckModell& modell, const FitEingabe& e, std::unique_ptr<Aufgabe>& aufgabe, bool& linearEliminiert)
{
    aufgabe = std::make_unique<Aufgabe>(modell, e, true);
    Loesung l = Loesen(*aufgabe, e);
    linearEliminiert = !aufgabe->LineareParameter().empty();
    if (!l.abgebrochen && !l.fehlgeschlagen && AusserhalbGrenzen(*aufgabe, l.werte)) {
        const int m = aufgabe->modellAuswertungen, j = aufgabe->jacobiAuswertungen;
        const int64_t ei = aufgabe->eiAuswertungen;
        aufgabe = std::make_unique<Aufgabe>(modell, e, false);
        aufgabe->modellAuswertungen = m;
        aufgabe->jacobiAuswertungen = j;
        aufgabe->eiAuswertungen = ei;
        l = Loesen(*aufgabe, e);
        linearEliminiert = false;
    }
    return l;
}

bool OhneLoesung(const Loesung& l, FitErgebnis& r)
{
    if (l.abgebrochen) {
        r.status = FitStatus::Abgebrochen;
        r.meldung = "Die Anpassung wurde abgebrochen.";
        return true;
    }
    if (l.fehlgeschlagen) {
        r.status = FitStatus::NichtKonvergiert;
        r.meldung = "Die Anpassung ist gescheitert: "
            + (l.ceres ? Fehlschlag(l.summary)
                       : std::string("An der Lösung läßt sich der Druck nicht berechnen."));
        return true;
    }
    if (l.ceres && l.summary.termination_type != ceres::CONVERGENCE) {
        r.status = FitStatus::NichtKonvergiert;
        r.meldung = Format("Die Anpassung konvergiert nicht: %s", r.abbruchgrund.c_str());
        return true;
    }
    return false;
}

} // namespace fit_intern
