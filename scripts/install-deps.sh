#!/usr/bin/env bash
# Installs the Debian packages that Zellupo needs and that are missing.
# Usage: install-deps.sh run|package|test|reproducible|lint
#   "run" builds the program with Debian's hardening flags (dpkg-dev) and gives Qt's dialogs
#   the user's language (Qt's translations); "package" adds what makes the Debian package;
#   "test" adds what the test suite drives, the package test's checkers (lintian, AppStream,
#   desktop-file-utils, man) and the benchmarks' instruction counter (valgrind) included;
#   "reproducible" adds what shows how two builds of the package differ (diffoscope); "lint"
#   adds clang-format and clang-tidy.
set -euo pipefail

run_packages=(cmake g++ make dpkg-dev qt6-base-dev libcups2-dev libxcb1-dev qt6-qpa-plugins
              fonts-dejavu-core qt6-translations-l10n)
package_packages=(file)
reproducible_packages=(git diffoscope-minimal)
lint_packages=(clang-format-14 clang-tidy-14)
test_packages=(libgtest-dev libbenchmark-dev python3 xvfb xauth xdotool openbox x11-utils imagemagick
               dbus cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils
               python3-xlib weston qt6-wayland at-spi2-core python3-pyatspi gir1.2-atspi-2.0
               kwin-x11 mutter
               clang libclang-rt-14-dev
               lintian appstream desktop-file-utils man-db valgrind)

packages=("${run_packages[@]}")
case "${1:-run}" in
    package) packages+=("${package_packages[@]}") ;;
    test) packages+=("${package_packages[@]}" "${test_packages[@]}") ;;
    reproducible) packages+=("${package_packages[@]}" "${reproducible_packages[@]}") ;;
    lint) packages+=("${lint_packages[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
