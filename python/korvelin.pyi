"""Korvelin: Pulstests simulieren, anpassen und auswerten."""
from typing import Any, Dict, List, Optional, Sequence

import numpy as np
import numpy.typing as npt

class Eingabefehler(ValueError):
    """Die Prüfungen des Programms haben die Eingabe abgelehnt; die Meldung ist die des Programms."""

def setze_faeden(anzahl: int) -> None:
    """Die Zahl der Rechenfäden je Lauf (wie KORVELIN_THREADS); 0 stellt die Vorgabe wieder her."""

class Dokument:
    """Ein Pulstest: die Eingabe eines Dokuments und die Ergebnisse seines Laufs."""

    @staticmethod
    def laden(pfad: str) -> "Dokument":
        """Lädt eine Dokumentdatei (*.kor). OSError, wenn sie nicht gelesen werden kann."""
    @staticmethod
    def aus_json(eingabe: Dict[str, Any]) -> "Dokument":
        """Ein Dokument aus den Feldern von `korvelin-cli export`; Eingabefehler wie `korvelin-cli import`."""
    def speichern(self, pfad: str) -> None:
        """Schreibt das Dokument als *.kor (atomar). OSError, wenn es nicht geschrieben werden kann."""
    def als_json(self) -> Dict[str, Any]:
        """Die gespeicherte Eingabe als dict, wie `korvelin-cli export`."""
    def messwerte_laden(self, pfad: str) -> None:
        """Merkt eine Meßwertdatei für den nächsten Lauf vor, wie `korvelin-cli run --messwerte`."""
    def rechnen(self, detail: bool = False) -> Dict[str, Any]:
        """Rechnet wie `korvelin-cli run`: 'bericht' (List[str]), 'meldungen' (List[str]) und die
        Grafikreihen 'zeit', 'druck', 'rate1', ('rate2'), 'messzeit', 'messdruck' (numpy float32)."""
    def anpassen(self, messwerte: str, frei: Sequence[str] = ("Permeabilitaet", "Porositaet"),
                 uebernehmen: bool = False) -> Dict[str, Any]:
        """Paßt die freien Parameter an die Meßwertdatei an, wie `korvelin-cli fit`: 'parameter' (je Name
        'start', 'wert', 'standardfehler', 'vertrauensbereich' (Profil), 'vertrauensbereich_linear',
        ('vertrauensbereich_ar1'), 'an_grenze' (None, 'unten', 'oben')), 'korrelation' (Matrix), 'punkte',
        'freiheitsgrade', 'rmse', 'standardabweichung', 'mittlerer_rest', 'autokorrelation_1', 'durbin_watson',
        'iterationen', 'abbruchgrund', 'reste' (Spalten 'zeit', 'gemessen', 'simuliert', 'rest' als Arrays),
        'status' ('konvergiert', 'an_grenze', 'nicht_bestimmbar'), 'hinweise' (List[str]), 'abgeleitet' (je
        Name 'wert', 'standardfehler', 'vertrauensbereich'). uebernehmen schreibt die angepaßten Werte ins
        Dokument."""
    def analysieren(self, aufloesung: float = 0.0007) -> Dict[str, Any]:
        """Rechnet und wertet jeden Puls aus, wie `korvelin-cli analyse --json` (Auflösung in bar)."""
