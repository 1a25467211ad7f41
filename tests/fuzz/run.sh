#!/usr/bin/env bash
# Runs each fuzz target for a bounded time on a working copy of its seed
# corpus: the hand-made cases committed here and, when given, the help files
# and their sources. Any finding ends the run with a failure and leaves the
# input that caused it in the output folder.
# Usage: run.sh FUZZ_BUILD_DIR SECONDS_PER_TARGET [HELP_FILES_DIR]
# FUZZ_TARGETS picks targets (default: helpformat helpreader sitefile svgclean dxf).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1
seconds=$2
help_dir=${3:-}
out="$build/findings"
mkdir -p "$out"

for target in ${FUZZ_TARGETS:-helpformat helpreader sitefile svgclean dxf}; do
    work="$build/corpus-$target"
    rm -rf "$work"
    mkdir -p "$work"
    cp "$here/corpus/$target"/* "$work"/
    if [ -n "$help_dir" ] && [[ "$target" == help* ]]; then
        cp "$help_dir"/*.chm "$work"/
        [ "$target" = helpformat ] && cp "$here"/../../resources/help/*/*.hh[ck] "$work"/
    fi
    echo "Fuzzing $target for ${seconds}s on $(ls "$work" | wc -l) seeds"
    "$build/fuzz_$target" -max_total_time="$seconds" -detect_leaks=0 -print_final_stats=1 \
        -rss_limit_mb=1536 -timeout=10 -artifact_prefix="$out/$target-" "$work" 2>"$build/fuzz_$target.log" ||
        { tail -60 "$build/fuzz_$target.log"; echo "Fuzzing $target found a fault: $(ls "$out")"; exit 1; }
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$build/fuzz_$target.log" | sed "s/^/  $target /"
done
