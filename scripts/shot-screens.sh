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
. "$(dirname "${BASH_SOURCE[0]}")/shot-session.sh"
open_density shot-screens "$screen" "$scale" "$prog" "$(printf '[STARTUP]\nMetric=True\nLanguage=English\nPSDB=False\n[DENSITY]\nResolution=1920x1080\nFollow=True\n')"
import -window root "$out"
echo "shot-screens: $out"
