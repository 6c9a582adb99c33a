#!/usr/bin/env python3
"""Makes the bundled gauge table examples/pulstest_messdaten.csv: the
simulated pressure of a pulse test (three pulses of 6 h, 150 m from the
observation well) every 6 minutes, with gauge noise, as a logger writes it:
clock times, psi, a temperature column and a header line. Seeded, so that
the same table comes out every time.

    python3 scripts/gauge-beispiel.py build/cli/korvelin-cli
"""
import os
import random
import re
import subprocess
import sys
import tempfile
from datetime import datetime, timedelta

PSI_JE_BAR = 14.503773773
START = datetime(2026, 3, 14, 8, 0, 0)
# The reservoir the table is made from; the fit should find it again.
WAHR = ["--permeabilitaet", "85", "--porositaet", "0.12", "--maechtigkeit", "12",
        "--startdruck", "152.37"]


def simulieren(cli, ordner):
    kor = os.path.join(ordner, "wahr.kor")
    subprocess.run([cli, "neu", kor, "--titel", "Simulation", "--abstand", "150",
                    "--pulse", "3", "--pulsdauer", "6", "--pause", "6", "--rate", "120",
                    "--endzeit", "48", "--zeitschritt", "0.1", "--ausgabe", "1"] + WAHR,
                   check=True, stdout=subprocess.DEVNULL)
    bericht = subprocess.run([cli, "run", kor], check=True, capture_output=True,
                             text=True).stdout
    werte = []
    tabelle = False
    for zeile in bericht.splitlines():
        if re.match(r"\s*\(H\)\s+\(BAR\)", zeile):
            tabelle = True
            continue
        if tabelle:
            teile = zeile.split()
            try:
                werte.append((float(teile[0]), float(teile[1])))
            except (ValueError, IndexError):
                break
    return werte


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "korvelin-cli"
    ziel = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples",
                        "pulstest_messdaten.csv")
    zufall = random.Random(23)
    with tempfile.TemporaryDirectory() as ordner:
        werte = simulieren(cli, ordner)
    with open(ziel, "w", encoding="utf-8", newline="\n") as f:
        f.write("Zeitpunkt,Druck (psi),Temperatur (C)\n")
        for t, p in werte:
            druck = (p + zufall.gauss(0, 0.004)) * PSI_JE_BAR
            temperatur = 23.4 + zufall.gauss(0, 0.02)
            stempel = (START + timedelta(hours=t)).strftime("%Y-%m-%d %H:%M:%S")
            f.write(f"{stempel},{druck:.3f},{temperatur:.2f}\n")
    print(f"{len(werte)} Zeilen nach {os.path.normpath(ziel)}")


if __name__ == "__main__":
    main()
