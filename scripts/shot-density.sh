#!/usr/bin/env bash
# shot-density.sh PROGRAM OUT.png [SCALE] [LANGUAGE]
# A real X screenshot of the main window with the Pixel density window open
# beside it, frames included, as the README shows them: starts PROGRAM under
# Xvfb with openbox and a fresh settings folder (metric units, LANGUAGE,
# default English), waits out the opening display, opens Tools > Pixel
# density from the keyboard and saves the part of the screen that holds both
# windows. SCALE sets QT_SCALE_FACTOR (default 1). Installs xvfb, openbox,
# xdotool, x11-utils and imagemagick when missing. Everything it starts, it ends.
set -u
prog=${1:?usage: shot-density.sh PROGRAM OUT.png [SCALE] [LANGUAGE]}
out=${2:?usage: shot-density.sh PROGRAM OUT.png [SCALE] [LANGUAGE]}
scale=${3:-1}
language=${4:-English}
. "$(dirname "${BASH_SOURCE[0]}")/shot-session.sh"
open_density shot-density 2560x1440 "$scale" "$prog" "$(printf '[STARTUP]\nMetric=True\nLanguage=%s\nPSDB=False\n' "$language")"
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y $WIDTH $HEIGHT"; }
read -r x1 y1 w1 h1 < <(geometry "$main")
left=$x1 top=$y1 right=$((x1 + w1)) bottom=$((y1 + h1))
for win in $(xdotool search --onlyvisible --pid "$ppid" 2>/dev/null); do
    read -r x y w h < <(geometry "$win")
    ((x < left)) && left=$x; ((y < top)) && top=$y
    ((x + w > right)) && right=$((x + w)); ((y + h > bottom)) && bottom=$((y + h))
done
# The window manager's frames lie outside the client windows: keep a margin for them.
margin=$((12 * ${scale%.*})) title=$((44 * ${scale%.*}))
left=$((left > margin ? left - margin : 0)) top=$((top > title ? top - title : 0))
import -window root -crop "$((right - left + margin))x$((bottom - top + margin))+$left+$top" "$out"
echo "shot-density: $out"
