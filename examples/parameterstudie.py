"""A parameter study over the pulse example: the smallest pressure at the
observation well on a grid of 50 permeabilities x 50 porosities.
    PYTHONPATH=build/python/modul python3 examples/parameterstudie.py build/examples/pulstest.kor"""
import sys
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import korvelin

basis = korvelin.Dokument.laden(sys.argv[1] if len(sys.argv) > 1 else "build/examples/pulstest.kor").als_json()
permeabilitaet = np.geomspace(10, 1000, 50)  # mD
porositaet = np.linspace(0.05, 0.35, 50)


def kleinster_druck(k, phi):
    eingabe = dict(basis, Permeabilitaet=float(k), Porositaet=float(phi))
    return korvelin.Dokument.aus_json(eingabe).rechnen()["druck"].min()


with ThreadPoolExecutor() as pool:  # the runs release the GIL
    pmin = np.array(list(pool.map(kleinster_druck, *zip(*[(k, p) for k in permeabilitaet for p in porositaet]))))
pmin = pmin.reshape(len(permeabilitaet), len(porositaet))
i, j = np.unravel_index(np.argmin(pmin), pmin.shape)
print(f"kleinster Druck {pmin[i, j]:.4f} bar bei k = {permeabilitaet[i]:.1f} mD, phi = {porositaet[j]:.3f}")
