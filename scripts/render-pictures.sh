#!/usr/bin/env bash
# Renders the program's pictures from their SVG sources:
#   resources/art/*.svg  ->  resources/pictures/{*.png,*@2x.png,*.jpg,*@2x.jpg}
#   resources/art/pellora.svg  ->  resources/icons/pellora-*.png (desktop icons)
# Sizes are fixed by where the program shows each picture. Each picture at its
# own size keeps the colours of the icon, GIF or JPEG it was designed as (it
# is made in that form first, then stored losslessly as PNG, which the
# program reads without loading an image plug-in); the @2x picture, twice the
# size and in full colour, is drawn instead on screens of more than one
# device pixel per pixel. The large target pictures stay JPEG, decoded only
# when shown. Output is stripped of dates and comments so re-running does not
# change the files.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
art="$(cd "$here/.." && pwd)/resources/art"
out="$(cd "$here/.." && pwd)/resources/pictures"
. "$here/deps.sh"
need_packages imagemagick librsvg2-bin fontconfig fonts-liberation2

# Debian's ImageMagick 6 under its versioned name: a plain "convert" on PATH may be
# something else.
im=""
for candidate in /usr/bin/convert-im6.q16 /usr/bin/convert; do
    if [[ -x "$candidate" && "$("$candidate" -version 2>/dev/null)" == *ImageMagick* ]]; then
        im="$candidate"
        break
    fi
done
if [[ -z "$im" ]]; then
    echo "render-pictures: ImageMagick (package imagemagick-6.q16) not found" >&2
    exit 1
fi
if ! command -v rsvg-convert >/dev/null; then
    echo "render-pictures: rsvg-convert (package librsvg2-bin) not found" >&2
    exit 1
fi
if [[ "$(fc-match -f '%{family}' 'Liberation Sans' 2>/dev/null)" != *"Liberation Sans"* ]]; then
    echo "render-pictures: font Liberation Sans (package fonts-liberation2) not found" >&2
    exit 1
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# svg NAME WIDTH HEIGHT [OUT]: rasterise art/NAME.svg to $tmp/OUT.png (OUT defaults
# to NAME) at exactly that size.
svg() {
    rsvg-convert --width "$2" --height "$3" --output "$tmp/${4:-$1}.png" "$art/$1.svg"
}

# Common ImageMagick output settings: no metadata, no timestamps.
clean=(-strip +set date:create +set date:modify)

# Icons keep a 1-bit transparency mask, so alpha is made all-or-nothing first.
hard_alpha=(-channel A -threshold 50% +channel)

# Opaque pictures: flatten onto their own background colour just in case.
jpeg() { # NAME BACKGROUND [DIR]
    "$im" "$tmp/$1.png" -background "$2" -flatten -alpha off "${clean[@]}" \
        -sampling-factor 1x1 -quality 92 "${3:-$out}/$1.jpg"
}
gif() { # SOURCE.png OUTNAME BACKGROUND
    "$im" "$1" -background "$3" -flatten -alpha off -colors 256 "${clean[@]}" "$tmp/$2.gif"
    png "$tmp/$2.gif" "$2"
}
# Pictures that stand on the window: their background becomes the GIF's
# transparent colour, so they sit on whatever window colour the style gives.
window_gif() { # SOURCE.png OUTNAME
    "$im" "$1" -background '#f0f0f0' -flatten -alpha off -colors 256 -transparent '#f0f0f0' "${clean[@]}" \
        "$tmp/$2.gif"
    png "$tmp/$2.gif" "$2"
}
# png SOURCE OUTNAME: store a picture losslessly, with its alpha, as OUTNAME.png.
png() {
    local kind=PNG32
    [[ "$("$im" "$1" -format '%[opaque]' info:)" == [Tt]rue ]] && kind=PNG24
    "$im" "$1" "${clean[@]}" -define png:exclude-chunks=date,time "$kind:$out/$2.png"
}
# The @2x picture of NAME: the source drawn at twice the size, flattened onto
# BACKGROUND when the picture is opaque, or with the window colour made
# transparent (as its GIF at its own size has it) when BACKGROUND is "window".
hi() { # SVG WIDTH HEIGHT OUTNAME [BACKGROUND]
    svg "$1" "$2" "$3" "$4@2x"
    window_png "$tmp/$4@2x.png" "${5:-}"
    png "$tmp/$4@2x.png" "$4@2x"
}
window_png() { # PICTURE.png [BACKGROUND]
    if [[ "${2:-}" == window ]]; then
        "$im" "$1" -background '#f0f0f0' -flatten -alpha off -transparent '#f0f0f0' "$1"
    elif [[ -n "${2:-}" ]]; then
        "$im" "$1" -background "$2" -flatten -alpha off "$1"
    fi
}

echo "rendering into $out"

# Window icon: full colour with alpha.
svg pellora 48 48
"$im" "$tmp/pellora.png" "${clean[@]}" "$tmp/pellora.ico"
png "$tmp/pellora.ico" pellora
hi pellora 96 96 pellora

