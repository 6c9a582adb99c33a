"""One document shared by threads: every method reads or writes it under its lock. Run also in the
sanitizer build (python_korvelin_san), where a read during another thread's run is a report."""
import os
import pathlib
import threading

import korvelin

QUELLE = pathlib.Path(os.environ["KORVELIN_SOURCE_DIR"])
BAU = pathlib.Path(os.environ["KORVELIN_BINARY_DIR"])


def test_one_document_in_many_threads(tmp_path):
    d = korvelin.Dokument.laden(BAU / "examples" / "pulstest.kor")
    mess = QUELLE / "examples" / "messwerte_pulstest.txt"
    erwartet = d.als_json()
    fehler = []

    def arbeit(i):
        try:
            for n in range(4):
                schritt = (i + n) % 6
                if schritt == 0:
                    d.rechnen()
                elif schritt == 1:
                    assert d.als_json() == erwartet
                elif schritt == 2:
                    d.messwerte_laden(mess)
                elif schritt == 3:
                    d.speichern(tmp_path / f"{i}.kor")
                elif schritt == 4:
                    d.druck_bei([1.0, 2.0])
                else:
                    d.kopie().rechnen()
        except Exception as e:  # noqa: BLE001 - reported below
            fehler.append(e)

    faeden = [threading.Thread(target=arbeit, args=(i,)) for i in range(8)]
    for f in faeden:
        f.start()
    for f in faeden:
        f.join()
    assert fehler == []
    assert d.als_json() == erwartet


def test_reading_while_another_thread_runs():
    d = korvelin.Dokument.laden(BAU / "examples" / "zwei_bohrungen_stoerungen.kor")
    erwartet = d.als_json()
    fertig = threading.Event()
    gelesen = []

    def lesen():
        while not fertig.is_set():
            gelesen.append(d.als_json() == erwartet)

    leser = [threading.Thread(target=lesen) for _ in range(4)]
    for f in leser:
        f.start()
    try:
        for _ in range(40):
            d.rechnen()
    finally:
        fertig.set()
        for f in leser:
            f.join()
    assert gelesen and all(gelesen)
