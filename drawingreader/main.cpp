// The drawing reader: reads a plan's drawing that needs a large library (a
// PDF through poppler, an SVG through Qt SVG, a DXF through dxflib) and
// writes what the program asks for on its standard output. It runs apart from the program
// so that a damaged or crafted file can at worst end this process: its
// memory, processor time and core files are capped before it reads
// anything, it opens nothing but a regular file, an SVG reaches Qt SVG only
// as cleaned by svgclean.h, and an image larger than the program takes is
// refused before it is made.
//   pellora-drawing --info FILE
//       "pdf PAGES", or "svg WIDTH HEIGHT" (the SVG's own size)
//   pellora-drawing --render FILE PAGE DPI
//       one page of a PDF
//   pellora-drawing --render-svg FILE WIDTH HEIGHT [X Y W H]
//       an SVG drawn WIDTH × HEIGHT pixels (0 0: its own size), of which the
//       part W × H pixels from X, Y (all of it when not given)
//   pellora-drawing --dxf-info FILE
//       "dxf UNIT" (mm, cm, m, in, ft, or none), then a line for each layer:
//       "layer ENTITIES RRGGBB MINX MINY MAXX MAXY NAME", the bounds in the
//       drawing's units ("-" for a layer that draws nothing), the name
//       percent-encoded UTF-8
//   pellora-drawing --dxf-render FILE UNIT PIXELS_PER_METRE LAYER...
//       the layers named (percent-encoded) drawn on white, pixel (i, j)
//       showing the point (minX + (i + 0.5) / ppm, maxY - (j + 0.5) / ppm)
//       in metres, where minX and maxY bound the layers drawn; UNIT counts
//       only for a drawing that names none ("-" then: refused)
//   pellora-drawing --dxf-walls FILE UNIT LAYER...
//       a line for each path of the layers named: "x y x y ..." in metres,
//       a closed one ending where it began
#include "dxfdrawing.h"
#include "plan/planlimits.h"
#include "svgclean.h"

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poppler-qt6.h>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPolygonF>
#include <QStringList>
#include <QSvgRenderer>
#include <sys/resource.h>
#include <sys/stat.h>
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

int tooLarge(double width, double height) {
    say(QByteArray::number(std::min(width, 1e12), 'f', 0) + ' ' +
        QByteArray::number(std::min(height, 1e12), 'f', 0) + '\n');
    return ReaderExit::TooLarge;
}

int writePng(const QImage& image) {
    if (image.isNull() || !fitsLimits(image.width(), image.height())) return ReaderExit::RenderFailed;
    // Fewer, larger writes into the pipe, where the system allows it.
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly)) return ReaderExit::RenderFailed;
    QImageWriter writer(&out, "png");
    writer.setQuality(50); // quick deflate: the program reads it at once
    return writer.write(image) && out.flush() ? ReaderExit::Done : ReaderExit::RenderFailed;
}

// The file, opened only when it is a regular one: a pipe or a device could
// be read for ever, and opening a pipe waits for a writer.
std::unique_ptr<QFile> openRegular(const char* path) {
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(fd);
        return nullptr;
    }
    return file;
}

bool looksLikeSvg(QFile& file) {
    QByteArray head = file.peek(256);
    if (SvgClean::isGzip(head)) return true;
    if (head.startsWith("\xef\xbb\xbf")) head.remove(0, 3);
    return head.trimmed().startsWith('<');
}

// PDF

int renderPage(Poppler::Document& document, int pageNumber, double dpi) {
    const int pages = document.numPages();
    if (pageNumber < 1 || pageNumber > pages) {
        say(QByteArray::number(pages) + '\n');
        return ReaderExit::NoSuchPage;
    }
    const std::unique_ptr<Poppler::Page> page = document.page(pageNumber - 1);
    if (!page) return ReaderExit::NotReadable;
    // In points, turned as the page is shown; rendered, a point is dpi/72 pixels.
    const QSizeF points = page->pageSizeF();
    const double width = std::ceil(points.width() * dpi / 72);
    const double height = std::ceil(points.height() * dpi / 72);
    if (!(width >= 1 && height >= 1)) return ReaderExit::NotReadable;
    if (!(width <= MaxSidePx && height <= MaxSidePx) || !fitsLimits(qint64(width), qint64(height)))
        return tooLarge(width, height);
    document.setRenderHint(Poppler::Document::Antialiasing);
    document.setRenderHint(Poppler::Document::TextAntialiasing);
    return writePng(page->renderToImage(dpi, dpi));
}

