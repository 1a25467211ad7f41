/*
 * Reads an ASCII DXF into a Drawing of layers, flattened paths and texts. read first refuses
 * binary DXF, DWG and text that does not open like an ASCII DXF. It then lets dxflib drive
 * Collector, which stores model-space entities and block definitions as Items, the layer table and
 * $INSUNITS, stopping at the entity and point bounds. Expander measures nesting depth and expanded
 * entity count before making anything. It then walks the model through inserts, composing affine
 * transforms and turning arcs, circles and bulged polylines into point lists within the tolerance.
 * Any fault leaves an empty drawing.
 */
#include "dxfdrawing.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <map>
#include <numbers>
#include <QList>
#include <set>
#include <sstream>

namespace Dxf {

// Unknown gives 0; read never divides by it, since it falls back to millimetres.
double metresPer(Unit unit) {
    switch (unit) {
    case Unit::Millimetre:
        return 0.001;
    case Unit::Centimetre:
        return 0.01;
    case Unit::Metre:
        return 1;
    case Unit::Inch:
        return 0.0254;
    case Unit::Foot:
        return 0.3048;
    case Unit::Unknown:
        break;
    }
    return 0;
}

namespace {

// The keys unitKey and unitOfKey translate; Unknown has none, so unitKey returns an empty QString
// for it.
constexpr std::pair<Unit, const char*> UnitKeys[] = {{Unit::Millimetre, "mm"},
                                                     {Unit::Centimetre, "cm"},
                                                     {Unit::Metre, "m"},
                                                     {Unit::Inch, "in"},
                                                     {Unit::Foot, "ft"}};

// $INSUNITS as the header gives it; the units a building plan may be in.
Unit unitOfInsUnits(int code) {
    // Codes not listed, including the 0 Collector keeps when the header has no $INSUNITS, read as
    // Unknown.
    switch (code) {
    case 1:
        return Unit::Inch;
    case 2:
        return Unit::Foot;
    case 4:
        return Unit::Millimetre;
    case 5:
        return Unit::Centimetre;
    case 6:
        return Unit::Metre;
    default:
        return Unit::Unknown;
    }
}

// x' = a x + c y + tx, y' = b x + d y + ty
struct Affine {
    // Defaults to the identity.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    QPointF map(QPointF p) const { return {a * p.x() + c * p.y() + tx, b * p.x() + d * p.y() + ty}; }
    // This, then `outer`.
    Affine then(const Affine& o) const {
        // The product o·this: the result maps p to o.map(map(p)). A scale by 2 then a shift of (5,
        // 0) gives a = d = 2 and tx = 5.
        return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
                o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
    }
    // The most a length grows by.
    double scale() const { return std::max(std::hypot(a, b), std::hypot(c, d)); }
};

// An entity as the file gives it, in its block's coordinates.
struct Item {
    // Lines use two points; arcs and circles the centre, radius and angles; polylines the points,
    // bulges and closed; texts one point, height and angle; inserts one point plus the block,
    // scale, angle and grid.
    enum Kind { Line, Arc, Circle, Polyline, Text, Insert } kind = Line;
    std::string layer;
    std::vector<QPointF> points;
    // Pushed with each point, so it is as long as points; for a closed polyline the last entry
    // belongs to the piece back to the first point.
    std::vector<double> bulges; // of the piece from each point to the next
    bool closed = false;
    QPointF centre;
    double radius = 0, fromDeg = 0, toDeg = 0;
    QString text;
    double height = 0, angleDeg = 0;
    // An insert: its block, where and how, repeated in columns and rows.
    std::string block;
    double sx = 1, sy = 1;
    int columns = 1, rows = 1;
    double columnStep = 0, rowStep = 0;
};

// Many and large: kept where they are made rather than moved as the list grows.
using Items = std::deque<Item>;

// base is the block's own origin, moved onto the insertion point when it is inserted.
struct Block {
    QPointF base;
    Items items;
};

// dxflib reports entities in file order. Between addBlock and endBlock, current_ routes them into
// that block; otherwise they go to the model.
class Collector : public DL_CreationAdapter {
public:
    Items model;
    std::map<std::string, Block> blocks;
    // Capped at MaxEntities entries.
    std::vector<std::pair<std::string, int>> layerTable; // name, colour index
    int insUnits = 0;
    // Set when kept entities or polyline vertices pass their bounds; read then refuses the whole
    // file.
    bool tooMany = false;

