#!/usr/bin/env python3
"""Lists the functions of the pure folders longer than a limit (default 80
lines, from the signature to the closing brace), longest first.

A brace counter for the repository's style, where a function's opening brace
stands alone on its line at the signature's indentation; scope blocks inside
a function follow a statement and are not counted as functions.
Usage: scripts/funktionslaengen.py [LIMIT] [FOLDER...]"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REIN = ["platform", "core", "faults", "dialogs", "views", "fit", "analysis", "messdaten"]


def funktionen(pfad):
    zeilen = open(pfad, encoding="utf-8", errors="replace").read().split("\n")
    i = 0
    while i < len(zeilen):
        m = re.fullmatch(r"(\s*)\{\s*", zeilen[i])
        if m:
            einzug = m.group(1)
            j = i - 1
            while j >= 0 and not zeilen[j].strip():
                j -= 1
            davor = zeilen[j].strip() if j >= 0 else ""
            if davor and not davor.endswith((";", "{", "}", "*/")) and not davor.startswith("//"):
                # The signature starts at the first line back with this indentation.
                anfang = j
                while anfang > 0 and not re.match(re.escape(einzug) + r"\S", zeilen[anfang]):
                    anfang -= 1
                ende = i + 1
                while ende < len(zeilen) and zeilen[ende] != einzug + "}" and not zeilen[ende].startswith(einzug + "};"):
                    ende += 1
                yield zeilen[anfang].strip(), anfang + 1, ende - anfang + 1
                i = ende
        i += 1


def main():
    grenze = int(sys.argv[1]) if len(sys.argv) > 1 else 80
    ordner = sys.argv[2:] or REIN
    funde = []
    for o in ordner:
        for wurzel, _, dateien in os.walk(os.path.join(ROOT, o)):
            if "/qt" in wurzel[len(ROOT):]:
                continue
            for d in dateien:
                if d.endswith((".cpp", ".h")):
                    pfad = os.path.join(wurzel, d)
                    for name, zeile, laenge in funktionen(pfad):
                        if laenge > grenze:
                            funde.append((laenge, os.path.relpath(pfad, ROOT), zeile, name))
    for laenge, pfad, zeile, name in sorted(funde, reverse=True):
        print(f"{laenge:5d}  {pfad}:{zeile}  {name}")
    return 1 if funde else 0


if __name__ == "__main__":
    sys.exit(main())