int readPdf(QFile& file, bool info, int pageNumber, double dpi) {
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(&file);
    if (!document || document->isLocked() || document->numPages() < 1) return ReaderExit::NotReadable;
    if (info) {
        say("pdf " + QByteArray::number(document->numPages()) + '\n');
        return ReaderExit::Done;
    }
    return renderPage(*document, pageNumber, dpi);
}

// SVG

struct SvgPart {
    QSize whole; // empty: the drawing's own size
    QRect part;  // empty: the whole
};

int readSvg(QFile& file, bool info, const SvgPart& asked) {
    if (file.size() > MaxSvgFileBytes) return ReaderExit::FileTooLarge;
    const SvgClean::Cleaned cleaned = SvgClean::clean(file.read(MaxSvgFileBytes + 1), MaxSvgFileBytes);
    if (cleaned.fault == SvgClean::Fault::UnpackedTooLarge) return ReaderExit::UnpackedTooLarge;
    if (cleaned.fault != SvgClean::Fault::None) return ReaderExit::NotReadable;
    // Text needs the fonts, which Qt gives only to a QGuiApplication; the
    // offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "pellora-drawing";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QSvgRenderer renderer(cleaned.text);
    if (!renderer.isValid()) return ReaderExit::NotReadable;
    const QSize own = renderer.defaultSize();
    if (own.isEmpty()) return ReaderExit::NotReadable;
    if (!fitsLimits(own.width(), own.height())) return tooLarge(own.width(), own.height());
    if (info) {
        say("svg " + QByteArray::number(own.width()) + ' ' + QByteArray::number(own.height()) + '\n');
        return ReaderExit::Done;
    }
    const QSize whole = asked.whole.isEmpty() ? own : asked.whole;
    if (whole.width() > own.width() * MaxSvgZoom || whole.height() > own.height() * MaxSvgZoom)
        return ReaderExit::Usage;
    const QRect part = asked.part.isEmpty() ? QRect(QPoint(0, 0), whole) : asked.part;
    if (!QRect(QPoint(0, 0), whole).contains(part)) return ReaderExit::Usage;
    if (!fitsLimits(part.width(), part.height())) return tooLarge(part.width(), part.height());
    // On white, as a drawing on paper and as a PDF's page comes.
    QImage image(part.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return ReaderExit::RenderFailed;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-part.topLeft());
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(whole)));
    painter.end();
    return writePng(image);
}

// DXF

int dxfFault(Dxf::Fault fault) {
    switch (fault) {
    case Dxf::Fault::None:
        return ReaderExit::Done;
    case Dxf::Fault::NotDxf:
        return ReaderExit::NotReadable;
    case Dxf::Fault::Binary:
    case Dxf::Fault::Dwg:
        return ReaderExit::BinaryCad;
    case Dxf::Fault::TooDeep:
        return ReaderExit::BlocksTooDeep;
    case Dxf::Fault::TooManyEntities:
    case Dxf::Fault::TooManyPoints:
        return ReaderExit::TooManyEntities;
    }
    return ReaderExit::NotReadable;
}

struct DxfAsk {
    enum Mode { Info, Render, Walls } mode = Info;
    Dxf::Unit unit = Dxf::Unit::Unknown; // for a drawing that names none
    double pixelsPerMetre = DefaultDxfPixelsPerMetre;
    QStringList layers;
};

QByteArray figure(double x) {
    return QByteArray::number(x, 'g', 15);
}

