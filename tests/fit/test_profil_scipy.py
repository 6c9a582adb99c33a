"""The fit's intervals, verdict and derived results against an independent
implementation: the line-source model written again in numpy, the
profile by scipy.optimize.least_squares with one parameter held and brentq
on the profile, the delta method against central differences; on the
bundled pulse test, a strongly nonlinear case and the Oude Korendijk
pumping test (Kruseman and de Ridder, piezometer at 30 m, Q = 788 m3/d)."""

import json
import math
import os
import subprocess
from pathlib import Path

import numpy as np
import pytest
from scipy import optimize, stats

QUELLE = Path(os.environ.get("KORVELIN_SOURCE_DIR", Path(__file__).resolve().parents[2]))
BAU = Path(os.environ.get("KORVELIN_BINARY_DIR", QUELLE / "build"))
CLI = BAU / "cli" / "korvelin-cli"
DATEN = QUELLE / "tests" / "fit" / "daten"

# The input dialog's ranges, as the record's floats give them.
GRENZEN = {
    "Permeabilitaet": (float(np.float32(0.1)), 10000.0),
    "Porositaet": (float(np.float32(0.0001)), 1.0),
    "Kompressibilitaet": (1.0, 10000.0),
    "Startdruck": (1.0, 10000.0),
    "Drucktrend": (-1000.0, 10000.0),
}
LINEAR = {"Startdruck", "Drucktrend"}


A = [float(np.float32(x)) for x in (8.5733287401, 18.0590169730, 8.6347608925, 0.2677737343)]
B = [float(np.float32(x)) for x in (9.5733223454, 25.6329561486, 21.0996530827, 3.9584969228)]
REIHE_BIS, RATIONAL_AB = float(np.float32(0.26)), float(np.float32(0.35))


def ei(u):
    """The program's E1 as its documentation states it (not scipy's exact one,
    which differs by up to 7e-4 between 0.35 and 1): the series below 0.26,
    the rational approximation 5.1.56 from 0.35 on with single-precision
    coefficients, blended linearly between, 0 above 155."""
    u = np.asarray(u, dtype=float)
    reihe = -0.577215665 - np.log(u)
    term = np.ones_like(u)
    for m in range(1, 15):
        term = term * (-u) / m
        reihe = reihe - term / m
    zaehler = (((u + A[0]) * u + A[1]) * u + A[2]) * u + A[3]
    nenner = (((u + B[0]) * u + B[1]) * u + B[2]) * u + B[3]
    rational = np.exp(-u) * zaehler / (u * nenner)
    mitte = reihe + (rational - reihe) * (u - REIHE_BIS) / (RATIONAL_AB - REIHE_BIS)
    e = np.where(u < REIHE_BIS, reihe, np.where(u > RATIONAL_AB, rational, mitte))
    return np.where(u > 155, 0.0, e)


