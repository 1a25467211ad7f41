// A CAD drawing in ASCII DXF, read through dxflib into what a plan needs:
// its layers with their colours and entity counts, and every line, polyline,
// arc, circle and single-line text as paths and texts in the drawing's own
// units, blocks expanded. A drawing comes from anyone, so the expansion is
// bounded in depth and in the entities it makes, and whatever passes a
// bound is refused rather than cut short.
#pragma once

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

namespace Dxf {

enum class Unit { Unknown, Millimetre, Centimetre, Metre, Inch, Foot };
double metresPer(Unit unit); // 0 for Unknown
QString unitKey(Unit unit);  // "mm", "cm", "m", "in", "ft"; empty for Unknown
std::optional<Unit> unitOfKey(const QString& key);

inline constexpr int MaxBlockDepth = 8;
inline constexpr std::int64_t MaxEntities = 1'000'000;
// The points all paths may hold together, arcs flattened: 128 MB of them.
inline constexpr std::int64_t MaxPoints = 8'000'000;
// An arc or circle is drawn as straight pieces no further than this from it.
inline constexpr double ArcToleranceM = 0.05;

struct Layer {
    QString name;
    std::uint32_t rgb = 0;     // as drawn on white: a white layer is black
    std::int64_t entities = 0; // drawn on it, blocks expanded
};

struct Path {
    int layer = 0;
    std::vector<QPointF> points;
    bool closed = false;
};

struct Text {
    int layer = 0;
    QPointF at; // the start of its baseline
    double height = 0;
    double angleDeg = 0;
    QString text;
};

struct Drawing {
    Unit unit = Unit::Unknown; // as its header gives it
    std::vector<Layer> layers;
    std::vector<Path> paths;
    std::vector<Text> texts;

    // What the layers named draw, in drawing units; empty when nothing.
    QRectF bounds(const std::vector<int>& layers) const;
    std::optional<int> layerIndex(const QString& name) const;
};

enum class Fault {
    None,
    NotDxf,          // not an ASCII DXF at all
    Binary,          // a binary DXF: save it as ASCII DXF
    Dwg,             // a DWG: likewise
    TooDeep,         // blocks nested past MaxBlockDepth (or inserting themselves)
    TooManyEntities, // past MaxEntities once blocks are expanded
    TooManyPoints,   // past MaxPoints
};

struct Read {
    Drawing drawing;
    Fault fault = Fault::None;
};

// Arcs are flattened to within `toleranceM` (finer for a picture than for
// walls), in the drawing's unit, or when it names none in `unitIfNone`
// (millimetres, the commonest, when not given).
Read read(const QByteArray& bytes, Unit unitIfNone = Unit::Millimetre, double toleranceM = ArcToleranceM);

} // namespace Dxf
