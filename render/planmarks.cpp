/*
 * Draws the marks that stand for each camera on a plan, and decides where the cameras' names go.
 * placeLabels does the deciding: it indexes every symbol and diamond, and every wall segment, in
 * cell grids. It then walks the cameras in their given order, tries boxes around each symbol, and
 * adds each chosen box to a third grid so that later names avoid earlier ones. The box sizes it
 * places must come from labelSize with the same Style that paintLabel later draws with, or the
 * text and its box disagree.
 */
#include "render/planmarks.h"

#include "render/planpainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <unordered_map>

namespace PlanMarks {

namespace {

// Padding round a name's text: labelSize adds it on both sides across and once in height, which
// gives the pale halo its margin.
constexpr double HaloPx = 3.0;

// The one ink serves a camera's symbol, diamond, number, name and leader alike.
QColor inkOf(bool selected) {
    return QColor::fromRgb(selected ? PlanPainter::SelectedRgb : PlanPainter::CameraRgb);
}

// Rects kept in cells of a grid, so that a test against thousands of marks
// looks only at those nearby.
class Grid {
public:
    // cell is the side of a square cell in device units. A rect is listed in every cell it
    // touches, so a query only checks rects that share a cell with it.
    explicit Grid(double cell) : cell_(cell) {}

    void add(const QRectF& r) {
        const int index = static_cast<int>(rects_.size());
        rects_.push_back(r);
        // A rect over more than MaxCells cells would be listed in hundreds of cells, so it is kept
        // in big_ and tested on every query instead. With cells of 40, a 1000 by 1000 rect spans
        // 26 by 26 cells and goes to big_.
        if (spans(r) > MaxCells) {
            big_.push_back(index);
            return;
        }
        // Returning false keeps forCells going over every cell of the rect.
        forCells(r, [&](qint64 key) {
            cells_[key].push_back(index);
            return false;
        });
    }
    // Whether a rect kept meets r, and passes `exact` (by its index) when given.
    template <typename Exact> bool hits(const QRectF& r, Exact&& exact) const {
        const auto meets = [&](int i) { return rects_[std::size_t(i)].intersects(r) && exact(i); };
        // Rects in big_ sit in no cell, so every query must test each of them.
        if (std::any_of(big_.begin(), big_.end(), meets)) return true;
        // A query box over many cells is checked against every rect directly, rather than by
        // walking its hundreds of cells.
        if (spans(r) > MaxCells) {
            for (int i = 0; i < static_cast<int>(rects_.size()); ++i)
                if (meets(i)) return true;
            return false;
        }
        // forCells stops at the first cell that reports a hit. A rect listed in several cells may
        // be tested more than once, which changes nothing.
        return forCells(r, [&](qint64 key) {
            const auto it = cells_.find(key);
            return it != cells_.end() && std::any_of(it->second.begin(), it->second.end(), meets);
        });
    }
    bool hits(const QRectF& r) const {
        return hits(r, [](int) { return true; });
    }

private:
    // Rects over this many cells are kept in a list of their own.
    static constexpr double MaxCells = 256;
    // Columns times rows covered, counted from the floored cell of each edge. With cells of 10, a
    // rect from x 5 to 25 and y 0 to 9 spans columns 0 to 2 and row 0, so 3 cells.
    double spans(const QRectF& r) const {
        return (std::floor(r.right() / cell_) - std::floor(r.left() / cell_) + 1) *
               (std::floor(r.bottom() / cell_) - std::floor(r.top() / cell_) + 1);
    }
    template <typename F> bool forCells(const QRectF& r, F&& f) const {
        // The key packs the column into the high 32 bits and the row into the low 32. Masking the
        // row keeps a negative row's sign bits out of the column's half.
        const qint64 x0 = qint64(std::floor(r.left() / cell_)), x1 = qint64(std::floor(r.right() / cell_));
        const qint64 y0 = qint64(std::floor(r.top() / cell_)), y1 = qint64(std::floor(r.bottom() / cell_));
        for (qint64 x = x0; x <= x1; ++x)
            for (qint64 y = y0; y <= y1; ++y)
                if (f((x << 32) ^ (y & 0xffffffff))) return true;
        return false;
    }
    double cell_;
    std::vector<QRectF> rects_;
    std::vector<int> big_;
    std::unordered_map<qint64, std::vector<int>> cells_;
};

// An endpoint inside the rect catches a segment that lies wholly within it and so meets no edge.
// Otherwise the segment must cut one of the four edges within both lengths.
bool crosses(const QLineF& line, const QRectF& r) {
    if (r.contains(line.p1()) || r.contains(line.p2())) return true;
    const QLineF edges[] = {{r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomRight(), r.bottomLeft()},
                            {r.bottomLeft(), r.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges), [&](const QLineF& e) {
        return line.intersects(e, nullptr) == QLineF::BoundedIntersection;
    });
}

// A number centred on a mark, shrunk when long to fit `room` across.
void paintNumber(QPainter& painter, QPointF at, double r, double room, const QString& number, QFont font,
                 const QColor& ink) {
    const double wide = QFontMetricsF(font).horizontalAdvance(number);
    // The font is scaled in proportion and never drops below 1 px. A number 25 px wide with room
    // 20 at 14 px becomes int(14 × 20 / 25) = 11 px.
    if (wide > room) font.setPixelSize(std::max(1, int(font.pixelSize() * room / wide)));
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), Qt::AlignCenter, number);
}

