#include "sitewindow/viewplan.h"

#include "core/units.h"
#include "i18n/plancaptions.h"
#include "render/planpainter.h"
#include "sitewindow/planitems.h"

#include <algorithm>
#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

constexpr double MinPixelsPerMetre = Site::PlanView::MinPxPerM;
constexpr double MaxPixelsPerMetre = Site::PlanView::MaxPxPerM;
// An item dragged within this many pixels of the view's edge scrolls it, by
// up to EdgeStepPx every EdgeTickMs: slow enough to stop where wanted.
constexpr int EdgePx = 24;
constexpr int EdgeStepPx = 10;
constexpr int EdgeTickMs = 30;

// How far past an edge zone the pointer is, as a step: 0 inside, growing to
// EdgeStepPx at the edge and beyond.
int edgeStep(int pos, int length) {
    const int into = pos < EdgePx ? pos - EdgePx : pos > length - EdgePx ? pos - (length - EdgePx) : 0;
    return std::clamp(into * EdgeStepPx / EdgePx, -EdgeStepPx, EdgeStepPx);
}

} // namespace

ViewPlan::ViewPlan(SiteDocument* document, QUndoStack* undo, Language language, bool metric, QWidget* parent)
    : QGraphicsView(parent), scene_(new PlanScene(document, undo, language, this)), metric_(metric),
      detail_(new PlanDetail(this)) {
    setObjectName(QStringLiteral("ViewPlan"));
    setScene(scene_);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The view places itself (lookAt): Qt's anchors would move it through a
    // scroll range that is not yet the new one.
    setTransformationAnchor(NoAnchor);
    setResizeAnchor(NoAnchor);
    // The range always holds a viewport's room around what is shown, so the
    // bars are always there: one coming and going would resize the view.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setDragMode(ScrollHandDrag);
    setFocusPolicy(Qt::StrongFocus);
    setViewportUpdateMode(SmartViewportUpdate);
    // The drawing and the grid are drawn once per zoom and scroll, not for
    // every frame of a drag.
    setCacheMode(CacheBackground);
    setMouseTracking(true);
    setBackgroundBrush(Qt::white);
    // A start that shows some 40 m across.
    setTransform(QTransform::fromScale(20, 20));
    zoomChanged();
    edgeScroll_ = new QTimer(this);
    edgeScroll_->setInterval(EdgeTickMs);
    connect(edgeScroll_, &QTimer::timeout, this, &ViewPlan::edgeScrollStep);
    connect(scene_, &QGraphicsScene::sceneRectChanged, this, [this] { updateRange(); });

    connect(document, &SiteDocument::planChanged, this, [this] {
        resetCachedContent();
        viewport()->update();
    });
    connect(document, &SiteDocument::reset, this, [this] {
        resetCachedContent();
        viewport()->update();
    });
    connect(detail_, &PlanDetail::arrived, this, [this] {
        resetCachedContent();
        viewport()->update();
    });
    connect(scene_, &PlanScene::camerasSelected, this, &ViewPlan::camerasSelected);
    connect(scene_, &PlanScene::scaleMeasured, this, &ViewPlan::scaleMeasured);
    connect(scene_, &PlanScene::coverageChanged, this, &ViewPlan::coverageChanged);
    connect(scene_, &PlanScene::modeChanged, this, &ViewPlan::showMode);
    setLanguage(language);
}

ViewPlan::~ViewPlan() {
    // The items call back into the scene while it goes; it tells no one.
    disconnect(scene_, nullptr, this, nullptr);
}

void ViewPlan::setLanguage(Language language) {
    scene_->setLanguage(language);
    setAccessibleName(PlanCaptionText(PlanCaption::AccPlan, language));
    viewport()->update();
}

void ViewPlan::setUnits(bool metric) {
    metric_ = metric;
    viewport()->update();
}

void ViewPlan::showMode(Mode mode) {
    setDragMode(mode == Mode::Select ? ScrollHandDrag : NoDrag);
    viewport()->setCursor(mode == Mode::Select ? Qt::OpenHandCursor : Qt::CrossCursor);
    if (mode == Mode::Select) viewport()->unsetCursor();
    emit modeChanged(mode);
}

