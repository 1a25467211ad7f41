// The plan scene's items: what the cameras see, each camera's symbol, the
// handle at its target, and the walls. They live in the scene's metres (y
// turned down); a drag on one asks the scene for the change, which makes it
// an undo step.
#pragma once

#include "render/planmarks.h"
#include "site/plangeometry.h"
#include "site/sitedocument.h"

#include <optional>
#include <QFont>
#include <QGraphicsItem>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>
#include <vector>

class PlanScene;

namespace PlanItems {

// The marks' sizes on screen, whatever the zoom.
inline const PlanMarks::Style ScreenMarks{};
// Walls are picked within this many screen pixels.
inline constexpr double WallPickPx = 8;

QPointF sceneOf(Site::PointM p);
Site::PointM metresOf(QPointF s);
// The site's metres to the scene's coordinates.
QTransform metresToScene();
// A region with its holes, and a wall's line, in the scene.
QPainterPath pathOf(const Site::Region& region);
QPainterPath wallPath(const Site::Wall& wall);

// Everything the cameras see, the blind zones' dashed outlines and the line
// from each camera to its target. Each camera's levels are painted opaque
// into a layer, lowest level first, so a place seen by several cameras
// keeps the highest level any of them meets; the layer is then laid over
// the drawing at the views' opacity, so overlaps never darken. This shows
// what the site's coverage holds without working out its unions for every
// frame of a drag.
//
// The layer is kept between frames at the device's resolution, with the
// lines in a second one: when one camera changes, only the pixels where it
// was and where it is now are painted again, from the cameras that reach
// them. A new transform or a new set of views paints them whole.
class CoverageItem : public QGraphicsItem {
public:
    // One camera's part, in scene coordinates.
    struct View {
        std::vector<QPainterPath> levels; // lowest level first
        QPainterPath blind;
        QLineF aim;
        QRectF bounds;
    };
    static View viewOf(const Site::Camera& camera, const Site::Footprint& footprint);

    CoverageItem();
    void setViews(std::vector<View> views, std::vector<QColor> colours);
    void setView(std::size_t row, View view);
    QRectF boundingRect() const override { return bounds_.adjusted(-1, -1, 1, 1); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override;

private:
    void paintLayers(const QTransform& world, const QRect& region);

    std::vector<View> views_;
    std::vector<QColor> colours_;
    QRectF bounds_;
    QImage fill_;  // the levels, opaque
    QImage lines_; // blind zones and aim lines
    QTransform layerWorld_;
    bool layersStale_ = true;
    QRectF dirty_; // where the layers are out of date, in scene coordinates
};

// A camera's symbol with its number, pointing along its pan, and its name
// where the scene places it.
class CameraItem : public QGraphicsItem {
public:
    CameraItem(PlanScene* scene, CameraId id);
    CameraId id() const { return id_; }
    // The camera and its number in the schedule.
    void show(const Site::Camera& camera, int number);
    // The name's box on screen, from the symbol's centre; leader: it stands away.
    void setLabel(const QRectF& box, bool leader);
    const QString& name() const { return name_; }
    QRectF labelBox() const { return labelRect_; }
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override;

private:
    PlanScene* scene_;
    CameraId id_;
    double panDeg_ = 0;
    QString name_;
    QString number_;
    QRectF labelRect_;
    bool leader_ = false;
    int gesture_ = 0;
    QPointF grab_;
};

// A camera's target, with its number: dragging it sets the pan and the
// distance along the ground.
class HandleItem : public QGraphicsItem {
public:
    HandleItem(PlanScene* scene, CameraId id);
    void show(const Site::Camera& camera, int number);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override;

private:
    PlanScene* scene_;
    CameraId id_;
    QString number_;
    int gesture_ = 0;
    QPointF grab_; // where the press fell, from the target
};

// A wall, picked within a few screen pixels whatever the zoom.
class WallItem : public QGraphicsItem {
public:
    WallItem(PlanScene* scene, int index);
    int index() const { return index_; }
    void show(const Site::Wall& wall);
    // The pick width follows the zoom, but only through zoomChanged: a
    // bounding rect that moved without telling the scene leaves it a stale entry.
    QRectF boundingRect() const override { return path_.boundingRect().adjusted(-pad_, -pad_, pad_, pad_); }
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    void zoomChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override;

private:
    double pickWidth() const;

    PlanScene* scene_;
    int index_;
    Site::Wall wall_;
    Site::Wall from_;
    QPainterPath path_;
    double pad_ = 0;
    QPointF pressed_;
    int gesture_ = 0;
};

} // namespace PlanItems