QRectF squareAround(QPointF c, double half) {
    return {c.x() - half, c.y() - half, 2 * half, 2 * half};
}

// The box of a name whose nearest point to the symbol lies `gap` from it along `dir`.
QRectF boxAt(QPointF at, QPointF dir, double gap, QSizeF size) {
    // A corner's box steps out along both axes, clear of the symbol's square.
    const bool diagonal = std::abs(dir.x()) > 0.1 && std::abs(dir.y()) > 0.1;
    // Along an axis the anchor is gap away. On a diagonal it is gap along both x and y, rather
    // than gap × 0.707, so the box's inner corner sits outside the square of half-side gap around
    // the symbol.
    const QPointF anchor =
        at + (diagonal ? QPointF(dir.x() > 0 ? gap : -gap, dir.y() > 0 ? gap : -gap) : dir * gap);
    // The box hangs off the anchor on the side dir points to, and is centred across an axis dir
    // barely moves along. For dir (0, -1), gap 20, at (100, 100) and size 60 by 18, the anchor is
    // (100, 80), x is 70 and y is 62: a box just above the symbol, centred over it.
    const double x = dir.x() > 0.1    ? anchor.x()
                     : dir.x() < -0.1 ? anchor.x() - size.width()
                                      : anchor.x() - size.width() / 2;
    const double y = dir.y() > 0.1    ? anchor.y()
                     : dir.y() < -0.1 ? anchor.y() - size.height()
                                      : anchor.y() - size.height() / 2;
    return {QPointF(x, y), size};
}

} // namespace

Style Style::forImage() {
    Style s;
    s.symbolRadius = 11;
    s.noseLength = 7;
    s.handleRadius = 11;
    s.labelPx = 14;
    s.numberPx = 14;
    return s;
}

Style Style::forPaper(double devicePerMm) {
    Style s;
    // Text is 3 mm high. On a 300 dpi device devicePerMm is 300 / 25.4 ≈ 11.8, so labelPx is about
    // 35.4 and the rounded font is 35 px.
    s.labelPx = 3.0 * devicePerMm;
    s.numberPx = 3.0 * devicePerMm;
    s.symbolRadius = 2.6 * devicePerMm;
    s.noseLength = 1.5 * devicePerMm;
    s.handleRadius = 2.6 * devicePerMm;
    return s;
}

QFont labelFont(const Style& style) {
    QFont font;
    // The size is rounded and held at 1 px at least, since QFont ignores a pixel size of zero or
    // less.
    font.setPixelSize(std::max(1, int(std::lround(style.labelPx))));
    return font;
}

QFont numberFont(const Style& style) {
    QFont font;
    font.setPixelSize(std::max(1, int(std::lround(style.numberPx))));
    font.setBold(true);
    return font;
}

