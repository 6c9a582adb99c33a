#!/usr/bin/python3
"""The report's cost of W4 in two builds of korvelin-cli, in interleaved rounds.

    bericht_vergleich.py ALT/korvelin-cli NEU/korvelin-cli [RUNDEN]

W4 writes a million report lines; the same record reporting every 100th
step writes 10,000. The difference of the two runs' times is what writing
the report costs (number formatting and the lines), the rest of the run
being the same. Both programs run on one thread (KORVELIN_THREADS=1), the
report to /dev/null; each round takes the best of 3 runs of every program
and record, the order turned round every round. Prints median and range of
the old build's cost against the new one's, and of the whole runs.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HIER = os.path.dirname(os.path.abspath(__file__))


def dokument(cli, ausgabe, ordner):
    with open(os.path.join(HIER, "w4.json"), encoding="utf-8") as f:
        d = json.load(f)
    d["Ausgabe"] = ausgabe
    quelle = os.path.join(ordner, "w4-%d.json" % ausgabe)
    ziel = os.path.join(ordner, "w4-%d.kor" % ausgabe)
    with open(quelle, "w", encoding="utf-8") as f:
        json.dump(d, f)
    subprocess.run([cli, "import", quelle, ziel], check=True, stdout=subprocess.DEVNULL)
    return ziel


def beste(cli, kor, je=3):
    umgebung = dict(os.environ, KORVELIN_THREADS="1")
    t = []
    for _ in range(je):
        a = time.perf_counter()
        subprocess.run([cli, "run", kor], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=umgebung)
        t.append(time.perf_counter() - a)
    return min(t)


def text(werte):
    return "%.2f (%.2f-%.2f, %d Paare)" % (statistics.median(werte), min(werte), max(werte), len(werte))


def main():
    alt, neu = sys.argv[1], sys.argv[2]
    runden = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    with tempfile.TemporaryDirectory() as ordner:
        voll, selten = dokument(neu, 1, ordner), dokument(neu, 100, ordner)
        laeufe = [(alt, voll), (alt, selten), (neu, voll), (neu, selten)]
        kosten, ganz = [], []
        for r in range(runden):
            reihe = laeufe if r % 2 == 0 else laeufe[::-1]
            t = {lauf: beste(*lauf) for lauf in reihe}
            kostenAlt = t[(alt, voll)] - t[(alt, selten)]
            kostenNeu = t[(neu, voll)] - t[(neu, selten)]
            kosten.append(kostenAlt / kostenNeu)
            ganz.append(t[(alt, voll)] / t[(neu, voll)])
            print("Runde %d: alt %.1f ms (Bericht %.1f ms), neu %.1f ms (Bericht %.1f ms)"
                  % (r + 1, t[(alt, voll)] * 1e3, kostenAlt * 1e3, t[(neu, voll)] * 1e3, kostenNeu * 1e3))
    print("Bericht von W4 (1 Faden), alt gegen neu: %s" % text(kosten))
    print("ganzer Lauf von W4 (1 Faden), alt gegen neu: %s" % text(ganz))


if __name__ == "__main__":
    main()
