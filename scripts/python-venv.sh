#!/usr/bin/env bash
# The package installed with pip into a fresh venv, offline: builds through
# pyproject.toml (setuptools, cmake), then imports it outside the source tree
# and runs a document. Usage: scripts/python-venv.sh [SCRATCH_DIR]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ARBEIT="${1:-$(mktemp -d)}"
rm -rf "$ARBEIT/venv"
/usr/bin/python3 -m venv --system-site-packages "$ARBEIT/venv"
# No index: everything the build needs comes from Debian's packages.
PIP_NO_INDEX=1 KORVELIN_JOBS="${KORVELIN_JOBS:-4}" \
  "$ARBEIT/venv/bin/pip" install --no-build-isolation --no-index -q "$ROOT"
cd "$ARBEIT"
"$ARBEIT/venv/bin/python" - "$ROOT" <<'PY'
import pathlib, sys
import korvelin
assert pathlib.Path(korvelin.__file__).is_relative_to(pathlib.Path(sys.prefix)), korvelin.__file__
import importlib.metadata
assert korvelin.__version__ == importlib.metadata.version("korvelin"), korvelin.__version__
e = korvelin.Dokument(permeabilitaet=120.0).rechnen()
assert len(e["zeit"]) > 100 and e["bericht"]
print("venv:", korvelin.__version__, pathlib.Path(korvelin.__file__).parent)
PY