    void setVariableInt(const std::string& key, int value, int) override {
        if (key == "$INSUNITS") insUnits = value;
    }
    void addLayer(const DL_LayerData& data) override {
        if (layerTable.size() < std::size_t(MaxEntities))
            layerTable.emplace_back(data.name, attributes.getColor());
    }
    void addBlock(const DL_BlockData& data) override {
        // A second definition under the same name reuses the entry and clears it, so the later
        // definition replaces the earlier one.
        current_ = &blocks[data.name];
        current_->items.clear();
        current_->base = {data.bpx, data.bpy};
    }
    void endBlock() override { current_ = nullptr; }

    void addLine(const DL_LineData& d) override {
        Item item = start(Item::Line);
        item.points = {{d.x1, d.y1}, {d.x2, d.y2}};
        add(std::move(item));
    }
    void addArc(const DL_ArcData& d) override {
        Item item = start(Item::Arc);
        item.centre = {d.cx, d.cy};
        item.radius = d.radius;
        item.fromDeg = d.angle1;
        item.toDeg = d.angle2;
        add(std::move(item));
    }
    void addCircle(const DL_CircleData& d) override {
        Item item = start(Item::Circle);
        item.centre = {d.cx, d.cy};
        item.radius = d.radius;
        add(std::move(item));
    }
    void addPolyline(const DL_PolylineData& d) override {
        Item item = start(Item::Polyline);
        // Bit 1 of the polyline flags marks it as closed.
        item.closed = d.flags & 1;
        add(std::move(item));
        // Set after add so the vertices that follow attach to it; start, endEntity and endSequence
        // clear it.
        polyline_ = true;
    }
    void addVertex(const DL_VertexData& d) override {
        Items& list = items();
        // A vertex is kept only while a polyline is open and the last item of the current list is
        // a polyline.
        if (!polyline_ || list.empty() || list.back().kind != Item::Polyline) return;
        // points_ counts vertices across the whole file, blocks included.
        if (++points_ > MaxPoints) {
            tooMany = true;
            return;
        }
        list.back().points.emplace_back(d.x, d.y);
        list.back().bulges.push_back(d.bulge);
    }
    void endEntity() override { polyline_ = false; }
    void endSequence() override { polyline_ = false; }
    void addText(const DL_TextData& d) override {
        Item item = start(Item::Text);
        item.points = {{d.ipx, d.ipy}};
        item.text = QString::fromStdString(d.text);
        item.height = d.height;
        // dxflib gives a text's angle in radians.
        item.angleDeg = d.angle * 180 / std::numbers::pi;
        add(std::move(item));
    }
    void addInsert(const DL_InsertData& d) override {
        Item item = start(Item::Insert);
        item.block = d.name;
        item.points = {{d.ipx, d.ipy}};
        item.sx = d.sx;
        item.sy = d.sy;
        item.angleDeg = d.angle;
        // At least one column and one row, so an insert with a zero count is still placed once.
        item.columns = std::max(1, d.cols);
        item.rows = std::max(1, d.rows);
        item.columnStep = d.colSp;
        item.rowStep = d.rowSp;
        add(std::move(item));
    }

private:
    // The layer comes from the attributes dxflib holds for the entity being reported. Clearing
    // polyline_ keeps later vertices off an earlier polyline.
    Item start(Item::Kind kind) {
        polyline_ = false;
        Item item;
        item.kind = kind;
        item.layer = attributes.getLayer();
        return item;
    }
    Items& items() { return current_ ? current_->items : model; }
    void add(Item&& item) {
        // What paper space holds is a sheet's layout, not the building.
        if (!current_ && attributes.isInPaperSpace()) return;
        // Only entities that are kept are counted; the one that passes the bound is dropped and
        // flags the file.
        if (++entities_ > MaxEntities) {
            tooMany = true;
            return;
        }
        items().push_back(std::move(item));
    }

