/*
 * Graphics items of the plan scene: the coverage overlay, camera marks, aim handles and walls.
 * Scene units are metres with y negated, so the plan's y up becomes the scene's y down. A press on
 * a camera, handle or wall takes a new gesture number from the scene and calls beginDrag; each
 * move sends the scene the new place with that number, and release clears it and calls endDrag, so
 * a move without a press does nothing. CoverageItem paints every camera's footprint into two
 * cached device-sized images, fills and lines, and redraws only the parts marked dirty.
 */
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
    // Ignored, so the view gets the press for its own use, and the item starts no drag.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return false;
    }
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // A plain press on an item already selected leaves the rest of the selection as it is.
        if (!item->isSelected()) item->scene()->clearSelection();
        item->setSelected(true);
    } else {
        // Ctrl toggles the item, and the press still goes on to start a drag.
        item->setSelected(!item->isSelected());
    }
    return true;
}

} // namespace

QPointF sceneOf(Site::PointM p) {
    // For example, (3, 2) m becomes (3, -2) in the scene; metresOf undoes it.
    return {p.x, -p.y};
}

Site::PointM metresOf(QPointF s) {
    return {s.x(), -s.y()};
}

QTransform metresToScene() {
    // The same flip as a transform, for paths built in metres.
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
        // The bounds join every level's path, the blind zone when the footprint is valid, and the
        // aim line.
        view.bounds |= view.levels.back().boundingRect();
    }
    if (footprint.valid && !footprint.blindZone.empty()) {
        view.blind = PlanPainter::pathOf(footprint.blindZone, metresToScene());
        view.bounds |= view.blind.boundingRect();
    }
    view.aim = QLineF(sceneOf({camera.xM, camera.yM}), sceneOf(Site::targetOf(camera)));
    // Normalized, since the aim may point in any direction and a rectangle from its two ends could
    // otherwise have negative size.
    view.bounds |= QRectF(view.aim.p1(), view.aim.p2()).normalized();
    return view;
}

CoverageItem::CoverageItem() {
    // With this flag, option->exposedRect is just the part to repaint, which paint copies from its
    // layers instead of the whole bounds.
    setFlag(ItemUsesExtendedStyleOption);
}

void CoverageItem::setViews(std::vector<View> views, std::vector<QColor> colours) {
    // The bounds change here, so the scene is told first; layersStale_ makes the next paint
    // rebuild both layers.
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
    // The old and new places together, so the camera is wiped where it was and drawn where it is.
    const QRectF changed = views_[row].bounds | view.bounds;
    // The bounds only grow here, and never without telling the scene.
    if (!bounds_.contains(view.bounds)) {
        prepareGeometryChange();
        bounds_ |= view.bounds;
    }
    views_[row] = std::move(view);
    dirty_ |= changed;
    // Widened by a unit for the antialiased edges.
    update(changed.adjusted(-1, -1, 1, 1));
}

