/*
 * Loads a plan's drawing as an image. probe tells a file's kind from its name and first bytes; PNG
 * and JPEG are decoded in this process, while PDF and SVG go to a separate reader program whose
 * PNG output is decoded under the same size limits. Reading runs one job at a time, owns the
 * reader process and a timeout timer, and reports how a job ends, fault or not, through finished.
 * load and pdfPageCount wait for a Reading on a local event loop, and faultMessage words a fault
 * in the user's language.
 */
#include "plan/planimage.h"

#include "i18n/planmessages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <utility>

namespace PlanImage {

namespace {

QString& readerOverride() {
    static QString program;
    return program;
}
// Both are read when a reader starts, and guardMs also when the timeout message is worded, so
// changing them affects later jobs only.
int guardMs = ReaderTimeoutMs;
qint64 outputLimit = MaxReaderOutputBytes;

QString readerProgram() {
    if (!readerOverride().isEmpty()) return readerOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/pellora-drawing");
}

Loaded fault(PlanFault kind, const QString& detail = {}) {
    Loaded l;
    l.fault = kind;
    l.detail = detail;
    return l;
}

Loaded tooLarge(qint64 width, qint64 height) {
    Loaded l = fault(PlanFault::TooLarge);
    l.widthPx = width;
    l.heightPx = height;
    return l;
}

const QByteArray PngMagic("\x89PNG\r\n\x1a\n", 8);
const QByteArray JpegMagic("\xff\xd8\xff", 3);

// A PNG or JPEG, its size checked from its header before any pixel is made;
// the allocation limit stops a decoder that would make more all the same.
Loaded readRaster(QImageReader& reader) {
    // QImageReader takes this limit in whole megabytes, so any fraction of a megabyte in
    // MaxDecodedBytes is dropped.
    reader.setAllocationLimit(int(MaxDecodedBytes / (1024 * 1024)));
    const QSize size = reader.size();
    // A header that gives no size skips this check; the allocation limit and the check after
    // decoding still apply.
    if (size.isValid() && !fitsLimits(size.width(), size.height()))
        return tooLarge(size.width(), size.height());
    Loaded l;
    if (!reader.read(&l.image)) return fault(PlanFault::Unreadable, reader.errorString());
    if (!fitsLimits(l.image.width(), l.image.height())) return tooLarge(l.image.width(), l.image.height());
    return l;
}

bool hasSuffix(const QString& path, const char* suffix) {
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

bool looksLikeSvgText(QByteArray head) {
    // A UTF-8 byte order mark is dropped first, so such a file still counts as text starting with
    // '<'; only the head probe read, 4096 bytes, is searched for "<svg".
    if (head.startsWith("\xef\xbb\xbf")) head.remove(0, 3);
    return head.trimmed().startsWith('<') && head.contains("<svg");
}

} // namespace

Loaded probe(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return fault(PlanFault::Missing);
    // A device or a pipe could be read for ever.
    if (!info.isFile()) return fault(PlanFault::Unreadable, QStringLiteral("not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fault(PlanFault::Unreadable, file.errorString());
    const QByteArray head = file.read(4096);
    Loaded l;
    // The .pdf suffix wins over any magic bytes, so a file with that name goes to the PDF reader
    // whatever it holds; any gzip data is taken as SVG.
    if (hasSuffix(path, ".pdf") || head.startsWith("%PDF-")) {
        l.kind = Kind::Pdf;
    } else if (head.startsWith(PngMagic) || head.startsWith(JpegMagic)) {
        l.kind = Kind::Raster;
    } else if (head.startsWith("\x1f\x8b") || hasSuffix(path, ".svg") || hasSuffix(path, ".svgz") ||
               looksLikeSvgText(head)) {
        l.kind = Kind::Svg;
        // Only the size on disk is checked here; the reader's FileTooLarge and UnpackedTooLarge
        // exits map to the other size faults.
        if (info.size() > MaxSvgFileBytes) {
            l.fault = PlanFault::TooLarge;
            l.detail = QStringLiteral("the SVG file is too large");
        }
    } else {
        l.fault = PlanFault::Unsupported;
    }
    return l;
}

Reading::Reading(QObject* parent) : QObject(parent) {
    guard_.setSingleShot(true);
    connect(&guard_, &QTimer::timeout, this,
            [this] { fail(PlanFault::ReaderTimedOut, QStringLiteral("the reader took too long")); });
}

Reading::~Reading() {
    cancel();
}

qint64 Reading::readerProcessId() const {
    return process_ ? process_->processId() : 0;
}

void Reading::start(const Request& request) {
    // A job still running is dropped without a finished signal, so only the new request's outcome
    // is reported.
    cancel();
    request_ = request;
    counting_ = false;
    base_ = probe(request.path);
    // Page and DPI go into the result before any fault, so faultMessage can name them even for a
    // file that never reached the reader.
    base_.pdfPage = request.pdfPage;
    base_.pdfDpi = request.pdfDpi;
    if (base_.fault != PlanFault::None) {
        emit finished(base_);
        return;
    }
    switch (base_.kind) {
    case Kind::Raster: {
        QFile file(request.path);
        if (!file.open(QIODevice::ReadOnly)) {
            Loaded l = base_;
            l.fault = PlanFault::Unreadable;
            l.detail = file.errorString();
            emit finished(l);
            return;
        }
        // probe sent only files with a PNG or JPEG signature here, so the format follows from the
        // PNG signature alone.
        QImageReader reader(&file, file.peek(PngMagic.size()).startsWith(PngMagic) ? "png" : "jpeg");
        Loaded l = readRaster(reader);
        l.kind = Kind::Raster;
        l.pdfPage = base_.pdfPage;
        l.pdfDpi = base_.pdfDpi;
        emit finished(l);
        return;
    }
    case Kind::Pdf:
        // 17 significant digits let the DPI pass through text to the reader without rounding.
        startReader({QStringLiteral("--render"), request.path, QString::number(request.pdfPage),
                     QString::number(request.pdfDpi, 'g', 17)},
                    outputLimit);
        return;
    case Kind::Svg: {
        // Negative sizes are sent as 0; the part rectangle adds four more arguments only when it
        // is non-empty.
        QStringList arguments = {QStringLiteral("--render-svg"), request.path,
                                 QString::number(std::max(0, request.svgSize.width())),
                                 QString::number(std::max(0, request.svgSize.height()))};
        if (!request.svgPart.isEmpty())
            arguments << QString::number(request.svgPart.x()) << QString::number(request.svgPart.y())
                      << QString::number(request.svgPart.width())
                      << QString::number(request.svgPart.height());
        startReader(arguments, outputLimit);
        return;
    }
    }
}

void Reading::startPdfPages(const QString& path) {
    cancel();
    request_ = Request{.path = path};
    counting_ = true;
    base_ = probe(path);
    // The kind is forced to PDF so that any fault is worded as a PDF one, and a file of no known
    // kind becomes NotPdf.
    base_.kind = Kind::Pdf;
    if (base_.fault == PlanFault::Unsupported) base_.fault = PlanFault::NotPdf;
    if (base_.fault != PlanFault::None) {
        emit finished(base_);
        return;
    }
    // The reply is one short line such as "pdf 12", so 64 bytes is ample; more is treated as a
    // fault.
    startReader({QStringLiteral("--info"), path}, 64);
}

void Reading::startReader(const QStringList& arguments, qint64 maxOut) {
    out_.clear();
    maxOut_ = maxOut;
    // Not this object's child: a reader killed is reaped as the event loop
    // runs, never waited for.
    process_ = new QProcess;
    process_->setProgram(readerProgram());
    process_->setArguments(arguments);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardErrorFile(QProcess::nullDevice());
    connect(process_, &QProcess::readyReadStandardOutput, this, &Reading::collect);
    connect(process_, &QProcess::finished, this, &Reading::ended);
    // Only FailedToStart is handled here: no finished signal follows it, while a crash still ends
    // in ended.
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(PlanFault::ReaderFailed,
                 QStringLiteral("the reader did not start: ") + process_->errorString());
    });
    guard_.start(guardMs);
    process_->start(QIODevice::ReadOnly);
}

void Reading::collect() {
    if (!process_) return;
    for (;;) {
        // Only what has come: a read of the whole allowance would allocate it each time.
        const qint64 available = process_->bytesAvailable();
        if (available <= 0) return;
        // At most one byte past the cap is read, enough to tell that it was exceeded: with a cap
        // of 64, 60 bytes held and 10 available, 5 are read, giving 65, and the job fails.
        out_ += process_->read(std::min(available, maxOut_ + 1 - out_.size()));
        if (out_.size() > maxOut_) {
            fail(PlanFault::ReaderFailed, QStringLiteral("the reader wrote too much"));
            return;
        }
    }
}

void Reading::release() {
    guard_.stop();
    if (!process_) return;
    QProcess* process = std::exchange(process_, nullptr);
    // Cut off from this object first, so no late output or finished signal reaches collect or
    // ended.
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // A running reader deletes itself once it has stopped, so nothing here waits for it.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

void Reading::cancel() {
    // Unlike fail, nothing is emitted, so a cancelled job never reports an outcome.
    release();
    out_.clear();
}

void Reading::fail(PlanFault kind, const QString& detail) {
    release();
    out_.clear();
    Loaded l = base_;
    l.fault = kind;
    l.detail = detail;
    emit finished(l);
}

void Reading::ended() {
    // Output still buffered is taken first; if it overran the cap, fail has already reported and
    // cleared process_, hence the return.
    collect();
    if (!process_) return;
    const bool normal = process_->exitStatus() == QProcess::NormalExit;
    const int code = process_->exitCode();
    release();
    const QByteArray out = std::exchange(out_, {});
    Loaded l = base_;
    const auto set = [&l](PlanFault kind, const QString& detail = {}) {
        l.fault = kind;
        l.detail = detail;
    };
    if (!normal) {
        set(PlanFault::ReaderFailed, QStringLiteral("the reader crashed or was stopped by its limits"));
    } else if (code == ReaderExit::Done && counting_) {
        const QList<QByteArray> words = out.trimmed().split(' ');
        bool ok = false;
        // The count must come as two words, "pdf" and a number: "pdf 12" gives 12, and anything
        // else leaves ok false.
        l.pdfPages = words.size() == 2 && words[0] == "pdf" ? words[1].toInt(&ok) : 0;
        // A reply naming "svg" becomes NotPdf rather than a reader failure.
        if (words.value(0) == "svg")
            set(PlanFault::NotPdf);
        else if (!ok || l.pdfPages < 1)
            set(PlanFault::ReaderFailed, QStringLiteral("the reader's count makes no sense"));
    } else if (code == ReaderExit::Done) {
        QBuffer buffer;
        buffer.setData(out);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        const Loaded read = readRaster(reader);
        // A PNG from the reader that cannot be decoded here counts as the reader's failure;
        // TooLarge passes through with its size.
        if (read.fault == PlanFault::Unreadable) {
            set(PlanFault::ReaderFailed, read.detail);
        } else {
            l.image = read.image;
            l.fault = read.fault;
            l.widthPx = read.widthPx;
            l.heightPx = read.heightPx;
        }
    } else if (code == ReaderExit::NotReadable) {
        set(base_.kind == Kind::Pdf ? PlanFault::NotPdf : PlanFault::Unreadable);
    } else if (code == ReaderExit::NoSuchPage) {
        set(PlanFault::NoSuchPage);
        // On NoSuchPage the reader writes the file's page count, which is kept for the message.
        l.pdfPages = out.trimmed().toInt();
    } else if (code == ReaderExit::TooLarge) {
        // On TooLarge the reader writes "W H" in pixels; a missing word gives 0.
        const QList<QByteArray> size = out.trimmed().split(' ');
        set(PlanFault::TooLarge);
        l.widthPx = size.value(0).toLongLong();
        l.heightPx = size.value(1).toLongLong();
    } else if (code == ReaderExit::FileTooLarge) {
        set(PlanFault::TooLarge, QStringLiteral("the SVG file is too large"));
    } else if (code == ReaderExit::UnpackedTooLarge) {
        set(PlanFault::UnpackedTooLarge);
    } else {
        set(PlanFault::ReaderFailed, QStringLiteral("the reader ended with %1").arg(code));
    }
    if (l.fault != PlanFault::None) l.image = QImage();
    emit finished(l);
}

// A reading waited out on a loop of its own, for callers with no window to keep answering.
template <typename Start> Loaded waitFor(Start&& start) {
    Loaded result;
    // done covers a job whose finished signal comes from inside start, after a probe fault or a
    // raster decode; exec would otherwise wait for a signal already sent.
    bool done = false;
    Reading reading;
    QEventLoop loop;
    QObject::connect(&reading, &Reading::finished, &loop, [&](const Loaded& loaded) {
        result = loaded;
        done = true;
        loop.quit();
    });
    start(reading);
    if (!done) loop.exec();
    return result;
}

Loaded load(const Request& request) {
    // Without an application object no reader can run, so PDF and SVG fail at once; raster files
    // and probe faults still finish inside start.
    if (!QCoreApplication::instance()) {
        Loaded l = probe(request.path);
        if (l.fault == PlanFault::None && l.kind != Kind::Raster) {
            l.fault = PlanFault::ReaderFailed;
            l.detail = QStringLiteral("the reader needs an application object");
            return l;
        }
    }
    return waitFor([&](Reading& reading) { reading.start(request); });
}

Loaded load(const QString& path, int pdfPage, double pdfDpi) {
    return load(Request{.path = path, .pdfPage = pdfPage, .pdfDpi = pdfDpi});
}

int pdfPageCount(const QString& path, QString* error, Language language) {
    Loaded result;
    // Without an application object the result is a PDF reader failure; on any fault 0 is
    // returned, and the message goes to error if it was given.
    if (!QCoreApplication::instance()) {
        result.fault = PlanFault::ReaderFailed;
        result.kind = Kind::Pdf;
    } else {
        result = waitFor([&](Reading& reading) { reading.startPdfPages(path); });
    }
    if (result.fault == PlanFault::None) return result.pdfPages;
    if (error) *error = faultMessage(result, path, language);
    return 0;
}

QString faultMessage(const Loaded& l, const QString& path, Language language) {
    const auto text = [language](PlanMessage m) { return PlanMessageText(m, language); };
    const QString megabytes = QString::number(MaxDecodedBytes / (1024 * 1024));
    const QString svgMegabytes = QString::number(MaxSvgFileBytes / (1024 * 1024));
    QString fault;
    switch (l.fault) {
    case PlanFault::None:
        return {};
    case PlanFault::Missing:
        fault = text(PlanMessage::Missing);
        break;
    case PlanFault::Unreadable:
        fault = text(PlanMessage::Unreadable);
        break;
    case PlanFault::Unsupported:
        fault = text(PlanMessage::Unsupported);
        break;
    case PlanFault::TooLarge: {
        const QString most = QString::number(MaxSidePx);
        // A TooLarge with no width came from the file-size checks, not from a pixel count, so the
        // message names the SVG size cap.
        if (l.widthPx == 0)
            fault = text(PlanMessage::SvgFileTooLarge).arg(svgMegabytes);
        else if (l.kind == Kind::Pdf)
            fault = text(PlanMessage::TooLargePdf)
                        .arg(QString::number(l.widthPx), QString::number(l.heightPx), most, megabytes,
                             QString::number(l.pdfDpi));
        else
            fault = text(PlanMessage::TooLarge)
                        .arg(QString::number(l.widthPx), QString::number(l.heightPx), most, megabytes);
        break;
    }
    case PlanFault::UnpackedTooLarge:
        fault = text(PlanMessage::SvgUnpackedTooLarge).arg(svgMegabytes);
        break;
    case PlanFault::NotPdf:
        fault = text(PlanMessage::NotPdf);
        break;
    case PlanFault::NoSuchPage:
        fault = text(PlanMessage::NoSuchPage).arg(l.pdfPage).arg(l.pdfPages);
        break;
    case PlanFault::ReaderFailed:
        fault = text(l.kind == Kind::Pdf ? PlanMessage::PdfReaderFailed : PlanMessage::SvgReaderFailed);
        break;
    case PlanFault::ReaderTimedOut:
        // The timeout is shown in seconds with up to three significant digits: 12500 ms gives
        // "12.5".
        fault = text(PlanMessage::ReaderTimedOut).arg(QString::number(guardMs / 1000.0, 'g', 3));
        break;
    }
    return text(PlanMessage::At).arg(path, fault);
}

void setReaderProgram(const QString& program) {
    readerOverride() = program;
}

void setReaderTimeout(int milliseconds) {
    guardMs = milliseconds > 0 ? milliseconds : ReaderTimeoutMs;
}

int readerTimeout() {
    return guardMs;
}

void setReaderOutputLimit(qint64 bytes) {
    // The cap can be lowered but never raised past MaxReaderOutputBytes; zero or less restores
    // that maximum.
    outputLimit = bytes > 0 ? std::min(bytes, MaxReaderOutputBytes) : MaxReaderOutputBytes;
}

qint64 readerOutputLimit() {
    return outputLimit;
}

} // namespace PlanImage
