#!/usr/bin/env bash
# The main window as a window manager sees it: it may be moved, minimised and
# closed, but the window manager must offer no maximise, and a request to
# maximise it (as a task bar sends one) must leave its size as it is.
#
# Usage: wm_hints.sh PROGRAM             (under the X server and window manager in DISPLAY)
#        wm_hints.sh --own WM PROGRAM    (starts its own X server with window manager WM)
set -euo pipefail
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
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
    "$wm" >/dev/null 2>&1 & pids+=($!)
    # The window manager announces itself on the root window once it runs.
    for _ in $(seq 600); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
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
    win=$(xdotool search --onlyvisible --pid "$app" --name '^Corvanta Pellora' 2>/dev/null | head -1 || true)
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
rm -rf "$config"
echo "wm_hints: $wm_name offers no maximise"
