// The site on its drawing, in a view that pans, zooms around the pointer,
// and shows a scale bar; without a drawing it shows a grid of metres. What
// lies on the drawing, and the tools that act on it, are the scene's
// (sitewindow/planscene.h); the view draws the drawing beneath them and the
// scale bar above, and hands the window's requests on to the scene.
//
// What the view shows moves only when the user moves it (the wheel, a drag
// of empty space, Fit plan, the scroll bars, the keys), or when an item
// dragged against its edge takes it along. The scroll range is the view's
// own: the scene's rect with what is shown and a viewport's room around it,
// so that a scene growing or shrinking under a drag never moves the plan
// under the pointer.
#pragma once

#include "i18n/languages.h"
#include "site/plangeometry.h"
#include "site/sitedocument.h"
#include "sitewindow/plandetail.h"
#include "sitewindow/planscene.h"

#include <optional>
#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <vector>

class QTimer;
class QUndoStack;

class ViewPlan : public QGraphicsView {
    Q_OBJECT

public:
    using Mode = PlanScene::Mode;
    static constexpr double NudgeM = PlanScene::NudgeM;

    ViewPlan(SiteDocument* document, QUndoStack* undo, Language language, bool metric,
             QWidget* parent = nullptr);
    ~ViewPlan() override;

    PlanScene* planScene() const { return scene_; }

    void setLanguage(Language language);
    void setUnits(bool metric);
    bool metric() const { return metric_; }

    // The drawing under the site, in its own pixels (null: none, a grid);
    // an SVG's file, when it is one, is drawn again sharp as the view zooms in.
    void setPlanImage(const QImage& image, const QString& svgPath = QString());
    PlanDetail* planDetail() const { return detail_; }
    const QImage& planImage() const { return image_; }
    // The drawing's extent in metres; none without a drawing.
    std::optional<Site::RectM> planExtent() const { return scene_->planExtent(); }

    // The cameras selected, in the site's order; shared with the schedule.
    std::vector<CameraId> selectedCameras() const { return scene_->selectedCameras(); }
    // One camera selected from elsewhere is brought into view when it lies outside it.
    void setSelectedCameras(const std::vector<CameraId>& ids);
    // Selects one camera without scrolling to it.
    void selectOnly(CameraId id) { scene_->selectOnly(id); }

    // Walls picked on the plan; Delete takes them away with the cameras selected.
    bool hasSelectedWalls() const { return scene_->hasSelectedWalls(); }
    void deleteSelectedWalls() { scene_->deleteSelectedWalls(); }

    Mode mode() const { return scene_->mode(); }
    // Whether a wall of that many corners may join those drawn.
    bool canAddWall(std::size_t corners = 2) const { return scene_->canAddWall(corners); }
    void setMode(Mode mode) { scene_->setMode(mode); }
    // The drawing (or, without one, what the site draws) whole in the view;
    // a view not shown yet fits when it is.
    void fitPlan();
    // Where the view looks: the plan's point at its centre and its zoom;
    // none while a fit waits for the view to be shown.
    std::optional<Site::PlanView> place() const;
    // Looks there (once shown, for a view not shown yet); a zoom out of
    // bounds fits the plan instead.
    void showPlace(const Site::PlanView& place);

    const std::vector<Site::Footprint>& footprints() const { return scene_->footprints(); }
    const Site::Coverage& coverage() const { return scene_->coverage(); }
    double pixelsPerMetre() const;

    // What a drag does, one undo step per gesture (a new number per drag).
    void moveCamera(CameraId id, Site::PointM to, int gesture) { scene_->moveCamera(id, to, gesture); }
    void aimCamera(CameraId id, Site::PointM target, int gesture) { scene_->aimCamera(id, target, gesture); }
    void moveWall(int wall, Site::PointM by, const Site::Wall& from, int gesture) {
        scene_->moveWall(wall, by, from, gesture);
    }
    int newGesture() { return scene_->newGesture(); }
    // A drag of the mouse: the areas of the coverage are worked out at its end.
    void beginDrag() { scene_->beginDrag(); }
    void endDrag() { scene_->endDrag(); }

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
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void zoomBy(double factor, QPointF atViewport);
    void zoomChanged();
    void showMode(Mode mode);
    // The zoom, with the scene's point `centre` at the middle of the viewport.
    void lookAt(QPointF centre, double pixelsPerMetre);
    // The scroll range anew, taking in `shown` too; what is shown stays put.
    void updateRange(const QRectF& shown = QRectF());
    QRectF shownRect() const;
    // After a resize or a move: the plan kept in place in the window, from
    // the scroll bars' values before.
    void stayOnScreen(QPoint scrolled);
    // An item dragged near the edge scrolls the view a step at a time.
    void edgeScrollStep();

    PlanScene* scene_;
    bool metric_;
    QImage image_;
    enum class Pending { None, Fit, Place };
    Pending pending_ = Pending::Fit; // what to show once the view has a size
    Site::PlanView pendingPlace_;
    QPointF centre_;                 // the scene's point at the middle of the viewport
    bool looking_ = false;           // lookAt or updateRange is moving the scroll bars
    std::optional<QPoint> placedAt_; // the viewport's place in the window, as last laid out
    QTimer* edgeScroll_;
    QPoint edgeStep_;                 // pixels a step, while an item is dragged near the edge
    std::vector<QPixmap> planLevels_; // the drawing, then copies halved in turn
    PlanDetail* detail_;
};
