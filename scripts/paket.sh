#!/usr/bin/env bash
# Builds the Debian package in a build folder (default build-test) and checks
# it: lintian without errors, the AppStream data valid, the manual pages
# readable, and korvelin-cli from the unpacked package runs an example to the
# same report as the build's own program.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$(cd "${1:-$ROOT/build-test}" && pwd)"

cd "$BUILD"
rm -f korvelin_*_amd64.deb
cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
DEB="$(ls korvelin_*_amd64.deb)"
echo "Package: $BUILD/$DEB"

# Errors fail; the informational tags are listed in docs/aufbau.md.
{ lintian --tag-display-limit 0 "$DEB" 2>&1 || true; } | { grep -v 'running with root privileges' || true; } | tee lintian.log
if grep -q '^E:' lintian.log; then
  echo "lintian reports errors for $DEB" >&2
  exit 1
fi

appstreamcli validate --no-net "$ROOT/paket/de.korvelin.Korvelin.metainfo.xml"

WURZEL="$(mktemp -d)"
trap 'rm -rf "$WURZEL"' EXIT
dpkg -x "$DEB" "$WURZEL"
for seite in "$WURZEL"/usr/share/man/man1/*.1.gz; do
  MANWIDTH=80 man -l "$seite" 2>&1 >/dev/null | grep . && {
    echo "The manual page $(basename "$seite" .1.gz)(1) has warnings" >&2
    exit 1
  }
done
# The examples the manual pages point to are there and run.
for beispiel in "$WURZEL"/usr/share/doc/korvelin/examples/*.kor; do
  "$WURZEL/usr/bin/korvelin-cli" run "$beispiel" >/dev/null 2>&1 || {
    echo "The installed example $(basename "$beispiel") does not run" >&2
    exit 1
  }
done
[ -f "$WURZEL/usr/share/doc/korvelin/README.md" ] || { echo "The package has no README" >&2; exit 1; }
bash -n "$WURZEL/usr/share/bash-completion/completions/korvelin-cli"

"$WURZEL/usr/bin/korvelin-cli" run "$BUILD/examples/eine_stoerung.kor" >"$WURZEL/bericht.txt"
cmp "$WURZEL/bericht.txt" "$ROOT/tests/cli/golden/eine_stoerung.txt"
echo "korvelin-cli from the package gives the golden report of eine_stoerung"

MODUL="$WURZEL/usr/lib/python3/dist-packages"
if ls "$MODUL"/korvelin.*.so >/dev/null 2>&1; then
  PYTHONPATH="$MODUL" /usr/bin/python3 - "$BUILD/examples/eine_stoerung.kor" "$ROOT/tests/cli/golden/eine_stoerung.txt" <<'PY'
import sys, korvelin
bericht = korvelin.Dokument.laden(sys.argv[1]).rechnen()["bericht"]
assert "".join(z + "\n" for z in bericht).encode() == open(sys.argv[2], "rb").read()
PY
  echo "the Python module from the package gives the same report"
fi
