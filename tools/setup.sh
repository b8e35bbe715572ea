#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, when it is missing.
set -euo pipefail
# fonts-liberation: Liberation Sans has the widths of Arial and MS Sans Serif,
# for which the forms' fixed control sizes are drawn; fonts-comic-neue stands
# in for Comic Sans MS. openbox, xfwm4, metacity and fluxbox are the real
# window managers the desktop tests run under; --no-install-recommends keeps
# their desktops' panels, session managers and daemons out. weston is the
# Wayland compositor of the Wayland tests, and qt6-wayland Qt's Wayland
# plugin, which a Wayland desktop's applications bring in.
packages=(cmake g++ make pkg-config qt6-base-dev libjpeg-dev libbenchmark-dev wordnet-base
          fonts-liberation fonts-comic-neue
          libxcb1-dev xvfb xauth xdotool x11-apps x11-utils openbox xfwm4 metacity fluxbox weston qt6-wayland clang-14 libclang-rt-14-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
