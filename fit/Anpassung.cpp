#include "fit/Anpassung.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <Eigen/Dense>
#include <boost/math/distributions/students_t.hpp>
#include <ceres/ceres.h>
#include <glog/logging.h>

#include "platform/Format.h"

// --- parameters ---------------------------------------------------------

namespace {

// The parameters other than the distances (one per well, handled beside
// them), in the order of FitGroesse: the JSON name, the place in the
// model's values, the bounds and the record's field.
struct Feld {
    const char* name;
    double ModellWerte::*wert;
    double (FitGrenzen::*grenzen)[2];
    float KorvelinRecord::*record;
};

const Feld kFelder[] = {
    { "Permeabilitaet", &ModellWerte::permeabilitaet, &FitGrenzen::permeabilitaet,
        &KorvelinRecord::m_fPermeabilitaet },
    { "Porositaet", &ModellWerte::porositaet, &FitGrenzen::porositaet, &KorvelinRecord::m_fPorositaet },
    { "Kompressibilitaet", &ModellWerte::kompressibilitaet, &FitGrenzen::kompressibilitaet,
        &KorvelinRecord::m_fKompressibilitaet },
    { "Startdruck", &ModellWerte::startdruck, &FitGrenzen::startdruck, &KorvelinRecord::m_fStartdruck },
    { "Drucktrend", &ModellWerte::drucktrend, &FitGrenzen::drucktrend, &KorvelinRecord::m_fDrucktrend },
};
static_assert(std::size(kFelder) == static_cast<size_t>(FitGroesse::Abstand));

// The field of a parameter that is not a distance.
const Feld& FeldVon(FitGroesse g)
{
    return kFelder[static_cast<size_t>(g)];
}

} // namespace

std::string FitParameter::Name() const
{
    if (groesse == FitGroesse::Abstand)
        return Format("Abstand.%d", bohrung);
    return FeldVon(groesse).name;
}

double FitParameter::Wert(const ModellWerte& w) const
{
    if (groesse == FitGroesse::Abstand)
        return w.abstand.at(static_cast<size_t>(bohrung - 1));
    return w.*FeldVon(groesse).wert;
}

void FitParameter::Setzen(ModellWerte& w, double wert) const
{
    if (groesse == FitGroesse::Abstand)
        w.abstand.at(static_cast<size_t>(bohrung - 1)) = wert;
    else
        w.*FeldVon(groesse).wert = wert;
}

