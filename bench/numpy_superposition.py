#!/usr/bin/python3
"""The superposition of the pressure kernel as an engineer would write it with
numpy and scipy: for every well and rate change, the exponential integral of
all time steps at once (scipy.special.exp1, exact to double precision), in
the precision of the program (times and pressure changes in float32, the sums
in float64).

Input: the JSON that korvelin-bench writes (wells with their squared distance
and their rate changes, the working values, the step times). Output, one JSON
line: seconds of the best of several runs, the evaluations, nanoseconds per
evaluation, and the pressures' range as a check.

    /usr/bin/python3 bench/numpy_superposition.py RUN.json [REPETITIONS]
"""
import json
import sys
import time

import numpy as np
from scipy.special import exp1


def superposition(run, t):
    summe = np.zeros(t.shape, dtype=np.float32)
    evaluations = 0
    for well in run["bohrungen"]:
        S = np.zeros(t.shape, dtype=np.float64)
        for until, dq in well["eintraege"]:
            dt = (t - np.float32(until)).astype(np.float64)
            positive = dt > 0
            u = well["rr"] / (run["eta36"] * dt[positive] * run["F"]) * 2500.0
            S[positive] -= exp1(u) * dq
            evaluations += int(np.count_nonzero(positive))
        summe += (run["faktor"] * S / run["T"]).astype(np.float32)
    p = t * np.float32(run["trend"]) + np.float32(run["start"]) + summe
    return p, evaluations


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        run = json.load(f)
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    t = np.array(run["zeiten"], dtype=np.float32)
    best = None
    for _ in range(repetitions):
        start = time.perf_counter()
        p, evaluations = superposition(run, t)
        seconds = time.perf_counter() - start
        best = seconds if best is None else min(best, seconds)
    print(json.dumps({
        "sekunden": best,
        "auswertungen": evaluations,
        "ns_je_auswertung": best * 1e9 / max(evaluations, 1),
        "druck_min": float(p.min()),
        "druck_max": float(p.max()),
    }))


if __name__ == "__main__":
    main()
