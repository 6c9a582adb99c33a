"""Measured values from arrays: written as a measured-values file (every
digit of the double) for the program's one reader."""
from __future__ import annotations

import tempfile
from typing import Any

import numpy as np


def als_datei(zeit: Any, druck: Any = None) -> Any:
    if druck is None:
        if hasattr(zeit, "columns"):  # DataFrame
            spalten = {str(c).lower(): c for c in zeit.columns}
            zeit, druck = zeit[spalten["zeit"]], zeit[spalten["druck"]]
        elif hasattr(zeit, "index"):  # Series: the index holds the times
            zeit, druck = zeit.index, zeit
    t = np.asarray(zeit, dtype=np.float64).ravel()
    p = np.asarray(druck, dtype=np.float64).ravel()
    if t.shape != p.shape:
        from . import Eingabefehler
        raise Eingabefehler(f"Zeit und Druck der Meßwerte sind verschieden lang ({t.size} und {p.size}).")
    datei = tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8")
    datei.write("Zeit   Druck\n")
    for a, b in zip(t.tolist(), p.tolist()):
        datei.write(f"{a!r} {b!r}\n")
    datei.flush()
    return datei
