#include "sitewindow/viewplan.h"

#include "core/units.h"
#include "i18n/plancaptions.h"
#include "render/planpainter.h"
#include "sitewindow/planitems.h"

#include <algorithm>
#include <cmath>
#include <QPainter>
#include <QWheelEvent>

namespace {

constexpr double MinPixelsPerMetre = 0.02;
constexpr double MaxPixelsPerMetre = 2000;

} // namespace

ViewPlan::ViewPlan(SiteDocument* document, QUndoStack* undo, Language language, bool metric, QWidget* parent)
    : QGraphicsView(parent), scene_(new PlanScene(document, undo, language, this)), metric_(metric),
      detail_(new PlanDetail(this)) {
    setObjectName(QStringLiteral("ViewPlan"));
    setScene(scene_);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setTransformationAnchor(AnchorUnderMouse);
    setResizeAnchor(AnchorViewCenter);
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
    // Scrolled to before the window hears of it.
    scene_->setSelectedCameras(ids, false);
    if (ids.size() == 1)
        if (const QGraphicsItem* item = scene_->cameraItem(ids.front())) ensureVisible(item, 40, 40);
    emit camerasSelected(scene_->selectedCameras());
}

double ViewPlan::pixelsPerMetre() const {
    return transform().m11();
}

void ViewPlan::zoomChanged() {
    resetCachedContent();
    scene_->setZoom(pixelsPerMetre(), devicePixelRatioF());
}

void ViewPlan::zoomBy(double factor) {
    const double now = pixelsPerMetre();
    const double to = std::clamp(now * factor, MinPixelsPerMetre, MaxPixelsPerMetre);
    if (to == now) return;
    scale(to / now, to / now);
    zoomChanged();
}

void ViewPlan::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    if (fitPending_) fitPlan();
}

void ViewPlan::fitPlan() {
    // Hidden, the view has no size to fit: it fits when shown.
    fitPending_ = !isVisible();
    if (fitPending_) return;
    QRectF rect = scene_->planRect();
    if (rect.isEmpty()) rect = scene_->drawnRect().adjusted(-2, -2, 2, 2);
    if (rect.width() < 1e-3 && rect.height() < 1e-3) rect = QRectF(-20, -20, 40, 40);
    fitInView(rect, Qt::KeepAspectRatio);
    const double now = pixelsPerMetre();
    const double clamped = std::clamp(now, MinPixelsPerMetre, MaxPixelsPerMetre);
    if (clamped != now) scale(clamped / now, clamped / now);
    zoomChanged();
}

QPoint ViewPlan::viewportPointOf(Site::PointM metres) const {
    return mapFromScene(PlanItems::sceneOf(metres));
}

Site::PointM ViewPlan::metresAt(QPoint viewportPoint) const {
    return PlanItems::metresOf(mapToScene(viewportPoint));
}

void ViewPlan::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // One notch of a wheel (120) zooms by a fifth.
    zoomBy(std::pow(1.2, delta / 120.0));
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
