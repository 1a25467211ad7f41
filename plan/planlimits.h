// What a plan's drawing may be, shared by the program and its drawing
// reader process (drawingreader/): the largest image either will make, and
// how the reader says what went wrong.
#pragma once

#include <QtGlobal>

namespace PlanImage {

inline constexpr int MaxSidePx = 20000;
inline constexpr qint64 MaxDecodedBytes = 400LL * 1024 * 1024; // at 4 bytes a pixel
// An SVG is parsed whole in memory; no drawing needs more. It holds for the
// file and, of an SVGZ, for the text it unpacks to.
inline constexpr qint64 MaxSvgFileBytes = 64LL * 1024 * 1024;
// A view zoomed in asks for an SVG drawn this many times larger at most,
// and of that only a part within the limits above.
inline constexpr int MaxSvgZoom = 64;

// Whether an image of that many pixels may be made.
constexpr bool fitsLimits(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= MaxSidePx && height <= MaxSidePx &&
           width * height * 4 <= MaxDecodedBytes;
}

// The reader's exit codes. For TooLarge it prints "width height" first, for
// NoSuchPage the number of pages.
namespace ReaderExit {
inline constexpr int Done = 0;
inline constexpr int Usage = 2;
inline constexpr int NotReadable = 3; // damaged, not what it was read as, or a PDF locked by a password
inline constexpr int NoSuchPage = 4;
inline constexpr int TooLarge = 5;
inline constexpr int RenderFailed = 6;
inline constexpr int UnpackedTooLarge = 7; // an SVGZ unpacking past MaxSvgFileBytes
inline constexpr int FileTooLarge = 8;     // an SVG file over MaxSvgFileBytes
inline constexpr int BinaryCad = 9;        // a binary DXF or a DWG: ASCII DXF is read
inline constexpr int BlocksTooDeep = 10;   // a DXF's blocks nested past their limit
inline constexpr int TooManyEntities = 11; // a DXF past its entities once blocks are expanded
inline constexpr int NoUnit = 12;          // a DXF that names no unit, and none was given
} // namespace ReaderExit

// A CAD drawing is read whole in memory too, and drawn at this many pixels
// a metre unless asked otherwise.
inline constexpr qint64 MaxDxfFileBytes = 64LL * 1024 * 1024;
inline constexpr double DefaultDxfPixelsPerMetre = 20;

} // namespace PlanImage
