// The side view of a mounted camera: ground, pole and camera, the plane where
// the density counts, the view's wedge, the stretch of that plane each level
// covers, the blind zone, a person to scale at the target and a distance
// scale. Drawn in vectors onto any painter, at whatever size it is given: the
// density window's view on screen and the report's pages on paper. The
// picture spans the pole, the target and the stretch of ground it stands in;
// a far edge or horizon beyond it is marked at its edge. Heights keep the
// scale of distances, so angles are the true ones, unless they would be too
// flat to read: then they are stretched by a round factor, which is labelled.
#pragma once

#include "core/density.h"
#include "core/levelset.h"
#include "core/mounting.h"
#include "i18n/toolcaptions.h"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

// What the picture shows; lengths in metres, levels lowest density first.
struct SideScene {
    bool valid = false; // nothing but the ground is drawn for bad input
    double cameraHeight = 0;
    double targetHeight = 0;
    Mounting::Result view;
    // One of each per level of the set in use.
    std::vector<Mounting::Zone> zones;
    std::vector<QString> levelNames;
    std::vector<QColor> levelColors;
    QString blindZone; // caption of the blind-zone mark
    bool metric = true;
    // Mark of a horizon in view, and of stretched heights ("%1" is the factor).
    QString horizon = ToolCaptionText(ToolCaption::HorizonInView, Language::English);
    QString heightsStretched = ToolCaptionText(ToolCaption::LblHeightsStretched, Language::English);
};

// A tick of the distance scale: its place from the pole in metres and its figure in the unit shown.
struct SideTick {
    double metres = 0;
    double value = 0;
    QString label;
};

// Where the world lands in the picture: x from the pole, y up from the ground.
struct SideLayout {
    QRectF plot; // between the legend and the ground
    double originX = 0;
    double groundY = 0;
    double scaleX = 1; // pixels per metre
    double scaleY = 1; // scaleX times the stretch
    int stretch = 1;   // heights drawn this many times their true scale
    std::vector<SideTick> ticks;
    QString edgeMark; // far edge beyond the picture, or the horizon; empty when none
    QPointF at(double x, double y) const { return {originX + x * scaleX, groundY - y * scaleY}; }
};

// The geometry of the scene for valid mounting input; captions are left to the caller.
// The colours are the set's; the level names are left to the caller too.
SideScene SideSceneFor(const Mounting::Camera& camera, const Mounting::Mount& mount,
                       const LevelSets::LevelSet& set);

namespace SidePainter {

QColor poleColor();
QColor personColor();
QColor groundColor();
QColor cameraColor();
QColor wedgeColor();

// Whether two scenes draw the same picture: everything it is drawn from is equal.
bool sameScene(const SideScene& a, const SideScene& b);

// How the scene is laid out in the area, its text set in the font given.
SideLayout layout(const SideScene& scene, const QRectF& area, const QFont& font);
// The picture over the whole area, its text in the font given.
void paint(QPainter& painter, const SideScene& scene, const QRectF& area, const QFont& font);

} // namespace SidePainter
