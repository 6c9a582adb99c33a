"""Threads, signals and paths: a fresh process with many first calls at once, Ctrl-C during a run,
NUL in a path, the real errno of a failed save, documents from keywords, studies on executors."""
import errno
import json
import os
import pathlib
import signal
import subprocess
import sys
import textwrap
import multiprocessing
from concurrent.futures import ProcessPoolExecutor

import numpy as np
import pytest

import korvelin

QUELLE = pathlib.Path(os.environ["KORVELIN_SOURCE_DIR"])
BAU = pathlib.Path(os.environ["KORVELIN_BINARY_DIR"])
PULS = BAU / "examples" / "pulstest.kor"
MESS = QUELLE / "examples" / "messwerte_pulstest.txt"


def kind(code, timeout=60, **kw):
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          timeout=timeout, **kw)


def test_first_calls_in_16_threads_of_a_fresh_process():
    # korvelin before numpy, the first rechnen() of every thread at once.
    code = f"""
        import korvelin, threading
        sperre = threading.Barrier(16)
        def lauf():
            d = korvelin.Dokument.laden({str(PULS)!r})
            sperre.wait()
            d.rechnen()
        t = [threading.Thread(target=lauf) for _ in range(16)]
        [x.start() for x in t]; [x.join() for x in t]
        print("fertig")
    """
    for _ in range(3):
        assert kind(code, timeout=120).stdout == "fertig\n"


def test_ctrl_c_stops_the_run_and_keeps_the_document():
    code = f"""
        import korvelin, os, signal, threading, time
        d = korvelin.Dokument.laden({str(BAU / "examples" / "vier_stoerungen.kor")!r})
        d.setzen(zeitschritt=0.001, endzeit=9000.0)  # a run of seconds
        vorher = d.als_json()
        gesendet = []
        def senden():
            gesendet.append(time.monotonic())
            os.kill(os.getpid(), signal.SIGINT)
        threading.Timer(0.3, senden).start()
        try:
            d.rechnen()
            print("nicht unterbrochen")
        except KeyboardInterrupt:
            print("unterbrochen", time.monotonic() - gesendet[0] < 0.5, d.als_json() == vorher)
    """
    aus = kind(code, timeout=120)
    assert aus.stdout == "unterbrochen True True\n", aus.stderr


def test_nul_in_a_path_is_valueerror(tmp_path):
    d = korvelin.Dokument.laden(PULS)
    for aufruf in (d.speichern, d.messwerte_laden, korvelin.Dokument.laden):
        with pytest.raises(ValueError, match="Nullzeichen"):
            aufruf(str(tmp_path / "a.kor\0.txt"))
    assert list(tmp_path.iterdir()) == []


def test_save_errors_carry_their_errno(tmp_path):
    d = korvelin.Dokument.laden(PULS)
    for ziel, nummer in [(tmp_path / "fehlt" / "x.kor", errno.ENOENT), (tmp_path, errno.EISDIR)]:
        with pytest.raises(OSError) as fehler:
            d.speichern(ziel)
        assert fehler.value.errno == nummer and "kann nicht gespeichert werden" in fehler.value.strerror


def test_pathlib_and_bytes_as_paths(tmp_path):
    d = korvelin.Dokument.laden(PULS)
    d.speichern(tmp_path / "a.kor")
    d.speichern(os.fsencode(tmp_path / "b.kor"))
    assert (tmp_path / "a.kor").read_bytes() == (tmp_path / "b.kor").read_bytes() == PULS.read_bytes()


def test_document_from_keywords():
    d = korvelin.Dokument(permeabilitaet=np.float64(150), porositaet=np.float32(0.25),
                          raten_zeit=korvelin.pulsfolge(2, 10, 10, 100))
    assert d.permeabilitaet == 150 and d.porositaet == 0.25
    assert d.raten_zeit == korvelin.Dokument.laden(PULS).raten_zeit
    k = d.kopie()
    k.permeabilitaet = 120
    assert (d.permeabilitaet, k.permeabilitaet) == (150, 120)
    assert korvelin.Dokument(raten_zeit=[(1, 100, 10), (1, 0, 20), (1, 100, 30), (1, 0, 40)]).raten_zeit \
        == d.raten_zeit
    for feld, wert, text in [("porositaet", 5.0, "Porosität"), ("porositaet", float("nan"), "endliche"),
                             ("permeabilitaet", "viel", "Permeabilitaet"), ("gibtsnicht", 1, "kein Feld")]:
        with pytest.raises(korvelin.Eingabefehler, match=text):
            setattr(d, feld, wert)
    assert d.porositaet == 0.25


