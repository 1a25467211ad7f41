# Sourced by the screenshot scripts: start_program NAME SCREEN SCALE PROGRAM
# SETTINGS [ARGS...] starts an X server of SCREEN pixels with openbox, PROGRAM
# (with ARGS) at QT_SCALE_FACTOR SCALE with a fresh settings folder holding
# SETTINGS (the text of its ini file) and waits out the opening display;
# open_density, with the same first five arguments, then opens Tools > Pixel
# density from the keyboard. They leave the program's id in ppid and its main
# window in main, and end everything they started when the script exits.
# Installs xvfb, openbox, xdotool, x11-utils and imagemagick when missing.
. "$(dirname "${BASH_SOURCE[0]}")/deps.sh"
need_packages xvfb openbox xdotool x11-utils imagemagick

start_program() {
    local name=$1 screen=$2 scale=$3 prog=$4 settings=$5
    shift 5
    for n in $(seq 150 200); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
    export DISPLAY=:$n
    shot_cfg=$(mktemp -d)
    xpid= wpid= ppid=
    trap 'kill $ppid $wpid $xpid 2>/dev/null; wait 2>/dev/null; rm -rf "$shot_cfg"' EXIT
    Xvfb "$DISPLAY" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 & xpid=$!
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 & wpid=$!
    sleep 0.5
    mkdir -p "$shot_cfg/Pellora"
    printf '%s' "$settings" >"$shot_cfg/Pellora/Pellora.ini"
    XDG_CONFIG_HOME=$shot_cfg QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$prog" "$@" >/dev/null 2>&1 & ppid=$!
    sleep 4.5 # the opening display takes 3.2 s
    main=$(xdotool search --onlyvisible --pid "$ppid" 2>/dev/null | head -n 1)
    [ -n "$main" ] || { echo "$name: no window"; exit 1; }
    xdotool windowactivate --sync "$main"
    sleep 0.3
}

open_density() {
    start_program "$@"
    # The Tools menu's access key differs by language: open the menu bar with
    # Alt and walk to the Tools menu (the fourth), then take its one item.
    xdotool key alt; sleep 0.2; xdotool key Right Right Right Down Return
    sleep 1.5
}