namespace {

// The model's columns that the derivative in the parameter needs.
void SpalteVerlangen(const FitParameter& p, ModellSpalten& spalten)
{
    if (p.groesse == FitGroesse::Permeabilitaet)
        spalten.lnK = true;
    else if (p.groesse == FitGroesse::Porositaet || p.groesse == FitGroesse::Kompressibilitaet)
        spalten.lnPhiC = true;
    else if (p.groesse == FitGroesse::Abstand)
        spalten.abstand.push_back(p.bohrung);
}

// d p / d of the parameter at the i-th time (zeit), in its own unit or, with
// logRaum, in its logarithm; wert is its value, abstand the index of its
// column among the distances.
double Ableitung(const FitParameter& p, const ModellAuswertung& a, size_t abstand, int i, double zeit,
    double wert, bool logRaum)
{
    switch (p.groesse) {
    case FitGroesse::Permeabilitaet:
        return logRaum ? a.dLnK[i] : a.dLnK[i] / wert;
    case FitGroesse::Porositaet:
    case FitGroesse::Kompressibilitaet:
        return logRaum ? a.dLnPhiC[i] : a.dLnPhiC[i] / wert;
    case FitGroesse::Startdruck:
        return logRaum ? wert : 1;
    case FitGroesse::Drucktrend:
        return zeit;
    case FitGroesse::Abstand:
        return logRaum ? a.dAbstand[abstand][i] * wert : a.dAbstand[abstand][i];
    }
    return 0;
}

const char* const kNamen
    = "Permeabilitaet, Porositaet, Kompressibilitaet, Startdruck, Drucktrend und Abstand.N";

std::string Ohne(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    const auto b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool Linear(FitGroesse g)
{
    return g == FitGroesse::Startdruck || g == FitGroesse::Drucktrend;
}

} // namespace

bool FitParameterLesen(
    const std::string& liste, const DruckModell& modell, std::vector<FitParameter>& frei, std::string& fehler)
{
    frei.clear();
    size_t pos = 0;
    while (true) {
        const size_t komma = liste.find(',', pos);
        const std::string name
            = Ohne(liste.substr(pos, komma == std::string::npos ? std::string::npos : komma - pos));
        FitParameter p;
        if (name.empty()) {
            fehler
                = Format("In der Liste der freien Parameter \"%s\" fehlt ein Name; anpassen lassen sich %s.",
                    liste.c_str(), kNamen);
            return false;
        } else if (const auto f = std::find_if(
                       std::begin(kFelder), std::end(kFelder), [&](const Feld& k) { return name == k.name; });
                   f != std::end(kFelder)) {
            p.groesse = static_cast<FitGroesse>(f - std::begin(kFelder));
        } else if (name.rfind("Abstand.", 0) == 0 && name.size() > 8 && name.size() <= 10
            && name.find_first_not_of("0123456789", 8) == std::string::npos) {
            p.groesse = FitGroesse::Abstand;
            p.bohrung = std::stoi(name.substr(8));
            const std::string grund = modell.AbstandNichtAnpassbar(p.bohrung);
            if (!grund.empty()) {
                fehler = grund;
                return false;
            }
        } else {
            fehler = Format("Unbekannter Parameter \"%s\": anpassen lassen sich %s.", name.c_str(), kNamen);
            return false;
        }
        for (const FitParameter& q : frei)
            if (q.Name() == p.Name()) {
                fehler = Format("Der Parameter %s ist zweimal genannt.", name.c_str());
                return false;
            }
        frei.push_back(p);
        if (komma == std::string::npos)
            break;
        pos = komma + 1;
    }
    const auto hat = [&](FitGroesse g) {
        return std::any_of(frei.begin(), frei.end(), [g](const FitParameter& p) { return p.groesse == g; });
    };
    if (hat(FitGroesse::Porositaet) && hat(FitGroesse::Kompressibilitaet)) {
        fehler
            = "Porositaet und Kompressibilitaet können nicht zusammen angepaßt werden: nur ihr Produkt geht "
              "in den Druck ein.";
        return false;
    }
    return true;
}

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

double StudentT(double p, int freiheitsgrade)
{
    const boost::math::students_t verteilung(freiheitsgrade);
    return boost::math::quantile(verteilung, p);
}

void FitUebernehmen(const FitErgebnis& ergebnis, KorvelinRecord& rec)
{
    for (const FitParameterErgebnis& p : ergebnis.parameter) {
        const auto f = static_cast<float>(p.wert);
        if (p.parameter.groesse != FitGroesse::Abstand)
            rec.*FeldVon(p.parameter.groesse).record = f;
        else if (p.parameter.bohrung >= 1 && p.parameter.bohrung <= KorvelinRecord::kMaxPulsbohrungen)
            rec.m_fAbstand[p.parameter.bohrung - 1] = f;
    }
}

// --- the problem ----------------------------------------------------------

namespace {

// One parameter as the solver iterates it: in log space when it is
// positive.
struct Iteriert {
    FitParameter p;
    bool log = true;
    double lo = 0, hi = 0; // bounds in own units
};

class Aufgabe {
public:
    Aufgabe(const DruckModell& modell, const FitEingabe& e, bool eliminieren)
        : m_modell(modell)
        , m_e(e)
        , m_n(static_cast<int>(e.zeit.size()))
    {
        for (const FitParameter& p : e.frei) {
            if (eliminieren && Linear(p.groesse)) {
                m_linear.push_back(p);
                continue;
            }
            Iteriert it;
            it.p = p;
            it.log = p.groesse != FitGroesse::Drucktrend;
            Grenzen(p, it.lo, it.hi);
            m_iteriert.push_back(it);
        }
        // An orthonormal basis of the columns of the eliminated parameters
        // (1 and t), by modified Gram-Schmidt in a fixed order, with R so
        // that the coefficients can be recovered.
        for (const FitParameter& p : m_linear) {
            std::vector<double> s(static_cast<size_t>(m_n));
            for (int i = 0; i < m_n; ++i)
                s[i] = p.groesse == FitGroesse::Startdruck ? 1.0 : e.zeit[i];
            std::vector<double> r(m_linear.size(), 0.0);
            for (size_t k = 0; k < m_q.size(); ++k) {
                r[k] = Punkt(m_q[k], s);
                for (int i = 0; i < m_n; ++i)
                    s[i] -= r[k] * m_q[k][i];
            }
            const double norm = std::sqrt(Punkt(s, s));
            r[m_q.size()] = norm;
            for (double& x : s)
                x = norm > 0 ? x / norm : 0.0;
            m_q.push_back(std::move(s));
            m_r.push_back(r);
        }
    }

