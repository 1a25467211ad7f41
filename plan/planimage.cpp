#include "plan/planimage.h"

#include "i18n/planmessages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>

namespace PlanImage {

namespace {

QString& readerOverride() {
    static QString program;
    return program;
}
int readerTimeout = PdfReaderTimeoutMs;
qint64 readerOutputLimit = MaxPdfReaderOutputBytes;

QString readerProgram() {
    if (!readerOverride().isEmpty()) return readerOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/pellora-pdfpage");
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

// A PNG or JPEG, its size checked from its header before any pixel is made;
// the allocation limit stops a decoder that would make more all the same.
Loaded readRaster(QImageReader& reader) {
    reader.setAllocationLimit(int(MaxDecodedBytes / (1024 * 1024)));
    const QSize size = reader.size();
    if (size.isValid() && !fitsLimits(size.width(), size.height()))
        return tooLarge(size.width(), size.height());
    Loaded l;
    if (!reader.read(&l.image)) return fault(PlanFault::Unreadable, reader.errorString());
    if (!fitsLimits(l.image.width(), l.image.height())) return tooLarge(l.image.width(), l.image.height());
    return l;
}

Loaded readSvg(const QString& path, qint64 fileBytes) {
    // Text in an SVG needs the fonts, which Qt gives only to a QGuiApplication
    // (the offscreen platform will do); without one it would end the program.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fault(PlanFault::Unreadable, QStringLiteral("an SVG needs a QGuiApplication"));
    if (fileBytes > MaxSvgFileBytes)
        return fault(PlanFault::TooLarge, QStringLiteral("the SVG file is too large"));
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return fault(PlanFault::Unreadable, QStringLiteral("not a valid SVG"));
    const QSize size = renderer.defaultSize();
    if (size.isEmpty()) return fault(PlanFault::Unreadable, QStringLiteral("an SVG of no size"));
    if (!fitsLimits(size.width(), size.height())) return tooLarge(size.width(), size.height());
    Loaded l;
    // On white, as a drawing on paper and as a PDF's page comes.
    l.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (l.image.isNull()) return fault(PlanFault::TooLarge);
    l.image.fill(Qt::white);
    QPainter painter(&l.image);
    renderer.render(&painter);
    return l;
}

struct ReaderRun {
    bool ok = false; // ended by itself with an exit code
    int exitCode = -1;
    QByteArray out;
    QString detail;
};

// Runs the reader, reading at most `maxOut` bytes of its output within the
// guard time; past either it is killed.
ReaderRun runReader(const QStringList& arguments, qint64 maxOut) {
    ReaderRun run;
    QProcess process;
    process.setProgram(readerProgram());
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const QDeadlineTimer deadline(readerTimeout);
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
        run.detail = QStringLiteral("the reader did not start: ") + process.errorString();
        return run;
    }
    const auto stop = [&process](ReaderRun& r, const QString& why) {
        process.kill();
        process.waitForFinished(5000);
        r.out.clear();
        r.detail = why;
        return r;
    };
    for (;;) {
        // Only what has come: a read of the whole allowance would allocate it each time.
        const QByteArray chunk =
            process.read(std::min(process.bytesAvailable(), maxOut + 1 - run.out.size()));
        run.out += chunk;
        if (run.out.size() > maxOut) return stop(run, QStringLiteral("the reader wrote too much"));
        if (!chunk.isEmpty()) continue;
        if (process.state() == QProcess::NotRunning) break;
        if (deadline.hasExpired()) return stop(run, QStringLiteral("the reader took too long"));
        process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
    }
    if (process.exitStatus() != QProcess::NormalExit) {
        run.detail = QStringLiteral("the reader crashed or was stopped by its limits");
        return run;
    }
    run.ok = true;
    run.exitCode = process.exitCode();
    return run;
}

// What the reader's exit says, for both of its commands.
std::optional<Loaded> readerFault(const ReaderRun& run) {
    if (!run.ok) return fault(PlanFault::PdfReaderFailed, run.detail);
    switch (run.exitCode) {
    case PdfExit::Done:
        return std::nullopt;
    case PdfExit::NotPdf:
        return fault(PlanFault::NotPdf);
    case PdfExit::NoSuchPage: {
        Loaded l = fault(PlanFault::NoSuchPage);
        l.pdfPages = run.out.trimmed().toInt();
        return l;
    }
    case PdfExit::TooLarge: {
        const QList<QByteArray> size = run.out.trimmed().split(' ');
        return tooLarge(size.value(0).toLongLong(), size.value(1).toLongLong());
    }
    default:
        return fault(PlanFault::PdfReaderFailed,
                     QStringLiteral("the reader ended with %1").arg(run.exitCode));
    }
}

Loaded readPdf(const QString& path, int page, double dpi) {
    const ReaderRun run =
        runReader({QStringLiteral("--render"), path, QString::number(page), QString::number(dpi, 'g', 17)},
                  readerOutputLimit);
    if (auto f = readerFault(run)) return *f;
    QBuffer buffer;
    buffer.setData(run.out);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    Loaded l = readRaster(reader);
    if (l.fault == PlanFault::Unreadable) return fault(PlanFault::PdfReaderFailed, l.detail);
    return l;
}

bool looksLikePdf(const QString& path, const QByteArray& head) {
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) || head.startsWith("%PDF-");
}

} // namespace

