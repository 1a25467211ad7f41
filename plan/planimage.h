// The plan's drawing, loaded from the file a site names: a PNG or JPEG, an
// SVG rendered at its own size, or one page of a PDF rendered by the reader
// process (pellora-pdfpage, beside the program). A drawing may come from
// anyone: every image is held to the limits below before its pixels are
// made, and a PDF is read only by that capped process.
#pragma once

#include "i18n/languages.h"
#include "plan/planlimits.h"

#include <QImage>
#include <QString>

namespace PlanImage {

enum class PlanFault {
    None,
    Missing,         // no such file
    Unreadable,      // not a regular file, cannot be read, or damaged
    Unsupported,     // none of PNG, JPEG, SVG, PDF
    TooLarge,        // over MaxSidePx a side or MaxDecodedBytes of pixels
    NotPdf,          // named or marked as a PDF, but damaged or locked
    NoSuchPage,      // a page the PDF does not have
    PdfReaderFailed, // the reader crashed, was stopped by its caps or the guard time, or is missing
};

struct Loaded {
    QImage image; // null unless fault is None
    PlanFault fault = PlanFault::None;
    QString detail; // for the log: the system's or the decoder's reason
    // What the messages put in: the size found for TooLarge (0 when unknown),
    // the pages of the PDF for NoSuchPage, the page and dpi asked for.
    qint64 widthPx = 0;
    qint64 heightPx = 0;
    int pdfPages = 0;
    int pdfPage = 1;
    double pdfDpi = 150;
    bool pdf = false; // read as a PDF
};

// Waits for the reader at most this long: a guard against a hang, far
// beyond what any page that passes the reader's caps takes.
inline constexpr int PdfReaderTimeoutMs = 30000;
// Reads at most this much of a rendered page: the PNG of a page within the
// limits, with room for its headers and a page that does not compress at all.
inline constexpr qint64 MaxPdfReaderOutputBytes = MaxDecodedBytes + MaxDecodedBytes / 64 + 1024 * 1024;

// PDF: a name ending in ".pdf" (any case) or content starting "%PDF-".
// Otherwise the content says PNG, JPEG or SVG (or a name ending in .svg).
// An SVG is read only under a QGuiApplication (QT_QPA_PLATFORM=offscreen
// needs no display): its text needs fonts. Without one it is Unreadable.
Loaded load(const QString& path, int pdfPage = 1, double pdfDpi = 150);

// The pages of a PDF, or 0 with *error (when given) set to the message in
// `language`, as faultMessage gives it.
int pdfPageCount(const QString& path, QString* error, Language language = Language::English);

// The message a user is shown for a fault, naming the file.
QString faultMessage(const Loaded& loaded, const QString& path, Language language);

// The reader and the guard time, for tests; an empty program or a time of 0
// restores the default (pellora-pdfpage beside the program, PdfReaderTimeoutMs).
void setPdfReaderProgram(const QString& program);
void setPdfReaderTimeout(int milliseconds);
// The most of a rendered page read, for tests: a lower allowance spares them
// pushing hundreds of megabytes through a pipe. Never above
// MaxPdfReaderOutputBytes; 0 restores it.
void setPdfReaderOutputLimit(qint64 bytes);
qint64 pdfReaderOutputLimit();

} // namespace PlanImage
