#!/usr/bin/env bash
# layers.sh [BUILD_DIR]
# The layers of the program's folders (core <- i18n <- site <- plan, winsys <- tools,
# output <- ui, and helpformat <- output; site <- render <- cli, tools; cli <- ui):
# prints, for each folder, the folders its files include, and fails on
# an include of a folder it may not see. cli/ sees winsys/ for its settings
# and the maker's name only, which need no widgets. Given a configured build
# folder, it also shows that the build itself refuses such an include: a file
# compiled as part of tools/ that includes ui/frmmain.h must fail to compile,
# while the same file including winsys/ and i18n/ headers compiles. And that
# the command line's library (cli/, with render/ and all it links) links into
# a program on its own, with every library it names kept, and that none of
# them, nor any library they load, is Qt Widgets.
set -euo pipefail
shopt -s nullglob
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
declare -A allowed=(
    [core]="core"
    [helpformat]="helpformat"
    [i18n]="core i18n"
    [site]="core i18n site"
    [siteedit]="core i18n site siteedit"
    [plan]="core i18n site plan"
    [drawingreader]="plan drawingreader"
    [render]="core i18n site render"
    [cli]="core i18n site plan render winsys cli"
    [winsys]="core winsys"
    [tools]="core i18n site plan render winsys tools"
    [sitewindow]="core i18n site siteedit plan render winsys tools sitewindow"
    [output]="core i18n winsys helpformat output"
    [ui]="core i18n site siteedit plan render cli winsys helpformat tools sitewindow output ui")
# Of winsys/, the headers the command line may include: Qt Core, no widgets.
cliWinsys="settings.h maker.h"
status=0
for folder in core helpformat i18n site siteedit plan drawingreader render cli winsys tools sitewindow output ui; do
    used=$(cat "$root/$folder"/*.h "$root/$folder"/*.cpp "$root/$folder"/*.in 2>/dev/null |
        sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([A-Za-z0-9_]*\)/.*|\1|p' | sort -u | tr '\n' ' ')
    printf '%-7s includes %s\n' "$folder:" "$used"
    for u in $used; do
        [[ " ${allowed[$folder]} " == *" $u "* ]] || { echo "layers: $folder/ includes $u/, which it may not see" >&2; status=1; }
    done
done
for h in $(cat "$root"/cli/*.h "$root"/cli/*.cpp |
    sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"winsys/\([^"]*\)".*|\1|p' | sort -u); do
    [[ " $cliWinsys " == *" $h "* ]] || { echo "layers: cli/ includes winsys/$h, a part of winsys/ with widgets" >&2; status=1; }
done
[ $# -ge 1 ] || exit $status

build=$1
cmake --build "$build" --target pellora_layer_probe_down >"$build/layer-probe.log" 2>&1 ||
    { cat "$build/layer-probe.log"; echo "layers: an allowed include did not build" >&2; exit 1; }
if cmake --build "$build" --target pellora_layer_probe_up >"$build/layer-probe.log" 2>&1; then
    echo "layers: a tools/ file including ui/frmmain.h built" >&2
    exit 1
fi
grep -q 'ui/frmmain.h: No such file or directory' "$build/layer-probe.log" ||
    { cat "$build/layer-probe.log"; echo "layers: the upward include failed for another reason" >&2; exit 1; }
echo "tools/ including ui/frmmain.h: $(grep -m1 'ui/frmmain.h' "$build/layer-probe.log" | sed 's/^.*error: //')"

# The command line linked alone: a program of cli/ and what it links, built
# with every library named on its link line kept as needed. Linked anew each
# time: a change of the link line alone does not make the build relink it.
probe=$build/layer-probe/pellora_layer_probe_cli
rm -f "$probe"
cmake --build "$build" --target pellora_layer_probe_cli >"$build/layer-probe.log" 2>&1 ||
    { cat "$build/layer-probe.log"; echo "layers: the command line's library did not link on its own" >&2; exit 1; }
needed=$(readelf -d "$probe" | sed -n 's/.*Shared library: \[\(libQt[^]]*\)\].*/\1/p' | tr '\n' ' ')
echo "cli/ linked alone needs: $needed"
loaded=$(ldd "$probe")
if grep -q 'libQt6Widgets' <<<"$needed$loaded"; then
    echo "layers: the command line's library links Qt Widgets: $(grep 'libQt6Widgets' <<<"$loaded")" >&2
    exit 1
fi
grep -q 'libQt6Gui' <<<"$needed" || { echo "layers: the command line's probe did not link Qt Gui; is it the right file?" >&2; exit 1; }
echo "cli/ and all it loads: no Qt Widgets"
exit $status
