"""16 runs of W2 through the Python module: one after another against the
same 16 in a ThreadPoolExecutor. The module releases the GIL during a run, so
the threads run at once. Each run on one kernel thread (korvelin.setze_faeden(1)),
so that the threads of Python are all the parallelism there is, then with the
kernel's own threads as well. Prints ratios measured in this one run.
    python3 bench/python_parallel.py BUILD_DIR"""
import json
import os
import pathlib
import sys
import time
from concurrent.futures import ThreadPoolExecutor

BAU = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
sys.path.insert(0, str(BAU / "python" / "modul"))
HIER = pathlib.Path(__file__).resolve().parent


def messen(dokumente, kerne):
    beste_folge = beste_parallel = float("inf")
    for _ in range(3):
        t0 = time.perf_counter()
        folge = [d.rechnen()["bericht"] for d in dokumente]
        t1 = time.perf_counter()
        with ThreadPoolExecutor(max_workers=kerne) as pool:
            parallel = list(pool.map(lambda d: d.rechnen()["bericht"], dokumente))
        t2 = time.perf_counter()
        assert parallel == folge
        beste_folge = min(beste_folge, t1 - t0)
        beste_parallel = min(beste_parallel, t2 - t1)
    return beste_folge, beste_parallel


def main():
    kerne = len(os.sched_getaffinity(0))
    eingabe = json.loads((HIER / "w2.json").read_text())
    import korvelin

    for faeden in (1, 0):
        korvelin.setze_faeden(faeden)
        dokumente = [korvelin.Dokument.aus_json(eingabe) for _ in range(16)]
        folge, parallel = messen(dokumente, kerne)
        wie = "ein Kernfaden je Lauf" if faeden else "alle Kernfäden je Lauf"
        print(f"Python, 16 Läufe W2 ({wie}): nacheinander {folge:.3f} s, in {kerne} Threads "
              f"{parallel:.3f} s, Beschleunigung {folge / parallel:.2f} (Kerne: {kerne})")

    # A 20 x 20 study of small runs (the pulse example, 121 steps) with the
    # default threads: alone a run uses the kernel's pool, several at once
    # each run on their own thread.
    korvelin.setze_faeden(0)
    klein = korvelin.Dokument.aus_json(json.loads((HIER.parent / "examples" / "pulstest.json").read_text()))
    dokumente = [klein.kopie() for _ in range(400)]
    for threads in (8, kerne):
        folge, parallel = messen(dokumente, threads)
        print(f"Python, 400 kleine Läufe (Vorgabe der Kernfäden): nacheinander {folge:.3f} s, in {threads} "
              f"Threads {parallel:.3f} s, Beschleunigung {folge / parallel:.2f}")


if __name__ == "__main__":
    main()