int readDxf(QFile& file, const DxfAsk& ask) {
    if (file.size() > MaxDxfFileBytes) return ReaderExit::FileTooLarge;
    // A picture's arcs to within half a pixel, walls' to the usual tolerance.
    const double tolerance = ask.mode == DxfAsk::Render
                                 ? std::min(Dxf::ArcToleranceM, 0.5 / ask.pixelsPerMetre)
                                 : Dxf::ArcToleranceM;
    const Dxf::Read read = Dxf::read(file.read(MaxDxfFileBytes + 1), ask.unit, tolerance);
    if (read.fault != Dxf::Fault::None) return dxfFault(read.fault);
    const Dxf::Drawing& d = read.drawing;
    if (ask.mode == DxfAsk::Info) {
        const QString unit = Dxf::unitKey(d.unit);
        QByteArray out = "dxf " + (unit.isEmpty() ? QByteArray("none") : unit.toLatin1()) + '\n';
        for (std::size_t i = 0; i < d.layers.size(); ++i) {
            const Dxf::Layer& layer = d.layers[i];
            const QRectF box = d.bounds({int(i)});
            out += "layer " + QByteArray::number(layer.entities) + ' ' +
                   QByteArray::number(layer.rgb, 16).rightJustified(6, '0') + ' ' +
                   (box.isNull() ? QByteArray("- - - -")
                                 : figure(box.left()) + ' ' + figure(box.top()) + ' ' + figure(box.right()) +
                                       ' ' + figure(box.bottom())) +
                   ' ' + layer.name.toUtf8().toPercentEncoding() + '\n';
        }
        say(out);
        return ReaderExit::Done;
    }
    const Dxf::Unit unit = d.unit != Dxf::Unit::Unknown ? d.unit : ask.unit;
    if (unit == Dxf::Unit::Unknown) return ReaderExit::NoUnit;
    const double m = Dxf::metresPer(unit);
    std::vector<int> shown;
    for (const QString& name : ask.layers)
        if (const auto i = d.layerIndex(name)) shown.push_back(*i);
    const auto wanted = [&](int l) { return std::find(shown.begin(), shown.end(), l) != shown.end(); };
    if (ask.mode == DxfAsk::Walls) {
        QByteArray out;
        for (const Dxf::Path& path : d.paths) {
            if (!wanted(path.layer)) continue;
            QByteArray line;
            for (const QPointF& p : path.points)
                line += figure(p.x() * m) + ' ' + figure(p.y() * m) + ' ';
            if (path.closed) line += figure(path.points[0].x() * m) + ' ' + figure(path.points[0].y() * m);
            out += line.trimmed() + '\n';
        }
        say(out);
        return ReaderExit::Done;
    }
    const QRectF box = d.bounds(shown);
    if (box.isNull()) return ReaderExit::NotReadable;
    const double ppm = ask.pixelsPerMetre;
    const double width = std::max(1.0, std::ceil(box.width() * m * ppm));
    const double height = std::max(1.0, std::ceil(box.height() * m * ppm));
    if (!(width <= MaxSidePx && height <= MaxSidePx) || !fitsLimits(qint64(width), qint64(height)))
        return tooLarge(width, height);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "pellora-drawing";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull()) return ReaderExit::RenderFailed;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing units to pixels: x right from minX, y down from maxY.
    const double scale = m * ppm;
    const auto pixel = [&](QPointF p) {
        return QPointF((p.x() - box.left()) * scale, (box.bottom() - p.y()) * scale);
    };
    for (const Dxf::Path& path : d.paths) {
        if (!wanted(path.layer)) continue;
        painter.setPen(QPen(QColor::fromRgb(d.layers[std::size_t(path.layer)].rgb), 1));
        QPolygonF polygon;
        polygon.reserve(qsizetype(path.points.size()));
        for (const QPointF& p : path.points)
            polygon << pixel(p);
        if (path.closed)
            painter.drawPolygon(polygon);
        else
            painter.drawPolyline(polygon);
    }
    for (const Dxf::Text& text : d.texts) {
        const double px = text.height * scale;
        if (!wanted(text.layer) || !(px >= 1 && px <= 2000)) continue;
        painter.setPen(QColor::fromRgb(d.layers[std::size_t(text.layer)].rgb));
        QFont font;
        font.setPixelSize(int(std::lround(px)));
        painter.setFont(font);
        painter.save();
        painter.translate(pixel(text.at));
        painter.rotate(-text.angleDeg);
        painter.drawText(QPointF(0, 0), text.text);
        painter.restore();
    }
    painter.end();
    return writePng(image);
}

