#include "render/planexport.h"

#include "i18n/reportcaptions.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "render/planmarks.h"
#include "render/planpainter.h"
#include "render/recordingsummary.h"
#include "render/sidepainter.h"
#include "render/svgtext.h"
#include "site/sitemodel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QTextLayout>
#include <QTextOption>

namespace PlanExport {

namespace {

// The report is laid out in units of 1/96 inch whatever the device's own
// resolution, and its fonts are sized in those units.
constexpr double LayoutDpi = 96.0;
constexpr double MmPerInch = 25.4;
constexpr int TitlePx = 20;
constexpr int BodyPx = 12;
constexpr int TablePx = 9;
constexpr int FooterPx = 9;
constexpr double CellPad = 3.0;
constexpr double MaxHeaderWidth = 90.0; // headers wrap past this width
constexpr double MaxCellWidth = 200.0;  // longer text wraps
constexpr double SideWidth = 200.0;     // the plan page's column of legend, scale and north, at least
constexpr double Gap = 16.0;
constexpr double NorthPx = 64.0;
constexpr double ExtractNorthPx = 40.0;
constexpr double SummaryGap = 24.0; // between the recording's table and its totals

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

QRectF rectOf(const Site::RectM& r) {
    return QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top));
}

QFont pixelFont(int px, bool bold = false) {
    QFont font;
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

// Grid lines no nearer than this on paper, in layout units (2 mm).
constexpr double GridMinUnits = 2.0 / MmPerInch * LayoutDpi;

// The grid's step in metres at `s` layout units a metre: 1, 10, 100…
double gridStep(double s) {
    double step = PlanPainter::GridStepM;
    while (step * s < GridMinUnits && step < 1e6)
        step *= 10;
    return step;
}

double mmOf(double units) {
    return units / LayoutDpi * MmPerInch;
}

// Layout units per metre of the plan at 1:n on paper.
double unitsPerMetre(double n) {
    return 1000.0 / n / MmPerInch * LayoutDpi;
}

QString scaleFigure(double n) {
    return QString::number(qint64(std::llround(n)));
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

// Text broken between words where it can, and within a word only where the
// word alone is wider than the line: nothing is cut.
QTextOption wrapping(Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

double wrappedHeight(const QFont& font, const QString& text, double width) {
    const QFontMetricsF fm(font);
    if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= width) return fm.height();
    double height = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(wrapping());
        layout.beginLayout();
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
        height += std::max(1, lines) * fm.height();
    }
    return height;
}

// The widest word of a text: a column is never narrower, so words break only
// when a single one is wider than any column may be.
double widestWord(const QFontMetricsF& fm, const QString& text) {
    double widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

// A table of the site's cameras, a row each, over the schedule's columns:
// the schedule itself, and the recording's table with some of them.
struct Table {
    std::vector<int> columns; // the model's columns shown, the name first
    std::function<QString(int row, int column)> cell;
};

// A table cut into pages: columns in groups that fit the page's width,
// each repeating the name column, and rows in runs that fit its height.
struct TableLayout {
    std::vector<double> widths;            // per model column
    std::vector<std::vector<int>> groups;  // columns per group, the name first
    std::vector<double> rowHeights;        // per row, the same on every group's page
    std::vector<std::pair<int, int>> runs; // rows [first, last) per page
    double headerHeight = 0;
    int pages() const { return int(groups.size() * runs.size()); }
    // How far down the body the last page's rows reach.
    double lastPageHeight() const {
        double h = headerHeight;
        for (int r = runs.back().first; r < runs.back().second; ++r)
            h += rowHeights[std::size_t(r)];
        return h;
    }
};

} // namespace

double paperScale(double widthM, double heightM, QSizeF boxMm, std::span<const double> ladder) {
    const double need = std::max(widthM * 1000.0 / boxMm.width(), heightM * 1000.0 / boxMm.height());
    if (!(need > 0) || !std::isfinite(need)) return ladder.empty() ? 1.0 : ladder.front();
    for (double n : ladder)
        if (n >= need) return n;
    const double power = std::pow(10.0, std::floor(std::log10(need)) - 1);
    return std::ceil(need / power - 1e-9) * power;
}

namespace {

class Report {
public:
    Report(const Site::Document& site, const QImage& planImage, const QString& siteFilePath,
           Language language, bool metric, QPagedPaintDevice& device)
        : site_(site), planImage_(planImage), siteFilePath_(siteFilePath), language_(language),
          metric_(metric), device_(device), withPlan_(hasPlan(site, planImage)) {
        model_.setLanguage(language);
        model_.setMetric(metric);
        document_.setSite(site);
        totals_ = Site::recordingTotals(site);
        // The columns of the site's own set: the stretch where the 2015
        // ladder's Identify is met belongs to that ladder alone.
        for (int c = 0; c < model_.columnCount(); ++c)
            if (c != model_.stretchColumn() || site.levelSet == LevelSets::en2015()) columns_.push_back(c);
        if (withPlan_) planExtent_ = planRect(*site.floor().plan, planImage);
    }

    bool write() {
        if (!painter_.begin(&device_)) return false;
        const double sx = device_.logicalDpiX() / LayoutDpi, sy = device_.logicalDpiY() / LayoutDpi;
        painter_.scale(sx, sy);
        page_ = QRectF(0, 0, device_.width() / sx, device_.height() / sy);
        const QFontMetricsF footerMetrics(pixelFont(FooterPx));
        footerHeight_ = 2 * footerMetrics.height() * 1.25 + 6;
        body_ = page_.adjusted(0, TitlePx * 2.2, 0, -(footerHeight_ + BodyPx));
        paperName_ = device_.pageLayout().pageSize().name();
        schedule_ = layoutTable(scheduleTable());
        recordingLayout();
        pageCount_ = 2 + schedule_.pages() + recordingPages() + int(site_.cameras.size());
        drawn_ = drawnOf(site_, planImage_);

        cover();
        plan();
        schedule();
        recording();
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
    QString header(int column) const { return model_.headerData(column, Qt::Horizontal).toString(); }
    QString siteName() const {
        return site_.name.isEmpty() ? SiteCaptionText(SiteCaption::Untitled, language_) : site_.name;
    }
    QString today() const { return localeOf(language_).toString(QDate::currentDate(), QLocale::LongFormat); }
    QString scaleText(double n) const {
        return caption(ReportCaption::ScaleRatio).arg(scaleFigure(n), paperName_);
    }

    Table scheduleTable() const {
        return {columns_, [this](int row, int column) { return cellText(row, column); }};
    }

    TableLayout layoutTable(const Table& table) const {
        TableLayout l;
        const QFont cellFont = pixelFont(TablePx), headerFont = pixelFont(TablePx, true);
        const QFontMetricsF fm(cellFont), bold(headerFont);
        const double most = body_.width() / 2;
        // Each column between its least width (its widest word, its cells up
        // to MaxCellWidth) and the width that keeps its header to a line or two.
        std::vector<double> least(std::size_t(model_.columnCount()), 0.0), wish = least;
        for (int c : table.columns) {
            const QString head = header(c);
            double w = widestWord(bold, head);
            for (int r = 0; r < model_.rowCount(); ++r) {
                const QString text = table.cell(r, c);
                w = std::max({w, std::min(fm.horizontalAdvance(text), MaxCellWidth), widestWord(fm, text)});
            }
            // A unit to spare: text measured to fit exactly may still be
            // drawn a hair wider on the page, and then loses its last letter.
            least[std::size_t(c)] = std::min(w + 2 * CellPad + 1, most);
            wish[std::size_t(c)] = std::max(
                least[std::size_t(c)], std::min(bold.horizontalAdvance(head), MaxHeaderWidth) + 2 * CellPad);
        }
        l.widths = wish;
        const double room = body_.width() - l.widths[SiteModel::Name];
        std::vector<int> others;
        for (int c : table.columns)
            if (c != SiteModel::Name) others.push_back(c);
        // Columns in order into groups no wider than `limit` at their least.
        const auto pack = [&](double limit) {
            std::vector<std::vector<int>> groups;
            double used = 0;
            for (int c : others) {
                const double w = least[std::size_t(c)];
                if (groups.empty() || (used + w > limit && groups.back().size() > 1)) {
                    groups.push_back({SiteModel::Name});
                    used = 0;
                }
                groups.back().push_back(c);
                used += w;
            }
            return groups;
        };
        // As few pages as the page's width allows, the columns shared out
        // evenly between them: the narrowest limit that needs no more pages.
        const std::size_t pages = pack(room).size();
        double low = 0, high = room;
        for (int c : others)
            low = std::max(low, least[std::size_t(c)]);
        for (int i = 0; i < 40 && high - low > 0.5; ++i) {
            const double mid = (low + high) / 2;
            (pack(mid).size() <= pages ? high : low) = mid;
        }
        l.groups = pack(high);
        if (l.groups.empty()) l.groups.push_back({SiteModel::Name});
        // Each page's columns widened to fill its width: towards the width
        // their headers wish for, then evenly.
        for (const std::vector<int>& group : l.groups) {
            double spare = room, growth = 0;
            for (std::size_t i = 1; i < group.size(); ++i) {
                spare -= least[std::size_t(group[i])];
                growth += wish[std::size_t(group[i])] - least[std::size_t(group[i])];
            }
            spare = std::max(spare, 0.0);
            const double share = growth > 0 ? std::min(1.0, spare / growth) : 0.0;
            spare -= share * growth;
            for (std::size_t i = 1; i < group.size(); ++i) {
                const auto c = std::size_t(group[i]);
                l.widths[c] = least[c] + share * (wish[c] - least[c]) + spare / double(group.size() - 1);
            }
        }
        for (int c : table.columns)
            l.headerHeight = std::max(
                l.headerHeight,
                wrappedHeight(headerFont, header(c), l.widths[std::size_t(c)] - 2 * CellPad) + 2 * CellPad);
        // Rows as tall as their longest wrapped cell, in runs that fill a page.
        const double tall = body_.height() - l.headerHeight;
        double filled = 0;
        int first = 0;
        for (int r = 0; r < model_.rowCount(); ++r) {
            double h = fm.height();
            for (int c : table.columns)
                h = std::max(
                    h, wrappedHeight(cellFont, table.cell(r, c), l.widths[std::size_t(c)] - 2 * CellPad));
            h = std::min(h + 2 * CellPad, tall); // a row taller than a page is cut at its foot
            l.rowHeights.push_back(h);
            if (filled + h > tall && r > first) {
                l.runs.emplace_back(first, r);
                first = r;
                filled = 0;
            }
            filled += h;
        }
        l.runs.emplace_back(first, model_.rowCount());
        return l;
    }

    // A new page with the site's details and the page's number at its foot.
    void beginPage() {
        if (pageNumber_ > 0) device_.newPage();
        ++pageNumber_;
        footer();
    }

    // A new page, its title at the head.
    void startPage(const QString& title) {
        beginPage();
        painter_.setPen(Qt::black);
        painter_.setFont(pixelFont(TitlePx, true));
        painter_.drawText(QRectF(page_.left(), page_.top(), page_.width(), TitlePx * 1.6),
                          Qt::AlignLeft | Qt::AlignVCenter, title);
    }

    // The title block: the site and its address; the client and the author;
    // the revision and the date; the page. Each cell holds what is given.
    void footer() {
        const QFont font = pixelFont(FooterPx), bold = pixelFont(FooterPx, true);
        const QFontMetricsF fm(font);
        const double line = fm.height() * 1.25;
        const QRectF block(page_.left(), page_.bottom() - 2 * line, page_.width(), 2 * line);
        painter_.setPen(QPen(Qt::gray, 0));
        painter_.drawLine(QPointF(block.left(), block.top() - 4), QPointF(block.right(), block.top() - 4));
        const Site::Details& d = site_.details;
        const auto given = [](std::initializer_list<QString> lines) {
            QStringList out;
            for (const QString& l : lines)
                if (!l.isEmpty()) out << l;
            return out;
        };
        const auto labelled = [this](ReportCaption c, const QString& value) {
            return value.isEmpty() ? QString() : caption(c).arg(oneLine(value));
        };
        struct Cell {
            double share;
            QStringList lines;
            Qt::Alignment align;
        };
        const Cell cells[] = {
            {0.42, given({siteName(), oneLine(d.address)}), Qt::AlignLeft},
            {0.25,
             given({labelled(ReportCaption::CoverClient, d.client),
                    labelled(ReportCaption::CoverAuthor, d.author)}),
             Qt::AlignLeft},
            {0.18, given({labelled(ReportCaption::CoverRevision, d.revision), today()}), Qt::AlignLeft},
            {0.15, {caption(ReportCaption::PageNumber).arg(pageNumber_).arg(pageCount_)}, Qt::AlignRight},
        };
        double x = block.left();
        painter_.setPen(Qt::black);
        for (const Cell& cell : cells) {
            const double w = block.width() * cell.share;
            for (int i = 0; i < cell.lines.size(); ++i) {
                const bool title = &cell == &cells[0] && i == 0;
                painter_.setFont(title ? bold : font);
                const QFontMetricsF m(painter_.font());
                painter_.drawText(QRectF(x, block.top() + i * line, w - 8, line),
                                  cell.align | Qt::AlignVCenter,
                                  m.elidedText(cell.lines[i], Qt::ElideRight, w - 8));
            }
            x += w;
        }
    }

    static QString oneLine(const QString& text) {
        QStringList parts;
        for (const QString& part : text.split(QLatin1Char('\n')))
            if (!part.trimmed().isEmpty()) parts << part.trimmed();
        return parts.join(QStringLiteral(", "));
    }

    void cover() {
        beginPage();
        painter_.setPen(Qt::black);
        double y = page_.top() + page_.height() * 0.2;
        const auto line = [&](const QString& text, const QFont& font, double gap) {
            painter_.setFont(font);
            const QRectF room(page_.left() + page_.width() * 0.1, y, page_.width() * 0.8, page_.bottom() - y);
            const QRectF used =
                painter_.boundingRect(room, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
            painter_.drawText(room, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
            y += used.height() + gap;
        };
        line(caption(ReportCaption::ReportTitle), pixelFont(BodyPx + 4), 12);
        line(siteName(), pixelFont(TitlePx * 2, true), 30);
        const QFont body = pixelFont(BodyPx + 2);
        const Site::Details& d = site_.details;
        const std::pair<ReportCaption, QString> details[] = {{ReportCaption::CoverClient, d.client},
                                                             {ReportCaption::CoverAddress, d.address},
                                                             {ReportCaption::CoverAuthor, d.author},
                                                             {ReportCaption::CoverRevision, d.revision}};
        bool any = false;
        for (const auto& [c, value] : details)
            if (!value.trimmed().isEmpty()) {
                line(caption(c).arg(value.trimmed()), body, 6);
                any = true;
            }
        if (any) y += 18;
        line(caption(ReportCaption::CoverDate).arg(today()), body, 6);
        if (!siteFilePath_.isEmpty())
            line(caption(ReportCaption::CoverFile).arg(QFileInfo(siteFilePath_).fileName()), body, 6);
        line(caption(ReportCaption::CoverCameras).arg(site_.cameras.size()), body, 6);
        line(caption(ReportCaption::CoverLevelSet).arg(site_.levelSet.name), body, 6);
    }

    // The plan through `transform` (layout units per metre `s`) into `frame`:
    // the drawing, the grid, the coverage, blind zones and walls cut to `clip`,
    // the cameras to the frame, `selected` drawn as such.
    void paintPlanIn(const QRectF& frame, const QRectF& clip, const QTransform& transform, double s,
                     const std::vector<Site::Footprint>& footprints, const Site::Coverage& coverage,
                     std::optional<int> selected, double dpi) {
        const QTransform toMetres = transform.inverted();
        const QRectF seen = toMetres.mapRect(clip);
        painter_.save();
        painter_.setClipRect(clip, Qt::IntersectClip);
        if (withPlan_) {
            // Only the part of the drawing in view, at no more than the
            // resolution given on paper: the same plan, fewer and larger pixels.
            Site::Plan plan = *site_.floor().plan;
            const Site::PointM a = Site::pixelOfMetres(plan, {seen.left(), seen.bottom()});
            const Site::PointM b = Site::pixelOfMetres(plan, {seen.right(), seen.top()});
            const QRect part =
                QRect(QPoint(int(std::floor(std::min(a.x, b.x))), int(std::floor(std::min(a.y, b.y)))),
                      QPoint(int(std::ceil(std::max(a.x, b.x))), int(std::ceil(std::max(a.y, b.y)))))
                    .intersected(planImage_.rect());
            if (!part.isEmpty()) {
                QImage image = planImage_.copy(part);
                plan.originXPx -= part.x();
                plan.originYPx -= part.y();
                const double most = image.width() * plan.metresPerPixel * s / LayoutDpi * dpi;
                if (image.width() > most * 1.05 && most >= 1) {
                    const double k = image.width() / most;
                    const QImage whole = image;
                    image = whole.scaled(QSize(std::max(1, int(std::ceil(whole.width() / k))),
                                               std::max(1, int(std::ceil(whole.height() / k)))),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                    const double kx = double(whole.width()) / image.width();
                    const double ky = double(whole.height()) / image.height();
                    plan.metresPerPixel *= kx;
                    plan.originXPx /= kx;
                    plan.originYPx /= ky;
                }
                painter_.save();
                painter_.setTransform(PlanPainter::metresToPlanPixels(plan).inverted() * transform, true);
                painter_.setRenderHint(QPainter::SmoothPixmapTransform);
                painter_.drawImage(QPointF(0, 0), image);
                painter_.restore();
            }
        } else {
            // The grid's metre, or ten or a hundred of them, so that its
            // lines stay apart at a small scale.
            const double step = gridStep(s);
            const QTransform steps = QTransform::fromScale(step, step) * transform;
            PlanPainter::paintGrid(painter_, QRectF(seen.topLeft() / step, seen.bottomRight() / step), steps);
        }
        // Only what reaches the frame: a camera's extract shows a corner of a
        // large site, and its page need not carry the whole of it.
        const QRectF near = toMetres.mapRect(frame);
        std::vector<Site::Wall> walls;
        for (const Site::Wall& wall : site_.floor().walls) {
            double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
            for (const Site::PointM& p : wall) {
                left = std::min(left, p.x), right = std::max(right, p.x);
                bottom = std::min(bottom, p.y), top = std::max(top, p.y);
            }
            if (left <= near.right() && right >= near.left() && bottom <= near.bottom() && top >= near.top())
                walls.push_back(wall);
        }
        PlanPainter::paintCoverage(painter_, coverage, site_.levelSet, transform);
        PlanPainter::paintBlindZones(painter_, footprints, transform);
        PlanPainter::paintWalls(painter_, walls, transform);
        painter_.restore();
        // The cameras numbered as the schedule lists them, their names kept
        // on the drawing; those whose symbol the frame shows, so that no name
        // stands without its camera.
        const PlanMarks::Style style = PlanMarks::Style::forPaper(LayoutDpi / MmPerInch);
        const double m = style.symbolReach() / s;
        const QRectF shown = near.adjusted(-m, -m, m, m);
        std::vector<Site::Camera> cameras;
        std::vector<int> numbers;
        std::optional<int> marked;
        for (std::size_t i = 0; i < site_.cameras.size(); ++i) {
            const Site::Camera& c = site_.cameras[i];
            if (!shown.contains(c.xM, c.yM) && selected != int(i)) continue;
            if (selected == int(i)) marked = int(cameras.size());
            cameras.push_back(c);
            numbers.push_back(int(i) + 1);
        }
        painter_.save();
        painter_.setClipRect(frame, Qt::IntersectClip);
        PlanPainter::paintCameras(painter_, cameras, numbers, walls, transform, style, marked, clip);
        painter_.restore();
    }

    void plan() {
        startPage(caption(ReportCaption::PlanTitle));
        // The side column as wide as the legend needs, within reason.
        const double sideWidth =
            std::clamp(PlanPainter::legendWidth(site_.levelSet, drawn_.coverage, language_), SideWidth,
                       body_.width() / 3);
        const QRectF plot = body_.adjusted(0, 0, -(sideWidth + Gap), 0);
        const Site::RectM extent = withPlan_ ? planExtent_ : bareExtent(site_, drawn_);
        const double w = std::max(extent.right - extent.left, 1e-6),
                     h = std::max(extent.top - extent.bottom, 1e-6);
        const double n = paperScale(w, h, QSizeF(mmOf(plot.width()), mmOf(plot.height())), ReportScales);
        const double s = unitsPerMetre(n);
        const double dx = plot.left() + (plot.width() - w * s) / 2,
                     dy = plot.top() + (plot.height() - h * s) / 2;
        const QTransform transform(s, 0, 0, -s, dx - extent.left * s, dy + extent.top * s);
        // The drawing's frame: nothing of the site's coverage is drawn past it.
        const QRectF frame = QRectF(dx, dy, w * s, h * s);
        paintPlanIn(plot, frame.intersected(plot), transform, s, drawn_.footprints, drawn_.coverage,
                    std::nullopt, ReportPlanDpi);
        painter_.setPen(QPen(Qt::gray, 0));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(frame);

        const QRectF side(plot.right() + Gap, body_.top(), sideWidth, body_.height());
        painter_.setFont(pixelFont(BodyPx)); // the legend's rows take its family and weight
        double y = side.top() +
                   PlanPainter::paintLegend(painter_, side, site_.levelSet, drawn_.coverage, language_) + 16;
        painter_.setPen(Qt::black);
        painter_.setFont(pixelFont(BodyPx, true));
        painter_.drawText(QPointF(side.left(), y + BodyPx), caption(ReportCaption::ScaleBar));
        painter_.setFont(pixelFont(BodyPx));
        painter_.drawText(QPointF(side.left(), y + BodyPx * 2.6), scaleText(n));
        y += BodyPx * 3.4;
        PlanPainter::paintScaleBar(painter_, QRectF(side.left(), y, side.width(), 30), s, metric_);
        y += 30 + 16;
        PlanPainter::paintNorthArrow(painter_, QRectF(side.left(), y, NorthPx, NorthPx),
                                     site_.details.northDeg, transform, caption(ReportCaption::NorthMark));
        y += NorthPx + 16;
        if (!withPlan_) {
            painter_.setFont(pixelFont(BodyPx));
            painter_.setPen(Qt::black);
            painter_.drawText(QRectF(side.left(), y, side.width(), 60), Qt::TextWordWrap,
                              caption(ReportCaption::NoPlanGrid).arg(gridStep(s)));
        }
    }

    // The table's pages, its header row at the head of each; returns how far
    // down the last page it reaches.
    double drawTable(const Table& table, const TableLayout& l, ReportCaption title, ReportCaption continued) {
        const QFont cellFont = pixelFont(TablePx);
        const QFont headerFont = pixelFont(TablePx, true);
        bool first = true;
        double bottom = body_.top();
        for (const auto& [from, to] : l.runs) {
            for (const std::vector<int>& group : l.groups) {
                startPage(caption(first ? title : continued));
                first = false;
                double x = body_.left();
                bottom = body_.top() + l.headerHeight;
                for (int c : group) {
                    const double w = l.widths[std::size_t(c)];
                    const QRectF head(x, body_.top(), w, l.headerHeight);
                    painter_.fillRect(head, QColor(0xe8, 0xe8, 0xe8));
                    painter_.setPen(Qt::black);
                    painter_.setFont(headerFont);
                    painter_.drawText(head.adjusted(CellPad, CellPad, -CellPad, -CellPad), header(c),
                                      wrapping(Qt::AlignLeft | Qt::AlignBottom));
                    painter_.setFont(cellFont);
                    double y = body_.top() + l.headerHeight;
                    for (int r = from; r < to; ++r) {
                        const double h = l.rowHeights[std::size_t(r)];
                        const QRectF cell(x, y, w, h);
                        if (r % 2) painter_.fillRect(cell, QColor(0xf6, 0xf6, 0xf6));
                        const QVariant align = model_.index(r, c).data(Qt::TextAlignmentRole);
                        const Qt::Alignment horizontal =
                            align.isValid() ? Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask
                                            : Qt::AlignLeft;
                        painter_.save();
                        painter_.setClipRect(cell, Qt::IntersectClip);
                        painter_.drawText(cell.adjusted(CellPad, CellPad, -CellPad, -CellPad),
                                          table.cell(r, c), wrapping(horizontal | Qt::AlignTop));
                        painter_.restore();
                        y += h;
                    }
                    bottom = y;
                    painter_.setPen(QPen(Qt::gray, 0));
                    painter_.drawLine(QPointF(x, body_.top()), QPointF(x, y));
                    x += w;
                    painter_.drawLine(QPointF(x, body_.top()), QPointF(x, y));
                }
                painter_.setPen(QPen(Qt::gray, 0));
                painter_.drawLine(QPointF(body_.left(), body_.top()), QPointF(x, body_.top()));
                painter_.drawLine(QPointF(body_.left(), body_.top() + l.headerHeight),
                                  QPointF(x, body_.top() + l.headerHeight));
                painter_.drawLine(QPointF(body_.left(), bottom), QPointF(x, bottom));
            }
        }
        return bottom;
    }

    void schedule() {
        drawTable(scheduleTable(), schedule_, ReportCaption::ScheduleTitle, ReportCaption::ScheduleContinued);
    }

    // The recording's table: how each camera is recorded, then what it
    // sends and keeps, as bands.
    Table recordingTable() const {
        using M = SiteModel;
        return {{M::Name, M::Resolution, M::Fps, M::Codec, M::SmartCodec, M::Scene, M::HoursPerDay,
                 M::RecordedPercent, M::RetentionDays, M::Mbps, M::GbPerDay, M::StorageKept},
                [this](int row, int column) {
                    const Recording::Estimate& e = model_.figures(row).recording;
                    if (column == M::Mbps) return RecordingSummary::mbpsText(e, language_);
                    if (column == M::StorageKept) return RecordingSummary::storageText(e, language_);
                    return cellText(row, column);
                }};
    }

    // The totals and what the estimates assume, side by side under the
    // recording's table, or on a page of their own where it leaves too
    // little room.
    void recordingLayout() {
        recording_ = layoutTable(recordingTable());
        const double room = body_.height() - recording_.lastPageHeight() - SummaryGap;
        summaryApart_ = summary(QRectF(body_.left(), 0, body_.width(), body_.height()), false) > room;
    }
    int recordingPages() const { return recording_.pages() + (summaryApart_ ? 1 : 0); }

    void recording() {
        double top = drawTable(recordingTable(), recording_, ReportCaption::RecordingTitle,
                               ReportCaption::RecordingContinued) +
                     SummaryGap;
        if (summaryApart_) {
            startPage(caption(ReportCaption::RecordingContinued));
            top = body_.top();
        }
        summary(QRectF(body_.left(), top, body_.width(), body_.bottom() - top), true);
    }

    // The site's totals on the left, a line each, and the assumptions on
    // the right, one to a paragraph; painted when `paint`, and measured
    // either way: returns the height the taller of them takes.
    double summary(const QRectF& box, bool paint) {
        const QFont headFont = pixelFont(BodyPx, true), font = pixelFont(BodyPx - 1);
        const double line = QFontMetricsF(font).height(), gap = line * 0.3;
        const double leftWidth = (box.width() - Gap) * 0.42;
        const QRectF left(box.left(), box.top(), leftWidth, box.height());
        const QRectF right(left.right() + Gap, box.top(), box.right() - left.right() - Gap, box.height());
        const auto text = [&](const QRectF& r, const QString& t, const QFont& f) {
            if (!paint) return;
            painter_.setFont(f);
            painter_.drawText(r, t, wrapping());
        };
        if (paint) painter_.setPen(Qt::black);
        const double headHeight = BodyPx * 2;
        text(QRectF(left.left(), left.top(), left.width(), headHeight),
             caption(ReportCaption::RecTotalsTitle), headFont);
        text(QRectF(right.left(), right.top(), right.width(), headHeight),
             caption(ReportCaption::RecAssumptionsTitle), headFont);

        const double split = left.width() * 0.58;
        double y = left.top() + headHeight;
        for (const RecordingSummary::Line& l :
             RecordingSummary::totalsLines(totals_, site_.recorder, language_)) {
            const double h = std::max(wrappedHeight(font, l.label, split - 8),
                                      wrappedHeight(font, l.value, left.width() - split));
            text(QRectF(left.left(), y, split - 8, h), l.label, font);
            text(QRectF(left.left() + split, y, left.width() - split, h), l.value, font);
            y += h + gap;
        }
        const double leftHeight = y - box.top();

        const double indent = QFontMetricsF(font).horizontalAdvance(QStringLiteral("•  "));
        y = right.top() + headHeight;
        for (const QString& a : RecordingSummary::assumptions(language_)) {
            const double h = wrappedHeight(font, a, right.width() - indent);
            text(QRectF(right.left(), y, indent, line), QStringLiteral("•"), font);
            text(QRectF(right.left() + indent, y, right.width() - indent, h), a, font);
            y += h + gap;
        }
        return std::max(leftHeight, y - box.top());
    }

    // The figures, a line per column, the label and value each wrapped in
    // their part of the box, in the largest type that lets them all fit.
    void figures(const QRectF& box, int row) {
        painter_.setFont(pixelFont(BodyPx, true));
        painter_.setPen(Qt::black);
        painter_.drawText(QPointF(box.left(), box.top() + BodyPx), caption(ReportCaption::FiguresTitle));
        const QRectF list = box.adjusted(0, BodyPx * 2, 0, 0);
        const double split = list.width() * 0.55;
        std::vector<std::pair<QString, QString>> lines;
        for (int c : columns_)
            if (c != SiteModel::Name) lines.emplace_back(header(c), cellText(row, c));
        int px = BodyPx - 1;
        std::vector<double> heights;
        for (;; --px) {
            const QFont font = pixelFont(px);
            const double gap = QFontMetricsF(font).height() * 0.3;
            heights.clear();
            double total = 0;
            for (const auto& [label, value] : lines) {
                heights.push_back(std::max(wrappedHeight(font, label, split - 8),
                                           wrappedHeight(font, value, list.width() - split)) +
                                  gap);
                total += heights.back();
            }
            if (total <= list.height() || px <= 6) break;
        }
        painter_.setFont(pixelFont(px));
        painter_.save();
        painter_.setClipRect(list, Qt::IntersectClip);
        double y = list.top();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            painter_.drawText(QRectF(list.left(), y, split - 8, heights[i]), lines[i].first, wrapping());
            painter_.drawText(QRectF(list.left() + split, y, list.width() - split, heights[i]),
                              lines[i].second, wrapping());
            y += heights[i];
        }
        painter_.restore();
    }

    void sideView(const QRectF& box, const Site::Camera& c) {
        painter_.setFont(pixelFont(BodyPx, true));
        painter_.setPen(Qt::black);
        painter_.drawText(QPointF(box.left(), box.top() + BodyPx), caption(ReportCaption::SideViewTitle));
        const QRectF picture = box.adjusted(0, BodyPx * 2, 0, 0);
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
        painter_.setClipRect(picture, Qt::IntersectClip);
        SidePainter::paint(painter_, scene, picture, pixelFont(BodyPx - 1));
        painter_.restore();
        painter_.setPen(QPen(Qt::gray, 0));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(picture);
    }

    // The plan around the camera at a round scale: its target and view with
    // some metres about them, its own coverage, the walls and its neighbours.
    void extract(const QRectF& box, int row) {
        const Site::Camera& c = site_.cameras[std::size_t(row)];
        painter_.setFont(pixelFont(BodyPx, true));
        painter_.setPen(Qt::black);
        painter_.drawText(QPointF(box.left(), box.top() + BodyPx), caption(ReportCaption::PlanExtractTitle));
        const QRectF frame = box.adjusted(0, BodyPx * 2, 0, 0);
        const Site::Footprint& footprint = drawn_.footprints[std::size_t(row)];
        const Site::PointM target = Site::targetOf(c);
        // The camera and its target: a view that runs to the horizon would
        // leave the camera a dot.
        const double left = std::min(c.xM, target.x), right = std::max(c.xM, target.x);
        const double bottom = std::min(c.yM, target.y), top = std::max(c.yM, target.y);
        const double w = right - left + 2 * ExtractMarginM, h = top - bottom + 2 * ExtractMarginM;
        const double n = paperScale(w, h, QSizeF(mmOf(frame.width()), mmOf(frame.height())), ExtractScales);
        const double s = unitsPerMetre(n);
        const QPointF centre((left + right) / 2, (bottom + top) / 2);
        const QTransform transform(s, 0, 0, -s, frame.center().x() - centre.x() * s,
                                   frame.center().y() + centre.y() * s);
        // The camera's own coverage, as its footprint gives it, cut to the drawing.
        Site::Coverage coverage;
        if (footprint.valid) coverage.levels = footprint.levels;
        QRectF clip = frame;
        if (withPlan_) clip = clip.intersected(transform.mapRect(rectOf(planExtent_)));
        painter_.fillRect(frame, Qt::white);
        paintPlanIn(frame, clip, transform, s, {footprint}, coverage, row, ExtractPlanDpi);
        painter_.setPen(QPen(Qt::gray, 0));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(frame);

        // The scale and its bar in the lower left, the north in the upper right.
        const QRectF panel(frame.left() + 6, frame.bottom() - 56, 170, 50);
        painter_.fillRect(panel, QColor(255, 255, 255, 225));
        painter_.setFont(pixelFont(BodyPx - 2));
        painter_.setPen(Qt::black);
        painter_.drawText(panel.adjusted(4, 2, -4, 0), Qt::AlignLeft | Qt::AlignTop, scaleText(n));
        PlanPainter::paintScaleBar(
            painter_, QRectF(panel.left() + 4, panel.top() + 16, panel.width() - 8, 30), s, metric_);
        PlanPainter::paintNorthArrow(
            painter_,
            QRectF(frame.right() - ExtractNorthPx - 6, frame.top() + 6, ExtractNorthPx, ExtractNorthPx),
            site_.details.northDeg, transform, caption(ReportCaption::NorthMark));
    }

    void camera(int row) {
        const Site::Camera& c = site_.cameras[std::size_t(row)];
        startPage(caption(ReportCaption::CameraTitle).arg(c.name));
        const QRectF list(body_.left(), body_.top(), body_.width() * 0.36, body_.height());
        figures(list, row);
        // On the right, the side view as the density window draws it over
        // the camera's place on the plan.
        const QRectF right(list.right() + Gap, body_.top(), body_.right() - list.right() - Gap,
                           body_.height());
        const double half = (right.height() - Gap) / 2;
        sideView(QRectF(right.left(), right.top(), right.width(), half), c);
        extract(QRectF(right.left(), right.top() + half + Gap, right.width(), half), row);
    }

    const Site::Document& site_;
    const QImage& planImage_;
    QString siteFilePath_;
    Language language_;
    bool metric_;
    QPagedPaintDevice& device_;
    bool withPlan_;
    Site::RectM planExtent_;
    QPainter painter_;
    SiteDocument document_;
    SiteModel model_{&document_};
    std::vector<int> columns_;
    Drawn drawn_;
    QRectF page_, body_;
    double footerHeight_ = 0;
    QString paperName_;
    TableLayout schedule_;
    TableLayout recording_;
    bool summaryApart_ = false;
    Recording::Totals totals_;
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

namespace {

// The north arrow's place on an exported picture: its top right corner, at a
// size that reads on a small plan and stays modest on a large one.
QRectF northBox(QSize canvas) {
    const double side = std::clamp(std::min(canvas.width(), canvas.height()) * 0.12, 40.0, 120.0);
    const double margin = side / 4;
    return QRectF(canvas.width() - margin - side, margin, side, side);
}

} // namespace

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
        PlanPainter::paintNorthArrow(painter, northBox(canvas.size), site.details.northDeg, canvas.transform);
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
        PlanPainter::paintNorthArrow(painter, northBox(canvas.size), site.details.northDeg, canvas.transform);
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
