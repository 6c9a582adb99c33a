#!/usr/bin/env python3
"""Lists the functions of the program's folders (the pure ones, their qt/
subfolders, app/, cli/ and python/) longer than a limit (default 80 lines,
from the signature to the closing brace), longest first.

A brace counter for the repository's style, where a function's opening brace
stands alone on its line at the signature's indentation; scope blocks inside
a function follow a statement and are not counted as functions.
The files are those git knows (tracked and new, not ignored) where there is a
checkout, else every file of the folders.
Exit status 1 when a function is over the limit.
Usage: scripts/funktionslaengen.py [LIMIT] [FOLDER...]"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ORDNER = ["platform", "core", "faults", "dialogs", "views", "fit", "analysis", "messdaten", "diagnose",
          "app", "cli", "python"]
AUSGENOMMEN = set()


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


def quellen(ordner):
    """The C++ files of the folders and their subfolders, relative to ROOT."""
    try:
        aus = subprocess.run(
            ["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard", "--"] + ordner,
            cwd=ROOT, capture_output=True, check=True).stdout.decode("utf-8", "replace")
        pfade = [p for p in aus.split("\0") if p]
    except (OSError, subprocess.CalledProcessError):
        pfade = [os.path.relpath(os.path.join(w, d), ROOT)
                 for o in ordner for w, _, ds in os.walk(os.path.join(ROOT, o)) for d in ds]
    return sorted(p for p in pfade
                  if p.endswith((".cpp", ".h")) and p not in AUSGENOMMEN
                  and os.path.isfile(os.path.join(ROOT, p)))


def main():
    grenze = int(sys.argv[1]) if len(sys.argv) > 1 else 80
    ordner = sys.argv[2:] or ORDNER
    funde = []
    for pfad in quellen(ordner):
        for name, zeile, laenge in funktionen(os.path.join(ROOT, pfad)):
            if laenge > grenze:
                funde.append((laenge, pfad, zeile, name))
    for laenge, pfad, zeile, name in sorted(funde, reverse=True):
        print(f"{laenge:5d}  {pfad}:{zeile}  {name}")
    if funde:
        print(f"funktionslaengen: {len(funde)} function(s) over {grenze} lines; "
              "split them into named steps.", file=sys.stderr)
    return 1 if funde else 0


if __name__ == "__main__":
    sys.exit(main())
