#!/usr/bin/env bash
# shot-screens.sh PROGRAM OUT.png SCREEN [SCALE]
# The whole of a screen of SCREEN pixels (e.g. 1366x768) with the main window
# and the Pixel density window as a user first sees them there: starts PROGRAM
# under Xvfb with openbox and a fresh settings folder (English, metric), waits
# out the opening display, opens Tools > Pixel density from the keyboard and
# saves the screen. The density window follows the main window's defaults: a
# 1920 x 1080 camera on a 1/3" sensor behind an 85 mm lens, 40 m from a face,
# 3 m up and aimed. SCALE sets QT_SCALE_FACTOR (default 1). Installs xvfb,
# openbox, xdotool, x11-utils and imagemagick when missing. Everything it
# starts, it ends.
set -u
usage="usage: shot-screens.sh PROGRAM OUT.png SCREEN [SCALE]"
prog=${1:?$usage}
out=${2:?$usage}
screen=${3:?$usage}
scale=${4:-1}
. "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
need_packages xvfb openbox xdotool x11-utils imagemagick
for n in $(seq 150 200); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
export DISPLAY=:$n
cfg=$(mktemp -d)
xpid= wpid= ppid=
trap 'kill $ppid $wpid $xpid 2>/dev/null; wait 2>/dev/null; rm -rf "$cfg"' EXIT
Xvfb "$DISPLAY" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 & xpid=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & wpid=$!
sleep 0.5
mkdir -p "$cfg/Pellora"
printf '[STARTUP]\nMetric=True\nLanguage=English\nPSDB=False\n[DENSITY]\nResolution=1920x1080\nFollow=True\n' \
    >"$cfg/Pellora/Pellora.ini"
XDG_CONFIG_HOME=$cfg QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$prog" >/dev/null 2>&1 & ppid=$!
sleep 4.5 # the opening display takes 3.2 s
main=$(xdotool search --onlyvisible --pid "$ppid" 2>/dev/null | head -n 1)
[ -n "$main" ] || { echo "shot-screens: no window"; exit 1; }
xdotool windowactivate --sync "$main"
sleep 0.3
# Tools is the fourth menu; its one item opens the window.
xdotool key alt; sleep 0.2; xdotool key Right Right Right Down Return
sleep 1.5
import -window root "$out"
echo "shot-screens: $out"
