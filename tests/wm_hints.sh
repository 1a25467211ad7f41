#!/usr/bin/env bash
# The main window as a window manager sees it: it may be moved, minimised and
# closed, but the window manager must offer no maximise, and a request to
# maximise it (as a task bar sends one) must leave its size as it is.
#
# Under its own openbox it also looks at the title bar openbox draws. Openbox
# 3.6 draws a button it has switched off whenever another button sits between
# it and the title, so with its stock layout (NLIMC) every fixed-size window
# that can be minimised shows a maximise button. There a click on that button
# must change nothing; with the button next to the title (NLMIC), where
# openbox draws only what it allows, there must be no maximise button at all.
#
# Usage: wm_hints.sh PROGRAM             (under the X server and window manager in DISPLAY)
#        wm_hints.sh --own WM PROGRAM    (starts its own X server with window manager WM)
set -euo pipefail
pids=()
config="" openbox_config=""
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$config" "$openbox_config"
}
trap cleanup EXIT
fail() {
    echo "wm_hints: $*" >&2
    exit 1
}

if [ "$1" = --own ]; then
    wm=$2
    shift 2
    # The server picks a free display itself and says which: no race with
    # other X servers starting at the same time.
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 & pids+=($!)
    # Bounds for a loaded machine; both are normally up in a fraction of a second.
    for _ in $(seq 300); do [ -s "$display_file" ] && break; sleep 0.1; done
    [ -s "$display_file" ] || fail "the X server did not start"
    export DISPLAY=:$(tr -d '\n' <"$display_file")
    rm -f "$display_file"
    wm_command=("$wm")
    if [ "$wm" = openbox ]; then
        # The stock configuration, with the stock title layout made explicit.
        openbox_config=$(mktemp)
        sed 's|<titleLayout>[^<]*</titleLayout>|<titleLayout>NLIMC</titleLayout>|' /etc/xdg/openbox/rc.xml >"$openbox_config"
        grep -q '<titleLayout>NLIMC</titleLayout>' "$openbox_config" || fail "no title layout in openbox's configuration"
        wm_command=(openbox --config-file "$openbox_config")
    fi
    # The window manager announces itself on the root window once it runs.
    # One that ended before it did (it happens on a loaded machine) is started
    # again; what it said is shown if it never runs.
    wm_log=$(mktemp)
    for attempt in 1 2 3; do
        "${wm_command[@]}" >>"$wm_log" 2>&1 & wm_pid=$!
        pids+=("$wm_pid")
        for _ in $(seq 600); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break 2
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$wm_pid" 2>/dev/null && break
        echo "wm_hints: $wm ended before it ran (attempt $attempt)" >&2
    done
    if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        cat "$wm_log" >&2
    fi
    rm -f "$wm_log"
fi
program=$1
wm_name=$(wmctrl -m 2>/dev/null | sed -n 's/^Name: //p' || true)
[ -n "$wm_name" ] || fail "no window manager runs on $DISPLAY"

config=$(mktemp -d)
pids+=(0)
XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
app=$!
pids[-1]=$app
win=""
for _ in $(seq 300); do
    win=$(xdotool search --all --onlyvisible --pid "$app" --name "^${PELLORA_MAKER_NAME:?set by the build} Pellora" 2>/dev/null | head -1 || true)
    [ -n "$win" ] && xprop -id "$win" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q ACTION && break
    kill -0 "$app" 2>/dev/null || fail "the program ended"
    sleep 0.1
done
[ -n "$win" ] || fail "no main window under $wm_name"
actions=$(xprop -id "$win" _NET_WM_ALLOWED_ACTIONS)
echo "$wm_name: $actions"
grep -q _NET_WM_ACTION_MOVE <<<"$actions" || fail "$wm_name offers no move: the actions are not read right"
grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "$wm_name offers no close"
if grep -q _NET_WM_ACTION_MAXIMIZE <<<"$actions"; then fail "$wm_name offers to maximise the window"; fi

size() { xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
before=$(size)
# Ask for a maximised window, then for "always on top", which every window
# manager here allows: once the second request shows in the window's state,
# the first one has been dealt with too, as requests are handled in order.
# (A plain request for another size is left out: IceWM grants that to any
# window, whatever its size hints say.)
wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
wmctrl -i -r "$win" -b add,above
for _ in $(seq 300); do xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && break; sleep 0.1; done
xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "$wm_name did not act on the requests"
state=$(xprop -id "$win" _NET_WM_STATE)
after=$(size)
echo "$wm_name: $state; size $before before the request, $after after"
if grep -q MAXIMIZED <<<"$state"; then fail "$wm_name maximised the window"; fi
[ "$before" = "$after" ] || fail "$wm_name changed the window's size"

if [ -n "$openbox_config" ]; then
    # The buttons on the right of the title bar as "x y size", left to right:
    # the mapped square windows in the frame, right of the window's middle
    # (the window icon sits on the left).
    root_id=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    frame=$win
    while parent=$(xwininfo -children -id "$frame" | awk '/Parent window id:/ { print $4 }') && [ "$parent" != "$root_id" ]; do
        frame=$parent
    done
    middle=$(xwininfo -id "$win" | awk '/Absolute upper-left X:/ { x = $4 } /Width:/ { w = $2 } END { print x + int(w / 2) }')
    right_buttons() {
        xwininfo -tree -id "$frame" | awk -v middle="$middle" '
            $1 ~ /^0x/ && split($(NF - 1), g, /[x+]/) == 4 && split($NF, a, /\+/) == 3 &&
                g[1] == g[2] && g[1] > 1 && a[2] > middle { print $1, a[2], a[3], g[1] }' |
            while read -r id x y s; do
                if xwininfo -id "$id" | grep -q IsViewable; then echo "$x $y $s"; fi
            done | sort -n
    }
    stock=$(right_buttons)
    echo "$wm_name, layout NLIMC: $(wc -l <<<"$stock") buttons right of the title"
    [ "$(wc -l <<<"$stock")" -ge 2 ] || fail "no minimise and close buttons found on the title bar"
    if [ "$(wc -l <<<"$stock")" -ge 3 ]; then
        # The one left of close is the maximise button openbox draws anyway.
        read -r x y s < <(tail -n 2 <<<"$stock" | head -n 1)
        xdotool mousemove $((x + s / 2)) $((y + s / 2)) click 1
        # Requests are handled in order: once "not above" shows, the click has been dealt with.
        wmctrl -i -r "$win" -b remove,above
        for _ in $(seq 300); do xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || break; sleep 0.1; done
        state=$(xprop -id "$win" _NET_WM_STATE)
        if grep -q MAXIMIZED <<<"$state"; then fail "a click on openbox's maximise button maximised the window"; fi
        [ "$(size)" = "$before" ] || fail "a click on openbox's maximise button changed the window's size to $(size)"
        echo "$wm_name: a click on the maximise button it draws leaves the window at $(size)"
    fi
    sed -i 's|<titleLayout>NLIMC</titleLayout>|<titleLayout>NLMIC</titleLayout>|' "$openbox_config"
    openbox --reconfigure
    # Openbox lays the frame out again; the button count settles on what it
    # allows (a bound for a loaded machine: it takes a fraction of a second).
    for _ in $(seq 300); do
        next=$(right_buttons)
        [ "$(wc -l <<<"$next")" -eq 2 ] && break
        sleep 0.1
    done
    echo "$wm_name, layout NLMIC: $(wc -l <<<"$next") buttons right of the title"
    [ "$(wc -l <<<"$next")" -eq 2 ] || fail "openbox draws a maximise button where it draws only the buttons a window allows"
fi
echo "wm_hints: $wm_name offers no maximise"
