# Debian 12 packages that Korvelin needs. Sourced by start.sh and test.sh.

# Building and running the programs (the window and korvelin-cli): start.sh.
KORVELIN_PAKETE_PROGRAMME=(
  cmake ninja-build g++
  libcli11-dev nlohmann-json3-dev zlib1g-dev
  qt6-base-dev qt6-svg-dev libgl-dev libx11-dev
  fonts-liberation2 fonts-dejavu-core
  xdg-utils
  libceres-dev libeigen3-dev libboost-dev libboost-math-dev
)

# What the test command needs besides: the test and benchmark libraries, the
# fuzz and style tools (clang), the window walk under Xvfb, the print test,
# the Python module and its tests, the package checks, and git and python3
# for the style and layout scripts (a minimal Debian 12 has neither).
KORVELIN_PAKETE_TEST=(
  git python3
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xdotool x11-xserver-utils imagemagick
  cups cups-client printer-driver-cups-pdf poppler-utils
  python3-scipy python3-numpy
  dpkg-dev file lintian appstream man-db
  pybind11-dev python3-dev python3-pytest
  locales python3-venv python3-pip python3-mypy python3-pandas python3-matplotlib
)

# The German locale the Python tests switch to (numbers must not follow it).
deutsches_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    locale-gen > /dev/null
  fi
}

# pakete_sicherstellen PACKAGE...: installs those of the packages that are
# missing when run as root; otherwise prints the command that would and stops.
pakete_sicherstellen() {
  local fehlend=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      fehlend+=("$p")
    fi
  done
  if [ ${#fehlend[@]} -eq 0 ]; then
    deutsches_locale
    return 0
  fi
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${fehlend[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y "${fehlend[@]}" </dev/null
    deutsches_locale
  else
    echo "These packages are missing: ${fehlend[*]}" >&2
    echo "Install them as root (for example with sudo), then run this script again:" >&2
    echo "apt-get update && apt-get install -y ${fehlend[*]}" >&2
    exit 1
  fi
}
