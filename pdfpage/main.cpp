// The PDF reader: counts the pages of one PDF or renders one page of it to a
// PNG on its standard output, for the plan's drawing. It runs apart from the
// program so that a damaged or crafted file can at worst end this process;
// its memory, processor time and core files are capped before it reads
// anything, and a page larger than the program takes is refused before it is
// rendered.
//   pellora-pdfpage --pages FILE
//   pellora-pdfpage --render FILE PAGE DPI
#include "plan/planlimits.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <poppler-qt6.h>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <sys/resource.h>
#include <unistd.h>

namespace {
using namespace PlanImage;

constexpr rlim_t AddressSpace = 1536ull * 1024 * 1024;
constexpr rlim_t ProcessorSeconds = 20;

void capResources() {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of shadow address space at start.
    const rlimit space{AddressSpace, AddressSpace};
    setrlimit(RLIMIT_AS, &space);
#endif
    const rlimit processor{ProcessorSeconds, ProcessorSeconds + 1};
    setrlimit(RLIMIT_CPU, &processor);
}

void say(const QByteArray& text) {
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    std::fflush(stdout);
}

int render(Poppler::Document& document, int pageNumber, double dpi) {
    const int pages = document.numPages();
    if (pageNumber < 1 || pageNumber > pages) {
        say(QByteArray::number(pages) + '\n');
        return PdfExit::NoSuchPage;
    }
    const std::unique_ptr<Poppler::Page> page = document.page(pageNumber - 1);
    if (!page) return PdfExit::NotPdf;
    // In points, turned as the page is shown; rendered, a point is dpi/72 pixels.
    const QSizeF points = page->pageSizeF();
    const double width = std::ceil(points.width() * dpi / 72);
    const double height = std::ceil(points.height() * dpi / 72);
    if (!(width >= 1 && height >= 1)) return PdfExit::NotPdf;
    if (!(width <= MaxSidePx && height <= MaxSidePx) || !fitsLimits(qint64(width), qint64(height))) {
        say(QByteArray::number(std::min(width, 1e12), 'f', 0) + ' ' +
            QByteArray::number(std::min(height, 1e12), 'f', 0) + '\n');
        return PdfExit::TooLarge;
    }
    document.setRenderHint(Poppler::Document::Antialiasing);
    document.setRenderHint(Poppler::Document::TextAntialiasing);
    const QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull() || !fitsLimits(image.width(), image.height())) return PdfExit::RenderFailed;
    // Fewer, larger writes into the pipe, where the system allows it.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly)) return PdfExit::RenderFailed;
    QImageWriter writer(&out, "png");
    writer.setQuality(50); // quick deflate: the program reads it at once
    return writer.write(image) && out.flush() ? PdfExit::Done : PdfExit::RenderFailed;
}
} // namespace

int main(int argc, char** argv) {
    capResources();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool pages = mode == "--pages" && argc == 3;
    const bool rendering = mode == "--render" && argc == 5;
    if (!pages && !rendering) return PdfExit::Usage;
    int pageNumber = 0;
    double dpi = 0;
    if (rendering) {
        bool pageOk = false, dpiOk = false;
        pageNumber = QByteArray(argv[3]).toInt(&pageOk);
        dpi = QByteArray(argv[4]).toDouble(&dpiOk);
        if (!pageOk || !dpiOk || !(dpi >= 1 && dpi <= 10000)) return PdfExit::Usage;
    }
    const std::unique_ptr<Poppler::Document> document =
        Poppler::Document::load(QString::fromLocal8Bit(argv[2]));
    if (!document || document->isLocked() || document->numPages() < 1) return PdfExit::NotPdf;
    if (pages) {
        say(QByteArray::number(document->numPages()) + '\n');
        return PdfExit::Done;
    }
    return render(*document, pageNumber, dpi);
}