    void Grenzen(const FitParameter& p, double& lo, double& hi) const
    {
        const FitGrenzen& g = m_e.grenzen;
        const double* b = p.groesse == FitGroesse::Abstand ? g.abstand : g.*FeldVon(p.groesse).grenzen;
        lo = b[0];
        hi = b[1];
        if (p.groesse == FitGroesse::Abstand)
            lo = std::max(lo, m_modell.AbstandMinimum(p.bohrung));
    }

    const std::vector<Iteriert>& IterierteParameter() const { return m_iteriert; }
    const std::vector<FitParameter>& LineareParameter() const { return m_linear; }
    int Punkte() const { return m_n; }
    const ModellWerte& Start() const { return m_modell.Werte(); }

    // Solver space from values and back.
    double Nach(const Iteriert& it, double wert) const { return it.log ? std::log(wert) : wert; }
    double Von(const Iteriert& it, double x) const { return it.log ? std::exp(x) : x; }

    ModellWerte WerteVon(const double* x) const
    {
        ModellWerte w = m_modell.Werte();
        for (size_t i = 0; i < m_iteriert.size(); ++i)
            m_iteriert[i].p.Setzen(w, Von(m_iteriert[i], x[i]));
        for (const FitParameter& p : m_linear)
            p.Setzen(w, 0.0);
        return w;
    }

    // Residuals (and their Jacobian, row-major n x m) at x; the eliminated
    // parameters' values go to linear when asked for. False when the model
    // cannot take the values.
    bool Auswerten(const double* x, double* rest, double* jac, std::vector<double>* linear) const
    {
        ++modellAuswertungen;
        if (jac)
            ++jacobiAuswertungen;
        const ModellWerte w = WerteVon(x);
        DruckModell& m = m_arbeit;
        try {
            m.SetzeWerte(w);
        } catch (const std::invalid_argument&) {
            return false;
        }
        ModellSpalten spalten;
        if (jac)
            for (const Iteriert& it : m_iteriert)
                SpalteVerlangen(it.p, spalten);
        m.Auswerten(m_e.zeit.data(), m_n, spalten, m_a);
        // The count depends on the times alone.
        if (m_eiJeAuswertung < 0)
            m_eiJeAuswertung = m.EiAuswertungen(m_e.zeit.data(), m_n);
        eiAuswertungen += m_eiJeAuswertung;
        for (int i = 0; i < m_n; ++i)
            rest[i] = m_e.druck[i] - m_a.druck[i];
        std::vector<double> c;
        Projizieren(rest, &c);
        if (linear)
            *linear = c;
        if (!jac)
            return std::all_of(rest, rest + m_n, [](double r) { return std::isfinite(r); });

        const size_t mm = m_iteriert.size();
        std::vector<double> spalte(static_cast<size_t>(m_n));
        size_t abstand = 0;
        for (size_t k = 0; k < mm; ++k) {
            const Iteriert& it = m_iteriert[k];
            const double wert = it.p.Wert(w);
            for (int i = 0; i < m_n; ++i)
                spalte[i] = -Ableitung(it.p, m_a, abstand, i, m_e.zeit[i], wert, it.log);
            if (it.p.groesse == FitGroesse::Abstand)
                ++abstand;
            Projizieren(spalte.data(), nullptr);
            for (int i = 0; i < m_n; ++i)
                jac[static_cast<size_t>(i) * mm + k] = spalte[i];
        }
        return std::all_of(rest, rest + m_n, [](double r) { return std::isfinite(r); })
            && std::all_of(
                jac, jac + static_cast<size_t>(m_n) * mm, [](double r) { return std::isfinite(r); });
    }

