"""The result objects. One shape convention for all: a series is a 1-D numpy
float64 array with one entry per time or point (a missing value is NaN), a
matrix a 2-D array in the order of .parameter, a table (.als_dataframe()) one
row per point; .als_dict() is exactly the batch program's JSON (null as
None)."""
from __future__ import annotations

import copy
from dataclasses import dataclass
from typing import Any, Dict, List, Optional, Tuple

import numpy as np


def _reihe(werte: Any) -> np.ndarray:
    return np.array([np.nan if w is None else w for w in werte], dtype=np.float64)


@dataclass(frozen=True)
class Parameter:
    """Ein angepaßter Parameter."""
    name: str
    start: float
    wert: float
    standardfehler: float
    vertrauensbereich: Tuple[float, float]
    an_grenze: Optional[str] = None  # None, "unten" or "oben": the bound of the input range it lies on
    vertrauensbereich_linear: Tuple[float, float] = (np.nan, np.nan)
    vertrauensbereich_ar1: Optional[Tuple[float, float]] = None


class _Ergebnis:
    def __init__(self, daten: Any) -> None:
        if isinstance(daten, tuple):
            self._dict, self._bericht = daten[0], list(daten[1])
        else:
            self._dict, self._bericht = daten, []

    def als_dict(self) -> Dict[str, Any]:
        """Das JSON des Stapelprogramms als dict (eine Kopie)."""
        return copy.deepcopy(self._dict)

    def bericht(self) -> str:
        """Der Bericht, wie ihn das Stapelprogramm schreibt."""
        return "".join(z + "\n" for z in self._bericht)

    @property
    def hinweise(self) -> List[str]:
        return list(self._dict.get("hinweise", []))


class FitErgebnis(_Ergebnis):
    """Das Ergebnis von Dokument.anpassen()."""

    @property
    def parameter(self) -> Dict[str, Parameter]:
        aus = {}
        for name, p in self._dict["parameter"].items():
            vb = p.get("vertrauensbereich") or [np.nan, np.nan]
            lin = p.get("vertrauensbereich_linear") or [np.nan, np.nan]
            ar1 = p.get("vertrauensbereich_ar1")
            aus[name] = Parameter(name, p.get("start", np.nan), p["wert"], p.get("standardfehler", np.nan),
                                  (vb[0], vb[1]), p.get("an_grenze"), (lin[0], lin[1]),
                                  None if ar1 is None else (ar1[0], ar1[1]))
        return aus

    @property
    def korrelation(self) -> np.ndarray:
        return np.array(self._dict["korrelation"], dtype=np.float64).reshape(len(self._dict["parameter"]), -1)

    @property
    def kovarianz(self) -> np.ndarray:
        se = np.array([p.standardfehler for p in self.parameter.values()], dtype=np.float64)
        return self.korrelation * np.outer(se, se)

    @property
    def status(self) -> str:
        return str(self._dict.get("status", "konvergiert"))

    @property
    def abgeleitet(self) -> Dict[str, Any]:
        return dict(self._dict.get("abgeleitet", {}))

    @property
    def reste(self) -> Dict[str, np.ndarray]:
        zeilen = self._dict["reste"]
        return {k: _reihe([z[k] for z in zeilen]) for k in ("zeit", "gemessen", "simuliert", "rest")}

    def __getattr__(self, name: str) -> Any:
        if name.startswith("_") or name not in self._dict:
            raise AttributeError(name)
        return self._dict[name]

    def __repr__(self) -> str:
        werte = ", ".join(f"{n}={p.wert:.6g}±{p.standardfehler:.3g}" for n, p in self.parameter.items())
        return f"<korvelin.FitErgebnis {self.status}: {werte}; rmse={self._dict['rmse']:.6g} bar>"

    def als_dataframe(self) -> Any:
        """Die Reste als pandas.DataFrame (eine Zeile je Meßpunkt); braucht pandas."""
        import pandas as pd  # type: ignore[import]
        return pd.DataFrame(self.reste)

    def zeichnen(self, ax: Any = None) -> Any:
        """Gemessen und angepaßt über der Zeit, darunter die Reste; braucht matplotlib."""
        import matplotlib.pyplot as plt  # type: ignore[import]
        if ax is None:
            _, ax = plt.subplots(2, 1, sharex=True)
        achsen = list(np.atleast_1d(ax))
        r = self.reste
        achsen[0].plot(r["zeit"], r["gemessen"], ".", label="gemessen")
        achsen[0].plot(r["zeit"], r["simuliert"], "-", label="angepaßt")
        achsen[0].set_ylabel("Druck (bar)")
        achsen[0].legend()
        if len(achsen) > 1:
            achsen[1].plot(r["zeit"], r["rest"], ".")
            achsen[1].set_ylabel("Rest (bar)")
        return ax