void paintSymbol(QPainter& painter, QPointF at, QPointF along, const QString& number, bool selected,
                 const Style& style) {
    const QColor ink = inkOf(selected);
    const double r = style.symbolRadius;
    // n is along turned a quarter turn, which gives the wedge its width on either side of the pan.
    const QPointF n(-along.y(), along.x());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The lens: a wedge out of the disc along the pan.
    QPolygonF nose;
    // The wedge starts at r - 1, just inside the disc, 0.55 r either side, and widens to 0.75 r at
    // its tip. It is drawn before the disc, so the disc covers its root and no gap shows at the
    // rim.
    nose << at + along * (r - 1) + n * r * 0.55 << at + along * (r + style.noseLength) + n * r * 0.75
         << at + along * (r + style.noseLength) - n * r * 0.75 << at + along * (r - 1) - n * r * 0.55;
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(ink);
    painter.drawPolygon(nose);
    painter.setPen(QPen(ink, std::max(1.5, r / 6)));
    painter.setBrush(Qt::white);
    painter.drawEllipse(at, r, r);
    // A second ring outside the disc, set off by its own pen width, marks the selection.
    if (selected) {
        painter.setPen(QPen(ink, std::max(2.0, r / 4)));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, r + std::max(2.0, r / 4), r + std::max(2.0, r / 4));
    }
    // The number may use 82% of the disc's diameter before it is shrunk.
    paintNumber(painter, at, r, 2 * r * 0.82, number, numberFont(style), ink);
    painter.restore();
}

void paintHandle(QPainter& painter, QPointF at, const QString& number, bool selected, const Style& style) {
    const QColor ink = inkOf(selected);
    const double r = style.handleRadius;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(ink, std::max(1.2, r / 8)));
    painter.setBrush(QColor(255, 255, 255, 235));
    // The diamond has its corners r from the centre on each axis, and its near-opaque white fill
    // keeps the number readable over coverage.
    painter.drawPolygon(
        QPolygonF({at + QPointF(0, -r), at + QPointF(r, 0), at + QPointF(0, r), at + QPointF(-r, 0)}));
    QFont font = numberFont(style);
    // The diamond holds less than the disc, so its number starts at 85% of numberFont and gets
    // only 1.1 r of room.
    font.setPixelSize(std::max(1, int(font.pixelSize() * 0.85)));
    paintNumber(painter, at, r, r * 1.1, number, font, ink);
    painter.restore();
}

QSizeF labelSize(const QString& name, const Style& style) {
    const QFontMetricsF fm(labelFont(style));
    // The size is measured with the same font paintLabel draws with, so the text fits the box
    // placeLabels reserves.
    return {fm.horizontalAdvance(name) + 2 * HaloPx, fm.height() + HaloPx};
}

QPointF leaderStart(QPointF at, const QRectF& box, const Style& style) {
    // This is the box's point nearest the symbol's centre; the leader leaves the disc's rim in
    // that direction. When the centre lies inside the box, the distance is zero and the centre
    // itself is returned.
    const QPointF nearest(std::clamp(at.x(), box.left(), box.right()),
                          std::clamp(at.y(), box.top(), box.bottom()));
    const QPointF d = nearest - at;
    const double length = std::hypot(d.x(), d.y());
    return length > 0 ? at + d / length * style.symbolRadius : at;
}

void paintLabel(QPainter& painter, const QRectF& box, const QString& name, bool selected, const Style& style,
                std::optional<QPointF> leaderFrom) {
    const QColor ink = inkOf(selected);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (leaderFrom) {
        // The leader ends at the box's nearest point and is drawn before the halo, which then lies
        // over its end.
        const QPointF to(std::clamp(leaderFrom->x(), box.left(), box.right()),
                         std::clamp(leaderFrom->y(), box.top(), box.bottom()));
        painter.setPen(QPen(ink, 1.0));
        painter.drawLine(*leaderFrom, to);
    }
    // The halo: the name's box washed pale, so it reads over a drawing and
    // over the coverage's colours alike.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.drawRoundedRect(box, 3, 3);
    const QFont font = labelFont(style);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, name);
    painter.restore();
}

