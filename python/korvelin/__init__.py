"""Korvelin: Pulstests simulieren, anpassen und auswerten.

Names follow the program (German, the JSON field names of `korvelin-cli
export` in snake_case for attributes and keywords); Python's conventions win
for the shapes: arrays are numpy float64 (the graph's points float32, as the
window draws them), one entry per time or point, and results are objects
with .als_dict() giving exactly the batch program's JSON.
"""
from __future__ import annotations

import os
import re
from typing import Any, Callable, Dict, Iterable, List, Optional, Sequence, Union

import numpy as np  # before the extension: its numpy set-up needs numpy loaded

from . import _korvelin
from ._ergebnisse import AnalyseErgebnis, Diagnose, FitErgebnis, Parameter
from ._studie import studie
from ._version import __version__

Eingabefehler = _korvelin.Eingabefehler
Eingabefehler.__module__ = "korvelin"
setze_faeden = _korvelin.setze_faeden
messdaten_importieren = _korvelin.messdaten_importieren

Pfad = Union[str, bytes, "os.PathLike[str]"]

__all__ = ["Dokument", "Eingabefehler", "FitErgebnis", "AnalyseErgebnis", "Diagnose", "Parameter",
           "messdaten_importieren", "pulsfolge", "setze_faeden", "studie", "__version__"]


def _attributname(feld: str) -> str:
    return re.sub(r"(?<=[a-z])([A-Z])", r"_\1", feld).lower()


def pulsfolge(anzahl: int, dauer: float, pause: float, rate: float, bohrung: int = 1) -> List[str]:
    """Die Zeilen des Raten-Zeit-Schemas für `anzahl` Pulse: je `dauer` mit `rate`, dann `pause` ohne
    Rate, ab der Zeit 0 (wie "Zeile einfügen" im Eingabedialog sie schreibt)."""
    return list(_korvelin.pulsfolge(int(bohrung), int(anzahl), float(dauer), float(pause), float(rate)))


def _schema(wert: Any) -> Any:
    """RatenZeit from lines, or from rows (bohrung, rate, bis_zeit) of a list or an array."""
    zeilen = []
    for z in wert:
        if isinstance(z, str):
            zeilen.append(z)
        else:
            b, r, t = (np.asarray(z).tolist())
            zeilen.extend(_korvelin.pulsfolge(int(b), 1, float(t), 0.0, float(r))[:1])
    return zeilen


# The values a keyword document starts from: the example pulstest (two
# pulses of 100 m3/Tag at one well 100 m away).
VORGABEN: Dict[str, Any] = {
    "Startzeit": 0.0, "Endzeit": 60.0, "Zeitschritt": 0.5, "Startdruck": 100.0, "Drucktrend": 0.0,
    "Formationsvolumenfaktor": 1.0, "Maechtigkeit": 10.0, "Permeabilitaet": 100.0, "Viskositaet": 1.0,
    "Porositaet": 0.2, "Kompressibilitaet": 1.0, "Bohrungen": 1, "Tage": False, "Stoerungen": 0,
    "Titel": "", "Ausgabe": 4, "Abstand": [100.0], "AbstandMess": [0.0, 0.0, 0.0, 0.0],
    "AbstandPuls": [0.0, 0.0, 0.0, 0.0],
    "RatenZeit": ["    1           100             10", "    1             0             20",
                  "    1           100             30", "    1             0             40"],
}