    Block* current_ = nullptr;
    bool polyline_ = false;
    std::int64_t entities_ = 0;
    std::int64_t points_ = 0;
};

// Negative, zero and out-of-range indices fall back to entry 7. Each channel of the table entry is
// clamped to 0..1, scaled to 0..255 and packed as 0xRRGGBB.
std::uint32_t rgbOfIndex(int index) {
    // A layer switched off has its colour negated.
    index = std::abs(index);
    if (index < 1 || index > 255) index = 7;
    const double* c = dxfColors[index];
    auto channel = [](double x) { return std::uint32_t(std::lround(std::clamp(x, 0.0, 1.0) * 255)); };
    const std::uint32_t rgb = channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
    // White on white would not show: drawn black, as CAD programs print it.
    return rgb == 0xffffff ? 0 : rgb;
}

bool finite(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// Expands the model's entities into paths and texts.
class Expander {
public:
    // Table layers are registered first, in table order, with their own colours. Layers met only
    // on entities come later with colour 7.
    Expander(const Collector& in, Drawing& out, double tolerance)
        : in_(in), out_(out), tolerance_(tolerance) {
        for (const auto& [name, colour] : in.layerTable)
            layer(name, colour);
    }

    Fault run() {
        // Counted first, so a drawing past a bound is refused before any of
        // its geometry is made.
        const Measure model = measure(in_.model);
        if (model.height > MaxBlockDepth) return Fault::TooDeep;
        if (model.entities > MaxEntities) return Fault::TooManyEntities;
        // The model is expanded untransformed at depth 0, with no insert layer to inherit.
        expand(in_.model, Affine{}, 0, {});
        return fault_;
    }

private:
    // The first registration of a name fixes its index and colour; later calls only look it up.
    int layer(const std::string& name, int colour = 7) {
        const auto it = index_.find(name);
        if (it != index_.end()) return it->second;
        const int i = int(out_.layers.size());
        // The entity count starts at 0 and grows with each path or text drawn on the layer.
        out_.layers.push_back({QString::fromStdString(name), rgbOfIndex(colour), 0});
        index_.emplace(name, i);
        return i;
    }

    // Counts each expanded entity and each extra array cell; once a fault is set it stays set.
    bool count() {
        if (++entities_ > MaxEntities) fault_ = Fault::TooManyEntities;
        return fault_ == Fault::None;
    }

    // The points are added before the test, so the path that passes the bound is refused.
    bool room(std::size_t points) {
        points_ += std::int64_t(points);
        if (points_ > MaxPoints) fault_ = Fault::TooManyPoints;
        return fault_ == Fault::None;
    }

    // Pieces enough that none strays more than the tolerance from the arc.
    int pieces(double radius, double sweepRad, double scale) const {
        // A chord spanning angle θ strays r(1 − cos θ/2) from its arc, and solving that for the
        // tolerance gives the step. For r = 1000 and tolerance 10, the step is about 0.283 rad, so
        // a full circle takes 23 pieces. A radius no larger than the tolerance gives one piece.
        const double r = std::abs(radius) * scale;
        if (!(r > tolerance_)) return 1;
        const double step = 2 * std::acos(1 - tolerance_ / r);
        const double n = std::ceil(std::abs(sweepRad) / step);
        return n >= 1 ? int(std::min(n, 512.0)) : 1; // NaN and infinity too
    }

    // Adds n + 1 points from `from` to from + sweep, without the first when `first` is false
    // because the caller already holds it. Points are made in block coordinates and then mapped,
    // so an unequal scale draws an ellipse; pieces uses the transform's largest stretch.
    void arcPoints(std::vector<QPointF>& points, QPointF centre, double radius, double from, double sweep,
                   const Affine& t, bool first) {
        const int n = pieces(radius, sweep, t.scale());
        points.reserve(points.size() + std::size_t(n) + 1);
        for (int i = first ? 0 : 1; i <= n; ++i) {
            const double a = from + sweep * i / n;
            points.push_back(t.map(centre + QPointF(radius * std::cos(a), radius * std::sin(a))));
        }
    }

    void addPath(int layerIndex, std::vector<QPointF> points, bool closed) {
        // A path with fewer than two points or a non-finite point is dropped without counting
        // points or touching its layer's count.
        if (points.size() < 2 || !std::all_of(points.begin(), points.end(), finite)) return;
        if (!room(points.size())) return;
        ++out_.layers[std::size_t(layerIndex)].entities;
        out_.paths.push_back({layerIndex, std::move(points), closed});
    }

    void expand(const Items& items, const Affine& t, int depth, const std::string& insertLayer) {
        for (const Item& item : items) {
            // Stops this level as soon as a deeper insert has set a fault; count() then counts
            // this item.
            if (fault_ != Fault::None || !count()) return;
            // Inside a block, layer 0 takes the layer of the insert.
            const std::string& name = item.layer == "0" && depth > 0 ? insertLayer : item.layer;
            const int l = layer(name);
            switch (item.kind) {
            case Item::Line:
                addPath(l, {t.map(item.points[0]), t.map(item.points[1])}, false);
                break;
            case Item::Arc: {
                // The sweep is brought into (0, 2π], counter-clockwise from start to end. From
                // 350° to 10°, -340° becomes 20°, and equal angles give a full circle.
                const double from = item.fromDeg * std::numbers::pi / 180;
                double sweep = (item.toDeg - item.fromDeg) * std::numbers::pi / 180;
                if (!std::isfinite(sweep)) break;
                sweep = std::fmod(sweep, 2 * std::numbers::pi);
                if (sweep <= 0) sweep += 2 * std::numbers::pi;
                std::vector<QPointF> points;
                arcPoints(points, item.centre, item.radius, from, sweep, t, true);
                addPath(l, std::move(points), false);
                break;
            }
            case Item::Circle: {
                std::vector<QPointF> points;
                arcPoints(points, item.centre, item.radius, 0, 2 * std::numbers::pi, t, true);
                // The closing point equals the first and is dropped; the closed flag joins the
                // ends.
                points.pop_back(); // closed: the last point is the first
                addPath(l, std::move(points), true);
                break;
            }
            case Item::Polyline:
                addPath(l, polylinePoints(item, t), item.closed);
                break;
            case Item::Text: {
                // An empty text or a non-finite anchor is dropped after being counted, without
                // adding to its layer's count.
                if (item.text.isEmpty() || !finite(item.points[0])) break;
                ++out_.layers[std::size_t(l)].entities;
                // up is the image of the unit y vector, and its length scales the height. along is
                // the image of the text's direction, whose angle becomes the shown rotation.
                const QPointF up = t.map(QPointF(0, 1)) - t.map(QPointF(0, 0));
                const QPointF along = t.map(QPointF(std::cos(item.angleDeg * std::numbers::pi / 180),
                                                    std::sin(item.angleDeg * std::numbers::pi / 180))) -
                                      t.map(QPointF(0, 0));
                out_.texts.push_back({l, t.map(item.points[0]), item.height * std::hypot(up.x(), up.y()),
                                      std::atan2(along.y(), along.x()) * 180 / std::numbers::pi,
                                      item.text.left(1000)});
                break;
            }
            case Item::Insert:
                insert(item, t, depth, name);
                break;
            }
        }
    }

    // A piece is straight when its bulge is zero or not finite, or when its ends coincide. The
    // straight closing piece adds no point, since the path's first point is already held.
    std::vector<QPointF> polylinePoints(const Item& item, const Affine& t) {
        std::vector<QPointF> points;
        const std::size_t n = item.points.size();
        if (n == 0) return points;
        points.reserve(n);
        points.push_back(t.map(item.points[0]));
        const std::size_t segments = item.closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const QPointF p = item.points[i], q = item.points[(i + 1) % n];
            const double bulge = item.bulges[i];
            if (bulge == 0 || !std::isfinite(bulge) || p == q) {
                if (i + 1 < n) points.push_back(t.map(q));
                continue;
            }
            // A bulge is the tangent of a quarter of the arc's sweep, positive counter-clockwise.
            const double sweep = 4 * std::atan(bulge);
            const double chord = std::hypot(q.x() - p.x(), q.y() - p.y());
            // For bulge 1 and chord 2: radius 1, toCentre cos(π/2) = 0, so the centre is the
            // chord's midpoint.
            const double radius = chord / (2 * std::sin(std::abs(sweep) / 2));
            const QPointF mid = (p + q) / 2;
            const double toCentre = radius * std::cos(std::abs(sweep) / 2);
            // The chord direction turned left by 90°: the centre lies left of the chord for a
            // counter-clockwise sweep and right for a clockwise one.
            const QPointF normal(-(q.y() - p.y()) / chord, (q.x() - p.x()) / chord);
            const QPointF centre = mid + normal * (sweep > 0 ? toCentre : -toCentre);
            const double from = std::atan2(p.y() - centre.y(), p.x() - centre.x());
            arcPoints(points, centre, radius, from, sweep, t, false);
            // The closing piece ends where the path began: that point is not repeated.
            if (i + 1 == n) points.pop_back();
        }
        return points;
    }

    // An insert of a block not in the file is skipped.
    void insert(const Item& item, const Affine& t, int depth, const std::string& insertLayer) {
        const auto it = in_.blocks.find(item.block);
        if (it == in_.blocks.end()) return;
        if (depth + 1 > MaxBlockDepth) {
            fault_ = Fault::TooDeep;
            return;
        }
        const Block& block = it->second;
        const double angle = item.angleDeg * std::numbers::pi / 180;
        const double cs = std::cos(angle), sn = std::sin(angle);
        for (int row = 0; row < item.rows && fault_ == Fault::None; ++row) {
            for (int column = 0; column < item.columns && fault_ == Fault::None; ++column) {
                // The first cell was counted with the insert itself in expand; each further cell
                // counts one, as measure reckons cells − 1.
                if (column + row > 0 && !count()) return;
                // The block's base point to its place, scaled, turned, then
                // stepped along the turned columns and rows.
                const QPointF step(column * item.columnStep, row * item.rowStep);
                const QPointF at =
                    item.points[0] + QPointF(cs * step.x() - sn * step.y(), sn * step.x() + cs * step.y());
                // Scales the block's x axis by sx and its y axis by sy, then turns both by the
                // insert's angle.
                Affine local{cs * item.sx, sn * item.sx, -sn * item.sy, cs * item.sy, 0, 0};
                const QPointF base = local.map(block.base);
                // The shift is chosen so that the block's base point lands on `at`: local(base) +
                // shift = at.
                local.tx = at.x() - base.x();
                local.ty = at.y() - base.y();
                // Block coordinates go through local into the parent's coordinates, then through
                // t.
                expand(block.items, local.then(t), depth + 1, insertLayer);
            }
        }
    }

    // What a list of entities expands to: how many, and how deep its
    // blocks nest (past MaxBlockDepth for a block that inserts itself).
    struct Measure {
        std::int64_t entities = 0; // held at MaxEntities + 1 once past it
        int height = 0;
    };

    // Sums are kept in double and held at MaxEntities + 1, so products of large arrays cannot
    // overflow the integer.
    static std::int64_t capped(double n) { return std::int64_t(std::min(n, double(MaxEntities + 1))); }

    Measure measure(const Items& items) {
        Measure m;
        for (const Item& item : items) {
            m.entities = capped(double(m.entities) + 1);
            if (item.kind != Item::Insert) continue;
            const auto it = in_.blocks.find(item.block);
            if (it == in_.blocks.end()) continue;
            const Measure inner = measureBlock(it->first, it->second);
            const double cells = double(item.columns) * double(item.rows);
            // Each cell past the first counts, and each holds the block's entities.
            m.entities = capped(double(m.entities) + (cells - 1) + cells * double(inner.entities));
            // height is the deepest chain of inserts below this list.
            m.height = std::max(m.height, inner.height + 1);
        }
        return m;
    }

    // Each block is measured once and remembered by name; measuring_ holds the names on the
    // current chain.
    Measure measureBlock(const std::string& name, const Block& block) {
        const auto known = measured_.find(name);
        if (known != measured_.end()) return known->second;
        // Met again while still being measured: it inserts itself.
        if (!measuring_.insert(name).second) return {0, MaxBlockDepth + 1};
        Measure m = measure(block.items);
        // Capped so a self-inserting block reports one past the limit and no more.
        m.height = std::min(m.height, MaxBlockDepth + 1);
        measuring_.erase(name);
        measured_.emplace(name, m);
        return m;
    }

    const Collector& in_;
    Drawing& out_;
    double tolerance_;
    std::map<std::string, Measure> measured_;
    std::set<std::string> measuring_;
    std::map<std::string, int> index_;
    std::int64_t entities_ = 0;
    std::int64_t points_ = 0;
    Fault fault_ = Fault::None;
};

// An ASCII DXF opens with a SECTION, perhaps after comments (999).
bool looksLikeAsciiDxf(const QByteArray& bytes) {
    // Reads the first 4096 bytes as group-code and value line pairs. trimmed removes '\r', 999
    // comment pairs are skipped, and the first other pair decides.
    const QList<QByteArray> lines = bytes.left(4096).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QByteArray code = lines[i].trimmed();
        const QByteArray value = lines[i + 1].trimmed();
        if (code == "999") continue;
        return code == "0" && value == "SECTION";
    }
    return false;
}

} // namespace

