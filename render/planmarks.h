// The marks a plan carries for each camera, drawn alike on screen, in the
// PNG and SVG exports and on paper: the symbol with the camera's number,
// pointing along its pan; the diamond at its target with the same number;
// and the name, set where it covers no other name, symbol or diamond.
// Sizes are in the device's pixels, chosen per device: fixed on screen, at
// least 14 px in a PNG, at least 3 mm on paper.
#pragma once

#include <optional>
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace PlanMarks {

struct Style {
    double symbolRadius = 10; // the numbered disc
    double noseLength = 6;    // the lens, beyond the disc along the pan
    double handleRadius = 9;  // the numbered diamond, centre to corner
    double labelPx = 12;      // the name's text
    double numberPx = 10;     // the numbers' text

    // A PNG: names and numbers no smaller than 14 px.
    static Style forImage();
    // Paper at `devicePerMm` pixels a millimetre: text of 3 mm, marks to match.
    static Style forPaper(double devicePerMm);

    // How far a mark reaches from its centre, lens included.
    double symbolReach() const { return symbolRadius + noseLength; }
};

QFont labelFont(const Style& style);
QFont numberFont(const Style& style);

// The symbol at `at`, its lens along the unit vector `along`, the number in it.
void paintSymbol(QPainter& painter, QPointF at, QPointF along, const QString& number, bool selected,
                 const Style& style);
// The target's diamond with the camera's number.
void paintHandle(QPainter& painter, QPointF at, const QString& number, bool selected, const Style& style);
// A name in its box on a light halo, with a thin leader from `leaderFrom`
// to the box when the name stands away from its camera.
void paintLabel(QPainter& painter, const QRectF& box, const QString& name, bool selected, const Style& style,
                std::optional<QPointF> leaderFrom = std::nullopt);
// The box a name takes, its top left at the origin.
QSizeF labelSize(const QString& name, const Style& style);

// Where the names go. Each camera's name is tried at the eight places around
// its symbol, the side away from its view first, then further out with a
// leader line; the first place that covers no other name, symbol or
// diamond and stays inside the bounds is taken, and one that crosses no
// wall is preferred. A name that finds no such place keeps the first one.
struct Camera {
    QPointF at;       // the symbol's centre, on the device
    QPointF target;   // the diamond's centre
    QPointF along;    // the pan's unit vector on the device
    QSizeF labelSize; // from labelSize()
};
struct Placed {
    QRectF box;
    bool leader = false; // stands away from the symbol: draw a leader line
    bool clear = true;   // covers nothing it should not
};
std::vector<Placed> placeLabels(const std::vector<Camera>& cameras, const Style& style,
                                const std::optional<QRectF>& bounds = std::nullopt,
                                const std::vector<QLineF>& walls = {});

// Where a leader leaves the symbol towards a box.
QPointF leaderStart(QPointF at, const QRectF& box, const Style& style);

} // namespace PlanMarks
