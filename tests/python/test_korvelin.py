"""The Python module against korvelin-cli: the same reports byte for byte, the same refusals."""
import json
import os
import pathlib
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest

import korvelin

QUELLE = pathlib.Path(os.environ["KORVELIN_SOURCE_DIR"])
BAU = pathlib.Path(os.environ["KORVELIN_BINARY_DIR"])
CLI = BAU / "cli" / "korvelin-cli"
BEISPIELE = sorted((BAU / "examples").glob("*.kor"))


def cli(*args):
    return subprocess.run([str(CLI), *map(str, args)], capture_output=True)


def als_text(zeilen):
    return ("".join(z + "\n" for z in zeilen)).encode("utf-8")


@pytest.mark.parametrize("datei", BEISPIELE, ids=lambda p: p.stem)
@pytest.mark.parametrize("detail", [False, True])
def test_report_as_from_the_cli(datei, detail):
    ergebnis = korvelin.Dokument.laden(str(datei)).rechnen(detail=detail)
    erwartet = cli("run", datei, *(["--detail"] if detail else []))
    assert erwartet.returncode == 0
    assert als_text(ergebnis["bericht"]) == erwartet.stdout
    meldungen = "".join("Korvelin: " + m + "\n" for m in ergebnis["meldungen"])
    assert meldungen.encode("utf-8") == erwartet.stderr


def test_json_round_trip_as_export_and_import(tmp_path):
    for datei in BEISPIELE:
        dok = korvelin.Dokument.laden(str(datei))
        export = json.loads(cli("export", datei).stdout)
        assert dok.als_json() == export
        ziel = tmp_path / datei.name
        korvelin.Dokument.aus_json(export).speichern(str(ziel))
        assert ziel.read_bytes() == datei.read_bytes()


def test_graph_series_and_measured_values():
    dok = korvelin.Dokument.laden(str(BAU / "examples" / "pulstest.kor"))
    dok.messwerte_laden(str(QUELLE / "examples" / "messwerte_pulstest.txt"))
    e = dok.rechnen()
    assert e["grafik_zeit"].dtype == np.float32
    assert len(e["grafik_zeit"]) == len(e["grafik_druck"]) == len(e["grafik_rate1"]) > 10
    assert np.all(np.diff(e["grafik_zeit"]) >= 0)
    # Every step of the run, in double precision.
    assert e["zeit"].dtype == np.float64 and len(e["zeit"]) == len(e["druck"]) == len(e["rate1"]) > 10
    assert np.all(np.diff(e["zeit"]) > 0)
    assert len(e["messzeit"]) >= 3 and len(e["messzeit"]) == len(e["messdruck"])
    assert "rate2" not in e and "grafik_rate2" not in e
    # The arrays look into the result, which stays alive as long as they do.
    druck = e["druck"]
    del e
    assert druck.base is not None and np.isfinite(druck).all()
    mit = cli("run", BAU / "examples" / "pulstest.kor", "--messwerte", QUELLE / "examples" / "messwerte_pulstest.txt")
    assert als_text(dok.rechnen()["bericht"]) == mit.stdout


def test_two_wells_have_a_second_rate():
    e = korvelin.Dokument.laden(str(BAU / "examples" / "zwei_bohrungen_stoerungen.kor")).rechnen()
    assert len(e["rate2"]) == len(e["zeit"])
    assert len(e["grafik_rate2"]) == len(e["grafik_zeit"])


def test_input_error_carries_the_programs_message(tmp_path):
    eingabe = json.loads(cli("export", BAU / "examples" / "eine_bohrung.kor").stdout)
    eingabe["Zeitschritt"] = 5000
    dok = korvelin.Dokument.aus_json(eingabe)
    (tmp_path / "f.json").write_text(json.dumps(eingabe))
    cli("import", tmp_path / "f.json", tmp_path / "f.kor")
    erwartet = cli("run", tmp_path / "f.kor")
    assert erwartet.returncode == 1
    with pytest.raises(korvelin.Eingabefehler) as fehler:
        dok.rechnen()
    assert "Korvelin: " + str(fehler.value) + "\n" == erwartet.stderr.decode("utf-8")

    with pytest.raises(korvelin.Eingabefehler, match="Bohrungen"):
        del eingabe["Bohrungen"]
        korvelin.Dokument.aus_json(eingabe)


