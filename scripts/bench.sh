#!/usr/bin/env bash
# Runs the benchmarks of the whole program (never part of scripts/test.sh):
# start-up and peak memory at the first paint, and peak memory over a whole
# run from start to close, offscreen and under Xvfb, the pace of the held
# picture buttons under Xvfb with a window manager, and one calculation.
# Each figure is printed beside a floor measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PELLORA_BENCH_BUILD:-$root/build-test}
. "$root/scripts/deps.sh"
need_packages "${BUILD_PACKAGES[@]}" xvfb xauth openbox xdotool x11-utils

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target bench_pellora -j"$(nproc)" >/dev/null
bench=$build/bin/bench_pellora
runs=${1:-9}

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$config LC_ALL=C.UTF-8

QT_QPA_PLATFORM=offscreen "$bench" startup "$runs"
QT_QPA_PLATFORM=offscreen "$bench" run "$runs"
QT_QPA_PLATFORM=offscreen "$bench" calc

for n in $(seq 90 140); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & pids+=($!)
sleep 0.5
QT_QPA_PLATFORM=xcb "$bench" startup "$runs"
QT_QPA_PLATFORM=xcb "$bench" run "$runs"
QT_QPA_PLATFORM=xcb "$bench" pace 3
rm -rf "$config"
