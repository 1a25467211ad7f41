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
. "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
need_packages xvfb openbox xdotool x11-utils imagemagick
for n in $(seq 150 200); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
export DISPLAY=:$n
cfg=$(mktemp -d)
xpid= wpid= ppid=
trap 'kill $ppid $wpid $xpid 2>/dev/null; wait 2>/dev/null; rm -rf "$cfg"' EXIT
Xvfb "$DISPLAY" -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & wpid=$!
sleep 0.5
mkdir -p "$cfg/Pellora"
printf '[STARTUP]\nMetric=True\nLanguage=%s\nPSDB=False\n' "$language" >"$cfg/Pellora/Pellora.ini"
XDG_CONFIG_HOME=$cfg QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$prog" >/dev/null 2>&1 & ppid=$!
sleep 4.5 # the opening display takes 3.2 s
main=$(xdotool search --onlyvisible --pid "$ppid" 2>/dev/null | head -n 1)
[ -n "$main" ] || { echo "shot-density: no window"; exit 1; }
xdotool windowactivate --sync "$main"
sleep 0.3
# The Tools menu's access key differs by language: open the menu bar with Alt
# and walk to the Tools menu (the fourth), then take its one item.
xdotool key alt; sleep 0.2; xdotool key Right Right Right Down Return
sleep 1.5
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