class Modell:
    """p(t) = p0 + trend t - A sum dq E1(u) for one pulse well without faults."""

    def __init__(self, doc, zeit, druck):
        f32 = lambda x: float(np.float32(x))
        self.werte = {k: f32(doc[k]) for k in GRENZEN}
        self.mu, self.h, self.b = f32(doc["Viskositaet"]), f32(doc["Maechtigkeit"]), f32(doc["Formationsvolumenfaktor"])
        self.rr = f32(doc["Abstand"][0]) ** 2
        self.t, self.p = np.asarray(zeit), np.asarray(druck)
        self.stufen, vorher, q0 = [], 0.0, 0.0
        for zeile in doc["RatenZeit"]:
            _, q, bis = zeile.split()
            self.stufen.append((vorher, f32(q) - q0))
            vorher, q0 = f32(bis), f32(q)

    def druck(self, w):
        a = 9.329 * self.b * self.mu / (w["Permeabilitaet"] * self.h)
        g = w["Porositaet"] * self.mu * w["Kompressibilitaet"] / 1e5 * 2500 / (3.6 * w["Permeabilitaet"])
        p = w["Startdruck"] + w["Drucktrend"] * self.t
        for tj, dq in self.stufen:
            dt = self.t - tj
            an = dt > 0
            p[an] -= a * dq * ei(g * self.rr / dt[an])
        return p

    def rss(self, w):
        return float(np.sum((self.p - self.druck(w)) ** 2))

    def minimum(self, frei, gehalten, start=None):
        """The sum minimised over frei within the ranges, the names in gehalten held."""
        w0 = dict(self.werte, **(start or {}), **gehalten)
        if not frei:
            return self.rss(w0), w0
        nach = lambda n, v: v if n in LINEAR else math.log(v)
        von = lambda n, x: x if n in LINEAR else math.exp(x)
        lo = [nach(n, GRENZEN[n][0]) for n in frei]
        hi = [nach(n, GRENZEN[n][1]) for n in frei]
        x0 = np.clip([nach(n, w0[n]) for n in frei], lo, hi)

        def rest(x):
            w = dict(w0, **{n: von(n, v) for n, v in zip(frei, x)})
            return self.p - self.druck(w)

        best = None
        for methode in ("trf", "dogbox"):
            e = optimize.least_squares(rest, x0, bounds=(lo, hi), method=methode, x_scale="jac",
                                       xtol=1e-15, ftol=1e-15, gtol=1e-15, max_nfev=20000)
            if best is None or e.cost < best.cost:
                best = e
        w = dict(w0, **{n: von(n, v) for n, v in zip(frei, best.x)})
        return self.rss(w), w

    def profil(self, frei, name, wert, rss, n):
        """The 95 % profile interval of name, by brentq between the value and its range."""
        andere = [f for f in frei if f != name]
        t = stats.t.ppf(0.975, n - len(frei))
        niveau = rss * (1 + t * t / (n - len(frei)))
        f = lambda v: self.minimum(andere, {name: v}, None)[0] - niveau
        seiten = []
        for grenze in GRENZEN[name]:
            if abs(wert - grenze) <= 1e-9 * abs(grenze) or f(grenze) < 0:
                seiten.append(grenze)
            else:
                seiten.append(optimize.brentq(f, wert, grenze, xtol=1e-14, rtol=1e-10))
        return seiten


def lesen(j):
    """The measured points as the program read them (every digit the file has)."""
    return [r["zeit"] for r in j["reste"]], [r["gemessen"] for r in j["reste"]]


def anpassen(tmp_path, doc, messwerte, frei):
    (tmp_path / "doc.json").write_text(json.dumps(doc), encoding="utf-8")
    kor = tmp_path / "doc.kor"
    subprocess.run([CLI, "import", tmp_path / "doc.json", kor], check=True, capture_output=True)
    lauf = subprocess.run([CLI, "fit", kor, "--messwerte", messwerte, "--frei", ",".join(frei), "--json",
                           tmp_path / "fit.json", "--kor", tmp_path / "aus.kor"], capture_output=True, text=True)
    assert lauf.returncode in (0, 3), lauf.stderr
    return lauf, json.loads((tmp_path / "fit.json").read_text(encoding="utf-8"))


def beispiel(name):
    return json.loads((QUELLE / "examples" / f"{name}.json").read_text(encoding="utf-8"))


def profil_vergleichen(doc, messwerte, frei, j, genau):
    zeit, druck = lesen(j)
    m = Modell(doc, zeit, druck)
    rss, w = m.minimum(frei, {})
    assert j["rmse"] ** 2 * j["punkte"] == pytest.approx(rss, rel=1e-6)
    for name in frei:
        p = j["parameter"][name]
        assert p["wert"] == pytest.approx(w[name], rel=1e-5)
        soll = m.profil(frei, name, w[name], rss, len(zeit))
        assert p["vertrauensbereich"] == pytest.approx(soll, rel=genau), name
    return m, rss, w