std::optional<int> number(const char* text, int low, int high) {
    bool ok = false;
    const int n = QByteArray(text).toInt(&ok);
    return ok && n >= low && n <= high ? std::optional<int>(n) : std::nullopt;
}

} // namespace

std::optional<DxfAsk> dxfAsk(int argc, char** argv) {
    const QByteArray mode = QByteArray(argv[1]);
    DxfAsk ask;
    int layersFrom = 0;
    if (mode == "--dxf-info" && argc == 3) return ask;
    if (mode == "--dxf-render" && argc >= 5) {
        ask.mode = DxfAsk::Render;
        bool ok = false;
        ask.pixelsPerMetre = QByteArray(argv[4]).toDouble(&ok);
        if (!ok || !(ask.pixelsPerMetre >= 0.01 && ask.pixelsPerMetre <= 10000)) return std::nullopt;
        layersFrom = 5;
    } else if (mode == "--dxf-walls" && argc >= 4) {
        ask.mode = DxfAsk::Walls;
        layersFrom = 4;
    } else {
        return std::nullopt;
    }
    if (QByteArray(argv[3]) != "-") {
        const auto unit = Dxf::unitOfKey(QString::fromLatin1(argv[3]));
        if (!unit) return std::nullopt;
        ask.unit = *unit;
    }
    for (int i = layersFrom; i < argc; ++i)
        ask.layers << QString::fromUtf8(QByteArray::fromPercentEncoding(argv[i]));
    return ask;
}

int main(int argc, char** argv) {
    capResources();
    if (argc > 2 && QByteArray(argv[1]).startsWith("--dxf-")) {
        const auto ask = dxfAsk(argc, argv);
        if (!ask) return ReaderExit::Usage;
        const std::unique_ptr<QFile> file = openRegular(argv[2]);
        if (!file) return ReaderExit::NotReadable;
        return readDxf(*file, *ask);
    }
    const QByteArray mode = argc > 2 ? QByteArray(argv[1]) : QByteArray();
    const bool info = mode == "--info" && argc == 3;
    const bool page = mode == "--render" && argc == 5;
    const bool svg = mode == "--render-svg" && (argc == 5 || argc == 9);
    if (!info && !page && !svg) return ReaderExit::Usage;
    int pageNumber = 0;
    double dpi = 0;
    SvgPart part;
    if (page) {
        bool pageOk = false, dpiOk = false;
        pageNumber = QByteArray(argv[3]).toInt(&pageOk);
        dpi = QByteArray(argv[4]).toDouble(&dpiOk);
        if (!pageOk || !dpiOk || !(dpi >= 1 && dpi <= 10000)) return ReaderExit::Usage;
    }
    if (svg) {
        const int most = MaxSidePx * MaxSvgZoom;
        const auto w = number(argv[3], 0, most), h = number(argv[4], 0, most);
        if (!w || !h || (*w == 0) != (*h == 0)) return ReaderExit::Usage;
        part.whole = QSize(*w, *h);
        if (argc == 9) {
            const auto x = number(argv[5], 0, most), y = number(argv[6], 0, most);
            const auto pw = number(argv[7], 1, MaxSidePx), ph = number(argv[8], 1, MaxSidePx);
            if (!x || !y || !pw || !ph) return ReaderExit::Usage;
            part.part = QRect(*x, *y, *pw, *ph);
        }
    }
    const std::unique_ptr<QFile> file = openRegular(argv[2]);
    if (!file) return ReaderExit::NotReadable;
    const bool isSvg = looksLikeSvg(*file);
    if (page && isSvg) return ReaderExit::NotReadable;
    if (svg || (info && isSvg)) return readSvg(*file, info, part);
    return readPdf(*file, info, pageNumber, dpi);
}
