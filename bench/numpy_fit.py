#!/usr/bin/python3
"""The fit of korvelin-bench's F1 as an engineer would write it with numpy
and scipy: scipy.optimize.least_squares (trust region reflective, for the
bounds) over log permeability, log porosity, initial pressure and trend,
with an analytic Jacobian in numpy and the exact exponential integral
scipy.special.exp1 (whose derivative is -e^-u / u), the measured points in
chunks against all wells and rate changes at once.

Input: the JSON that korvelin-bench writes (wells with their squared
distance and rate changes, the fixed values, the measured points, the start
and the bounds). Output, one JSON line: seconds, evaluations of the
residuals and of the Jacobian, and the fitted values.

    /usr/bin/python3 bench/numpy_fit.py FIT.json
"""
import json
import sys
import time

import numpy as np
from scipy.optimize import least_squares
from scipy.special import exp1


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        d = json.load(f)
    rr = np.array([w["rr"] for w in d["bohrungen"] for _ in w["eintraege"]])
    tj = np.array([e[0] for w in d["bohrungen"] for e in w["eintraege"]])
    dq = np.array([e[1] for w in d["bohrungen"] for e in w["eintraege"]])
    t = np.array(d["zeit"])
    y = np.array(d["druck"])
    B, mu, h, c, F = d["B"], d["mu"], d["h"], d["c"], d["F"]
    chunk = 512
    counts = {"f": 0, "j": 0}

    def sums(x, with_jac):
        k, phi = np.exp(x[0]), np.exp(x[1])
        A = 9.329 * B * mu / (k * h)
        g = phi * mu * c / 1e5 * 2500.0 / (3.6 * k * F)
        se = np.empty(t.size)
        sx = np.empty(t.size)
        for a in range(0, t.size, chunk):
            dt = t[a:a + chunk, None] - tj[None, :]
            positive = dt > 0
            u = g * rr[None, :] / np.where(positive, dt, 1.0)
            e = np.where(positive, exp1(u), 0.0)
            se[a:a + chunk] = e @ dq
            if with_jac:
                ex = np.where(positive, np.exp(-u), 0.0)
                sx[a:a + chunk] = ex @ dq
        return A, se, sx

    def residuals(x):
        counts["f"] += 1
        A, se, _ = sums(x, False)
        return y - (x[2] + x[3] * t - A * se)

    def jacobian(x):
        counts["j"] += 1
        A, se, sx = sums(x, True)
        J = np.empty((t.size, 4))
        J[:, 0] = -(A * (se - sx))  # d p / d ln k = A sum dq (E1 - e^-u)
        J[:, 1] = -(A * sx)  # d p / d ln phi = A sum dq e^-u
        J[:, 2] = -1.0
        J[:, 3] = -t
        return J

    s = d["start"]
    lo, hi = d["grenzen"]
    x0 = np.array([np.log(s[0]), np.log(s[1]), s[2], s[3]])
    lower = [np.log(lo[0]), np.log(lo[1]), lo[2], lo[3]]
    upper = [np.log(hi[0]), np.log(hi[1]), hi[2], hi[3]]
    begin = time.perf_counter()
    r = least_squares(residuals, x0, jac=jacobian, bounds=(lower, upper), method="trf",
                      ftol=1e-12, xtol=1e-12, gtol=1e-12)
    seconds = time.perf_counter() - begin
    print(json.dumps({
        "sekunden": seconds,
        "auswertungen": counts["f"],
        "jacobi": counts["j"],
        "wert": [float(np.exp(r.x[0])), float(np.exp(r.x[1])), float(r.x[2]), float(r.x[3])],
        "status": int(r.status),
    }))


if __name__ == "__main__":
    main()
