// The messages about a plan's drawing, in the six interface languages: what
// stopped the drawing from being shown, put together from the file and
// a fault. Texts with %1…%4 are patterns for QString::arg.
#pragma once

#include "i18n/languages.h"

#include <QString>

enum class PlanMessage {
    At, // "%1: %2." the file, then the fault
    Missing,
    Unreadable,
    Unsupported,
    TooLarge,        // %1: width, %2: height in pixels, %3: most pixels a side, %4: most megabytes
    TooLargePdf,     // the same for a page, at %5 dots per inch
    SvgFileTooLarge, // %1: most megabytes
    NotPdf,
    NoSuchPage, // %1: the page asked for, %2: the pages the PDF has
    PdfReaderFailed,
    SvgUnpackedTooLarge, // %1: most megabytes
    SvgReaderFailed,
    ReaderTimedOut, // %1: the seconds waited
    // New messages join above this line and in the table, in the same order.
    Count
};
inline constexpr int PlanMessageCount = static_cast<int>(PlanMessage::Count);

QString PlanMessageText(PlanMessage message, Language language);