svg banner 222 160
jpeg banner '#0c2759' "$tmp"
png "$tmp/banner.jpg" banner
hi banner 444 320 banner '#0c2759'

svg logo 180 110
window_gif "$tmp/logo.png" logo
hi logo 360 220 logo window

# Mouse pointer: 256 colours, hot spot at the index fingertip (7, 1).
svg hand 32 32
"$im" "$tmp/hand.png" "${hard_alpha[@]}" -dither None -colors 256 -type PaletteAlpha "${clean[@]}" "$tmp/hand.ico"
png "$tmp/hand.ico" hand

# Both zoom glasses are drawn on one sheet; cut it in two.
svg zoom 128 64
"$im" "$tmp/zoom.png" -crop 64x64+0+0 +repage "$tmp/zoomin.png"
"$im" "$tmp/zoom.png" -crop 64x64+64+0 +repage "$tmp/zoomout.png"
window_gif "$tmp/zoomin.png" zoomin
window_gif "$tmp/zoomout.png" zoomout
svg zoom 256 128 zoom@2x
"$im" "$tmp/zoom@2x.png" -crop 128x128+0+0 +repage "$tmp/zoomin@2x.png"
"$im" "$tmp/zoom@2x.png" -crop 128x128+128+0 +repage "$tmp/zoomout@2x.png"
for glass in zoomin zoomout; do
    window_png "$tmp/$glass@2x.png" window
    png "$tmp/$glass@2x.png" "$glass@2x"
done

# Arrow buttons: 32 x 32 pictures of 16 colours, as the icons they were
# designed as (the icons' own 16 x 16 images are never shown).
svg arrows-32 128 32
svg arrows-32 256 64 arrows@2x
i=0
for dir in up down left right; do
    "$im" "$tmp/arrows-32.png" -crop "32x32+$((i * 32))+0" +repage \
          "${hard_alpha[@]}" -dither None -colors 16 -type PaletteAlpha "${clean[@]}" "$tmp/$dir.ico"
    png "$tmp/$dir.ico" "$dir"
    "$im" "$tmp/arrows@2x.png" -crop "64x64+$((i * 64))+0" +repage "$tmp/$dir@2x.png"
    png "$tmp/$dir@2x.png" "$dir@2x"
    i=$((i + 1))
done

svg monitor 232 216
window_gif "$tmp/monitor.png" monitor
hi monitor 464 432 monitor window

# The target pictures: drawn at up to 800 x 600 pixels (the largest zoom), so
# the @2x ones are twice that.
svg man 800 600
jpeg man '#000000'
svg car 800 600
jpeg car '#ffffff'
svg man 1600 1200 man@2x
jpeg man@2x '#000000'
svg car 1600 1200 car@2x
jpeg car@2x '#ffffff'
# The ground must decode to exactly rgb(0,128,0). Going to YCbCr in ImageMagick first
# rounds that green to Y/Cb/Cr values that decode back exactly; the plain path gives
# rgb(0,128,1).
for size in 800x600 1600x1200; do
    name=building
    [[ $size == 1600x1200 ]] && name=building@2x
    svg building "${size%x*}" "${size#*x}" "$name"
    "$im" "$tmp/$name.png" -background '#008000' -flatten -alpha off -colorspace YCbCr \
        "${clean[@]}" -sampling-factor 1x1 -quality 92 "$out/$name.jpg"
done

svg walker 36 54
gif "$tmp/walker.png" walker '#000000'
hi walker 72 108 walker '#000000'
svg camera 62 36
gif "$tmp/camera.png" camera '#000000'
hi camera 124 72 camera '#000000'

# The plan's tools: 24 x 24 toolbar pictures in full colour with their alpha,
# cut from one sheet so they share their light and lines.
svg plantools 96 24
svg plantools 192 48 plantools@2x
i=0
for tool in planimport planscale planwall planfit; do
    "$im" "$tmp/plantools.png" -crop "24x24+$((i * 24))+0" +repage "$tmp/$tool.png"
    png "$tmp/$tool.png" "$tool"
    "$im" "$tmp/plantools@2x.png" -crop "48x48+$((i * 48))+0" +repage "$tmp/$tool@2x.png"
    png "$tmp/$tool@2x.png" "$tool@2x"
    i=$((i + 1))
done

svg info 32 32
"$im" "$tmp/info.png" "${clean[@]}" "$tmp/info.ico"
png "$tmp/info.ico" info
hi info 64 64 info

# Desktop icons for the hicolor theme, one PNG per size the theme lists.
icons="$(cd "$here/.." && pwd)/resources/icons"
mkdir -p "$icons"
for size in 16 32 48 64 128 256; do
    svg pellora "$size" "$size"
    "$im" "$tmp/pellora.png" "${clean[@]}" "PNG32:$icons/pellora-$size.png"
done

echo "done"
