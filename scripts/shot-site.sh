#!/usr/bin/env bash
# shot-site.sh PROGRAM OUT.png [SCALE]
# A real X screenshot of the site window, frame included, with the example
# site (docs/example.pellora) opened from the command line as a file manager
# opens it, its first camera selected. Starts PROGRAM under Xvfb with openbox
# and a fresh settings folder. SCALE sets QT_SCALE_FACTOR (default 1); the
# screen is large enough for the window at scale 2. Installs xvfb, openbox,
# xdotool, x11-utils and imagemagick when missing. Everything it starts, it ends.
# SHOT_SCREEN=WxH sets another screen, a small one say. Before the shot the
# schedule is walked right to its recording figures (Mb/s, GB a day, storage
# kept) and Alt+A brings the panel's frame rate, and with it the recording
# group, into view: SHOT_SITE_KEYS gives other keys for xdotool, or none.
set -u
prog=${1:?usage: shot-site.sh PROGRAM OUT.png [SCALE]}
out=${2:?usage: shot-site.sh PROGRAM OUT.png [SCALE]}
scale=${3:-1}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/shot-session.sh"
start_program shot-site "${SHOT_SCREEN:-3000x2000}" "$scale" "$prog" "$(printf '[STARTUP]\nMetric=True\nLanguage=English\nPSDB=False\n')" "$root/docs/example.pellora"
sleep 1
site=$(xdotool search --onlyvisible --pid "$ppid" 2>/dev/null | grep -vx "$main" | tail -n 1)
[ -n "$site" ] || { echo "shot-site: no site window"; exit 1; }
# Brought over the main window, which the session activated once it was up.
xdotool windowactivate --sync "$site"
sleep 0.7
keys=${SHOT_SITE_KEYS-"$(printf 'Right %.0s' $(seq 37)) alt+a"}
if [ -n "$keys" ]; then
    # shellcheck disable=SC2086 # one key a word
    xdotool key --delay 20 $keys
    sleep 0.7
fi
eval "$(xdotool getwindowgeometry --shell "$site")"
# The window manager's frame lies outside the client window: keep a margin for it.
margin=$((12 * ${scale%.*})) title=$((44 * ${scale%.*}))
left=$((X > margin ? X - margin : 0)) top=$((Y > title ? Y - title : 0))
import -window root -crop "$((WIDTH + X - left + margin))x$((HEIGHT + Y - top + margin))+$left+$top" +repage "$out"
echo "shot-site: $out"
