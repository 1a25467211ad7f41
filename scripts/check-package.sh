#!/usr/bin/env bash
# Checks the program as a user gets it, from an already built tree:
#  1. `cmake --install` into a throwaway prefix gives the program folder, the
#     link on the PATH, the desktop entry, icons and AppStream metadata, and
#     both validators accept them, and the site file's MIME type, compiled
#     into a database of its own, names a *.pellora file and a site file
#     without its extension;
#  2. CPack builds the Debian package and lintian finds no error in it;
#  3. the package installs with apt-get into a fresh minimal Debian root, the
#     program starts there from /usr/bin/pellora, shows its main window and
#     opens its help file from its own folder, its command line exports a
#     site with no display; the root's MIME database,
#     rebuilt by shared-mime-info's trigger, knows the site file's type; then
#     the package is purged and nothing of it may be left.
# Needs root (debootstrap, chroot), the Debian mirror of this machine's apt
# sources, and an X server in DISPLAY (one is started when there is none).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${PELLORA_TEST_BUILD:-$root/build-test}
. "$root/scripts/deps.sh"
# imagemagick: the screen at a failure is kept with its `import`.
# libglib2.0-bin: `gio` looks a file's type up in a MIME database, as file managers do.
need_packages desktop-file-utils appstream lintian debootstrap xvfb openbox xdotool x11-utils imagemagick \
    shared-mime-info libglib2.0-bin

work=$(mktemp -d "$build/check-package.XXXXXX")
chroot_dir=$work/root
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    # Anything still running inside the throwaway root was started here.
    for proc in /proc/[0-9]*; do
        if [ "$(readlink "$proc/root" 2>/dev/null)" = "$chroot_dir" ]; then kill "${proc#/proc/}" 2>/dev/null || true; fi
    done
    wait 2>/dev/null || true
    mountpoint -q "$chroot_dir/proc" && umount "$chroot_dir/proc"
    # Never follow a mount out of the throwaway root while deleting it.
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
fail() {
    echo "check-package: $*" >&2
    exit 1
}
step() { echo "== $* ($SECONDS s)"; }

