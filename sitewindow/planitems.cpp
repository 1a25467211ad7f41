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

CoverageItem::View CoverageItem::viewOf(const Site::Camera& camera, const Site::Footprint& footprint) {
    View view;
    for (const Site::Region& region : footprint.levels) {
        view.levels.push_back(pathOf(region));
        view.bounds |= view.levels.back().boundingRect();
    }
    if (footprint.valid && !footprint.blindZone.empty()) {
        view.blind = PlanPainter::pathOf(footprint.blindZone, metresToScene());
        view.bounds |= view.blind.boundingRect();
    }
    view.aim = QLineF(sceneOf({camera.xM, camera.yM}), sceneOf(Site::targetOf(camera)));
    view.bounds |= QRectF(view.aim.p1(), view.aim.p2()).normalized();
    return view;
}

CoverageItem::CoverageItem() {
    setFlag(ItemUsesExtendedStyleOption);
}

void CoverageItem::setViews(std::vector<View> views, std::vector<QColor> colours) {
    prepareGeometryChange();
    views_ = std::move(views);
    colours_ = std::move(colours);
    bounds_ = QRectF();
    for (const View& view : views_)
        bounds_ |= view.bounds;
    layersStale_ = true;
    update();
}

void CoverageItem::setView(std::size_t row, View view) {
    if (row >= views_.size()) return;
    const QRectF changed = views_[row].bounds | view.bounds;
    // The bounds only grow here, and never without telling the scene.
    if (!bounds_.contains(view.bounds)) {
        prepareGeometryChange();
        bounds_ |= view.bounds;
    }
    views_[row] = std::move(view);
    dirty_ |= changed;
    update(changed.adjusted(-1, -1, 1, 1));
}

void CoverageItem::paintLayers(const QTransform& world, const QRect& region) {
    // A camera's antialiased edge and its lines reach a pixel or two past its bounds.
    std::vector<const View*> reaching;
    for (const View& view : views_)
        if (!view.bounds.isNull() &&
            world.mapRect(view.bounds).toAlignedRect().adjusted(-2, -2, 2, 2).intersects(region))
            reaching.push_back(&view);
    for (QImage* layer : {&fill_, &lines_}) {
        QPainter into(layer);
        into.setCompositionMode(QPainter::CompositionMode_Source);
        into.fillRect(region, Qt::transparent);
    }
    QPainter fill(&fill_);
    fill.setClipRect(region);
    fill.setRenderHint(QPainter::Antialiasing);
    fill.setTransform(world);
    fill.setPen(Qt::NoPen);
    for (std::size_t level = 0; level < colours_.size(); ++level) {
        fill.setBrush(colours_[level]);
        for (const View* view : reaching)
            if (level < view->levels.size() && !view->levels[level].isEmpty())
                fill.drawPath(view->levels[level]);
    }
    fill.end();
    QPainter lines(&lines_);
    lines.setClipRect(region);
    lines.setRenderHint(QPainter::Antialiasing);
    lines.setTransform(world);
    lines.setBrush(Qt::NoBrush);
    QPen dashed(QColor::fromRgb(PlanPainter::BlindZoneRgb), 1.5, Qt::DashLine);
    dashed.setCosmetic(true);
    lines.setPen(dashed);
    for (const View* view : reaching)
        if (!view->blind.isEmpty()) lines.drawPath(view->blind);
    QPen aim(QColor(0x20, 0x20, 0x20, 160), 1, Qt::DotLine);
    aim.setCosmetic(true);
    lines.setPen(aim);
    for (const View* view : reaching)
        lines.drawLine(view->aim);
}

void CoverageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    const QTransform world = painter->worldTransform();
    const QRect device(0, 0, painter->device()->width(), painter->device()->height());
    const QRect exposed = world.mapRect(option->exposedRect).toAlignedRect().intersected(device);
    if (exposed.isEmpty()) return;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QSize pixels = (QSizeF(device.size()) * ratio).toSize();
    if (layersStale_ || world != layerWorld_ || fill_.size() != pixels || fill_.devicePixelRatio() != ratio) {
        for (QImage* layer : {&fill_, &lines_}) {
            *layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            layer->setDevicePixelRatio(ratio);
        }
        layerWorld_ = world;
        layersStale_ = false;
        dirty_ = QRectF();
        paintLayers(world, device);
    } else if (!dirty_.isNull()) {
        const QRect region = world.mapRect(dirty_).toAlignedRect().adjusted(-2, -2, 2, 2).intersected(device);
        dirty_ = QRectF();
        if (!region.isEmpty()) paintLayers(world, region);
    }
    const QRectF source(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio);
    painter->save();
    painter->resetTransform();
    painter->setOpacity(ViewOpacity);
    painter->drawImage(QRectF(exposed), fill_, source);
    painter->setOpacity(1);
    painter->drawImage(QRectF(exposed), lines_, source);
    painter->restore();
}

CameraItem::CameraItem(PlanScene* scene, CameraId id) : scene_(scene), id_(id) {
    setFlags(ItemIgnoresTransformations | ItemIsSelectable);
    setZValue(3);
    setCursor(Qt::SizeAllCursor);
    // Its size on screen never changes: drawn once into a pixmap, the view
    // copies it wherever the camera goes.
    setCacheMode(DeviceCoordinateCache);
}

void CameraItem::show(const Site::Camera& camera) {
    prepareGeometryChange();
    setPos(sceneOf({camera.xM, camera.yM}));
    panDeg_ = camera.panDeg;
    if (camera.name != name_ || labelRect_.isNull()) {
        name_ = camera.name;
        const QFontMetricsF metrics(font_);
        labelRect_ = QRectF(SymbolRadius + 2, -metrics.height() / 2 - 2, metrics.horizontalAdvance(name_) + 6,
                            metrics.height() + 4);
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
    paintLabel(painter);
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

void CameraItem::paintLabel(QPainter* painter) const {
    const QFontMetricsF metrics(font_);
    painter->setFont(font_);
    // The halo is the text itself drawn around its place: glyphs come from
    // the font's cache, where outlining the text as a path takes a
    // millisecond a name, which a site of thousands of cameras feels. The
    // item's device cache keeps the result.
    const QPointF at = labelRect_.topLeft() + QPointF(3, 2 + metrics.ascent());
    painter->setPen(QColor(255, 255, 255, 220));
    for (const QPointF& d : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5),
                             QPointF(-1, -1), QPointF(1, -1), QPointF(-1, 1), QPointF(1, 1)})
        painter->drawText(at + d, name_);
    painter->setPen(QColor(0x10, 0x10, 0x10));
    painter->drawText(at, name_);
}

HandleItem::HandleItem(PlanScene* scene, CameraId id) : scene_(scene), id_(id) {
    setFlags(ItemIgnoresTransformations);
    setZValue(4);
    setCursor(Qt::CrossCursor);
    setCacheMode(DeviceCoordinateCache);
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
