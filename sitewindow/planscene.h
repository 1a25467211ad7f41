// The site on its drawing, as a scene: each camera stands at its place with
// a handle at its target, the walls lie where they were drawn, and what each
// camera sees is its exact footprint on the target plane, coloured by the
// level met and cut off by the walls. The scene owns these items and the
// tools that act on them: picking and dragging, drawing a wall, measuring
// the scale. Every change goes through the site's document as an undo step,
// so the schedule and the figures follow it live.
//
// Scene coordinates are the plan's metres with y turned down (x, -y), so
// the drawing's pixels and the site's metres share one frame.
#pragma once

#include "i18n/languages.h"
#include "site/plangeometry.h"
#include "site/sitedocument.h"

#include <memory>
#include <optional>
#include <QGraphicsScene>
#include <QPainterPath>
#include <vector>

class QGraphicsPathItem;
class QTimer;
class QUndoStack;

namespace PlanItems {
class CameraItem;
class HandleItem;
class WallItem;
class CoverageItem;
} // namespace PlanItems

class PlanScene : public QGraphicsScene {
    Q_OBJECT

public:
    enum class Mode { Select, SetScale, DrawWall };
    // Arrow keys move a camera this far.
    static constexpr double NudgeM = 0.1;
    // A wall's corner placed this near (in the view's pixels) to a wall's end
    // lands on it.
    static constexpr double SnapPx = 8;

    PlanScene(SiteDocument* document, QUndoStack* undo, Language language, QObject* parent = nullptr);
    ~PlanScene() override;

    void setLanguage(Language language) { language_ = language; }

    // The drawing's size in its pixels (empty: none); the floor's plan places it.
    void setPlanSize(QSize size);
    // Where the drawing lies in the scene; empty without one.
    QRectF planRect() const { return planRect_; }
    std::optional<Site::RectM> planExtent() const;
    // What the site draws without its drawing: views, cameras and walls.
    QRectF drawnRect() const;

    // The view's scale and its screen's pixel ratio, for what keeps its size on screen.
    void setZoom(double pixelsPerMetre, double devicePixelRatio);
    double pixelsPerMetre() const { return pixelsPerMetre_; }
    double devicePixelRatio() const { return ratio_; }

    // The cameras selected, in the site's order; shared with the schedule.
    std::vector<CameraId> selectedCameras() const;
    // False when they were selected already; `tell` emits camerasSelected.
    bool setSelectedCameras(const std::vector<CameraId>& ids, bool tell = true);
    void selectOnly(CameraId id);
    const PlanItems::CameraItem* cameraItem(CameraId id) const;
    const PlanItems::HandleItem* handleItem(CameraId id) const;
    // The names placed anew now rather than once the window is idle.
    void placeLabelsNow();

    bool hasSelectedWalls() const;
    void deleteSelectedWalls();

    Mode mode() const { return mode_; }
    bool canAddWall(std::size_t corners = 2) const;
    void setMode(Mode mode);

    const std::vector<Site::Footprint>& footprints() const { return footprints_; }
    // The areas each level covers; worked out when first asked for after a
    // change, so a site opens without waiting for the unions of its views.
    const Site::Coverage& coverage() const;

    void moveCamera(CameraId id, Site::PointM to, int gesture);
    void aimCamera(CameraId id, Site::PointM target, int gesture);
    void moveWall(int wall, Site::PointM by, const Site::Wall& from, int gesture);
    int newGesture() { return ++gesture_; }
    void beginDrag();
    void endDrag();

signals:
    void camerasSelected(const std::vector<CameraId>& ids);
    void scaleMeasured(Site::PointM fromPx, Site::PointM toPx);
    void modeChanged(PlanScene::Mode mode);
    void coverageChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placePlan();
    void rebuildCameras();
    void refreshCamera(int row);
    void rebuildWalls();
    void refigureAll();
    void refigureRows(int first, int last);
    void updateCoverage(bool anew = true);
    void coverageMoved();
    void placeLabels();
    void showCoverage();
    void updateSceneRect(bool force = false);
    void finishWall();
    // Where a click or the pointer at `scenePos` puts the next corner: on a
    // wall's end within reach, else along 0°, 45° or 90° from the last
    // corner while Shift is held.
    Site::PointM cornerAt(QPointF scenePos, Qt::KeyboardModifiers modifiers) const;
    void dropSketch();
    void nudge(double dx, double dy, bool repeat);
    void selectionFromScene();
    void select(const std::vector<CameraId>& ids);
    void sketchTo(Site::PointM next);

    SiteDocument* model_;
    QUndoStack* undo_;
    Language language_;
    Mode mode_ = Mode::Select;
    int gesture_ = 0;
    int nudgeGesture_ = 0;
    bool syncing_ = false;
    double pixelsPerMetre_ = 20;
    double ratio_ = 1;

    QSize planSize_;
    QRectF planRect_;
    PlanItems::CoverageItem* coverageItem_ = nullptr;
    std::vector<PlanItems::CameraItem*> cameras_;
    std::vector<PlanItems::HandleItem*> handles_;
    std::vector<PlanItems::WallItem*> walls_;
    bool resizingRect_ = false;           // the scene rect is being changed
    QGraphicsPathItem* sketch_ = nullptr; // the wall or scale line being drawn
    std::vector<Site::PointM> sketchPoints_;

    std::vector<Site::Footprint> footprints_;
    bool dragging_ = false;
    bool coverageStale_ = false;
    std::unique_ptr<Site::CoverageCache> cache_;
    mutable Site::Coverage coverage_;
    mutable bool coverageDue_ = false; // coverage_ is behind the cache
    QTimer* coverageTold_;             // tells the listeners once the window is idle
    QTimer* labelsDue_;                // places the names once the window is idle
};