    mutable int modellAuswertungen = 0;
    mutable int jacobiAuswertungen = 0;
    mutable int64_t eiAuswertungen = 0;

private:
    static double Punkt(const std::vector<double>& a, const std::vector<double>& b)
    {
        double s = 0;
        for (size_t i = 0; i < a.size(); ++i)
            s += a[i] * b[i];
        return s;
    }
    static double Punkt(const std::vector<double>& a, const double* b)
    {
        double s = 0;
        for (size_t i = 0; i < a.size(); ++i)
            s += a[i] * b[i];
        return s;
    }

    // v minus its part in the span of the eliminated columns; c gets the
    // coefficients of that part on the columns themselves.
    void Projizieren(double* v, std::vector<double>* c) const
    {
        const size_t q = m_q.size();
        std::vector<double> a(q);
        for (size_t k = 0; k < q; ++k) {
            a[k] = Punkt(m_q[k], v);
            for (int i = 0; i < m_n; ++i)
                v[i] -= a[k] * m_q[k][i];
        }
        if (!c)
            return;
        // B = Q R with R upper triangular (column k of R in m_r[k]):
        // solve R c = a.
        c->assign(q, 0.0);
        for (size_t k = q; k-- > 0;) {
            double s = a[k];
            for (size_t j = k + 1; j < q; ++j)
                s -= m_r[j][k] * (*c)[j];
            (*c)[k] = m_r[k][k] != 0 ? s / m_r[k][k] : 0.0;
        }
    }