def test_full_run_and_druck_bei():
    d = korvelin.Dokument.laden(PULS)
    e = d.rechnen()
    assert len(e["zeit"]) == 121 and e["zeit"][-1] == 60
    # The model at the steps is the run's pressure to the report's digits.
    bericht = float(next(z for z in e["bericht"] if "MIN.DRUCK" in z).split()[-1])
    assert abs(e["druck"].min() - bericht) <= 0.005
    np.testing.assert_allclose(d.druck_bei(e["zeit"]), e["druck"], rtol=0, atol=1e-12)
    grafik = e["grafik_druck"][np.isin(e["grafik_zeit"], e["zeit"].astype(np.float32))]
    assert len(grafik) > 10


def test_measured_values_from_arrays_as_from_the_file():
    zeilen = [z.split() for z in MESS.read_text(encoding="utf-8").splitlines()[1:] if z.strip()]
    t, p = np.array(zeilen, dtype=float).T
    a = korvelin.Dokument.laden(PULS).anpassen(MESS)
    d = korvelin.Dokument.laden(PULS)
    d.messwerte_setzen(t, p)
    assert d.anpassen().als_dict() == a.als_dict()


def _kleinster_druck(d):
    return float(d.rechnen()["druck"].min())


def test_study_in_processes_as_in_sequence():
    korvelin.Dokument.laden(PULS).rechnen()  # the pool has threads when the children are forked
    basis = korvelin.Dokument.laden(PULS)
    dokumente = []
    for k in (50.0, 100.0, 200.0):
        d = basis.kopie()
        d.permeabilitaet = k
        dokumente.append(d)
    nacheinander = korvelin.studie(dokumente, _kleinster_druck)
    # fork: the child starts with the kernel's pool empty (it had hung on its lock).
    for art in ("fork", "spawn"):
        with ProcessPoolExecutor(max_workers=2, mp_context=multiprocessing.get_context(art)) as pool:
            assert korvelin.studie(dokumente, _kleinster_druck, executor=pool) == nacheinander


def test_report_under_a_german_locale():
    code = f"""
        import locale
        locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")
        import korvelin
        d = korvelin.Dokument.laden({str(PULS)!r})
        print("".join(z + "\\n" for z in d.rechnen()["bericht"]), end="")
        print(d.anpassen({str(MESS)!r}).bericht(), end="")
    """
    deutsch = kind(code, env=dict(os.environ, LC_ALL="de_DE.UTF-8"))
    if "unsupported locale" in deutsch.stderr:
        pytest.skip("de_DE.UTF-8 ist nicht erzeugt")
    neutral = kind(code.replace('locale.setlocale(locale.LC_ALL, "de_DE.UTF-8")', "pass"))
    assert deutsch.returncode == 0, deutsch.stderr
    assert deutsch.stdout == neutral.stdout


def test_notebook_example(tmp_path):
    aus = subprocess.run([sys.executable, str(QUELLE / "examples" / "notebook.py"), str(tmp_path)],
                         capture_output=True, text=True, timeout=600)
    assert aus.returncode == 0, aus.stderr
    assert "Studie: kleinster Druck" in aus.stdout
    k = float(aus.stdout.split("Permeabilitaet=")[1].split("±")[0])
    assert abs(k - 120) < 5  # the fit finds the reservoir the gauge saw


def test_gauge_import_as_from_the_cli(tmp_path):
    gauge = tmp_path / "g.csv"
    gauge.write_text("Zeit;Druck\n" + "".join(f"{t};{100 - t / 10:.5f}\n" for t in range(0, 50)))
    cli = subprocess.run([str(BAU / "cli" / "korvelin-cli"), "messwerte-import", gauge, tmp_path / "cli.txt",
                          "--trenner", "semikolon", "--zeit", "h", "--ausduennen", "keine"],
                         capture_output=True, text=True)
    assert cli.returncode == 0, cli.stderr
    r = korvelin.messdaten_importieren(gauge, aus=tmp_path / "modul.txt", trenner="semikolon", zeit="h",
                                       ausduennen="keine")
    assert (tmp_path / "modul.txt").read_bytes() == (tmp_path / "cli.txt").read_bytes()
    assert cli.stdout.startswith(r["zusammenfassung"])
    np.testing.assert_allclose(r["druck"], 100 - r["zeit"] / 10, atol=1e-9)
    with pytest.raises(korvelin.Eingabefehler, match="einheit"):
        korvelin.messdaten_importieren(gauge, einheit="atm")
    # A column by number, by digits or by header name, refused as the command line refuses it.
    for spalte in (2, "2", "Druck"):
        s = korvelin.messdaten_importieren(gauge, trenner="semikolon", zeit="h", ausduennen="keine",
                                           wertspalte=spalte)
        np.testing.assert_array_equal(s["druck"], r["druck"])
    for spalte, grund in ((0, "»0« ist keine Spaltennummer"), (-1, "»-1« ist keine Spaltennummer"),
                          (2**70, "ist keine Spaltennummer"), ("", "die Spalte fehlt")):
        with pytest.raises(korvelin.Eingabefehler, match="wertspalte: .*" + grund):
            korvelin.messdaten_importieren(gauge, trenner="semikolon", zeit="h", wertspalte=spalte)


