#!/usr/bin/env bash
# shot-mounting.sh PROGRAM OUT.png [SCALE]
# A real X screenshot of the Pixel density window, frame included, on the
# first worked mounting case of the help: a 1920 x 1080 camera on a 1/2.8"
# sensor behind a 2.8 mm lens, a target 10 m away, the camera 3 m up and
# aimed at a face at 1.6 m. Starts PROGRAM under Xvfb with openbox and a fresh
# settings folder holding the camera and the mounting, opens Tools > Pixel
# density from the keyboard, types the lens and the distance, and saves the
# window. SCALE sets QT_SCALE_FACTOR (default 1); the screen is large enough
# for the window at scale 2. Installs xvfb, openbox, xdotool, x11-utils and
# imagemagick when missing.
# Everything it starts, it ends.
set -u
prog=${1:?usage: shot-mounting.sh PROGRAM OUT.png [SCALE]}
out=${2:?usage: shot-mounting.sh PROGRAM OUT.png [SCALE]}
scale=${3:-1}
. "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
need_packages xvfb openbox xdotool x11-utils imagemagick
for n in $(seq 150 200); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
export DISPLAY=:$n
cfg=$(mktemp -d)
xpid= wpid= ppid=
trap 'kill $ppid $wpid $xpid 2>/dev/null; wait 2>/dev/null; rm -rf "$cfg"' EXIT
Xvfb "$DISPLAY" -screen 0 3000x2200x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & wpid=$!
sleep 0.5
mkdir -p "$cfg/Pellora"
printf '[STARTUP]\nMetric=True\nLanguage=English\nPSDB=False\n[DENSITY]\nResolution=1920x1080\nFormat=1/2.8\nFollow=False\nCameraHeight=3\nTargetHeight=1.6\nAim=True\n' \
    >"$cfg/Pellora/Pellora.ini"
XDG_CONFIG_HOME=$cfg QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$prog" >/dev/null 2>&1 & ppid=$!
sleep 4.5 # the opening display takes 3.2 s
main=$(xdotool search --onlyvisible --pid "$ppid" 2>/dev/null | head -n 1)
[ -n "$main" ] || { echo "shot-mounting: no window"; exit 1; }
xdotool windowactivate --sync "$main"
sleep 0.3
# Tools is the fourth menu; its one item opens the window.
xdotool key alt; sleep 0.2; xdotool key Right Right Right Down Return
sleep 1.5
# Focal length and distance are not stored: type them (Alt+L and Alt+D in English).
xdotool key alt+l ctrl+a; xdotool type 2.8
xdotool key alt+d ctrl+a; xdotool type 10
sleep 0.5
tool=$(xdotool search --onlyvisible --pid "$ppid" 2>/dev/null | grep -vx "$main" | tail -n 1)
[ -n "$tool" ] || { echo "shot-mounting: no tool window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$tool")"
# The window manager's frame lies outside the client window: keep a margin for it.
margin=$((12 * ${scale%.*})) title=$((44 * ${scale%.*}))
left=$((X > margin ? X - margin : 0)) top=$((Y > title ? Y - title : 0))
import -window root -crop "$((WIDTH + X - left + margin))x$((HEIGHT + Y - top + margin))+$left+$top" +repage "$out"
echo "shot-mounting: $out"
