#include "render/planexport.h"

#include "i18n/reportcaptions.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "render/planpainter.h"
#include "render/sidepainter.h"
#include "render/svgtext.h"
#include "site/sitemodel.h"

#include <algorithm>
#include <cmath>
#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

namespace PlanExport {

namespace {

// The report is laid out in units of 1/96 inch whatever the device's own
// resolution, and its fonts are sized in those units.
constexpr double LayoutDpi = 96.0;
constexpr int TitlePx = 20;
constexpr int BodyPx = 12;
constexpr int TablePx = 9;
constexpr double CellPad = 3.0;
constexpr double MaxHeaderWidth = 90.0; // headers wrap past this width
constexpr double MaxCellWidth = 200.0;  // longer names are cut short
constexpr double LegendWidth = 230.0;

Site::RectM planRect(const Site::Plan& plan, const QImage& image) {
    const Site::PointM a = Site::metresOfPixel(plan, 0, image.height());
    const Site::PointM b = Site::metresOfPixel(plan, image.width(), 0);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool hasPlan(const Site::Document& site, const QImage& image) {
    return site.floor().plan && !image.isNull() && site.floor().plan->metresPerPixel > 0;
}

// What the picture spans in metres when there is no plan.
Site::RectM bareExtent(const Site::Document& site, const Drawn& drawn) {
    Site::RectM r = PlanPainter::drawnExtent(site, drawn.footprints).value_or(Site::RectM{0, 0, 10, 10});
    return {r.left - BareMarginM, r.bottom - BareMarginM, r.right + BareMarginM, r.top + BareMarginM};
}

QFont pixelFont(int px, bool bold = false) {
    QFont font;
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

QLocale localeOf(Language language) {
    switch (language) {
    case Language::English:
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case Language::Francais:
        return QLocale(QLocale::French, QLocale::France);
    case Language::Espanol:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case Language::Italiano:
        return QLocale(QLocale::Italian, QLocale::Italy);
    case Language::Deutsch:
        return QLocale(QLocale::German, QLocale::Germany);
    case Language::Portuguese:
        return QLocale(QLocale::Portuguese, QLocale::Portugal);
    }
    return QLocale::c();
}

// The schedule cut into pages: columns in groups that fit the page's width,
// each repeating the name column, and rows in runs that fit its height.
struct ScheduleLayout {
    std::vector<double> widths;           // per column
    std::vector<std::vector<int>> groups; // columns per group, the name first
    double headerHeight = 0;
    double rowHeight = 0;
    int rowsPerPage = 1;
    int pages() const { return int(groups.size()) * std::max(1, rowRuns); }
    int rowRuns = 1;
};

ScheduleLayout scheduleLayout(const SiteModel& model, double width, double height) {
    ScheduleLayout l;
    const QFontMetricsF fm(pixelFont(TablePx));
    const QFontMetricsF bold(pixelFont(TablePx, true));
    const int columns = model.columnCount();
    l.widths.assign(std::size_t(columns), 0.0);
    for (int c = 0; c < columns; ++c) {
        const QString header = model.headerData(c, Qt::Horizontal).toString();
        double w = std::min(bold.horizontalAdvance(header), MaxHeaderWidth);
        // No narrower than the header's longest word.
        for (const QString& word : header.split(QLatin1Char(' ')))
            w = std::max(w, bold.horizontalAdvance(word));
        for (int r = 0; r < model.rowCount(); ++r)
            w = std::max(w,
                         std::min(fm.horizontalAdvance(model.index(r, c).data().toString()), MaxCellWidth));
        l.widths[std::size_t(c)] = std::min(w + 2 * CellPad, width / 2);
    }
    for (int c = 0; c < columns; ++c) {
        const QString header = model.headerData(c, Qt::Horizontal).toString();
        const QRectF box = bold.boundingRect(QRectF(0, 0, l.widths[std::size_t(c)] - 2 * CellPad, 1e6),
                                             Qt::TextWordWrap, header);
        l.headerHeight = std::max(l.headerHeight, box.height() + 2 * CellPad);
    }
    l.rowHeight = fm.height() + 2 * CellPad;
    std::vector<int> group{SiteModel::Name};
    double used = l.widths[SiteModel::Name];
    for (int c = SiteModel::Name + 1; c < columns; ++c) {
        if (used + l.widths[std::size_t(c)] > width && group.size() > 1) {
            l.groups.push_back(group);
            group = {SiteModel::Name};
            used = l.widths[SiteModel::Name];
        }
        group.push_back(c);
        used += l.widths[std::size_t(c)];
    }
    l.groups.push_back(group);
    l.rowsPerPage = std::max(1, int((height - l.headerHeight) / l.rowHeight));
    l.rowRuns = std::max(1, (model.rowCount() + l.rowsPerPage - 1) / l.rowsPerPage);
    return l;
}

class Report {
public:
    Report(const Site::Document& site, const QImage& planImage, const QString& siteFilePath,
           Language language, bool metric, QPagedPaintDevice& device)
        : site_(site), planImage_(planImage), siteFilePath_(siteFilePath), language_(language),
          metric_(metric), device_(device) {
        model_.setLanguage(language);
        model_.setMetric(metric);
        document_.setSite(site);
    }

    bool write() {
        if (!painter_.begin(&device_)) return false;
        const double sx = device_.logicalDpiX() / LayoutDpi, sy = device_.logicalDpiY() / LayoutDpi;
        painter_.scale(sx, sy);
        page_ = QRectF(0, 0, device_.width() / sx, device_.height() / sy);
        body_ = page_.adjusted(0, TitlePx * 2.2, 0, -BodyPx * 2);
        schedule_ = scheduleLayout(model_, body_.width(), body_.height());
        pageCount_ = 2 + schedule_.pages() + int(site_.cameras.size());

        cover();
        plan();
        schedule();
        for (int i = 0; i < int(site_.cameras.size()); ++i)
            camera(i);
        return painter_.end();
    }

private:
    QString caption(ReportCaption c) const { return ReportCaptionText(c, language_); }
    // A cell as text; a box the schedule ticks reads as Yes or No on paper.
    QString cellText(int row, int column) const {
        const QModelIndex index = model_.index(row, column);
        const QVariant check = index.data(Qt::CheckStateRole);
        if (check.isValid())
            return SiteCaptionText(check.toInt() == Qt::Checked ? SiteCaption::Yes : SiteCaption::No,
                                   language_);
        return index.data().toString();
    }
    QString siteName() const {
        return site_.name.isEmpty() ? SiteCaptionText(SiteCaption::Untitled, language_) : site_.name;
    }

    // A new page, its title and its number at the foot.
    void startPage(const QString& title) {
        if (pageNumber_ > 0) device_.newPage();
        ++pageNumber_;
        painter_.setPen(Qt::black);
        painter_.setFont(pixelFont(TitlePx, true));
        painter_.drawText(QRectF(page_.left(), page_.top(), page_.width(), TitlePx * 1.6),
                          Qt::AlignLeft | Qt::AlignVCenter, title);
        painter_.setFont(pixelFont(BodyPx - 2));
        painter_.drawText(QRectF(page_.left(), page_.bottom() - BodyPx * 1.5, page_.width(), BodyPx * 1.5),
                          Qt::AlignRight | Qt::AlignBottom,
                          caption(ReportCaption::PageNumber).arg(pageNumber_).arg(pageCount_));
        painter_.drawText(
            QRectF(page_.left(), page_.bottom() - BodyPx * 1.5, page_.width() * 0.7, BodyPx * 1.5),
            Qt::AlignLeft | Qt::AlignBottom, siteName());
    }

    void cover() {
        ++pageNumber_;
        painter_.setPen(Qt::black);
        double y = page_.top() + page_.height() * 0.25;
        const auto line = [&](const QString& text, const QFont& font, double gap) {
            painter_.setFont(font);
            const QFontMetricsF fm(font);
            painter_.drawText(QRectF(page_.left(), y, page_.width(), fm.height() * 3),
                              Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
            y += fm.boundingRect(page_, Qt::TextWordWrap, text).height() + gap;
        };
        line(caption(ReportCaption::ReportTitle), pixelFont(BodyPx + 4), 12);
        line(siteName(), pixelFont(TitlePx * 2, true), 30);
        const QFont body = pixelFont(BodyPx + 2);
        line(caption(ReportCaption::CoverDate)
                 .arg(localeOf(language_).toString(QDate::currentDate(), QLocale::LongFormat)),
             body, 6);
        if (!siteFilePath_.isEmpty())
            line(caption(ReportCaption::CoverFile).arg(QFileInfo(siteFilePath_).fileName()), body, 6);
        line(caption(ReportCaption::CoverCameras).arg(site_.cameras.size()), body, 6);
        line(caption(ReportCaption::CoverLevelSet).arg(site_.levelSet.name), body, 6);
    }

    void plan() {
        startPage(caption(ReportCaption::PlanTitle));
        const Drawn drawn = drawnOf(site_, planImage_);
        const QRectF plot = body_.adjusted(0, 0, -(LegendWidth + 16), 0);
        const bool withPlan = hasPlan(site_, planImage_);
        const Site::RectM extent =
            withPlan ? planRect(*site_.floor().plan, planImage_) : bareExtent(site_, drawn);
        const double w = std::max(extent.right - extent.left, 1e-6),
                     h = std::max(extent.top - extent.bottom, 1e-6);
        const double s = std::min(plot.width() / w, plot.height() / h);
        const double dx = plot.left() + (plot.width() - w * s) / 2,
                     dy = plot.top() + (plot.height() - h * s) / 2;
        const QTransform transform(s, 0, 0, -s, dx - extent.left * s, dy + extent.top * s);

        // The drawing at no more than ReportPlanDpi on paper: the same plan,
        // fewer and larger pixels.
        Site::Document site = site_;
        QImage image = planImage_;
        if (withPlan) {
            const double most = w * s / LayoutDpi * ReportPlanDpi;
            if (image.width() > most * 1.05) {
                const double k = image.width() / most;
                image = planImage_.scaled(
                    QSize(int(std::ceil(planImage_.width() / k)), int(std::ceil(planImage_.height() / k))),
                    Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                const double kx = double(planImage_.width()) / image.width();
                const double ky = double(planImage_.height()) / image.height();
                site.floor().plan->metresPerPixel *= kx;
                site.floor().plan->originXPx /= kx;
                site.floor().plan->originYPx /= ky;
            }
        }
        PlanPainter::Options options;
        options.grid = !withPlan;
        options.gridRectMetres =
            QRectF(QPointF(extent.left, extent.bottom), QPointF(extent.right, extent.top));
        painter_.save();
        painter_.setClipRect(plot);
        PlanPainter::paintPlan(painter_, site, image, drawn.footprints, drawn.coverage, transform, options);
        painter_.restore();
        painter_.setPen(QPen(Qt::gray, 0));
        painter_.drawRect(QRectF(dx, dy, w * s, h * s));

        const QRectF side(plot.right() + 16, body_.top(), LegendWidth, body_.height());
        const double used =
            PlanPainter::paintLegend(painter_, side, site_.levelSet, drawn.coverage, language_);
        painter_.setFont(pixelFont(BodyPx, true));
        painter_.setPen(Qt::black);
        const double barTop = side.top() + used + 16;
        painter_.drawText(QPointF(side.left(), barTop + BodyPx), caption(ReportCaption::ScaleBar));
        PlanPainter::paintScaleBar(painter_, QRectF(side.left(), barTop + BodyPx + 6, side.width(), 30), s,
                                   metric_);
        if (!withPlan) {
            painter_.setFont(pixelFont(BodyPx));
            painter_.setPen(Qt::black);
            painter_.drawText(QRectF(side.left(), barTop + BodyPx + 46, side.width(), 60), Qt::TextWordWrap,
                              caption(ReportCaption::NoPlanGrid));
        }
    }

    void schedule() {
        const ScheduleLayout& l = schedule_;
        const QFont cellFont = pixelFont(TablePx);
        const QFont headerFont = pixelFont(TablePx, true);
        const QFontMetricsF fm(cellFont);
        bool first = true;
        for (int run = 0; run < l.rowRuns; ++run) {
            for (const std::vector<int>& group : l.groups) {
                startPage(caption(first ? ReportCaption::ScheduleTitle : ReportCaption::ScheduleContinued));
                first = false;
                double x = body_.left();
                painter_.setPen(QPen(Qt::gray, 0));
                for (int c : group) {
                    const double w = l.widths[std::size_t(c)];
                    const QRectF head(x, body_.top(), w, l.headerHeight);
                    painter_.fillRect(head, QColor(0xe8, 0xe8, 0xe8));
                    painter_.setPen(Qt::black);
                    painter_.setFont(headerFont);
                    painter_.drawText(head.adjusted(CellPad, CellPad, -CellPad, -CellPad),
                                      Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                                      model_.headerData(c, Qt::Horizontal).toString());
                    painter_.setFont(cellFont);
                    double y = body_.top() + l.headerHeight;
                    const int last = std::min(model_.rowCount(), (run + 1) * l.rowsPerPage);
                    for (int r = run * l.rowsPerPage; r < last; ++r) {
                        const QRectF cell(x, y, w, l.rowHeight);
                        if (r % 2) painter_.fillRect(cell, QColor(0xf6, 0xf6, 0xf6));
                        const QVariant align = model_.index(r, c).data(Qt::TextAlignmentRole);
                        const int flags =
                            align.isValid() ? align.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
                        painter_.drawText(cell.adjusted(CellPad, 0, -CellPad, 0), flags,
                                          fm.elidedText(cellText(r, c), Qt::ElideRight, w - 2 * CellPad));
                        y += l.rowHeight;
                    }
                    painter_.setPen(QPen(Qt::gray, 0));
                    painter_.drawLine(QPointF(x, body_.top()), QPointF(x, y));
                    x += w;
                    painter_.drawLine(QPointF(x, body_.top()), QPointF(x, y));
                    painter_.drawLine(QPointF(body_.left(), y), QPointF(x, y));
                }
                painter_.drawLine(QPointF(body_.left(), body_.top()), QPointF(x, body_.top()));
                painter_.drawLine(QPointF(body_.left(), body_.top() + l.headerHeight),
                                  QPointF(x, body_.top() + l.headerHeight));
            }
        }
    }

    void camera(int row) {
        const Site::Camera& c = site_.cameras[std::size_t(row)];
        startPage(caption(ReportCaption::CameraTitle).arg(c.name));
        // The figures, one schedule column to a line, on the left.
        const QRectF figures(body_.left(), body_.top(), body_.width() * 0.38, body_.height());
        painter_.setFont(pixelFont(BodyPx, true));
        painter_.setPen(Qt::black);
        painter_.drawText(QPointF(figures.left(), figures.top() + BodyPx),
                          caption(ReportCaption::FiguresTitle));
        const int columns = model_.columnCount();
        // Smaller type when many levels make the list long.
        const double room = figures.height() - BodyPx * 2;
        const int px = std::clamp(int(room / (columns * 1.35)), 7, BodyPx - 1);
        const QFont font = pixelFont(px);
        const QFontMetricsF fm(font);
        painter_.setFont(font);
        double y = figures.top() + BodyPx * 2;
        const double split = figures.width() * 0.58;
        for (int col = 1; col < columns; ++col) {
            const QString header = model_.headerData(col, Qt::Horizontal).toString();
            const QString value = cellText(row, col);
            painter_.drawText(QPointF(figures.left(), y + fm.ascent()),
                              fm.elidedText(header, Qt::ElideRight, split - 6));
            painter_.drawText(QPointF(figures.left() + split, y + fm.ascent()),
                              fm.elidedText(value, Qt::ElideRight, figures.width() - split));
            y += fm.height() * 1.3;
        }

        // The side view on the right, as the density window draws it.
        const QRectF view(figures.right() + 16, body_.top(), body_.right() - figures.right() - 16,
                          std::min(body_.height(), (body_.right() - figures.right()) * 0.55));
        painter_.setFont(pixelFont(BodyPx, true));
        painter_.drawText(QPointF(view.left(), view.top() + BodyPx), caption(ReportCaption::SideViewTitle));
        const QRectF picture = view.adjusted(0, BodyPx * 2, 0, 0);
        if (Site::invalidField(c, site_.levelSet)) {
            painter_.setFont(pixelFont(BodyPx));
            painter_.drawText(picture, Qt::TextWordWrap, caption(ReportCaption::CameraRefused));
            return;
        }
        SideScene scene = SideSceneFor(Site::mountingCamera(c), Site::mountOf(c), site_.levelSet);
        for (std::size_t i = 0; i < scene.levelNames.size(); ++i)
            scene.levelNames[i] = LevelText(site_.levelSet, int(i), language_);
        scene.blindZone = ToolCaptionText(ToolCaption::BlindZoneMark, language_);
        scene.horizon = ToolCaptionText(ToolCaption::HorizonInView, language_);
        scene.heightsStretched = ToolCaptionText(ToolCaption::LblHeightsStretched, language_);
        scene.metric = metric_;
        painter_.save();
        painter_.setClipRect(picture);
        SidePainter::paint(painter_, scene, picture, pixelFont(BodyPx - 1));
        painter_.restore();
        painter_.setPen(QPen(Qt::gray, 0));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(picture);
    }

    const Site::Document& site_;
    const QImage& planImage_;
    QString siteFilePath_;
    Language language_;
    bool metric_;
    QPagedPaintDevice& device_;
    QPainter painter_;
    SiteDocument document_;
    SiteModel model_{&document_};
    QRectF page_, body_;
    ScheduleLayout schedule_;
    int pageCount_ = 0;
    int pageNumber_ = 0;
};

template <class Paint> bool saveWith(const QString& path, QString* error, Paint paint) {
    QSaveFile file(path);
    bool done = file.open(QIODevice::WriteOnly) && paint(file) && !file.error();
    done = done && file.commit();
    if (!done && error) *error = file.errorString();
    if (!done) file.cancelWriting();
    return done;
}

} // namespace

Drawn drawnOf(const Site::Document& site, const QImage& planImage) {
    Drawn d;
    d.footprints.reserve(site.cameras.size());
    for (const Site::Camera& c : site.cameras)
        d.footprints.push_back(Site::footprintOf(c, site.levelSet, site.floor().walls));
    std::optional<Site::RectM> extent;
    if (hasPlan(site, planImage)) extent = planRect(*site.floor().plan, planImage);
    d.coverage = Site::coverageOf(d.footprints, site.levelSet.levels.size(), extent);
    return d;
}

Canvas canvasOf(const Site::Document& site, const QImage& planImage, const Drawn& drawn) {
    Canvas c;
    if (hasPlan(site, planImage)) {
        c.size = planImage.size();
        c.transform = PlanPainter::metresToPlanPixels(*site.floor().plan);
        return c;
    }
    const Site::RectM e = bareExtent(site, drawn);
    const double w = e.right - e.left, h = e.top - e.bottom;
    const double k = std::min(BarePxPerMetre, BareMaxPx / std::max(w, h));
    c.size = QSize(std::max(1, int(std::ceil(w * k))), std::max(1, int(std::ceil(h * k))));
    c.transform = QTransform(k, 0, 0, -k, -e.left * k, e.top * k);
    c.grid = true;
    c.gridRectMetres = QRectF(QPointF(e.left, e.bottom), QPointF(e.right, e.top));
    return c;
}

bool exportPlanPng(const Site::Document& site, const QImage& planImage, const QString& path, QString* error) {
    const Drawn drawn = drawnOf(site, planImage);
    const Canvas canvas = canvasOf(site, planImage, drawn);
    QImage image(canvas.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PlanPainter::Options options;
        options.grid = canvas.grid;
        options.gridRectMetres = canvas.gridRectMetres;
        PlanPainter::paintPlan(painter, site, planImage, drawn.footprints, drawn.coverage, canvas.transform,
                               options);
    }
    return saveWith(path, error, [&image](QSaveFile& file) { return image.save(&file, "PNG"); });
}

bool exportPlanSvg(const Site::Document& site, const QImage& planImage, const QString& path, QString* error) {
    const Drawn drawn = drawnOf(site, planImage);
    const Canvas canvas = canvasOf(site, planImage, drawn);
    return saveWith(path, error, [&](QSaveFile& file) {
        // Written whole first: what names bring is made fit for XML after.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(canvas.size);
        svg.setViewBox(QRect(QPoint(0, 0), canvas.size));
        svg.setResolution(int(LayoutDpi));
        svg.setTitle(SvgText::titleMark());
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        painter.fillRect(QRect(QPoint(0, 0), canvas.size), Qt::white);
        PlanPainter::Options options;
        options.grid = canvas.grid;
        options.gridRectMetres = canvas.gridRectMetres;
        PlanPainter::paintPlan(painter, site, planImage, drawn.footprints, drawn.coverage, canvas.transform,
                               options);
        if (!painter.end()) return false;
        const QByteArray written = SvgText::writtenSafe(std::move(buffer.buffer()), site.name);
        return file.write(written) == written.size();
    });
}

QPageSize defaultReportPageSize() {
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                      : QPageSize(QPageSize::A4);
}

bool writeReport(const Site::Document& site, const QImage& planImage, const QString& siteFilePath,
                 Language language, bool metric, QPagedPaintDevice& device) {
    return Report(site, planImage, siteFilePath, language, metric, device).write();
}

bool exportReportPdf(const Site::Document& site, const QImage& planImage, const QString& siteFilePath,
                     Language language, bool metric, const QString& path, QString* error) {
    return saveWith(path, error, [&](QSaveFile& file) {
        QPdfWriter pdf(&file);
        pdf.setResolution(int(LayoutDpi));
        pdf.setTitle(site.name);
        pdf.setCreator(QStringLiteral("Pellora"));
        pdf.setPageLayout(
            QPageLayout(defaultReportPageSize(), QPageLayout::Landscape,
                        QMarginsF(ReportMarginMm, ReportMarginMm, ReportMarginMm, ReportMarginMm),
                        QPageLayout::Millimeter));
        return writeReport(site, planImage, siteFilePath, language, metric, pdf);
    });
}

} // namespace PlanExport
