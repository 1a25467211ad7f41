#!/usr/bin/env bash
# Builds everything and runs every test: the offscreen tests, and those that
# need a real X server (Xvfb with a window manager), the clipboard shared with
# other programs and a CUPS spooler with a PDF printer, all started here.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PELLORA_TEST_BUILD:-$root/build-test}
. "$root/scripts/deps.sh"
need_packages "${BUILD_PACKAGES[@]}" xvfb xauth openbox xdotool x11-utils xclip dbus at-spi2-core python3-pyatspi wmctrl icewm \
    cups printer-driver-cups-pdf poppler-utils libxml2-utils

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; }
trap cleanup EXIT

# An X server with a window manager, for the tests labelled x11.
for n in $(seq 90 140); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & pids+=($!)

# A print spooler with one PDF queue, unless one is already running.
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    /usr/sbin/cupsd -f >/dev/null 2>&1 & pids+=($!)
    for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
fi
lpstat -p PelloraPDF >/dev/null 2>&1 ||
    lpadmin -p PelloraPDF -v cups-pdf:/ -E -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd
export PELLORA_TEST_PRINTER=PelloraPDF
# A second PDF queue whose pages, like most printers', cannot be printed in
# their outer half inch.
awk '/^\*ImageableArea / && match($0, /"0 0 [0-9.]+ [0-9.]+"/) {
         split(substr($0, RSTART + 1, RLENGTH - 2), a, " ")
         $0 = substr($0, 1, RSTART - 1) "\"36 36 " a[3] - 36 " " a[4] - 36 "\""
     }
     /^\*HWMargins:/ { $0 = "*HWMargins: 36 36 36 36" }
     { print }' /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >"$build/margins.ppd"
lpadmin -p PelloraPDFMargins -v cups-pdf:/ -E -P "$build/margins.ppd"
export PELLORA_TEST_MARGIN_PRINTER=PelloraPDFMargins

cd "$build"
ctest --output-on-failure --no-tests=error "$@"

# The program as users get it: install layout and validators, the Debian
# package and lintian, and the package installed, started and purged in a
# fresh minimal Debian root (about 70 s with the root cached in the build
# folder, two minutes more on the first run).
if [ "${PELLORA_SKIP_PACKAGE:-0}" != 1 ]; then
    bash "$root/scripts/check-package.sh"
fi

# Fuzzing the help-file code and the site file's reader: libFuzzer targets
# built with clang, each run for a bounded time (PELLORA_FUZZ_SECONDS, 60 by
# default) on the seeds in tests/fuzz/corpus and the help files just built;
# any finding fails the run.
if [ "${PELLORA_SKIP_FUZZ:-0}" != 1 ]; then
    need_packages clang libclang-rt-14-dev
    CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build-fuzz" -j"$(nproc)"
    bash "$root/tests/fuzz/run.sh" "$build-fuzz" "${PELLORA_FUZZ_SECONDS:-60}" "$build/bin"
fi

# The same code under AddressSanitizer and UndefinedBehaviorSanitizer (the
# tests that need no X server; leak reports from the system's font and GL
# libraries are not ours, so leak checking stays off).
if [ "${PELLORA_SKIP_SANITIZERS:-0}" != 1 ]; then
    cmake -S "$root" -B "$build-asan" -DCMAKE_BUILD_TYPE=Debug -DPELLORA_SANITIZE=ON >/dev/null
    cmake --build "$build-asan" -j"$(nproc)"
    cd "$build-asan"
    # The site window's soak runs half its actions here: a sanitized debug
    # build is several times slower, and its seed is the same either way.
    PELLORA_SOAK_ACTIONS=1500 \
    ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --output-on-failure --no-tests=error -LE x11 "$@"
fi