QString unitKey(Unit unit) {
    for (const auto& [u, key] : UnitKeys)
        if (u == unit) return QLatin1String(key);
    return {};
}

std::optional<Unit> unitOfKey(const QString& key) {
    for (const auto& [u, k] : UnitKeys)
        if (key == QLatin1String(k)) return u;
    return std::nullopt;
}

// Covers path points and text anchors on the shown layers only; a text's extent is not included.
QRectF Drawing::bounds(const std::vector<int>& shown) const {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto take = [&](QPointF p) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    };
    auto wanted = [&](int l) { return std::find(shown.begin(), shown.end(), l) != shown.end(); };
    for (const Path& path : paths)
        if (wanted(path.layer))
            for (const QPointF& p : path.points)
                take(p);
    for (const Text& text : texts)
        if (wanted(text.layer)) take(text.at);
    // When no point was taken, x0 stays +∞ above x1 = -∞ and a null rectangle is returned.
    if (!(x0 <= x1 && y0 <= y1)) return {};
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

std::optional<int> Drawing::layerIndex(const QString& name) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return int(i);
    return std::nullopt;
}

Read read(const QByteArray& bytes, Unit unitIfNone, double toleranceM) {
    Read result;
    if (bytes.startsWith("AutoCAD Binary DXF")) {
        result.fault = Fault::Binary;
        return result;
    }
    // DWG files open with "AC10" and two version digits.
    if (bytes.size() >= 6 && bytes.startsWith("AC10") && std::isdigit((unsigned char)bytes[4]) &&
        std::isdigit((unsigned char)bytes[5])) {
        result.fault = Fault::Dwg;
        return result;
    }
    if (!looksLikeAsciiDxf(bytes)) {
        result.fault = Fault::NotDxf;
        return result;
    }
    Collector collector;
    {
        std::istringstream stream(bytes.toStdString());
        DL_Dxf dxf;
        dxf.in(stream, &collector);
    }
    // Refused before any geometry is made.
    if (collector.tooMany) {
        result.fault = Fault::TooManyEntities;
        return result;
    }
    result.drawing.unit = unitOfInsUnits(collector.insUnits);
    // The file's own unit comes first, then the caller's, then millimetres.
    const Unit unit = result.drawing.unit != Unit::Unknown ? result.drawing.unit
                      : unitIfNone != Unit::Unknown        ? unitIfNone
                                                           : Unit::Millimetre;
    Expander expander(collector, result.drawing,
                      (toleranceM > 0 ? toleranceM : ArcToleranceM) / metresPer(unit));
    result.fault = expander.run();
    // On a fault the partial drawing, its unit included, is replaced by an empty one.
    if (result.fault != Fault::None) result.drawing = Drawing{};
    return result;
}

} // namespace Dxf