std::vector<Placed> placeLabels(const std::vector<Camera>& cameras, const Style& style,
                                const std::optional<QRectF>& bounds, const std::vector<QLineF>& walls) {
    std::vector<Placed> placed(cameras.size());
    // The result is always sized to cameras, so placed[i] belongs to cameras[i].
    if (cameras.empty()) return placed;
    double tallest = 0;
    for (const Camera& c : cameras)
        tallest = std::max(tallest, c.labelSize.height());
    // Cells are at least four symbol reaches, two label heights and 8 px, so a name's box touches
    // few cells. With a reach of 17 and labels 20 tall, cells are 68 px.
    const double cell = std::max({4 * style.symbolReach(), 2 * tallest, 8.0});
    // Every symbol and diamond first: a name may cover none of them.
    Grid marks(cell);
    for (const Camera& c : cameras) {
        // The symbol's square covers the lens too; the diamond's square has 1 px to spare.
        marks.add(squareAround(c.at, style.symbolReach()));
        marks.add(squareAround(c.target, style.handleRadius + 1));
    }
    Grid wallCells(cell);
    std::vector<QLineF> wallList;
    for (const QLineF& w : walls) {
        // Each box is widened by half a pixel on every side. Without that, a horizontal or
        // vertical wall's box would have zero height or width, and QRectF::intersects would never
        // find it.
        wallCells.add(QRectF(w.p1(), w.p2()).normalized().adjusted(-0.5, -0.5, 0.5, 0.5));
        wallList.push_back(w);
    }
    const auto crossesWall = [&](const QRectF& box) {
        // The grid narrows the walls down by their boxes, then crosses tests each segment itself.
        return !wallList.empty() &&
               wallCells.hits(box, [&](int i) { return crosses(wallList[std::size_t(i)], box); });
    };
    Grid names(cell);

    constexpr double Diagonal = std::numbers::sqrt2 / 2;
    const QPointF directions[] = {{1, 0},  {Diagonal, -Diagonal}, {0, -1}, {-Diagonal, -Diagonal},
                                  {-1, 0}, {-Diagonal, Diagonal}, {0, 1},  {Diagonal, Diagonal}};
    constexpr int Rings = 6;
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        const Camera& c = cameras[i];
        // The side away from the view first, so names leave the view clear.
        std::vector<QPointF> order(std::begin(directions), std::end(directions));
        const QPointF away = -c.along;
        // Directions that point most nearly away from the view come first, and the stable sort
        // with its 1e-9 tolerance keeps equal ones in the listed order. For along (1, 0), left
        // comes first, then the two left diagonals, then up and down, and right last.
        std::stable_sort(order.begin(), order.end(), [&](QPointF a, QPointF b) {
            return QPointF::dotProduct(a, away) > QPointF::dotProduct(b, away) + 1e-9;
        });
        const double gap = style.symbolReach() + 2;
        // Each ring moves the box out by a label's height and 6 px more.
        const double step = c.labelSize.height() + 6;
        std::optional<Placed> chosen;
        const auto tryRings = [&](int from, int to, bool wallsAllowed) {
            for (int ring = from; ring < to && !chosen; ++ring)
                for (const QPointF& dir : order) {
                    const QRectF box = boxAt(c.at, dir, gap + ring * step, c.labelSize);
                    if (bounds && !bounds->contains(box)) continue;
                    if (marks.hits(box) || names.hits(box)) continue;
                    if (!wallsAllowed && crossesWall(box)) continue;
                    chosen = Placed{box, ring > 0, true};
                    break;
                }
        };
        // There are four passes, each run only when the last found nothing: beside the symbol
        // clear of walls, beside it across a wall, further out clear of walls, and further out
        // across one. So a close name over a wall beats a distant one with a leader.
        tryRings(0, 1, false);
        if (!chosen) tryRings(0, 1, true);
        if (!chosen) tryRings(1, Rings, false);
        if (!chosen) tryRings(1, Rings, true);
        // When no place passed, the first direction beside the symbol is kept, marked as not clear
        // and given no leader.
        if (!chosen) {
            QRectF box = boxAt(c.at, order.front(), gap, c.labelSize);
            // Kept inside the bounds even so, never cut at their edge.
            if (bounds) {
                // When the box is wider than the bounds, the max pins its left edge to the bounds'
                // left; the same holds for height.
                box.moveLeft(std::clamp(box.left(), bounds->left(),
                                        std::max(bounds->left(), bounds->right() - box.width())));
                box.moveTop(std::clamp(box.top(), bounds->top(),
                                       std::max(bounds->top(), bounds->bottom() - box.height())));
            }
            chosen = Placed{box, false, false};
        }
        // The box is added only once chosen, so cameras later in the list avoid this name, while
        // earlier cameras had the first pick.
        names.add(chosen->box);
        placed[i] = *chosen;
    }
    return placed;
}

} // namespace PlanMarks