def test_file_errors_are_oserror_with_the_path(tmp_path):
    fehlt = tmp_path / "fehlt.kor"
    with pytest.raises(OSError) as fehler:
        korvelin.Dokument.laden(str(fehlt))
    assert fehler.value.filename == str(fehlt)
    kaputt = tmp_path / "kaputt.kor"
    kaputt.write_bytes(b"\x01\x02")
    with pytest.raises(OSError) as fehler:
        korvelin.Dokument.laden(str(kaputt))
    assert fehler.value.filename == str(kaputt)
    dok = korvelin.Dokument.laden(str(BAU / "examples" / "eine_bohrung.kor"))
    with pytest.raises(OSError) as fehler:
        dok.speichern(str(tmp_path / "kein_ordner" / "x.kor"))
    assert fehler.value.filename == str(tmp_path / "kein_ordner" / "x.kor")
    with pytest.raises(OSError):
        dok.messwerte_laden(str(tmp_path / "keine_messwerte.txt"))


def test_threads_give_the_same_reports():
    dok = [korvelin.Dokument.laden(str(d)) for d in BEISPIELE]
    nacheinander = [d.rechnen()["bericht"] for d in dok]
    with ThreadPoolExecutor(max_workers=4) as pool:
        parallel = list(pool.map(lambda d: d.rechnen()["bericht"], dok))
    assert parallel == nacheinander


def test_parameter_study_of_the_example():
    aus = subprocess.run(
        [sys.executable, str(QUELLE / "examples" / "parameterstudie.py"), str(BAU / "examples" / "pulstest.kor")],
        capture_output=True, text=True, check=True)
    assert aus.stdout.startswith("kleinster Druck ")


def test_fit_and_analysis_as_from_the_cli(tmp_path):
    kor = BAU / "examples" / "pulstest.kor"
    mess = QUELLE / "examples" / "messwerte_pulstest.txt"
    frei = ["Permeabilitaet", "Porositaet", "Startdruck"]
    fit = cli("fit", kor, "--messwerte", mess, "--frei", ",".join(frei), "--json", tmp_path / "fit.json")
    assert fit.returncode == 0, fit.stderr
    dok = korvelin.Dokument.laden(str(kor))
    ergebnis = dok.anpassen(str(mess), frei=frei)
    assert ergebnis.korrelation.shape == (3, 3)
    assert ergebnis.als_dict() == json.loads((tmp_path / "fit.json").read_text())
    assert ergebnis.bericht().encode("utf-8") == fit.stdout

    analyse = cli("analyse", kor, "--messwerte", mess, "--json", tmp_path / "analyse.json")
    assert analyse.returncode == 0, analyse.stderr
    dok = korvelin.Dokument.laden(str(kor))
    dok.messwerte_laden(str(mess))
    a = dok.analysieren()
    assert a.als_dict() == json.loads((tmp_path / "analyse.json").read_text())
    assert a.bericht().encode("utf-8") == analyse.stdout

    # Taken over, the fitted values are the document's, as --kor writes them.
    cli("fit", kor, "--messwerte", mess, "--kor", tmp_path / "angepasst.kor")
    dok = korvelin.Dokument.laden(str(kor))
    dok.anpassen(str(mess), uebernehmen=True)
    dok.speichern(str(tmp_path / "modul.kor"))
    assert (tmp_path / "modul.kor").read_bytes() == (tmp_path / "angepasst.kor").read_bytes()


def test_fit_on_a_bound_has_its_status_and_notes(tmp_path):
    # The pumping test of Oude Korendijk with water's viscosity: k runs to its bound.
    daten = QUELLE / "tests" / "fit" / "daten"
    kor = tmp_path / "ok.kor"
    assert cli("import", daten / "oude_korendijk.json", kor).returncode == 0
    mess = daten / "oude_korendijk_h30.txt"
    fit = cli("fit", kor, "--messwerte", mess, "--json", tmp_path / "fit.json")
    assert fit.returncode == 3, fit.stderr
    ergebnis = korvelin.Dokument.laden(str(kor)).anpassen(str(mess))
    assert ergebnis.status == "an_grenze"
    assert ergebnis.parameter["Permeabilitaet"].an_grenze == "oben"
    assert "Permeabilitaet endet an der oberen Grenze 10000 des Eingabebereichs." in ergebnis.hinweise
    assert set(ergebnis.abgeleitet) == {"transmissibilitaet", "speichervermoegen", "diffusivitaet"}
    assert ergebnis.als_dict() == json.loads((tmp_path / "fit.json").read_text())


def test_fit_refuses_as_the_cli_does():
    kor = BAU / "examples" / "pulstest.kor"
    mess = QUELLE / "examples" / "messwerte_pulstest.txt"
    erwartet = cli("fit", kor, "--messwerte", mess, "--frei", "Porositaet,Kompressibilitaet")
    assert erwartet.returncode == 1
    with pytest.raises(korvelin.Eingabefehler) as fehler:
        korvelin.Dokument.laden(str(kor)).anpassen(str(mess), frei=["Porositaet", "Kompressibilitaet"])
    assert erwartet.stderr.decode("utf-8").endswith(str(fehler.value) + "\n")
    with pytest.raises(OSError):
        korvelin.Dokument.laden(str(kor)).anpassen("/nicht/da.txt")