def test_pulse_test_profile_as_scipy(tmp_path):
    doc = beispiel("pulstest")
    mess = BAU / "examples" / "messwerte_pulstest.txt"
    frei = ["Permeabilitaet", "Porositaet"]
    lauf, j = anpassen(tmp_path, doc, mess, frei)
    assert lauf.returncode == 0 and j["status"] == "konvergiert" and j["hinweise"] == []
    profil_vergleichen(doc, mess, frei, j, 1e-5)
    for name in frei:
        assert j["parameter"][name]["an_grenze"] is None


def test_start_pressure_and_trend_alone_profile_equals_linear(tmp_path):
    doc = beispiel("pulstest")
    _, j = anpassen(tmp_path, doc, BAU / "examples" / "messwerte_pulstest.txt", ["Startdruck", "Drucktrend"])
    for p in j["parameter"].values():
        assert p["vertrauensbereich"] == pytest.approx(p["vertrauensbereich_linear"], rel=1e-9)
    assert j["abgeleitet"] == {}


def nichtlinear(tmp_path):
    """Ten noisy points early in the first pulse: porosity is poorly known."""
    doc = beispiel("pulstest")
    zeit = np.linspace(0.5, 5.0, 10)
    m = Modell(doc, zeit, np.zeros(10))
    druck = m.druck(dict(m.werte)) + np.random.default_rng(3).normal(0, 0.2, 10)
    mess = tmp_path / "nichtlinear.txt"
    mess.write_text("Zeit Druck\n" + "".join(f"{t:.4f} {p:.6f}\n" for t, p in zip(zeit, druck)), encoding="utf-8")
    return doc, mess


def test_strongly_nonlinear_profile_as_scipy_and_unlike_linear(tmp_path):
    doc, mess = nichtlinear(tmp_path)
    frei = ["Permeabilitaet", "Porositaet"]
    _, j = anpassen(tmp_path, doc, mess, frei)
    m, rss, w = profil_vergleichen(doc, mess, frei, j, 1e-4)
    k = j["parameter"]["Permeabilitaet"]
    lo, hi = k["vertrauensbereich"]
    llo, lhi = k["vertrauensbereich_linear"]
    # Clearly asymmetric where the linear interval is symmetric.
    assert (hi - k["wert"]) > 1.3 * (k["wert"] - lo)
    assert abs(hi - lhi) > 0.2 * (lhi - llo)
    # The linear interval of porosity reaches below 0, its profile never.
    phi = j["parameter"]["Porositaet"]
    assert phi["vertrauensbereich_linear"][0] < 0 < phi["vertrauensbereich"][0]
    # The diffusivity's own profile: k with phi following at each eta.
    eta = j["abgeleitet"]["diffusivitaet"]
    mu, c = m.mu, m.werte["Kompressibilitaet"]
    t = stats.t.ppf(0.975, len(m.t) - 2)
    niveau = rss * (1 + t * t / (len(m.t) - 2))

    def profil_eta(e):
        def rss_k(logk):
            k = math.exp(logk)
            return m.rss(dict(m.werte, Permeabilitaet=k, Porositaet=36 * k / (mu * c * e)))
        klo = max(GRENZEN["Permeabilitaet"][0], e * GRENZEN["Porositaet"][0] * mu * c / 36)
        khi = min(GRENZEN["Permeabilitaet"][1], e * GRENZEN["Porositaet"][1] * mu * c / 36)
        r = optimize.minimize_scalar(rss_k, bounds=(math.log(klo), math.log(khi)), method="bounded",
                                     options={"xatol": 1e-12})
        return r.fun - niveau

    (klo, khi), (plo, phi_hi) = GRENZEN["Permeabilitaet"], GRENZEN["Porositaet"]
    rand = (36 * klo / (mu * c * phi_hi), 36 * khi / (mu * c * plo))
    soll = [optimize.brentq(profil_eta, eta["wert"], r, rtol=1e-10) for r in rand]
    assert eta["vertrauensbereich"] == pytest.approx(soll, rel=1e-4)