    const DruckModell& m_modell;
    const FitEingabe& m_e;
    int m_n;
    std::vector<Iteriert> m_iteriert;
    std::vector<FitParameter> m_linear;
    std::vector<std::vector<double>> m_q, m_r;
    mutable DruckModell m_arbeit = m_modell;
    mutable int64_t m_eiJeAuswertung = -1;
    mutable ModellAuswertung m_a;
};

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

// Why the solver failed, in German; its own text is English.
std::string Fehlergrund(const ceres::Solver::Summary& s)
{
    if (s.termination_type != ceres::FAILURE)
        return "Das Modell ließ sich an der gefundenen Lösung nicht auswerten (kein endlicher Druck).";
    const std::string& m = s.message;
    if (m.find("evaluation failed") != std::string::npos || m.find("Residual") != std::string::npos)
        return "Das Modell ließ sich an den Startwerten nicht auswerten (kein endlicher Druck).";
    if (m.find("Jacobian") != std::string::npos || m.find("linear solver") != std::string::npos)
        return "Das Gleichungssystem des Lösers ließ sich nicht lösen.";
    return "Der Löser brach ohne Ergebnis ab.";
}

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
    if (s.termination_type == ceres::FAILURE)
        return Fehlergrund(s);
    if (s.termination_type == ceres::USER_FAILURE)
        return "Die Anpassung wurde abgebrochen.";
    return "Der Löser hat die Anpassung beendet.";
}

struct Loesung {
    std::vector<double> x; // solver space
    ModellWerte werte;
    ceres::Solver::Summary summary;
    bool ceres = false;
    bool abgebrochen = false;
    bool fehlgeschlagen = false;
};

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

// "A", "A und B", "A, B und C".
std::string Aufzaehlung(const std::vector<std::string>& namen)
{
    std::string s;
    for (size_t i = 0; i < namen.size(); ++i)
        s += (i == 0 ? "" : i + 1 == namen.size() ? " und " : ", ") + namen[i];
    return s;
}

// Refuses a singular problem: the Jacobian in own units j (n x p, column
// k for parameter k), scaled to unit columns. Empty when it is regular.
std::string Singulaer(const Eigen::MatrixXd& j, const std::vector<FitParameter>& frei, Eigen::MatrixXd* kov)
{
    const Eigen::Index p = j.cols();
    Eigen::VectorXd norm(p);
    std::vector<std::string> ohne;
    for (Eigen::Index k = 0; k < p; ++k) {
        norm[k] = j.col(k).norm();
        if (!(norm[k] > 0) || !std::isfinite(norm[k]))
            ohne.push_back(frei[k].Name());
    }
    if (!ohne.empty())
        return Format("Die Aufgabe ist singulär: %s %s sich an keiner Meßzeit auf den Druck aus.",
            Aufzaehlung(ohne).c_str(), ohne.size() == 1 ? "wirkt" : "wirken");
    const Eigen::MatrixXd js = j * norm.cwiseInverse().asDiagonal();
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(js, Eigen::ComputeThinV);
    const Eigen::VectorXd& s = svd.singularValues();
    if (s[p - 1] < 1e-9 * s[0]) {
        const Eigen::VectorXd v = svd.matrixV().col(p - 1);
        std::vector<std::string> namen;
        for (Eigen::Index k = 0; k < p; ++k)
            if (std::fabs(v[k]) > 0.1)
                namen.push_back(frei[k].Name());
        return Format("Die Aufgabe ist singulär: %s lassen sich aus diesen Meßwerten nicht voneinander "
                      "unterscheiden.",
            Aufzaehlung(namen).c_str());
    }
    if (kov) {
        // (J^T J)^-1 = D^-1 V S^-2 V^T D^-1.
        const Eigen::MatrixXd& v = svd.matrixV();
        const Eigen::VectorXd s2 = s.cwiseProduct(s).cwiseInverse();
        const Eigen::MatrixXd inner = v * s2.asDiagonal() * v.transpose();
        *kov = norm.cwiseInverse().asDiagonal() * inner * norm.cwiseInverse().asDiagonal();
    }
    return {};
}

// The Jacobian of the pressure in the parameters' own units at w.
Eigen::MatrixXd JacobiEigen(const DruckModell& basis, const ModellWerte& w, const FitEingabe& e)
{
    DruckModell m = basis;
    m.SetzeWerte(w);
    ModellSpalten sp;
    for (const FitParameter& p : e.frei)
        SpalteVerlangen(p, sp);
    const int n = static_cast<int>(e.zeit.size());
    ModellAuswertung a;
    m.Auswerten(e.zeit.data(), n, sp, a);
    Eigen::MatrixXd j(n, static_cast<Eigen::Index>(e.frei.size()));
    size_t abstand = 0;
    for (size_t k = 0; k < e.frei.size(); ++k) {
        const FitParameter& p = e.frei[k];
        const double wert = p.Wert(w);
        for (int i = 0; i < n; ++i)
            j(i, static_cast<Eigen::Index>(k)) = Ableitung(p, a, abstand, i, e.zeit[i], wert, false);
        if (p.groesse == FitGroesse::Abstand)
            ++abstand;
    }
    return j;
}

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

// The message when a measured time lies outside the model's time range;
// empty when none does.
std::string ZeitbereichFehler(const DruckModell& modell, const FitEingabe& e)
{
    const int n = static_cast<int>(e.zeit.size());
    const char* einheit = modell.Tage() ? "Tage" : "Stunden";
    int ausserhalb = 0, erster = -1;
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
    if (n < p + 1)
        return Format(
            "Zu wenige Meßwerte: %d Punkte für %d freie Parameter, nötig sind mindestens %d.", n, p, p + 1);
    std::string grund = ZeitbereichFehler(modell, e);
    if (!grund.empty())
        return grund;
    for (const FitParameter& q : e.frei)
        if (q.groesse == FitGroesse::Abstand) {
            grund = modell.AbstandNichtAnpassbar(q.bohrung);
            if (!grund.empty())
                return grund;
        }
    if (e.zeit.size() != e.druck.size())
        return "Zeiten und Drücke der Meßwerte sind verschieden viele.";
    return {};
}

// Solves with Startdruck and Drucktrend eliminated where they are free; when
// that solution leaves their bounds, once more with them iterated, the
// evaluations counted over both runs. `aufgabe` is the problem solved last.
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

// Status and message of a solver run that gave no solution; false when it did.
bool OhneLoesung(const Loesung& l, FitErgebnis& r)
{
    if (l.abgebrochen) {
        r.status = FitStatus::Abgebrochen;
        r.meldung = "Die Anpassung wurde abgebrochen.";
        return true;
    }
    if (l.fehlgeschlagen) {
        r.status = FitStatus::NichtKonvergiert;
        r.meldung = Format("Die Anpassung ist gescheitert: %s", Fehlergrund(l.summary).c_str());
        return true;
    }
    if (l.ceres && l.summary.termination_type != ceres::CONVERGENCE) {
        r.status = FitStatus::NichtKonvergiert;
        r.meldung = Format("Die Anpassung konvergiert nicht: %s", r.abbruchgrund.c_str());
        return true;
    }
    return false;
}

// Residuals at r.werte and their statistics for p free parameters.
void RestStatistik(const DruckModell& modell, const FitEingabe& e, int p, FitErgebnis& r)
{
    const int n = static_cast<int>(e.zeit.size());
    DruckModell loesung = modell;
    loesung.SetzeWerte(r.werte);
    ModellAuswertung a;
    loesung.Auswerten(e.zeit.data(), n, ModellSpalten(), a);
    r.zeit = e.zeit;
    r.gemessen = e.druck;
    r.simuliert = a.druck;
    r.rest.resize(static_cast<size_t>(n));
    double rss = 0, summe = 0;
    for (int i = 0; i < n; ++i) {
        r.rest[i] = e.druck[i] - a.druck[i];
        rss += r.rest[i] * r.rest[i];
        summe += r.rest[i];
    }
    r.rss = rss;
    r.freiheitsgrade = n - p;
    r.rmse = std::sqrt(rss / n);
    r.standardabweichung = std::sqrt(rss / r.freiheitsgrade);
    r.mittlererRest = summe / n;
    double z = 0, nenner = 0, dw = 0;
    for (int i = 0; i < n; ++i) {
        const double d = r.rest[i] - r.mittlererRest;
        nenner += d * d;
        if (i > 0) {
            z += d * (r.rest[i - 1] - r.mittlererRest);
            dw += (r.rest[i] - r.rest[i - 1]) * (r.rest[i] - r.rest[i - 1]);
        }
    }
    r.autokorrelation1 = nenner > 0 ? z / nenner : 0.0;
    r.durbinWatson = rss > 0 ? dw / rss : 0.0;
}

// Standard errors, confidence intervals, bounds reached and the correlation
// matrix of the free parameters from their covariance kov (up to the variance).
void ParameterStatistik(const DruckModell& modell, const FitEingabe& e, const Aufgabe& aufgabe,
    const Eigen::MatrixXd& kov, FitErgebnis& r)
{
    const int p = static_cast<int>(e.frei.size());
    const double varianz = r.rss / r.freiheitsgrade;
    r.tQuantil = StudentT(0.975, r.freiheitsgrade);
    r.korrelation.assign(static_cast<size_t>(p), std::vector<double>(static_cast<size_t>(p), 0.0));
    for (int k = 0; k < p; ++k) {
        for (int j = 0; j < p; ++j)
            r.korrelation[k][j] = k == j ? 1.0 : kov(k, j) / std::sqrt(kov(k, k) * kov(j, j));
        FitParameterErgebnis pe;
        pe.parameter = e.frei[k];
        pe.name = e.frei[k].Name();
        pe.start = e.frei[k].Wert(modell.Werte());
        pe.wert = e.frei[k].Wert(r.werte);
        pe.standardfehler = std::sqrt(kov(k, k) * varianz);
        pe.vertrauensbereich[0] = pe.wert - r.tQuantil * pe.standardfehler;
        pe.vertrauensbereich[1] = pe.wert + r.tQuantil * pe.standardfehler;
        double lo, hi;
        aufgabe.Grenzen(e.frei[k], lo, hi);
        const double tol = 1e-9 * std::max(1.0, std::fabs(pe.wert));
        if (pe.wert <= lo + tol) {
            pe.amRand = "untere";
            pe.grenze = lo;
        } else if (pe.wert >= hi - tol) {
            pe.amRand = "obere";
            pe.grenze = hi;
        }
        r.parameter.push_back(pe);
    }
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
    const Loesung l = LoesenMitRueckfall(modell, e, aufgabe, r.linearEliminiert);
    r.modellAuswertungen = aufgabe->modellAuswertungen;
    r.jacobiAuswertungen = aufgabe->jacobiAuswertungen;
    r.eiAuswertungen = aufgabe->eiAuswertungen;
    r.iterationen = l.ceres ? l.summary.num_successful_steps + l.summary.num_unsuccessful_steps : 0;
    r.abbruchgrund = l.ceres ? Abbruchgrund(l.summary)
                             : "Nur Startdruck und Drucktrend sind frei: sie sind exakt gelöst (lineare "
                               "Ausgleichsrechnung).";
    if (OhneLoesung(l, r))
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
    r.status = FitStatus::Konvergiert;
    return r;
}
