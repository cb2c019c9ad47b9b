#!/usr/bin/env bash
# Installs the Debian packages that the given groups need, only those missing.
#   scripts/deps.sh build test      -> what building and testing need
#   scripts/deps.sh build run       -> what building and running the program need
#   scripts/deps.sh e2e             -> what the end-to-end tests need (X server, window manager, AT-SPI,
#                                      the ja_JP sources of locales, from which the flows compile ja_JP.UTF-8,
#                                      and sway with grim and wtype for the Wayland flow)
#   scripts/deps.sh build bench     -> what the benchmarks need (bench/batch_vs_numpy.py)
#   scripts/deps.sh build fuzz      -> what the libFuzzer build of tests/fuzz needs
#   scripts/deps.sh package         -> what building and checking the .deb and the install tree need
set -euo pipefail

packages=(g++ cmake make pkg-config qt6-base-dev libglib2.0-dev python3)
for group in "$@"; do
    case "$group" in
        build) ;;
        test) packages+=(libgtest-dev libbenchmark-dev fonts-dejavu-core python3 python3-icalendar khal shared-mime-info
                      qt6-translations-l10n poppler-utils fonts-noto-cjk) ;;
        run) packages+=(fonts-noto-cjk shared-mime-info qt6-translations-l10n) ;;
        e2e) packages+=(xvfb openbox dbus-x11 at-spi2-core python3 python3-pyatspi xdotool imagemagick x11-utils locales
                        fonts-noto-cjk poppler-utils sway grim wtype qt6-wayland passwd util-linux) ;;
        bench) packages+=(libbenchmark-dev python3 python3-numpy) ;;
        fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
        package) packages+=(dpkg-dev devscripts file desktop-file-utils appstream lintian man-db xvfb xauth
                            xdotool x11-utils) ;;
        *) echo "deps.sh: unknown group '$group'" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
