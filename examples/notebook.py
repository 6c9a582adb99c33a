"""The whole job as a notebook does it, cell by cell: a document from keywords, a gauge file imported,
the fit with its report and plot, the pulse analysis, the diagnostic and a 20 x 20 study.
    PYTHONPATH=build/python/modul python3 examples/notebook.py [FOLDER]"""
import pathlib
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import korvelin

ordner = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp())
ordner.mkdir(parents=True, exist_ok=True)

# %% A test: two pulses of 100 m3/Tag, 10 h each, observed 100 m away.
test = korvelin.Dokument(titel="Notebook", permeabilitaet=80.0, porositaet=0.15,
                         raten_zeit=korvelin.pulsfolge(anzahl=2, dauer=10, pause=10, rate=100))
print(test)

# %% A gauge file: what the gauge of the real reservoir (k = 120 mD, phi = 0.2) would log.
wahr = test.kopie()
wahr.setzen(permeabilitaet=120.0, porositaet=0.2)
t = np.arange(0.5, 60.0, 0.5)
p = wahr.druck_bei(t) + np.random.default_rng(1).normal(0, 0.002, t.size)
gauge = ordner / "gauge.csv"
gauge.write_text("Zeit;Druck\n" + "".join(f"{a:.4f};{b:.6f}\n" for a, b in zip(t, p)), encoding="utf-8")
messung = korvelin.messdaten_importieren(gauge, trenner="semikolon", zeit="h", ausduennen="keine")
print(messung["zusammenfassung"])
test.messwerte_setzen(messung["zeit"], messung["druck"])

# %% The fit and its report.
fit = test.anpassen(frei=["Permeabilitaet", "Porositaet"])
print(fit)
print(fit.bericht())
try:
    import matplotlib  # type: ignore[import]
    matplotlib.use("Agg")
    achsen = fit.zeichnen()
    achsen[0].figure.savefig(ordner / "fit.png")
except ImportError:
    pass

# %% The pulse analysis and the diagnostic, with the fitted values taken over.
test.anpassen(frei=["Permeabilitaet", "Porositaet"], uebernehmen=True)
analyse = test.analysieren()
print(analyse)
print(test.diagnose())


# %% A 20 x 20 study of the smallest pressure, in threads (the runs release the GIL).
def kleinster_druck(d):
    return float(d.rechnen()["druck"].min())


dokumente = []
for k in np.geomspace(20, 500, 20):
    for phi in np.linspace(0.05, 0.35, 20):
        d = test.kopie()
        d.setzen(permeabilitaet=float(k), porositaet=float(phi))
        dokumente.append(d)
with ThreadPoolExecutor() as pool:
    pmin = np.array(korvelin.studie(dokumente, kleinster_druck, executor=pool)).reshape(20, 20)
print(f"Studie: kleinster Druck {pmin.min():.4f} bar, größter {pmin.max():.4f} bar")
