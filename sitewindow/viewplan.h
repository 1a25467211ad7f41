// The site on its drawing. Each camera stands at its place with a handle at
// its target; dragging the one moves the camera, dragging the other aims it,
// and the arrow keys nudge it. What each camera sees is drawn as its exact
// footprint on the target plane, coloured by the level met and cut off by
// the walls; where views overlap, the highest level shows, once. The view
// pans, zooms around the pointer, and shows a scale bar; without a drawing
// it shows a grid of metres. Every change goes through the site's model as
// an undo step, so the schedule and the figures follow it live.
//
// Scene coordinates are the plan's metres with y turned down (x, -y), so
// the drawing's pixels and the site's metres share one frame.
#pragma once

#include "i18n/languages.h"
#include "site/plangeometry.h"
#include "site/sitedocument.h"

#include <functional>
#include <memory>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <vector>

class QGraphicsPathItem;
class QPainterPath;
class QGraphicsPixmapItem;
class QUndoStack;

namespace PlanItems {
class CameraItem;
class HandleItem;
class WallItem;
class CoverageItem;
} // namespace PlanItems

class ViewPlan : public QGraphicsView {
    Q_OBJECT

public:
    enum class Mode { Select, SetScale, DrawWall };
    // Arrow keys move a camera this far.
    static constexpr double NudgeM = 0.1;

    ViewPlan(SiteDocument* document, QUndoStack* undo, Language language, bool metric,
             QWidget* parent = nullptr);
    ~ViewPlan() override;

    void setLanguage(Language language);
    void setUnits(bool metric);
    bool metric() const { return metric_; }

    // The drawing under the site, in its own pixels (null: none, a grid).
    void setPlanImage(const QImage& image);
    const QImage& planImage() const { return image_; }
    // The drawing's extent in metres; none without a drawing.
    std::optional<Site::RectM> planExtent() const;

    // The cameras selected, in the site's order; shared with the schedule.
    std::vector<CameraId> selectedCameras() const;
    void setSelectedCameras(const std::vector<CameraId>& ids);
    // Selects one camera without scrolling to it.
    void selectOnly(CameraId id);

    // Walls picked on the plan; Delete takes them away with the cameras selected.
    bool hasSelectedWalls() const;
    void deleteSelectedWalls();

    Mode mode() const { return mode_; }
    // Whether a wall of that many corners may join those drawn.
    bool canAddWall(std::size_t corners = 2) const;
    void setMode(Mode mode);
    void fitPlan();

    const std::vector<Site::Footprint>& footprints() const { return footprints_; }
    const Site::Coverage& coverage() const { return coverage_; }
    double pixelsPerMetre() const;

    // What a drag does, one undo step per gesture (a new number per drag).
    void moveCamera(CameraId id, Site::PointM to, int gesture);
    void aimCamera(CameraId id, Site::PointM target, int gesture);
    void moveWall(int wall, Site::PointM by, const Site::Wall& from, int gesture);
    int newGesture() { return ++gesture_; }
    // A drag of the mouse: the areas of the coverage are worked out at its end.
    void beginDrag();
    void endDrag();

    // Where a point of the plan lands in the viewport, and back.
    QPoint viewportPointOf(Site::PointM metres) const;
    Site::PointM metresAt(QPoint viewportPoint) const;

signals:
    // The cameras selected on the plan changed.
    void camerasSelected(const std::vector<CameraId>& ids);
    // Set scale: two points of the drawing, in its pixels.
    void scaleMeasured(Site::PointM fromPx, Site::PointM toPx);
    void modeChanged(ViewPlan::Mode mode);
    void coverageChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildCameras();
    void refreshCamera(int row);
    void rebuildWalls();
    void refigureAll();
    void refigureRows(int first, int last);
    void updateCoverage(bool anew = true);
    void showCoverage();
    static std::vector<QPainterPath> pathsOf(const Site::Footprint& footprint);
    void placePlanImage();
    void updateSceneRect(bool force = false);
    void zoomBy(double factor);
    void finishWall();
    void nudge(double dx, double dy, bool repeat);
    void selectionFromScene();
    void select(const std::vector<CameraId>& ids);
    QString cameraName(int row) const;

    SiteDocument* model_;
    QUndoStack* undo_;
    Language language_;
    bool metric_;
    QImage image_;
    Mode mode_ = Mode::Select;
    int gesture_ = 0;
    int nudgeGesture_ = 0;
    bool syncing_ = false;
    bool fitPending_ = true;

    QGraphicsScene* scene_;
    std::vector<QPixmap> planLevels_; // the drawing, then copies halved in turn
    QRectF planRect_;                 // where it lies in the scene; empty: no drawing
    PlanItems::CoverageItem* coverageItem_ = nullptr;
    std::vector<PlanItems::CameraItem*> cameras_;
    std::vector<PlanItems::HandleItem*> handles_;
    std::vector<PlanItems::WallItem*> walls_;
    QGraphicsPathItem* sketch_ = nullptr; // the wall or scale line being drawn
    std::vector<Site::PointM> sketchPoints_;

    std::vector<Site::Footprint> footprints_;
    std::vector<std::vector<QPainterPath>> cameraPaths_; // each camera's levels, in scene coordinates
    bool dragging_ = false;
    bool coverageStale_ = false;
    std::unique_ptr<Site::CoverageCache> cache_;
    Site::Coverage coverage_;
};