def test_gauge_import_with_air_pressure_as_from_the_cli(tmp_path):
    # The air pressure in a table of its own layout: tab, two header lines, kPa in column 3.
    gauge = tmp_path / "g.csv"
    gauge.write_text("Zeit;Druck\n" + "".join(f"{t};{100 - t / 10:.5f}\n" for t in range(0, 50)))
    luft = tmp_path / "luft.txt"
    luft.write_text("Barometer\nt\tx\tp\n" + "".join(f"{t}\t0\t{101.3 + 0.01 * t:.3f}\n" for t in range(0, 50)))
    cli = subprocess.run([str(BAU / "cli" / "korvelin-cli"), "messwerte-import", gauge, tmp_path / "cli.txt",
                          "--trenner", "semikolon", "--zeit", "h", "--ausduennen", "keine", "--luftdruck", luft,
                          "--luftdruck-trenner", "tab", "--luftdruck-kopfzeilen", "2", "--luftdruck-wertspalte",
                          "3", "--luftdruck-einheit", "kPa", "--effizienz", "0.5"],
                         capture_output=True, text=True)
    assert cli.returncode == 0, cli.stderr
    korvelin.messdaten_importieren(gauge, aus=tmp_path / "modul.txt", trenner="semikolon", zeit="h",
                                   ausduennen="keine", luftdruck=luft, luftdruck_trenner="tab",
                                   luftdruck_kopfzeilen=2, luftdruck_wertspalte=3, luftdruck_einheit="kPa",
                                   effizienz=0.5)
    assert (tmp_path / "modul.txt").read_bytes() == (tmp_path / "cli.txt").read_bytes()
    with pytest.raises(korvelin.Eingabefehler, match="luftdruck_einheit"):
        korvelin.messdaten_importieren(gauge, trenner="semikolon", zeit="h", luftdruck=luft,
                                       luftdruck_einheit="atm")


def test_tables_and_plots_of_the_results():
    pd = pytest.importorskip("pandas")
    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    d = korvelin.Dokument.laden(PULS)
    zeilen = [z.split() for z in MESS.read_text(encoding="utf-8").splitlines()[1:] if z.strip()]
    t, p = np.array(zeilen, dtype=float).T
    d.messwerte_setzen(pd.DataFrame({"zeit": t, "druck": p}))
    fit = d.anpassen()
    assert fit.als_dict() == korvelin.Dokument.laden(PULS).anpassen(MESS).als_dict()
    d.messwerte_setzen(pd.Series(p, index=t))
    tabelle = fit.als_dataframe()
    assert list(tabelle.columns) == ["zeit", "gemessen", "simuliert", "rest"] and len(tabelle) == len(t)
    np.testing.assert_array_equal(tabelle["rest"], fit.reste["rest"])
    se = np.array([q.standardfehler for q in fit.parameter.values()])
    np.testing.assert_allclose(np.sqrt(np.diag(fit.kovarianz)), se)
    assert repr(fit).startswith("<korvelin.FitErgebnis konvergiert: Permeabilitaet=")
    assert len(fit.zeichnen()[0].lines) == 2
    a = d.analysieren()
    assert len(a.als_dataframe()) == len(a.als_dict()["pulse"])
    g = d.diagnose()
    assert g.ok
    assert g.als_dataframe().shape[0] == max(len(g.kurve(k)["dt"]) for k in ("gemessen", "simuliert"))
    g.zeichnen()


def test_study_on_a_dask_cluster():
    distributed = pytest.importorskip("distributed")
    basis = korvelin.Dokument.laden(PULS)
    dokumente = [basis.kopie() for _ in range(4)]
    with distributed.Client(processes=True, n_workers=2, threads_per_worker=1, dashboard_address=None) as client:
        ergebnis = korvelin.studie(dokumente, _kleinster_druck, executor=client.get_executor())
    assert ergebnis == korvelin.studie(dokumente, _kleinster_druck)
