#!/usr/bin/env bash
# The bash completion of korvelin-cli, asked as bash asks it: names with
# blanks stay one word, file options offer directories, enumerated options
# their values, and --frei the names still missing from its list.
set -euo pipefail
shopt -s extglob

source "$1"
DIR="$(mktemp -d)"
trap 'rm -rf "$DIR"' EXIT
cd "$DIR"
mkdir "mit blank" unterordner
touch "pulstest mit blank.kor" anderes.txt ergebnis.json bild.png "mit blank/innen.kor"

fehler=0
# vervollstaendigen WORD...: the candidates for the last word, one a line.
vervollstaendigen() {
    COMP_WORDS=(korvelin-cli "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _korvelin_cli
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}
# erwarten "WORDS" "CANDIDATES" (both newline-separated).
erwarten() {
    local -a worte
    mapfile -t worte <<<"$1"
    local ist
    ist="$(vervollstaendigen "${worte[@]}")"
    if [ "$ist" != "$2" ]; then
        printf 'korvelin-cli %s\n  expected: %s\n  got:      %s\n' "${worte[*]}" "${2//$'\n'/ | }" "${ist//$'\n'/ | }" >&2
        fehler=1
    fi
}

erwarten $'run\npuls' 'pulstest mit blank.kor'
erwarten $'run\n' $'mit blank\npulstest mit blank.kor\nunterordner'
erwarten $'run\nmit blank/' 'mit blank/innen.kor'
erwarten $'fit\nx.kor\n--json\n' $'ergebnis.json\nmit blank\nunterordner'
erwarten $'run\nx.kor\n--graph\n' $'bild.png\nmit blank\nunterordner'
erwarten $'run\nx.kor\n--messwerte\nan' 'anderes.txt'
erwarten $'messwerte-import\na.csv\nb.txt\n--trenner\n' $'auto\nkomma\nleer\nsemikolon\ntab'
erwarten $'messwerte-import\na.csv\nb.txt\n--einheit\nk' 'kPa'
erwarten $'messwerte-import\na.csv\nb.txt\n--zeit\nm' 'min'
erwarten $'messwerte-import\na.csv\nb.txt\n--ausduennen\n' $'intervall\nkeine\nlog\nmittelwert'
erwarten $'fit\nx.kor\n--frei\nPo' 'Porositaet'
erwarten $'fit\nx.kor\n--frei\nPermeabilitaet,Po' 'Permeabilitaet,Porositaet'
erwarten $'fit\nx.kor\n--frei\nPermeabilitaet,Porositaet,Abstand.1' $'Permeabilitaet,Porositaet,Abstand.1\nPermeabilitaet,Porositaet,Abstand.10\nPermeabilitaet,Porositaet,Abstand.11'
erwarten $'fit\nx.kor\n--frei\nPermeabilitaet,P' 'Permeabilitaet,Porositaet'
erwarten $'analyse\nx.kor\n--aufloesung\n' ''
erwarten $'--ver' '--version'
erwarten $'diagnose\nx.kor\n--j' '--json'
exit $fehler