def test_delta_method_as_central_differences(tmp_path):
    doc, mess = nichtlinear(tmp_path)
    frei = ["Permeabilitaet", "Porositaet", "Startdruck"]
    _, j = anpassen(tmp_path, doc, mess, frei)
    se = np.array([j["parameter"][n]["standardfehler"] for n in frei])
    kov = np.array(j["korrelation"]) * np.outer(se, se)
    w = {n: j["parameter"][n]["wert"] for n in frei}
    f32 = lambda x: float(np.float32(x))
    h, mu, c = f32(doc["Maechtigkeit"]), f32(doc["Viskositaet"]), f32(doc["Kompressibilitaet"])
    produkte = {
        "transmissibilitaet": lambda v: v["Permeabilitaet"] * h / mu,
        "speichervermoegen": lambda v: v["Porositaet"] * c * h,
        "diffusivitaet": lambda v: 36 * v["Permeabilitaet"] / (v["Porositaet"] * mu * c),
    }
    for name, f in produkte.items():
        g = []
        for n in frei:
            d = 1e-5 * abs(w[n])
            g.append((f(dict(w, **{n: w[n] + d})) - f(dict(w, **{n: w[n] - d}))) / (2 * d))
        g = np.array(g)
        erg = j["abgeleitet"][name]
        assert erg["wert"] == pytest.approx(f(w), rel=1e-12)
        assert erg["standardfehler"] == pytest.approx(math.sqrt(g @ kov @ g), rel=1e-7), name
    # The standard errors themselves against scipy's Jacobian at the solution
    # (central differences of the numpy model: agreement to about 1e-4).
    zeit, druck = lesen(j)
    m = Modell(doc, zeit, druck)

    def rest(x):
        return m.p - m.druck(dict(m.werte, **dict(zip(frei, x))))

    x = np.array([w[n] for n in frei])
    jac = np.column_stack([(rest(x + e) - rest(x - e)) / (2 * e[i])
                           for i, e in enumerate(np.diag(1e-6 * np.abs(x)))])
    s2 = float(np.sum(rest(x) ** 2)) / (len(zeit) - len(frei))
    assert se == pytest.approx(np.sqrt(np.diag(np.linalg.inv(jac.T @ jac)) * s2), rel=2e-4)


def oude_korendijk(tmp_path, **aenderung):
    doc = json.loads((DATEN / "oude_korendijk.json").read_text(encoding="utf-8"))
    doc.update(aenderung)
    return doc, DATEN / "oude_korendijk_h30.txt"


def test_oude_korendijk_water_on_the_bound(tmp_path):
    doc, mess = oude_korendijk(tmp_path)
    lauf, j = anpassen(tmp_path, doc, mess, ["Permeabilitaet", "Porositaet"])
    assert lauf.returncode == 3
    assert (tmp_path / "aus.kor").exists()
    assert j["status"] == "an_grenze"
    assert j["parameter"]["Permeabilitaet"]["an_grenze"] == "oben"
    assert j["parameter"]["Permeabilitaet"]["wert"] == 10000
    assert "Permeabilitaet endet an der oberen Grenze 10000 des Eingabebereichs." in j["hinweise"]
    assert "an der oberen Grenze" in lauf.stdout
    # Durbin-Watson far below 2: the note says so, with the widened intervals.
    assert j["autokorrelation_1"] > 0.3
    assert any("autokorreliert" in h for h in j["hinweise"])
    for p in j["parameter"].values():
        lo, hi = p["vertrauensbereich_linear"]
        faktor = math.sqrt((1 + j["autokorrelation_1"]) / (1 - j["autokorrelation_1"]))
        assert p["vertrauensbereich_ar1"] == pytest.approx(
            [p["wert"] - faktor * (p["wert"] - lo), p["wert"] + faktor * (hi - p["wert"])], rel=1e-12)
        # On the bound: that side of the profile interval is the bound.
        if p["an_grenze"] == "oben":
            assert p["vertrauensbereich"][1] == p["wert"]
        assert p["vertrauensbereich"][0] > 0


