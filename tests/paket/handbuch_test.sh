#!/usr/bin/env bash
# The manual pages of korvelin-cli against its --help: a page per command,
# each with every option of the command's --help and no other in its
# OPTIONS section, and an EXAMPLE; the overview names every command.
set -euo pipefail

PROG="$1"
SEITEN="$2"
# "ohne-fenster" for the build without the window, whose run has no --graph
# and no --pdf, and whose auswerten has no --pdf.
OHNE_FENSTER="${3:-}"
fehler=0

# The options a --help text lists, one a line, sorted.
hilfe_optionen() {
    "$PROG" "$@" --help | grep -oE '^ +(-h,)?--[a-z][a-z-]*' | sed -E 's/^ +(-h,)?//' | LC_ALL=C sort -u
}

# The options a page describes as items of its OPTIONS section.
seiten_optionen() {
    awk '/^\.SH /{drin = ($2 == "OPTIONS")} drin && /^\.BI? \\-\\-/ {print $2}' "$1" \
        | sed 's/\\-/-/g' | LC_ALL=C sort -u
}

befehle="$("$PROG" --help | awk '/^Subcommands:/{drin=1; next} drin && /^  [a-z]/{print $1}')"
[ -n "$befehle" ] || { echo "no commands in korvelin-cli --help" >&2; exit 1; }
for befehl in $befehle; do
    seite="$SEITEN/korvelin-cli-$befehl.1"
    if [ ! -f "$seite" ]; then
        echo "no manual page for korvelin-cli $befehl" >&2
        fehler=1
        continue
    fi
    beschrieben="$(seiten_optionen "$seite")"
    if [ "$OHNE_FENSTER" = ohne-fenster ] && [ "$befehl" = run ]; then
        beschrieben="$(grep -v -x -e --graph -e --pdf <<<"$beschrieben")"
    fi
    if [ "$OHNE_FENSTER" = ohne-fenster ] && [ "$befehl" = auswerten ]; then
        beschrieben="$(grep -v -x -e --pdf <<<"$beschrieben")"
    fi
    if ! diff <(hilfe_optionen "$befehl") <(echo "$beschrieben") >/dev/null; then
        echo "korvelin-cli-$befehl(1) and '$befehl --help' differ (< help, > page):" >&2
        diff <(hilfe_optionen "$befehl") <(echo "$beschrieben") >&2 || true
        fehler=1
    fi
    grep -q '^\.SH EXAMPLE' "$seite" || { echo "korvelin-cli-$befehl(1) has no EXAMPLE" >&2; fehler=1; }
    sed 's/\\-/-/g' "$SEITEN/korvelin-cli.1" | grep -qF "korvelin-cli-$befehl (1)" \
        || { echo "korvelin-cli(1) does not name korvelin-cli-$befehl(1)" >&2; fehler=1; }
done
if ! diff <(hilfe_optionen) <(seiten_optionen "$SEITEN/korvelin-cli.1") >/dev/null; then
    echo "korvelin-cli(1) and 'korvelin-cli --help' differ" >&2
    diff <(hilfe_optionen) <(seiten_optionen "$SEITEN/korvelin-cli.1") >&2 || true
    fehler=1
fi
exit $fehler
