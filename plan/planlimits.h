// What a plan's drawing may be, shared by the program and its PDF reader
// process (pdfpage/): the largest image either will make, and how the reader
// says what went wrong.
#pragma once

#include <QtGlobal>

namespace PlanImage {

inline constexpr int MaxSidePx = 20000;
inline constexpr qint64 MaxDecodedBytes = 400LL * 1024 * 1024; // at 4 bytes a pixel
// An SVG is parsed whole in memory; no drawing needs more.
inline constexpr qint64 MaxSvgFileBytes = 64LL * 1024 * 1024;

// Whether an image of that many pixels may be made.
constexpr bool fitsLimits(qint64 width, qint64 height) {
    return width > 0 && height > 0 && width <= MaxSidePx && height <= MaxSidePx &&
           width * height * 4 <= MaxDecodedBytes;
}

// The reader's exit codes. For TooLarge it prints "width height" first, for
// NoSuchPage the number of pages.
namespace PdfExit {
inline constexpr int Done = 0;
inline constexpr int Usage = 2;
inline constexpr int NotPdf = 3; // not a PDF, damaged, or locked by a password
inline constexpr int NoSuchPage = 4;
inline constexpr int TooLarge = 5;
inline constexpr int RenderFailed = 6;
} // namespace PdfExit

} // namespace PlanImage
