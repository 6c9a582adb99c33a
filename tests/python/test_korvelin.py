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
def test_bericht_wie_cli(datei, detail):
    ergebnis = korvelin.Dokument.laden(str(datei)).rechnen(detail=detail)
    erwartet = cli("run", datei, *(["--detail"] if detail else []))
    assert erwartet.returncode == 0
    assert als_text(ergebnis["bericht"]) == erwartet.stdout
    meldungen = "".join("Korvelin: " + m + "\n" for m in ergebnis["meldungen"])
    assert meldungen.encode("utf-8") == erwartet.stderr


def test_json_hin_und_zurueck_wie_export_und_import(tmp_path):
    for datei in BEISPIELE:
        dok = korvelin.Dokument.laden(str(datei))
        export = json.loads(cli("export", datei).stdout)
        assert dok.als_json() == export
        ziel = tmp_path / datei.name
        korvelin.Dokument.aus_json(export).speichern(str(ziel))
        assert ziel.read_bytes() == datei.read_bytes()


def test_grafikreihen_und_messwerte():
    dok = korvelin.Dokument.laden(str(BAU / "examples" / "pulstest.kor"))
    dok.messwerte_laden(str(QUELLE / "examples" / "messwerte_pulstest.txt"))
    e = dok.rechnen()
    assert e["zeit"].dtype == np.float32 and len(e["zeit"]) == len(e["druck"]) == len(e["rate1"]) > 10
    assert np.all(np.diff(e["zeit"]) >= 0)
    assert len(e["messzeit"]) >= 3 and len(e["messzeit"]) == len(e["messdruck"])
    assert "rate2" not in e
    # The arrays look into the result, which stays alive as long as they do.
    druck = e["druck"]
    del e
    assert druck.base is not None and np.isfinite(druck).all()
    mit = cli("run", BAU / "examples" / "pulstest.kor", "--messwerte", QUELLE / "examples" / "messwerte_pulstest.txt")
    assert als_text(dok.rechnen()["bericht"]) == mit.stdout


def test_zwei_bohrungen_haben_zweite_rate():
    e = korvelin.Dokument.laden(str(BAU / "examples" / "zwei_bohrungen_stoerungen.kor")).rechnen()
    assert len(e["rate2"]) == len(e["zeit"])


def test_eingabefehler_traegt_die_meldung_des_programms(tmp_path):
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


def test_dateifehler_sind_oserror_mit_pfad(tmp_path):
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


def test_threads_geben_dieselben_berichte():
    dok = [korvelin.Dokument.laden(str(d)) for d in BEISPIELE]
    nacheinander = [d.rechnen()["bericht"] for d in dok]
    with ThreadPoolExecutor(max_workers=4) as pool:
        parallel = list(pool.map(lambda d: d.rechnen()["bericht"], dok))
    assert parallel == nacheinander


def test_parameterstudie_des_beispiels():
    aus = subprocess.run(
        [sys.executable, str(QUELLE / "examples" / "parameterstudie.py"), str(BAU / "examples" / "pulstest.kor")],
        capture_output=True, text=True, check=True)
    assert aus.stdout.startswith("kleinster Druck ")


def gleich(aus_modul, aus_json):
    """The module's dict (with numpy arrays) against the batch program's JSON, exactly."""
    if isinstance(aus_json, dict):
        assert set(aus_modul) == set(aus_json)
        for k in aus_json:
            gleich(aus_modul[k], aus_json[k])
    elif isinstance(aus_json, list) and aus_json and isinstance(aus_json[0], dict) and isinstance(aus_modul, dict):
        for k in aus_json[0]:  # residuals: columns of arrays
            assert list(aus_modul[k]) == [z[k] for z in aus_json]
    elif isinstance(aus_json, list):
        assert len(aus_modul) == len(aus_json)
        for a, b in zip(aus_modul, aus_json):
            gleich(a, b)
    else:
        assert aus_modul == aus_json


def test_anpassen_und_analysieren_wie_cli(tmp_path):
    kor = BAU / "examples" / "pulstest.kor"
    mess = QUELLE / "examples" / "messwerte_pulstest.txt"
    frei = ["Permeabilitaet", "Porositaet", "Startdruck"]
    fit = cli("fit", kor, "--messwerte", mess, "--frei", ",".join(frei), "--json", tmp_path / "fit.json")
    assert fit.returncode == 0, fit.stderr
    dok = korvelin.Dokument.laden(str(kor))
    ergebnis = dok.anpassen(str(mess), frei=frei)
    assert ergebnis["korrelation"].shape == (3, 3)
    gleich(ergebnis, json.loads((tmp_path / "fit.json").read_text()))

    analyse = cli("analyse", kor, "--messwerte", mess, "--json", tmp_path / "analyse.json")
    assert analyse.returncode == 0, analyse.stderr
    dok = korvelin.Dokument.laden(str(kor))
    dok.messwerte_laden(str(mess))
    gleich(dok.analysieren(), json.loads((tmp_path / "analyse.json").read_text()))

    # Taken over, the fitted values are the document's, as --kor writes them.
    cli("fit", kor, "--messwerte", mess, "--kor", tmp_path / "angepasst.kor")
    dok = korvelin.Dokument.laden(str(kor))
    dok.anpassen(str(mess), uebernehmen=True)
    dok.speichern(str(tmp_path / "modul.kor"))
    assert (tmp_path / "modul.kor").read_bytes() == (tmp_path / "angepasst.kor").read_bytes()


def test_anpassen_an_der_grenze_mit_status_und_hinweisen(tmp_path):
    # The pumping test of Oude Korendijk with water's viscosity: k runs to its bound.
    daten = QUELLE / "tests" / "fit" / "daten"
    kor = tmp_path / "ok.kor"
    assert cli("import", daten / "oude_korendijk.json", kor).returncode == 0
    mess = daten / "oude_korendijk_h30.txt"
    fit = cli("fit", kor, "--messwerte", mess, "--json", tmp_path / "fit.json")
    assert fit.returncode == 3, fit.stderr
    ergebnis = korvelin.Dokument.laden(str(kor)).anpassen(str(mess))
    assert ergebnis["status"] == "an_grenze"
    assert ergebnis["parameter"]["Permeabilitaet"]["an_grenze"] == "oben"
    assert "Permeabilitaet endet an der oberen Grenze 10000 des Eingabebereichs." in ergebnis["hinweise"]
    assert set(ergebnis["abgeleitet"]) == {"transmissibilitaet", "speichervermoegen", "diffusivitaet"}
    gleich(ergebnis, json.loads((tmp_path / "fit.json").read_text()))


def test_anpassen_lehnt_ab_wie_cli():
    kor = BAU / "examples" / "pulstest.kor"
    mess = QUELLE / "examples" / "messwerte_pulstest.txt"
    erwartet = cli("fit", kor, "--messwerte", mess, "--frei", "Porositaet,Kompressibilitaet")
    assert erwartet.returncode == 1
    with pytest.raises(korvelin.Eingabefehler) as fehler:
        korvelin.Dokument.laden(str(kor)).anpassen(str(mess), frei=["Porositaet", "Kompressibilitaet"])
    assert erwartet.stderr.decode("utf-8").endswith(str(fehler.value) + "\n")
    with pytest.raises(OSError):
        korvelin.Dokument.laden(str(kor)).anpassen("/nicht/da.txt")
