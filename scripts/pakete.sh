# Debian 12 packages that building, running and testing Korvelin need.
# Sourced by start.sh and test.sh.

KORVELIN_PAKETE=(
  cmake ninja-build g++
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev zlib1g-dev
  qt6-base-dev qt6-svg-dev libgl-dev libx11-dev
  fonts-liberation2 fonts-dejavu-core
  clang libclang-rt-14-dev clang-format clang-tidy
  xdg-utils
  xvfb xdotool x11-xserver-utils imagemagick
  cups cups-client printer-driver-cups-pdf poppler-utils
  python3-scipy python3-numpy
  dpkg-dev file lintian appstream man-db
  pybind11-dev python3-dev python3-pytest
  locales python3-venv python3-pip python3-mypy python3-pandas python3-matplotlib
  libceres-dev libeigen3-dev libboost-dev libboost-math-dev
)

# The German locale the Python tests switch to (numbers must not follow it).
deutsches_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && [ "$(id -u)" -eq 0 ]; then
    sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    locale-gen > /dev/null
  fi
}

# Installs what is missing when run as root; otherwise prints the command
# that would and stops.
pakete_sicherstellen() {
  local fehlend=() p
  for p in "${KORVELIN_PAKETE[@]}"; do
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