void ViewPlan::setPlanImage(const QImage& image, const QString& svgPath) {
    image_ = image;
    detail_->setDrawing(svgPath, image.size());
    // Halved copies, so that a view of the whole drawing scales a small
    // picture instead of a large one.
    planLevels_.clear();
    if (!image_.isNull()) {
        QImage level = image_;
        planLevels_.push_back(QPixmap::fromImage(level));
        while (std::max(level.width(), level.height()) > 1024) {
            level = level.scaled(level.width() / 2, level.height() / 2, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
            planLevels_.push_back(QPixmap::fromImage(level));
        }
    }
    scene_->setPlanSize(image_.size());
    resetCachedContent();
    viewport()->update();
}

void ViewPlan::setSelectedCameras(const std::vector<CameraId>& ids) {
    if (ids == scene_->selectedCameras()) return;
    // Brought into view before the window hears of it; one in view stays where it is.
    scene_->setSelectedCameras(ids, false);
    if (ids.size() == 1 && pending_ == Pending::None)
        if (const QGraphicsItem* item = scene_->cameraItem(ids.front())) {
            if (!shownRect().contains(item->pos())) lookAt(item->pos(), pixelsPerMetre());
        }
    emit camerasSelected(scene_->selectedCameras());
}

double ViewPlan::pixelsPerMetre() const {
    return transform().m11();
}

void ViewPlan::zoomChanged() {
    resetCachedContent();
    scene_->setZoom(pixelsPerMetre(), devicePixelRatioF());
}

void ViewPlan::zoomBy(double factor, QPointF atViewport) {
    const double now = pixelsPerMetre();
    const double to = std::clamp(now * factor, MinPixelsPerMetre, MaxPixelsPerMetre);
    if (to == now) return;
    // The point under the pointer stays under it.
    const QPointF under = shownRect().topLeft() + atViewport / now;
    const QPointF middle = QRectF(viewport()->rect()).center();
    lookAt(under + (middle - atViewport) / to, to);
}

QRectF ViewPlan::shownRect() const {
    // The transform is a plain scale and the range always wider than the
    // viewport: a bar's value is the scene's edge in view, in pixels.
    const double scale = pixelsPerMetre();
    return {horizontalScrollBar()->value() / scale, verticalScrollBar()->value() / scale,
            viewport()->width() / scale, viewport()->height() / scale};
}

void ViewPlan::updateRange(const QRectF& shown) {
    const double scale = pixelsPerMetre();
    const QSizeF room(viewport()->width() / scale, viewport()->height() / scale);
    QRectF range = scene_->sceneRect() | (shown.isNull() ? shownRect() : shown);
    range.adjust(-room.width(), -room.height(), room.width(), room.height());
    if (range == sceneRect()) return;
    // The bars keep their values, which the new range holds: the same part
    // of the plan stays in view, to the pixel.
    const QScopedValueRollback keep(looking_, true);
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    setSceneRect(range);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

void ViewPlan::lookAt(QPointF centre, double pixelsPerMetre) {
    const double scale = std::clamp(pixelsPerMetre, MinPixelsPerMetre, MaxPixelsPerMetre);
    {
        const QScopedValueRollback keep(looking_, true);
        if (scale != this->pixelsPerMetre()) setTransform(QTransform::fromScale(scale, scale));
        const QSizeF size(viewport()->width() / scale, viewport()->height() / scale);
        const QRectF shown(centre - QPointF(size.width(), size.height()) / 2, size);
        updateRange(shown);
        horizontalScrollBar()->setValue(int(std::lround(shown.left() * scale)));
        verticalScrollBar()->setValue(int(std::lround(shown.top() * scale)));
    }
    centre_ = centre;
    zoomChanged();
}

std::optional<Site::PlanView> ViewPlan::place() const {
    if (pending_ == Pending::Fit) return std::nullopt;
    const QPointF centre = pending_ == Pending::Place
                               ? PlanItems::sceneOf({pendingPlace_.centreXM, pendingPlace_.centreYM})
                               : centre_;
    const Site::PointM m = PlanItems::metresOf(centre);
    return Site::PlanView{m.x, m.y, pending_ == Pending::Place ? pendingPlace_.pxPerM : pixelsPerMetre()};
}

void ViewPlan::showPlace(const Site::PlanView& place) {
    if (!(place.pxPerM >= MinPixelsPerMetre && place.pxPerM <= MaxPixelsPerMetre) ||
        !std::isfinite(place.centreXM) || !std::isfinite(place.centreYM)) {
        fitPlan();
        return;
    }
    if (!isVisible()) {
        pending_ = Pending::Place;
        pendingPlace_ = place;
        return;
    }
    pending_ = Pending::None;
    lookAt(PlanItems::sceneOf({place.centreXM, place.centreYM}), place.pxPerM);
}

void ViewPlan::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    if (pending_ == Pending::Fit)
        fitPlan();
    else if (pending_ == Pending::Place)
        showPlace(pendingPlace_);
}

void ViewPlan::resizeEvent(QResizeEvent* event) {
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QGraphicsView::resizeEvent(event);
    stayOnScreen(scrolled);
}

void ViewPlan::moveEvent(QMoveEvent* event) {
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QGraphicsView::moveEvent(event);
    stayOnScreen(scrolled);
}

void ViewPlan::stayOnScreen(QPoint scrolled) {
    // The panes around the view change (a split dragged, the legend grown):
    // the plan stays where it lies in the window, and the view's edges move over it.
    const QPoint at = viewport()->mapTo(window(), QPoint());
    const QPoint by = placedAt_ ? at - *placedAt_ : QPoint();
    placedAt_ = at;
    if (pending_ != Pending::None) return;
    // In whole pixels, as the bars count: no rounding can creep in.
    const double scale = pixelsPerMetre();
    const QPoint to = scrolled + by;
    {
        const QScopedValueRollback keep(looking_, true);
        updateRange(QRectF(QPointF(to) / scale, QSizeF(viewport()->size()) / scale));
        horizontalScrollBar()->setValue(to.x());
        verticalScrollBar()->setValue(to.y());
    }
    centre_ = shownRect().center();
}

void ViewPlan::scrollContentsBy(int dx, int dy) {
    QGraphicsView::scrollContentsBy(dx, dy);
    if (looking_) return;
    centre_ = shownRect().center();
}

void ViewPlan::fitPlan() {
    // Hidden, the view has no size to fit: it fits when shown.
    if (!isVisible()) {
        pending_ = Pending::Fit;
        return;
    }
    pending_ = Pending::None;
    QRectF rect = scene_->planRect();
    if (rect.isEmpty()) rect = scene_->drawnRect().adjusted(-2, -2, 2, 2);
    if (rect.width() < 1e-3 && rect.height() < 1e-3) rect = QRectF(-20, -20, 40, 40);
    // The whole rect inside the viewport, with a few pixels to spare.
    const QSizeF inside = QSizeF(viewport()->size()) - QSizeF(8, 8);
    const double scale = std::min(inside.width() / std::max(rect.width(), 1e-9),
                                  inside.height() / std::max(rect.height(), 1e-9));
    lookAt(rect.center(), scale);
}

QPoint ViewPlan::viewportPointOf(Site::PointM metres) const {
    return mapFromScene(PlanItems::sceneOf(metres));
}

Site::PointM ViewPlan::metresAt(QPoint viewportPoint) const {
    return PlanItems::metresOf(mapToScene(viewportPoint));
}

void ViewPlan::mouseMoveEvent(QMouseEvent* event) {
    QGraphicsView::mouseMoveEvent(event);
    // Only an item held by the pointer takes the view along: a drag of empty
    // space pans it, and the pointer leaving the view does nothing.
    const bool holding = (event->buttons() & Qt::LeftButton) && scene_->mouseGrabberItem();
    const QPoint at = event->position().toPoint();
    edgeStep_ = holding
                    ? QPoint(edgeStep(at.x(), viewport()->width()), edgeStep(at.y(), viewport()->height()))
                    : QPoint();
    if (edgeStep_.isNull())
        edgeScroll_->stop();
    else if (!edgeScroll_->isActive())
        edgeScroll_->start();
}

void ViewPlan::mouseReleaseEvent(QMouseEvent* event) {
    edgeScroll_->stop();
    edgeStep_ = QPoint();
    QGraphicsView::mouseReleaseEvent(event);
}

void ViewPlan::edgeScrollStep() {
    if (edgeStep_.isNull() || !scene_->mouseGrabberItem()) {
        edgeScroll_->stop();
        return;
    }
    // Scrolling replays the pointer's last move to the item, which so stays under it.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + edgeStep_.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + edgeStep_.y());
}

void ViewPlan::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // One notch of a wheel (120) zooms by a fifth, around the pointer.
    zoomBy(std::pow(1.2, delta / 120.0), event->position());
    event->accept();
}
void ViewPlan::drawBackground(QPainter* painter, const QRectF& rect) {
    QGraphicsView::drawBackground(painter, rect);
    if (!scene_->planRect().isEmpty() && !planLevels_.empty()) {
        // The smallest copy that still has a pixel for each pixel of the screen.
        const double shown = scene_->planRect().width() * pixelsPerMetre() * devicePixelRatioF();
        std::size_t level = 0;
        while (level + 1 < planLevels_.size() && planLevels_[level + 1].width() >= shown)
            ++level;
        const QPixmap& picture = planLevels_[level];
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(scene_->planRect(), picture, QRectF(picture.rect()));
        // Over it, an SVG drawn again for the zoom; the part in view, in the drawing's pixels.
        const QRectF plan = scene_->planRect();
        const QRectF inView = mapToScene(viewport()->rect()).boundingRect();
        const double perPixel = plan.width() / image_.width();
        detail_->paint(*painter, plan, shown / image_.width(),
                       QRectF((inView.left() - plan.left()) / perPixel,
                              (inView.top() - plan.top()) / perPixel, inView.width() / perPixel,
                              inView.height() / perPixel));
        return;
    }
    // A grid of metres, thinned to tens and hundreds as the view zooms out,
    // drawn in the device's pixels as the exports draw theirs.
    const QTransform toDevice = PlanItems::metresToScene() * painter->worldTransform();
    painter->save();
    painter->resetTransform();
    PlanPainter::paintZoomedGrid(*painter, QRectF(rect.left(), -rect.bottom(), rect.width(), rect.height()),
                                 toDevice, pixelsPerMetre());
    painter->restore();
}

