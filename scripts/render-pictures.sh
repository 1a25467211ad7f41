#!/usr/bin/env bash
# Renders the program's pictures from their SVG sources:
#   resources/art/*.svg  ->  resources/pictures/{*.ico,*.gif,*.jpg}
#   resources/art/pellora.svg  ->  resources/icons/pellora-*.png (desktop icons)
# Sizes and formats are fixed by where the program shows each picture.
# Output is stripped of dates and comments so re-running does not change the files.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
art="$(cd "$here/.." && pwd)/resources/art"
out="$(cd "$here/.." && pwd)/resources/pictures"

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

# svg NAME WIDTH HEIGHT: rasterise art/NAME.svg to $tmp/NAME.png at exactly that size.
svg() {
    rsvg-convert --width "$2" --height "$3" --output "$tmp/$1.png" "$art/$1.svg"
}

# Common ImageMagick output settings: no metadata, no timestamps.
clean=(-strip +set date:create +set date:modify)

# Icons keep a 1-bit transparency mask, so alpha is made all-or-nothing first.
hard_alpha=(-channel A -threshold 50% +channel)

# Opaque pictures: flatten onto their own background colour just in case.
jpeg() { # NAME BACKGROUND
    "$im" "$tmp/$1.png" -background "$2" -flatten -alpha off "${clean[@]}" \
        -sampling-factor 1x1 -quality 92 "$out/$1.jpg"
}
gif() { # SOURCE.png OUTNAME BACKGROUND
    "$im" "$1" -background "$3" -flatten -alpha off -colors 256 "${clean[@]}" "$out/$2.gif"
}
# Pictures that stand on the window: their background becomes the GIF's
# transparent colour, so they sit on whatever window colour the style gives.
window_gif() { # SOURCE.png OUTNAME
    "$im" "$1" -background '#f0f0f0' -flatten -alpha off -colors 256 -transparent '#f0f0f0' "${clean[@]}" \
        "$out/$2.gif"
}

echo "rendering into $out"

# Window icon: full colour with alpha.
svg pellora 48 48
"$im" "$tmp/pellora.png" "${clean[@]}" "$out/pellora.ico"

svg banner 222 160
jpeg banner '#0c2759'

svg logo 180 110
window_gif "$tmp/logo.png" logo

# Mouse pointer: 256 colours, hot spot at the index fingertip (7, 1).
svg hand 32 32
"$im" "$tmp/hand.png" "${hard_alpha[@]}" -dither None -colors 256 -type PaletteAlpha "${clean[@]}" "$out/hand.ico"

# Both zoom glasses are drawn on one sheet; cut it in two.
svg zoom 128 64
"$im" "$tmp/zoom.png" -crop 64x64+0+0 +repage "$tmp/zoomin.png"
"$im" "$tmp/zoom.png" -crop 64x64+64+0 +repage "$tmp/zoomout.png"
window_gif "$tmp/zoomin.png" zoomin
window_gif "$tmp/zoomout.png" zoomout

# Arrow buttons: each icon holds a 32 x 32 and a 16 x 16 image of 16 colours.
svg arrows-32 128 32
svg arrows-16 64 16
i=0
for dir in up down left right; do
    "$im" \( "$tmp/arrows-32.png" -crop "32x32+$((i * 32))+0" +repage \) \
          \( "$tmp/arrows-16.png" -crop "16x16+$((i * 16))+0" +repage \) \
          "${hard_alpha[@]}" -dither None -colors 16 -type PaletteAlpha "${clean[@]}" "$out/$dir.ico"
    i=$((i + 1))
done

svg monitor 232 216
window_gif "$tmp/monitor.png" monitor

svg man 800 600
jpeg man '#000000'
svg car 800 600
jpeg car '#ffffff'
# The ground must decode to exactly rgb(0,128,0). Going to YCbCr in ImageMagick first
# rounds that green to Y/Cb/Cr values that decode back exactly; the plain path gives
# rgb(0,128,1).
svg building 800 600
"$im" "$tmp/building.png" -background '#008000' -flatten -alpha off -colorspace YCbCr \
    "${clean[@]}" -sampling-factor 1x1 -quality 92 "$out/building.jpg"

svg walker 36 54
gif "$tmp/walker.png" walker '#000000'
svg camera 62 36
gif "$tmp/camera.png" camera '#000000'

svg info 32 32
"$im" "$tmp/info.png" "${clean[@]}" "$out/info.ico"

# Desktop icons for the hicolor theme, one PNG per size the theme lists.
icons="$(cd "$here/.." && pwd)/resources/icons"
mkdir -p "$icons"
for size in 16 32 48 64 128 256; do
    svg pellora "$size" "$size"
    "$im" "$tmp/pellora.png" "${clean[@]}" "PNG32:$icons/pellora-$size.png"
done

echo "done"