# What the build says: the version, the maker (whose name begins the main
# window's title), the desktop id, and the package's architecture as CPack
# names it, which is dpkg's.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
maker=$(sed -n 's/^PELLORA_MAKER_NAME:INTERNAL=//p' "$build/CMakeCache.txt")
app_id=$(sed -n 's/^Icon=//p' "$build"/packaging/*.desktop)
arch=$(dpkg --print-architecture)
[ -n "$version" ] && [ -n "$maker" ] && [ -n "$app_id" ] || fail "configure and build $build first"

# png_size FILE: WIDTHxHEIGHT from a PNG's header (its signature, then the
# IHDR chunk with both as big-endian 32-bit numbers); nothing for another file.
png_size() {
    local head
    head=$(od -An -v -tx1 -N24 "$1" 2>/dev/null | tr -d ' \n')
    [ "${head:0:32}" = 89504e470d0a1a0a0000000d49484452 ] || return 0
    echo "$((16#${head:32:8}))x$((16#${head:40:8}))"
}

# mime_type_of DATA_DIR FILE: FILE's type as GLib reads it from the MIME
# database under DATA_DIR/mime alone (by name, then by content when the name
# says nothing).
mime_type_of() {
    XDG_DATA_HOME="$work/no-data" XDG_DATA_DIRS="$1" GIO_USE_VFS=local \
        gio info -a standard::content-type "$2" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'
}
# check_site_type DATA_DIR: both ways of knowing a site file give its type, and
# another JSON file stays JSON.
mime_probe=$work/mime-probe
mkdir -p "$mime_probe" "$work/no-data"
printf '{}\n' >"$mime_probe/plan.pellora"
printf '{\n    "format": "pellora-site",\n    "version": 1,\n    "cameras": []\n}\n' >"$mime_probe/plan-renamed"
printf '{\n    "format": "other",\n    "version": 1\n}\n' >"$mime_probe/other.json"
check_site_type() {
    local got
    [ -f "$1/mime/application/x-pellora-site.xml" ] || fail "the MIME database in $1 lacks application/x-pellora-site"
    for f in plan.pellora plan-renamed; do
        got=$(mime_type_of "$1" "$mime_probe/$f")
        [ "$got" = application/x-pellora-site ] || fail "$f is read as \"$got\", not application/x-pellora-site"
    done
    got=$(mime_type_of "$1" "$mime_probe/other.json")
    [ "$got" = application/json ] || fail "other.json is read as \"$got\", not application/json"
    echo "MIME type: $(mime_type_of "$1" "$mime_probe/plan-renamed") by name and by content"
}

step "install into a throwaway prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in lib/pellora/pellora lib/pellora/pellora-chmreader lib/pellora/pellora-drawing lib/pellora/Help.chm lib/pellora/aiuto.chm \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" "share/mime/packages/$app_id.xml"; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ "$(png_size "$png")" = "${size}x${size}" ] || fail "icon $png is not a ${size}x${size} PNG"
done
[ "$(readlink "$prefix/bin/pellora")" = ../lib/pellora/pellora ] || fail "bin/pellora is not a relative link"
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
grep -qx 'MimeType=application/x-pellora-site;' "$prefix/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not open site files"
# The system's own types beside ours, compiled into a database of the prefix
# (update-mime-database says so on stderr when the file cannot be parsed,
# with the data folders set so that it has nothing else to say).
mkdir -p "$work/mime-prefix/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/$app_id.xml" "$work/mime-prefix/mime/packages/"
XDG_DATA_HOME="$work/no-data" XDG_DATA_DIRS="$work/mime-prefix" update-mime-database "$work/mime-prefix/mime" 2>"$work/mime.log" || { cat "$work/mime.log"; fail "update-mime-database failed"; }
if [ -s "$work/mime.log" ]; then
    cat "$work/mime.log"
    fail "update-mime-database complains about the MIME file"
fi
check_site_type "$work/mime-prefix"

step "Debian package"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$build/pellora_${version}_${arch}.deb
[ -f "$deb" ] || fail "no package $deb"
dpkg-deb --info "$deb" | sed -n '/Depends:/p;/Installed-Size:/p'
echo "size: $(stat -c %s "$deb") bytes"
lintian_out=$(lintian --allow-root --tag-display-limit 0 "$deb" 2>&1) || true
[ -z "$lintian_out" ] || echo "$lintian_out"
if grep -q '^E: ' <<<"$lintian_out"; then fail "lintian reports errors"; fi

step "fresh Debian root"
# The Debian mirror this machine installs from, from either style of apt source.
mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk '/^URIs:/ { uri = $2 } /^Suites:/ && / bookworm( |$)/ && uri { print uri; exit }')
if [ -z "$mirror" ]; then
    mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk '$1 == "deb" && $3 == "bookworm" { print $2; exit }')
fi
[ -n "$mirror" ] || fail "no bookworm mirror in this machine's apt sources"
# A finished minimal root is kept in the build folder: later runs unpack it
# instead of bootstrapping again.
cache=$build/fresh-root/bookworm-minbase.tar
mkdir -p "$chroot_dir"
if [ -f "$cache" ]; then
    tar -C "$chroot_dir" -xf "$cache"
else
    debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -20 "$work/debootstrap.log"; fail "debootstrap failed"; }
    mkdir -p "$(dirname "$cache")"
    tar -C "$chroot_dir" -cf "$cache.part" . && mv "$cache.part" "$cache"
fi
# This machine's apt sources, so the root gets the same updates as the build.
rm -f "$chroot_dir"/etc/apt/sources.list
cp /etc/apt/sources.list.d/*.sources "$chroot_dir"/etc/apt/sources.list.d/ 2>/dev/null || true
cp /etc/apt/sources.list "$chroot_dir"/etc/apt/ 2>/dev/null || true
cp /etc/resolv.conf "$chroot_dir"/etc/resolv.conf
mount -t proc proc "$chroot_dir/proc"
root_env=(chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive)
in_root() { "${root_env[@]}" "$@"; }

# What the root holds before the package, to compare with after its removal.
snapshot() {
    (cd "$chroot_dir" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./var/cache -o -path ./var/log \
        -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./root \) -prune -o -print | sort)
}
in_root apt-get update -qq
cp "$deb" "$chroot_dir/tmp/"
# Installed once and removed alone, the package leaves its dependencies
# behind: the comparison after the purge then sees only what it brings itself.
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >"$work/apt.log" 2>&1 ||
    { tail -20 "$work/apt.log"; fail "apt-get install failed"; }
in_root apt-get remove -y -qq pellora >>"$work/apt.log" 2>&1
snapshot >"$work/before"
in_root apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
    { tail -20 "$work/apt.log"; fail "apt-get install failed"; }
in_root dpkg -L pellora >"$work/owned"
grep -qx /usr/bin/pellora "$work/owned" || fail "the package does not own /usr/bin/pellora"
grep -qx "/usr/share/mime/packages/$app_id.xml" "$work/owned" || fail "the package does not own its MIME file"
# Installed by apt as a user's system would: the trigger has rebuilt the database.
check_site_type "$chroot_dir/usr/share"
# The command line needs no display: the root has no X server at all.
cp "$root/docs/example.pellora" "$chroot_dir/tmp/"
got=$(in_root HOME=/tmp/home /usr/bin/pellora --version) || fail "pellora --version failed without a display"
[ "$got" = "Pellora $version" ] || fail "pellora --version says \"$got\""
in_root HOME=/tmp/home /usr/bin/pellora --export-csv /tmp/example.pellora /tmp/example.csv ||
    fail "pellora --export-csv failed without a display"
head -1 "$chroot_dir/tmp/example.csv" | grep -q '^name,resolution,format,' || fail "the exported CSV has no header"
# The drawing reader runs there too: a file it cannot read is refused as
# such (a library the package fails to bring would end it with 127 instead),
# and an SVG is read with no display.
pdf_code=0
in_root /usr/lib/pellora/pellora-drawing --info /tmp/example.csv >/dev/null 2>&1 || pdf_code=$?
[ "$pdf_code" = 3 ] || fail "pellora-drawing ended with $pdf_code on a file that is no drawing, not 3"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="12" height="7"/>\n' >"$chroot_dir/tmp/plan.svg"
got_svg=$(in_root /usr/lib/pellora/pellora-drawing --info /tmp/plan.svg) || fail "pellora-drawing could not read an SVG"
[ "$got_svg" = "svg 12 7" ] || fail "pellora-drawing read an SVG of 12 × 7 as \"$got_svg\""
echo "command line: $got; --export-csv wrote $(($(wc -l <"$chroot_dir/tmp/example.csv") - 1)) cameras"

step "start /usr/bin/pellora in the fresh root"
if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 90 140); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
    export DISPLAY=:$n
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 & pids+=($!)
    # A window mapped while openbox is still starting is never shown: wait
    # until it manages the screen.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi
# The X server's abstract socket reaches into the root without any mount.
# Started as a plain command, so that its process is the program itself.
"${root_env[@]}" HOME=/tmp/home DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 /usr/bin/pellora \
    >"$work/pellora.log" 2>&1 &
app=$!
pids+=("$app")
# visible_window TITLE [PID]: a window shown with that title, of that process if given.
visible_window() { xdotool search --onlyvisible ${2:+--pid "$2"} --name "$1" 2>/dev/null | head -1 || true; }
main=""
# A generous bound: the first start in a fresh root builds the font caches,
# which on a loaded machine takes a while.
for _ in $(seq 1200); do
    main=$(visible_window "^$maker Pellora" "$app")
    [ -n "$main" ] && break
    kill -0 "$app" 2>/dev/null || { cat "$work/pellora.log"; fail "the program ended at start"; }
    sleep 0.1
done
[ -n "$main" ] || { cat "$work/pellora.log"; fail "no main window"; }
echo "main window: $(xdotool getwindowname "$main")"

# Help > Contents, by the pointer and keys as a user would: open the first
# menu, step left to the last one (Help), take its first item. The window
# takes no input during its opening display, so try until the help opens.
help_title=$(sed -n 's/^Title=//p' "$root/resources/help/en/Help.hhp" | tr -d '\r')
helpwin=""
for _ in $(seq 30); do
    xdotool mousemove --window "$main" 15 10 click 1 sleep 0.5 key Left sleep 0.3 key Return
    for _ in $(seq 20); do
        helpwin=$(visible_window "^$help_title\$")
        [ -n "$helpwin" ] && break 2
        sleep 0.1
    done
    xdotool key Escape key Escape
done
[ -n "$helpwin" ] || {
    cat "$work/pellora.log"
    import -window root "$build/check-package-failure.png" 2>/dev/null &&
        echo "screen at the failure: $build/check-package-failure.png"
    fail "the help window with the help file's title \"$help_title\" did not open"
}
echo "help window: $(xdotool getwindowname "$helpwin")"
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
kill -0 "$app" 2>/dev/null && fail "the program did not end"

step "purge the package"
in_root apt-get remove --purge -y -qq pellora >>"$work/apt.log" 2>&1
in_root dpkg-query -W pellora >/dev/null 2>&1 && fail "pellora is still registered with dpkg"
left=0
while read -r path; do
    [ -e "$chroot_dir$path" ] || [ -L "$chroot_dir$path" ] || continue
    # Shared folders such as /usr/share stay: they belong to other packages.
    if [ -d "$chroot_dir$path" ] && [ ! -L "$chroot_dir$path" ] && in_root dpkg-query -S "$path" >/dev/null 2>&1; then
        continue
    fi
    echo "left behind: $path"
    left=1
done <"$work/owned"
snapshot >"$work/after"
if ! diff "$work/before" "$work/after"; then left=1; fi
[ "$left" = 0 ] || fail "the purge left files behind"
[ ! -e "$chroot_dir/usr/share/mime/application/x-pellora-site.xml" ] ||
    fail "the purge left application/x-pellora-site in the MIME database"
echo "check-package: all good ($SECONDS s)"