void ViewPlan::drawForeground(QPainter* painter, const QRectF&) {
    // The scale bar, in the units shown: the longest round length that fits
    // in about a sixth of the view.
    painter->save();
    painter->resetTransform();
    const double unitM = metric_ ? 1.0 : Units::MetresPerFoot;
    const double pxPerUnit = pixelsPerMetre() * unitM;
    const double length = PlanPainter::scaleBarLength(std::max(60.0, viewport()->width() / 6.0) / pxPerUnit);
    const double barPx = length * pxPerUnit;
    const QString label = PlanPainter::scaleBarLabel(length, metric_);
    const QFontMetrics metrics(font());
    const QRectF box(10, viewport()->height() - 14 - metrics.height() - 10, barPx + 16,
                     metrics.height() + 18);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(255, 255, 255, 210));
    painter->drawRoundedRect(box, 3, 3);
    painter->setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
    const double y = box.bottom() - 6;
    painter->drawLine(QPointF(box.left() + 8, y), QPointF(box.left() + 8 + barPx, y));
    painter->drawLine(QPointF(box.left() + 8, y - 5), QPointF(box.left() + 8, y));
    painter->drawLine(QPointF(box.left() + 8 + barPx, y - 5), QPointF(box.left() + 8 + barPx, y));
    painter->setPen(QColor(0x20, 0x20, 0x20));
    painter->drawText(QRectF(box.left() + 8, box.top() + 2, barPx, metrics.height()), Qt::AlignLeft, label);
    painter->restore();
}