Loaded load(const QString& path, int pdfPage, double pdfDpi) {
    const QFileInfo info(path);
    if (!info.exists()) return fault(PlanFault::Missing);
    // A device or a pipe could be read for ever.
    if (!info.isFile()) return fault(PlanFault::Unreadable, QStringLiteral("not a file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fault(PlanFault::Unreadable, file.errorString());
    const QByteArray head = file.read(16);
    file.seek(0);
    Loaded l;
    if (looksLikePdf(path, head)) {
        l = readPdf(path, pdfPage, pdfDpi);
        l.pdf = true;
    } else {
        QImageReader reader(&file);
        const QByteArray format = reader.format();
        if (format == "png" || format == "jpeg") {
            l = readRaster(reader);
        } else if (format == "svg" || format == "svgz" ||
                   info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
            l = readSvg(path, info.size());
        } else {
            l = fault(PlanFault::Unsupported, QString::fromLatin1(format));
        }
    }
    l.pdfPage = pdfPage;
    l.pdfDpi = pdfDpi;
    if (l.fault != PlanFault::None) l.image = QImage();
    return l;
}

int pdfPageCount(const QString& path, QString* error, Language language) {
    const QFileInfo info(path);
    Loaded l;
    l.pdf = true;
    if (!info.exists()) {
        l.fault = PlanFault::Missing;
    } else if (!info.isFile()) {
        l.fault = PlanFault::Unreadable;
    } else {
        const ReaderRun run = runReader({QStringLiteral("--pages"), path}, 64);
        if (auto f = readerFault(run)) {
            l = *f;
        } else {
            bool ok = false;
            const int pages = run.out.trimmed().toInt(&ok);
            if (ok && pages > 0) return pages;
            l.fault = PlanFault::PdfReaderFailed;
        }
    }
    if (error) *error = faultMessage(l, path, language);
    return 0;
}

QString faultMessage(const Loaded& l, const QString& path, Language language) {
    const auto text = [language](PlanMessage m) { return PlanMessageText(m, language); };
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
        const QString megabytes = QString::number(MaxDecodedBytes / (1024 * 1024));
        if (l.widthPx == 0)
            fault = text(PlanMessage::SvgFileTooLarge).arg(MaxSvgFileBytes / (1024 * 1024));
        else if (l.pdf)
            fault = text(PlanMessage::TooLargePdf)
                        .arg(QString::number(l.widthPx), QString::number(l.heightPx), most, megabytes,
                             QString::number(l.pdfDpi));
        else
            fault = text(PlanMessage::TooLarge)
                        .arg(QString::number(l.widthPx), QString::number(l.heightPx), most, megabytes);
        break;
    }
    case PlanFault::NotPdf:
        fault = text(PlanMessage::NotPdf);
        break;
    case PlanFault::NoSuchPage:
        fault = text(PlanMessage::NoSuchPage).arg(l.pdfPage).arg(l.pdfPages);
        break;
    case PlanFault::PdfReaderFailed:
        fault = text(PlanMessage::PdfReaderFailed);
        break;
    }
    return text(PlanMessage::At).arg(path, fault);
}

void setPdfReaderProgram(const QString& program) {
    readerOverride() = program;
}

void setPdfReaderTimeout(int milliseconds) {
    readerTimeout = milliseconds > 0 ? milliseconds : PdfReaderTimeoutMs;
}

void setPdfReaderOutputLimit(qint64 bytes) {
    readerOutputLimit = bytes > 0 ? std::min(bytes, MaxPdfReaderOutputBytes) : MaxPdfReaderOutputBytes;
}

qint64 pdfReaderOutputLimit() {
    return readerOutputLimit;
}

} // namespace PlanImage