void CoverageItem::paintLayers(const QTransform& world, const QRect& region) {
    // A camera's antialiased edge and its lines reach a pixel or two past its bounds.
    std::vector<const View*> reaching;
    // Only cameras whose bounds, in device pixels and grown by two, meet the region are drawn; a
    // camera with null bounds never is.
    for (const View& view : views_)
        if (!view.bounds.isNull() &&
            world.mapRect(view.bounds).toAlignedRect().adjusted(-2, -2, 2, 2).intersects(region))
            reaching.push_back(&view);
    for (QImage* layer : {&fill_, &lines_}) {
        QPainter into(layer);
        // Source composition writes transparency as it is; plain drawing over old pixels would
        // leave them showing.
        into.setCompositionMode(QPainter::CompositionMode_Source);
        into.fillRect(region, Qt::transparent);
    }
    QPainter fill(&fill_);
    fill.setClipRect(region);
    fill.setRenderHint(QPainter::Antialiasing);
    fill.setTransform(world);
    fill.setPen(Qt::NoPen);
    // Level by level, each level's colour is painted for every camera before the next level goes
    // over it.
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
    // Cosmetic pens keep their width in screen pixels at any zoom.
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
    // The exposed part in device pixels, clipped to the device.
    const QRect exposed = world.mapRect(option->exposedRect).toAlignedRect().intersected(device);
    if (exposed.isEmpty()) return;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QSize pixels = (QSizeF(device.size()) * ratio).toSize();
    // A full rebuild when told to, after zooming or panning changes the world transform, or when
    // the device's size or pixel ratio changes; dirty_ is cleared since the rebuild covers it.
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
        // Otherwise only the dirty part is redrawn, widened by two pixels as paintLayers widens
        // each camera.
        const QRect region = world.mapRect(dirty_).toAlignedRect().adjusted(-2, -2, 2, 2).intersected(device);
        dirty_ = QRectF();
        if (!region.isEmpty()) paintLayers(world, region);
    }
    // The layers hold ratio times as many pixels as device-independent units, so the source
    // rectangle is scaled to match.
    const QRectF source(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio);
    painter->save();
    // With no transform the exposed rectangle, already in device pixels, is drawn where it is; the
    // fills are drawn at ViewOpacity and the lines fully opaque.
    painter->resetTransform();
    painter->setOpacity(ViewOpacity);
    painter->drawImage(QRectF(exposed), fill_, source);
    painter->setOpacity(1);
    painter->drawImage(QRectF(exposed), lines_, source);
    painter->restore();
}

CameraItem::CameraItem(PlanScene* scene, CameraId id) : scene_(scene), id_(id) {
    // Drawn in screen pixels around its position whatever the zoom; z 3 keeps cameras above walls
    // (2) and below handles (4).
    setFlags(ItemIgnoresTransformations | ItemIsSelectable);
    setZValue(3);
    setCursor(Qt::SizeAllCursor);
    // Its size on screen never changes: drawn once into a pixmap, the view
    // copies it wherever the camera goes.
    setCacheMode(DeviceCoordinateCache);
}

void CameraItem::show(const Site::Camera& camera, int number) {
    const QString numberText = QString::number(number);
    const bool looks = camera.panDeg != panDeg_ || camera.name != name_ || numberText != number_;
    setPos(sceneOf({camera.xM, camera.yM}));
    // A camera that only moved returns here once its label has a place; the cached pixmap then
    // needs no redraw.
    if (!looks && !labelRect_.isNull()) return;
    prepareGeometryChange();
    panDeg_ = camera.panDeg;
    number_ = numberText;
    // The label is reset only for a new name or the first show, so a place given by setLabel
    // otherwise stays.
    if (camera.name != name_ || labelRect_.isNull()) {
        name_ = camera.name;
        // Beside the symbol until the scene finds it a place.
        const QSizeF size = PlanMarks::labelSize(name_, ScreenMarks);
        labelRect_ = QRectF(QPointF(ScreenMarks.symbolReach() + 2, -size.height() / 2), size);
    }
    setToolTip(name_);
    update();
}

void CameraItem::setLabel(const QRectF& box, bool leader) {
    if (box == labelRect_ && leader == leader_) return;
    prepareGeometryChange();
    labelRect_ = box;
    leader_ = leader;
    update();
}

QRectF CameraItem::boundingRect() const {
    const double reach = ScreenMarks.symbolReach() + 4;
    // The symbol's reach with a margin of four, joined with the label grown by one.
    return QRectF(-reach, -reach, 2 * reach, 2 * reach) | labelRect_.adjusted(-1, -1, 1, 1);
}

QPainterPath CameraItem::shape() const {
    QPainterPath path;
    // Hit testing uses only the symbol's circle, so a press on the label does not pick the camera.
    path.addEllipse(QPointF(), ScreenMarks.symbolRadius + 2, ScreenMarks.symbolRadius + 2);
    return path;
}

void CameraItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const double pan = panDeg_ * M_PI / 180;
    // The pan on screen, y turned down.
    const QPointF along(std::cos(pan), -std::sin(pan));
    if (leader_) {
        PlanMarks::paintLabel(*painter, labelRect_, name_, isSelected(), ScreenMarks,
                              PlanMarks::leaderStart(QPointF(), labelRect_, ScreenMarks));
    } else {
        PlanMarks::paintLabel(*painter, labelRect_, name_, isSelected(), ScreenMarks);
    }
    PlanMarks::paintSymbol(*painter, QPointF(), along, number_, isSelected(), ScreenMarks);
}

void CameraItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!pickOnPress(this, event)) return;
    gesture_ = scene_->newGesture();
    // The offset from the camera's centre to the press, so the camera keeps its place under the
    // pointer and does not jump to it.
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

HandleItem::HandleItem(PlanScene* scene, CameraId id) : scene_(scene), id_(id) {
    // Not selectable: a press selects its camera through the scene instead, and z 4 keeps it above
    // the cameras.
    setFlags(ItemIgnoresTransformations);
    setZValue(4);
    setCursor(Qt::CrossCursor);
    setCacheMode(DeviceCoordinateCache);
}

void HandleItem::show(const Site::Camera& camera, int number) {
    // The handle stands on the camera's target point, and only a new number needs a redraw.
    setPos(sceneOf(Site::targetOf(camera)));
    const QString text = QString::number(number);
    if (text != number_) {
        number_ = text;
        update();
    }
}

QRectF HandleItem::boundingRect() const {
    const double r = ScreenMarks.handleRadius + 2;
    return {-r, -r, 2 * r, 2 * r};
}

void HandleItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    PlanMarks::paintHandle(*painter, QPointF(), number_, false, ScreenMarks);
}

void HandleItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Unlike a camera, a handle has no Ctrl toggle: any left press selects only its camera.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    gesture_ = scene_->newGesture();
    // The target moves by as much as the pointer does, wherever on the
    // handle the press fell.
    grab_ = event->scenePos() - pos();
    // Selected where it stands: scrolling now would move the press's
    // point under the pointer, and the aim with it.
    scene_->selectOnly(id_);
    scene_->beginDrag();
    event->accept();
}

void HandleItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (gesture_ == 0) return;
    scene_->aimCamera(id_, metresOf(event->scenePos() - grab_), gesture_);
}

void HandleItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
    gesture_ = 0;
    scene_->endDrag();
}

WallItem::WallItem(PlanScene* scene, int index) : scene_(scene), index_(index) {
    // Not transformed like cameras: the wall scales with the zoom, and z 2 keeps it under cameras.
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
    // A stroke pad_ wide on each side, so the area that picks a wall stays the same on screen as
    // the zoom changes.
    stroker.setWidth(2 * pad_);
    return stroker.createStroke(path_);
}

void WallItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen{QColor::fromRgb(WallRgb), WallWidthPx, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin};
    // Cosmetic, so the wall is WallWidthPx screen pixels wide at any zoom; when selected, a dashed
    // line is drawn over it.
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
    // The hit shape depends on the zoom, so the scene is told before pad_ changes.
    prepareGeometryChange();
    pad_ = pickWidth();
}

void WallItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (!pickOnPress(this, event)) return;
    gesture_ = scene_->newGesture();
    // The wall as pressed; each move passes the whole offset from the press, so the scene places
    // the wall from this copy, not step by step.
    from_ = wall_;
    pressed_ = event->scenePos();
    scene_->beginDrag();
    event->accept();
}

void WallItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (gesture_ == 0) return;
    const QPointF by = event->scenePos() - pressed_;
    // The offset's y is negated back to metres.
    scene_->moveWall(index_, {by.x(), -by.y()}, from_, gesture_);
}

void WallItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {
    gesture_ = 0;
    scene_->endDrag();
}

double WallItem::pickWidth() const {
    // At 20 pixels per metre each pixel of WallPickPx is 0.05 m; the lower bound on the divisor
    // keeps it from being zero.
    return WallPickPx / std::max(scene_->pixelsPerMetre(), 1e-9);
}

} // namespace PlanItems
