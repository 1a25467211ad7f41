// The plan's drawing, loaded from the file a site names: a PNG or JPEG read
// here, or an SVG (SVGZ) or one page of a PDF read by the drawing reader
// process (pellora-drawing, beside the program). A drawing may come from
// anyone: every image is held to the limits of planlimits.h before its
// pixels are made, and what needs a large library is read only by that
// capped process, which a window never waits for (Reading).
#pragma once

#include "i18n/languages.h"
#include "plan/planlimits.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

class QProcess;

namespace PlanImage {

enum class PlanFault {
    None,
    Missing,     // no such file
    Unreadable,  // not a regular file, cannot be read, or damaged
    Unsupported, // none of PNG, JPEG, SVG, PDF
    TooLarge,    // over MaxSidePx a side or MaxDecodedBytes of pixels, or an SVG file over MaxSvgFileBytes
    UnpackedTooLarge, // an SVGZ whose text passes MaxSvgFileBytes
    NotPdf,           // named or marked as a PDF, but damaged or locked
    NoSuchPage,       // a page the PDF does not have
    ReaderFailed,     // the reader crashed, was stopped by its caps, or is missing
    ReaderTimedOut,   // the reader passed the guard time
};

enum class Kind { Raster, Pdf, Svg };

struct Loaded {
    QImage image; // null unless fault is None
    PlanFault fault = PlanFault::None;
    QString detail; // for the log: the system's or the decoder's reason
    // What the messages put in: the size found for TooLarge (0 when unknown),
    // the pages of the PDF for NoSuchPage (and for a count of pages), the
    // page and dpi asked for.
    qint64 widthPx = 0;
    qint64 heightPx = 0;
    int pdfPages = 0;
    int pdfPage = 1;
    double pdfDpi = 150;
    Kind kind = Kind::Raster; // what the file was read as
};

// What is read of a drawing: the whole at its own size (a PDF's page at
// pdfDpi), or, of an SVG, a part of it drawn larger for a view zoomed in.
struct Request {
    QString path;
    int pdfPage = 1;
    double pdfDpi = 150;
    QSize svgSize = QSize(); // the whole SVG's size in pixels; empty: its own
    QRect svgPart = QRect(); // the part of that drawn; empty: the whole
};

// Waits for the reader at most this long: a guard against a hang, beyond
// the processor time the reader allows itself.
inline constexpr int ReaderTimeoutMs = 30000;
// Reads at most this much of a rendered drawing: the PNG of an image within
// the limits, with room for its headers and one that does not compress at all.
inline constexpr qint64 MaxReaderOutputBytes = MaxDecodedBytes + MaxDecodedBytes / 64 + 1024 * 1024;

// What a file is read as, from its name and first bytes: PDF for a name
// ending in ".pdf" (any case) or content starting "%PDF-"; SVG for gzip
// content, a name ending in .svg or .svgz, or XML with an <svg> near its
// start; otherwise PNG and JPEG by content. Unsupported and the faults of
// opening the file come back as a fault, with the kind guessed.
Loaded probe(const QString& path);

// Reads a drawing without waiting: a PNG or JPEG (or a fault found before
// any reader is needed) within start(), a PDF or an SVG by the reader as the
// event loop runs. Ended by its caps, the guard time, the output allowance,
// or cancel(); destroyed, it stops the reader.
class Reading : public QObject {
    Q_OBJECT

public:
    explicit Reading(QObject* parent = nullptr);
    ~Reading() override;

    void start(const Request& request);
    // A PDF's pages, which finished carries in pdfPages.
    void startPdfPages(const QString& path);
    // Stops the reader at once; finished is not emitted. A receiver of
    // finished may stop or start it again, and delete it only later.
    void cancel();
    bool running() const { return process_ != nullptr; }
    // The reader's process, while it runs (0 otherwise).
    qint64 readerProcessId() const;

signals:
    void finished(const PlanImage::Loaded& loaded);

private:
    void startReader(const QStringList& arguments, qint64 maxOut);
    void collect();
    void ended();
    void fail(PlanFault fault, const QString& detail);
    void release();

    QProcess* process_ = nullptr;
    QTimer guard_;
    QByteArray out_;
    qint64 maxOut_ = 0;
    bool counting_ = false;
    Request request_;
    Loaded base_; // what was known before the reader ran: the kind, the page
};

// Reads a drawing and waits for it, for the command line (and tests): the
// event loop runs meanwhile, so there must be a QCoreApplication.
Loaded load(const Request& request);
Loaded load(const QString& path, int pdfPage = 1, double pdfDpi = 150);

// The pages of a PDF, or 0 with *error (when given) set to the message in
// `language`, as faultMessage gives it. Waits as load does.
int pdfPageCount(const QString& path, QString* error, Language language = Language::English);

// The message a user is shown for a fault, naming the file.
QString faultMessage(const Loaded& loaded, const QString& path, Language language);

// The reader and the guard time, for tests; an empty program or a time of 0
// restores the default (pellora-drawing beside the program, ReaderTimeoutMs).
void setReaderProgram(const QString& program);
void setReaderTimeout(int milliseconds);
int readerTimeout();
// The most of a rendered drawing read, for tests: a lower allowance spares
// them pushing hundreds of megabytes through a pipe. Never above
// MaxReaderOutputBytes; 0 restores it.
void setReaderOutputLimit(qint64 bytes);
qint64 readerOutputLimit();

} // namespace PlanImage