def test_oude_korendijk_the_bounded_optimum(tmp_path):
    # k on its bound: porosity optimised on, as scipy finds it with k held there.
    # The readings to three decimals, as the figures quoted for this case were
    # taken (the reader keeps every digit a file has).
    doc, roh = oude_korendijk(tmp_path, Viskositaet=0.13)
    zeilen = roh.read_text(encoding="utf-8").splitlines()
    mess = tmp_path / "gerundet.txt"
    mess.write_text("\n".join([zeilen[0]] + ["%10.3f   %18.3f  " % tuple(map(float, z.split()[:2]))
                                             for z in zeilen[1:] if z.strip()]) + "\n", encoding="utf-8")
    _, j = anpassen(tmp_path, doc, mess, ["Permeabilitaet", "Porositaet"])
    assert j["status"] == "an_grenze"
    zeit, druck = lesen(j)
    m = Modell(doc, zeit, druck)
    rss, w = m.minimum(["Porositaet"], {"Permeabilitaet": 10000.0})
    assert j["parameter"]["Porositaet"]["wert"] == pytest.approx(w["Porositaet"], rel=1e-5)
    assert j["rmse"] ** 2 * j["punkte"] == pytest.approx(rss, rel=1e-6)
    assert w["Porositaet"] == pytest.approx(0.214929, abs=2e-6)
    assert rss == pytest.approx(4.334e-4, rel=1e-3)
    # Two free parameters: the level uses n - 2; the profile over porosity with k held at its bound.
    t2 = stats.t.ppf(0.975, len(zeit) - 2) ** 2 / (len(zeit) - 2)
    f = lambda v: m.minimum(["Permeabilitaet"], {"Porositaet": v})[0] - rss * (1 + t2)
    soll = [optimize.brentq(f, 0.05, w["Porositaet"]), optimize.brentq(f, w["Porositaet"], 0.9)]
    assert j["parameter"]["Porositaet"]["vertrauensbereich"] == pytest.approx(soll, rel=1e-4)


def test_oude_korendijk_nicht_bestimmbar(tmp_path):
    # A viscosity at which k stays inside its range: porosity and the initial
    # pressure cannot be told apart.
    doc, mess = oude_korendijk(tmp_path, Viskositaet=0.01)
    lauf, j = anpassen(tmp_path, doc, mess, ["Permeabilitaet", "Porositaet", "Startdruck"])
    assert lauf.returncode == 3
    assert j["status"] == "nicht_bestimmbar"
    assert abs(j["korrelation"][1][2]) > 0.99
    assert any(h.startswith("Porositaet und Startdruck lassen sich") for h in j["hinweise"])


def test_oude_korendijk_water_with_start_pressure_on_the_bound(tmp_path):
    # With Startdruck free as well, the bounded optimum (as scipy finds it from
    # several starts) still has k and porosity on their bounds: "an_grenze"
    # takes precedence over the correlation of what is left.
    doc, mess = oude_korendijk(tmp_path)
    frei = ["Permeabilitaet", "Porositaet", "Startdruck"]
    lauf, j = anpassen(tmp_path, doc, mess, frei)
    assert lauf.returncode == 3 and j["status"] == "an_grenze"
    zeit, druck = lesen(j)
    m = Modell(doc, zeit, druck)
    for phi in (0.01, 0.1, 0.5):
        rss, w = m.minimum(frei, {}, {"Porositaet": phi})
        assert j["rmse"] ** 2 * j["punkte"] == pytest.approx(rss, rel=1e-9)
    assert [j["parameter"][n]["an_grenze"] for n in frei] == ["oben", "oben", None]
