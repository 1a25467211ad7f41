#include "sitewindow/planitems.h"

#include "render/planpainter.h"
#include "sitewindow/planscene.h"

#include <algorithm>
#include <cmath>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QStyleOptionGraphicsItem>

namespace PlanItems {

namespace {

using PlanPainter::ViewOpacity;
using PlanPainter::WallRgb;
using PlanPainter::WallWidthPx;

// A left press picks the item (Ctrl adds it to the selection or takes it
// out); any other button is left to the view.
bool pickOnPress(QGraphicsItem* item, QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return false;
    }
    if (!(event->modifiers() & Qt::ControlModifier)) {
        if (!item->isSelected()) item->scene()->clearSelection();
        item->setSelected(true);
    } else {
        item->setSelected(!item->isSelected());
    }
    return true;
}

} // namespace

QPointF sceneOf(Site::PointM p) {
    return {p.x, -p.y};
}

Site::PointM metresOf(QPointF s) {
    return {s.x(), -s.y()};
}

QTransform metresToScene() {
    return QTransform::fromScale(1, -1);
}

// The scene draws its shapes as the exports do, through the plan's painter.
QPainterPath pathOf(const Site::Region& region) {
    return PlanPainter::pathOf(region, metresToScene());
}

QPainterPath wallPath(const Site::Wall& wall) {
    return PlanPainter::wallPath(wall, metresToScene());
}

CoverageItem::CoverageItem() {
    setFlag(ItemUsesExtendedStyleOption);
}

void CoverageItem::setContent(const std::vector<std::vector<QPainterPath>>* cameras,
                              std::vector<QColor> colours, QPainterPath blind, QPainterPath aims) {
    prepareGeometryChange();
    cameras_ = cameras;
    colours_ = std::move(colours);
    blind_ = std::move(blind);
    aims_ = std::move(aims);
    bounds_ = blind_.boundingRect() | aims_.boundingRect();
    for (const auto& levels : *cameras_)
        for (const QPainterPath& p : levels)
            bounds_ |= p.boundingRect();
    update();
}

void CoverageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    const QTransform world = painter->worldTransform();
    const QRect onDevice =
        world.mapRect(option->exposedRect)
            .toAlignedRect()
            .intersected(QRect(0, 0, painter->device()->width(), painter->device()->height()));
    if (cameras_ && !onDevice.isEmpty()) {
        const qreal ratio = painter->device()->devicePixelRatioF();
        QImage layer(onDevice.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        QPainter into(&layer);
        into.setRenderHint(QPainter::Antialiasing);
        into.setTransform(world * QTransform::fromTranslate(-onDevice.x(), -onDevice.y()));
        into.setPen(Qt::NoPen);
        for (std::size_t level = 0; level < colours_.size(); ++level) {
            into.setBrush(colours_[level]);
            for (const auto& levels : *cameras_)
                if (level < levels.size() && !levels[level].isEmpty()) into.drawPath(levels[level]);
        }
        into.end();
        painter->save();
        painter->resetTransform();
        painter->setOpacity(ViewOpacity);
        painter->drawImage(onDevice.topLeft(), layer);
        painter->restore();
    }
    painter->setBrush(Qt::NoBrush);
    QPen dashed(QColor::fromRgb(PlanPainter::BlindZoneRgb), 1.5, Qt::DashLine);
    dashed.setCosmetic(true);
    painter->setPen(dashed);
    painter->drawPath(blind_);
    QPen aim(QColor(0x20, 0x20, 0x20, 160), 1, Qt::DotLine);
    aim.setCosmetic(true);
    painter->setPen(aim);
    painter->drawPath(aims_);
}

CameraItem::CameraItem(PlanScene* scene, CameraId id) : scene_(scene), id_(id) {
    setFlags(ItemIgnoresTransformations | ItemIsSelectable);
    setZValue(3);
    setCursor(Qt::SizeAllCursor);
}

void CameraItem::show(const Site::Camera& camera) {
    prepareGeometryChange();
    setPos(sceneOf({camera.xM, camera.yM}));
    panDeg_ = camera.panDeg;
    if (camera.name != name_ || label_.isNull()) {
        name_ = camera.name;
        makeLabel();
    }
    setToolTip(name_);
    update();
}

QRectF CameraItem::boundingRect() const {
    return QRectF(-SymbolRadius - 3, -SymbolRadius - 3, 2 * SymbolRadius + 6, 2 * SymbolRadius + 6) |
           labelRect_;
}

QPainterPath CameraItem::shape() const {
    QPainterPath path;
    path.addEllipse(QPointF(), SymbolRadius + 2, SymbolRadius + 2);
    return path;
}

void CameraItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    if (isSelected()) {
        painter->setPen(QPen(QColor::fromRgb(PlanPainter::SelectedRgb), 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QPointF(), SymbolRadius + 1.5, SymbolRadius + 1.5);
    }
    painter->setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
    painter->setBrush(Qt::white);
    painter->drawEllipse(QPointF(), SymbolRadius, SymbolRadius);
    // The lens, along the pan (y turned down on screen).
    painter->save();
    painter->rotate(-panDeg_);
    painter->setBrush(QColor(0x20, 0x20, 0x20));
    painter->drawPolygon(QPolygonF({QPointF(SymbolRadius + 1, 0), QPointF(-3, -5), QPointF(-3, 5)}));
    painter->restore();
    painter->drawPixmap(labelRect_.topLeft(), label_);
}

void CameraItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!pickOnPress(this, event)) return;
    gesture_ = scene_->newGesture();
    grab_ = event->scenePos() - pos();
    scene_->beginDrag();
    event->accept();
}

void CameraItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (gesture_ == 0) return;
    scene_->moveCamera(id_, metresOf(event->scenePos() - grab_), gesture_);
}

void CameraItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
    gesture_ = 0;
    scene_->endDrag();
}

void CameraItem::makeLabel() {
    const QFontMetricsF metrics(font_);
    const double ratio = std::max(1.0, scene_->devicePixelRatio());
    labelRect_ = QRectF(SymbolRadius + 2, -metrics.height() / 2 - 2, metrics.horizontalAdvance(name_) + 6,
                        metrics.height() + 4);
    QPixmap label((labelRect_.size() * ratio).toSize());
    label.setDevicePixelRatio(ratio);
    label.fill(Qt::transparent);
    QPainter painter(&label);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath text;
    text.addText(3, 2 + metrics.ascent(), font_, name_);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(text);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x10, 0x10, 0x10));
    painter.drawPath(text);
    label_ = label;
}

HandleItem::HandleItem(PlanScene* scene, CameraId id) : scene_(scene), id_(id) {
    setFlags(ItemIgnoresTransformations);
    setZValue(4);
    setCursor(Qt::CrossCursor);
}

void HandleItem::show(const Site::Camera& camera) {
    setPos(sceneOf(Site::targetOf(camera)));
}

QRectF HandleItem::boundingRect() const {
    return {-HandleRadius - 2, -HandleRadius - 2, 2 * HandleRadius + 4, 2 * HandleRadius + 4};
}

void HandleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
    painter->setBrush(QColor(255, 255, 255, 230));
    painter->drawPolygon(QPolygonF({QPointF(0, -HandleRadius), QPointF(HandleRadius, 0),
                                    QPointF(0, HandleRadius), QPointF(-HandleRadius, 0)}));
}

void HandleItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    gesture_ = scene_->newGesture();
    // Selected where it stands: scrolling now would move the press's
    // point under the pointer, and the aim with it.
    scene_->selectOnly(id_);
    scene_->beginDrag();
    event->accept();
}

void HandleItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (gesture_ == 0) return;
    scene_->aimCamera(id_, metresOf(event->scenePos()), gesture_);
}

void HandleItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
    gesture_ = 0;
    scene_->endDrag();
}

WallItem::WallItem(PlanScene* scene, int index) : scene_(scene), index_(index) {
    setFlags(ItemIsSelectable);
    setZValue(2);
}

void WallItem::show(const Site::Wall& wall) {
    prepareGeometryChange();
    pad_ = pickWidth();
    wall_ = wall;
    path_ = wallPath(wall);
    update();
}

QPainterPath WallItem::shape() const {
    QPainterPathStroker stroker;
    stroker.setWidth(2 * pad_);
    return stroker.createStroke(path_);
}

void WallItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen{QColor::fromRgb(WallRgb), WallWidthPx, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin};
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->drawPath(path_);
    if (isSelected()) {
        QPen mark(QColor::fromRgb(PlanPainter::SelectedRgb), 1.5, Qt::DashLine);
        mark.setCosmetic(true);
        painter->setPen(mark);
        painter->drawPath(path_);
    }
}

void WallItem::zoomChanged() {
    prepareGeometryChange();
    pad_ = pickWidth();
}

void WallItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!pickOnPress(this, event)) return;
    gesture_ = scene_->newGesture();
    from_ = wall_;
    pressed_ = event->scenePos();
    scene_->beginDrag();
    event->accept();
}

void WallItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (gesture_ == 0) return;
    const QPointF by = event->scenePos() - pressed_;
    scene_->moveWall(index_, {by.x(), -by.y()}, from_, gesture_);
}

void WallItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
    gesture_ = 0;
    scene_->endDrag();
}

double WallItem::pickWidth() const {
    return WallPickPx / std::max(scene_->pixelsPerMetre(), 1e-9);
}

} // namespace PlanItems