class Dokument:
    """Ein Pulstest: die Eingabe eines Dokuments (jedes Feld als Attribut, z. B. `d.permeabilitaet`)
    und die Ergebnisse seines Laufs. `Dokument(permeabilitaet=150, ...)` beginnt mit den Vorgaben eines
    neuen Dokuments; jeder Wert wird geprüft wie OK im Eingabedialog (Eingabefehler nennt das Feld)."""

    def __init__(self, **felder: Any) -> None:
        object.__setattr__(self, "_d", _korvelin.Dokument.aus_json(VORGABEN))
        object.__setattr__(self, "_messwerte", None)
        if felder:
            self.setzen(**felder)

    @classmethod
    def _aus(cls, d: Any) -> "Dokument":
        neu = cls.__new__(cls)
        object.__setattr__(neu, "_d", d)
        object.__setattr__(neu, "_messwerte", None)
        return neu

    @classmethod
    def laden(cls, pfad: Pfad) -> "Dokument":
        """Lädt eine Dokumentdatei (*.kor). OSError, wenn sie nicht gelesen werden kann."""
        return cls._aus(_korvelin.Dokument.laden(pfad))

    @classmethod
    def aus_json(cls, eingabe: Dict[str, Any]) -> "Dokument":
        """Ein Dokument aus den Feldern von `korvelin-cli export`; Eingabefehler wie `korvelin-cli import`."""
        return cls._aus(_korvelin.Dokument.aus_json(eingabe))

    def _felder(self) -> Dict[str, str]:
        return {_attributname(k): k for k in self._d.als_json()}

    def setzen(self, **felder: Any) -> None:
        """Setzt Felder (Attributnamen) auf einmal; alle oder keines."""
        namen = self._felder()
        eingabe = {}
        for name, wert in felder.items():
            if name not in namen:
                raise Eingabefehler(f"Das Dokument hat kein Feld {name}.")
            if namen[name] == "RatenZeit":
                wert = _schema(wert)
            eingabe[namen[name]] = wert
        self._d.eingabe_setzen(eingabe)

    def __getattr__(self, name: str) -> Any:
        namen = self._felder()
        if name not in namen:
            raise AttributeError(name)
        return self._d.als_json()[namen[name]]

    def __setattr__(self, name: str, wert: Any) -> None:
        self.setzen(**{name: wert})

    def __dir__(self) -> Iterable[str]:
        return list(super().__dir__()) + list(self._felder())

    def __repr__(self) -> str:
        j = self._d.als_json()
        return f"<korvelin.Dokument {j['Titel']!r}: {j['Bohrungen']} Bohrung(en), {j['Startzeit']}–{j['Endzeit']}>"

    def kopie(self) -> "Dokument":
        """Eine unabhängige Kopie (Eingabe und vorgemerkte Meßwerte)."""
        neu = Dokument._aus(self._d.kopie())
        object.__setattr__(neu, "_messwerte", self._messwerte)
        return neu

    def speichern(self, pfad: Pfad) -> None:
        """Schreibt das Dokument als *.kor (atomar). OSError mit errno, wenn es nicht geht."""
        self._d.speichern(pfad)

    def als_json(self) -> Dict[str, Any]:
        """Die gespeicherte Eingabe als dict, wie `korvelin-cli export`."""
        return self._d.als_json()

    def messwerte_laden(self, pfad: Pfad) -> None:
        """Merkt eine Meßwertdatei für den nächsten Lauf vor, wie `korvelin-cli run --messwerte`."""
        self._d.messwerte_laden(pfad)

    def messwerte_setzen(self, zeit: Any, druck: Any = None) -> None:
        """Meßwerte aus Arrays (Zeit, Druck), einer pandas Series (Index = Zeit) oder einem DataFrame
        (Spalten 'zeit' und 'druck'); gelesen wie eine Meßwertdatei."""
        from ._messwerte import als_datei
        datei = als_datei(zeit, druck)
        object.__setattr__(self, "_messwerte", datei)
        self._d.messwerte_laden(datei.name)

    def _messpfad(self, messwerte: Optional[Any]) -> Any:
        if messwerte is not None:
            return messwerte
        if self._messwerte is None:
            raise Eingabefehler("Es sind keine Meßwerte vorgemerkt.")
        return self._messwerte.name

    def rechnen(self, detail: bool = False) -> Dict[str, Any]:
        """Bestätigt die Eingabe wie `korvelin-cli run` und rechnet: 'bericht', 'meldungen', jeder
        Zeitschritt 'zeit', 'druck', 'rate1' … (float64), die Punkte der Grafik 'grafik_zeit',
        'grafik_druck', 'grafik_rate1' ('grafik_rate2'), 'messzeit', 'messdruck' (float32)."""
        return self._d.rechnen(detail)

    def druck_bei(self, zeit: Any) -> Any:
        """Der Druck des Modells der Anpassung (double) zu beliebigen Zeiten."""
        return self._d.druck_bei(zeit)

    def anpassen(self, messwerte: Optional[Pfad] = None,
                 frei: Sequence[str] = ("Permeabilitaet", "Porositaet"),
                 uebernehmen: bool = False) -> FitErgebnis:
        """Paßt die freien Parameter an die Meßwerte an, wie `korvelin-cli fit`."""
        return FitErgebnis(self._d.anpassen(self._messpfad(messwerte), list(frei), uebernehmen))

    def analysieren(self, aufloesung: float = 0.0007) -> AnalyseErgebnis:
        """Rechnet und wertet jeden Puls aus, wie `korvelin-cli analyse --json` (Auflösung in bar)."""
        return AnalyseErgebnis(self._d.analysieren(float(aufloesung)))

    def diagnose(self, fenster: float = 0.1) -> Diagnose:
        """Die log-log-Diagnose nach dem Lauf, wie `korvelin-cli diagnose --json`."""
        return Diagnose(self._d.diagnose(float(fenster)))
