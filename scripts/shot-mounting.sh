#!/usr/bin/env bash
# shot-mounting.sh PROGRAM OUT.png [SCALE] [LEVEL_SET]
# A real X screenshot of the Pixel density window, frame included, on the
# first worked mounting case of the help: a 1920 x 1080 camera on a 1/2.8"
# sensor behind a 2.8 mm lens, a target 10 m away, the camera 3 m up and
# aimed at a face at 1.6 m. Starts PROGRAM under Xvfb with openbox and a fresh
# settings folder holding the camera and the mounting, opens Tools > Pixel
# density from the keyboard, types the lens and the distance, and saves the
# window. SCALE sets QT_SCALE_FACTOR (default 1); the screen is large enough
# for the window at scale 2. LEVEL_SET names the level set to show (the
# window's default, the 2015 ladder, when not given). Installs xvfb, openbox, xdotool, x11-utils and
# imagemagick when missing.
# Everything it starts, it ends.
set -u
prog=${1:?usage: shot-mounting.sh PROGRAM OUT.png [SCALE]}
out=${2:?usage: shot-mounting.sh PROGRAM OUT.png [SCALE]}
scale=${3:-1}
level_set=${4:-}
. "$(dirname "${BASH_SOURCE[0]}")/shot-session.sh"
open_density shot-mounting 3000x2200 "$scale" "$prog" "$(printf '[STARTUP]\nMetric=True\nLanguage=English\nPSDB=False\n[DENSITY]\nResolution=1920x1080\nFormat=1/2.8\nFollow=False\nCameraHeight=3\nTargetHeight=1.6\nAim=True\n')${level_set:+$'\n'LevelSet=$level_set}"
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