class AnalyseErgebnis(_Ergebnis):
    """Das Ergebnis von Dokument.analysieren(): je Puls eine Zeile."""

    @property
    def pulse(self) -> Dict[str, np.ndarray]:
        """Die Kennwerte der Pulse als Spalten (eine Zahl je Puls; verschachtelte Werte mit '.')."""
        spalten: Dict[str, List[Any]] = {}
        pulse = self._dict.get("pulse", [])
        for i, p in enumerate(pulse):
            for k, v in _flach(p).items():
                spalten.setdefault(k, [None] * len(pulse))[i] = v
        return {k: _reihe(v) for k, v in spalten.items() if all(x is None or isinstance(x, (int, float)) for x in v)}

    def __getattr__(self, name: str) -> Any:
        if name.startswith("_") or name not in self._dict:
            raise AttributeError(name)
        return self._dict[name]

    def __repr__(self) -> str:
        return f"<korvelin.AnalyseErgebnis: {len(self._dict.get('pulse', []))} Pulse>"

    def als_dataframe(self) -> Any:
        import pandas as pd  # type: ignore[import]
        return pd.DataFrame(self.pulse)

    def zeichnen(self, ax: Any = None) -> Any:
        import matplotlib.pyplot as plt  # type: ignore[import]
        if ax is None:
            _, ax = plt.subplots()
        for k in ("simuliert", "gemessen"):
            reihe = self._dict.get(k)
            if isinstance(reihe, dict) and "zeit" in reihe and "druck" in reihe:
                ax.plot(_reihe(reihe["zeit"]), _reihe(reihe["druck"]), label=k)
        ax.legend()
        return ax


def _flach(d: Dict[str, Any], vor: str = "") -> Dict[str, Any]:
    aus: Dict[str, Any] = {}
    for k, v in d.items():
        if isinstance(v, dict):
            aus.update(_flach(v, vor + k + "."))
        else:
            aus[vor + k] = v
    return aus


class Diagnose(_Ergebnis):
    """Die log-log-Diagnose: Kurven 'gemessen' und 'simuliert' mit dt, dp, ableitung."""

    @property
    def ok(self) -> bool:
        return bool(self._dict.get("ok"))

    def kurve(self, name: str) -> Dict[str, np.ndarray]:
        """dt, dp and ableitung of a curve as arrays (its flow regimes are in fliessbereiche())."""
        return {k: _reihe(v) for k, v in self._dict[name].items() if k != "fliessbereiche"}

    def fliessbereiche(self, name: str) -> List[Dict[str, Any]]:
        """The flow regimes found in a curve's derivative, as the batch program's JSON names them."""
        return list(self._dict[name].get("fliessbereiche", []))

    def __repr__(self) -> str:
        if not self.ok:
            return f"<korvelin.Diagnose: {self._dict.get('grund')}>"
        return f"<korvelin.Diagnose: {len(self._dict['gemessen']['dt'])} Meßpunkte, Ableitung nach {self._dict['ableitung_nach']}>"

    def als_dataframe(self) -> Any:
        import pandas as pd  # type: ignore[import]
        return pd.concat({k: pd.DataFrame(self.kurve(k)) for k in ("gemessen", "simuliert")}, axis=1)

    def zeichnen(self, ax: Any = None) -> Any:
        import matplotlib.pyplot as plt  # type: ignore[import]
        if ax is None:
            _, ax = plt.subplots()
        for k in ("gemessen", "simuliert"):
            c = self.kurve(k)
            ax.loglog(c["dt"], c["dp"], label=f"|dp| {k}")
            ax.loglog(c["dt"], c["ableitung"], "--", label=f"Ableitung {k}")
        ax.legend()
        return ax
