#include "sitewindow/viewplan.h"

#include "core/units.h"
#include "i18n/plancaptions.h"
#include "i18n/toolcaptions.h"
#include "render/planpainter.h"
#include "site/sitedocument.h"
#include "site/sitefile.h"
#include "siteedit/sitecommands.h"

#include <algorithm>
#include <cmath>
#include <QGraphicsItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>
#include <QUndoStack>
#include <QWheelEvent>
#include <unordered_map>
#include <utility>

namespace {

constexpr double MinPixelsPerMetre = 0.02;
constexpr double MaxPixelsPerMetre = 2000;
// A symbol's radius and a handle's, in screen pixels whatever the zoom.
constexpr double SymbolRadius = 9;
constexpr double HandleRadius = 6;
// Walls are picked within this many screen pixels.
constexpr double WallPickPx = 8;
using PlanPainter::ViewOpacity;
using PlanPainter::WallRgb;
using PlanPainter::WallWidthPx;

QPointF sceneOf(Site::PointM p) {
    return {p.x, -p.y};
}
Site::PointM metresOf(QPointF s) {
    return {s.x(), -s.y()};
}

QPainterPath pathOf(const Site::Ring& ring) {
    QPainterPath path;
    if (ring.empty()) return path;
    path.moveTo(sceneOf(ring.front()));
    for (std::size_t i = 1; i < ring.size(); ++i)
        path.lineTo(sceneOf(ring[i]));
    path.closeSubpath();
    return path;
}

QPainterPath pathOf(const Site::Region& region) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Site::Area& area : region) {
        path.addPath(pathOf(area.outer));
        for (const Site::Ring& hole : area.holes)
            path.addPath(pathOf(hole));
    }
    return path;
}

QPainterPath wallPath(const Site::Wall& wall) {
    QPainterPath path;
    if (wall.empty()) return path;
    path.moveTo(sceneOf(wall.front()));
    for (std::size_t i = 1; i < wall.size(); ++i)
        path.lineTo(sceneOf(wall[i]));
    return path;
}

Site::PointM targetOf(const Site::Camera& c) {
    const double pan = c.panDeg * M_PI / 180.0;
    return {c.xM + c.targetGroundM * std::cos(pan), c.yM + c.targetGroundM * std::sin(pan)};
}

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

namespace PlanItems {

// Everything the cameras see, the blind zones' dashed outlines and the line
// from each camera to its target. Each camera's levels are painted opaque
// into a layer, lowest level first, so a place seen by several cameras
// keeps the highest level any of them meets; the layer is then laid over
// the drawing at the views' opacity, so overlaps never darken. This shows
// what the site's coverage holds without working out its unions for every
// frame of a drag.
class CoverageItem : public QGraphicsItem {
public:
    CoverageItem() { setFlag(ItemUsesExtendedStyleOption); }
    void setContent(const std::vector<std::vector<QPainterPath>>* cameras, std::vector<QColor> colours,
                    QPainterPath blind, QPainterPath aims) {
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
    QRectF boundingRect() const override { return bounds_.adjusted(-1, -1, 1, 1); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override {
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

private:
    const std::vector<std::vector<QPainterPath>>* cameras_ = nullptr;
    std::vector<QColor> colours_;
    QPainterPath blind_;
    QPainterPath aims_;
    QRectF bounds_;
};

// A camera's symbol, pointing along its pan, with its name.
class CameraItem : public QGraphicsItem {
public:
    CameraItem(ViewPlan* view, CameraId id) : view_(view), id_(id) {
        setFlags(ItemIgnoresTransformations | ItemIsSelectable);
        setZValue(3);
        setCursor(Qt::SizeAllCursor);
    }
    CameraId id() const { return id_; }
    void show(const Site::Camera& camera) {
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
    QRectF boundingRect() const override {
        return QRectF(-SymbolRadius - 3, -SymbolRadius - 3, 2 * SymbolRadius + 6, 2 * SymbolRadius + 6) |
               labelRect_;
    }
    QPainterPath shape() const override {
        QPainterPath path;
        path.addEllipse(QPointF(), SymbolRadius + 2, SymbolRadius + 2);
        return path;
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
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

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
        if (!pickOnPress(this, event)) return;
        gesture_ = view_->newGesture();
        grab_ = event->scenePos() - pos();
        view_->beginDrag();
        event->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
        if (gesture_ == 0) return;
        view_->moveCamera(id_, metresOf(event->scenePos() - grab_), gesture_);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override {
        gesture_ = 0;
        view_->endDrag();
    }

private:
    ViewPlan* view_;
    CameraId id_;
    double panDeg_ = 0;
    // The name, haloed so it reads over any drawing; made once, not for
    // every frame, as drawing text outlines is slow.
    void makeLabel() {
        const QFontMetricsF metrics(font_);
        const double ratio = std::max(1.0, view_->devicePixelRatioF());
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

    QString name_;
    QFont font_;
    QRectF labelRect_;
    QPixmap label_;
    int gesture_ = 0;
    QPointF grab_;
};

// A camera's target: dragging it sets the pan and the distance along the ground.
class HandleItem : public QGraphicsItem {
public:
    HandleItem(ViewPlan* view, CameraId id) : view_(view), id_(id) {
        setFlags(ItemIgnoresTransformations);
        setZValue(4);
        setCursor(Qt::CrossCursor);
    }
    void show(const Site::Camera& camera) { setPos(sceneOf(targetOf(camera))); }
    QRectF boundingRect() const override {
        return {-HandleRadius - 2, -HandleRadius - 2, 2 * HandleRadius + 4, 2 * HandleRadius + 4};
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5));
        painter->setBrush(QColor(255, 255, 255, 230));
        painter->drawPolygon(QPolygonF({QPointF(0, -HandleRadius), QPointF(HandleRadius, 0),
                                        QPointF(0, HandleRadius), QPointF(-HandleRadius, 0)}));
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        gesture_ = view_->newGesture();
        // Selected where it stands: scrolling now would move the press's
        // point under the pointer, and the aim with it.
        view_->selectOnly(id_);
        view_->beginDrag();
        event->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
        if (gesture_ == 0) return;
        view_->aimCamera(id_, metresOf(event->scenePos()), gesture_);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override {
        gesture_ = 0;
        view_->endDrag();
    }

private:
    ViewPlan* view_;
    CameraId id_;
    int gesture_ = 0;
};

// A wall, picked within a few screen pixels whatever the zoom.
class WallItem : public QGraphicsItem {
public:
    WallItem(ViewPlan* view, int index) : view_(view), index_(index) {
        setFlags(ItemIsSelectable);
        setZValue(2);
    }
    int index() const { return index_; }
    void show(const Site::Wall& wall) {
        prepareGeometryChange();
        pad_ = pickWidth();
        wall_ = wall;
        path_ = wallPath(wall);
        update();
    }
    // The pick width follows the zoom, but only through zoomChanged: a
    // bounding rect that moved without telling the scene leaves it a stale entry.
    QRectF boundingRect() const override { return path_.boundingRect().adjusted(-pad_, -pad_, pad_, pad_); }
    QPainterPath shape() const override {
        QPainterPathStroker stroker;
        stroker.setWidth(2 * pad_);
        return stroker.createStroke(path_);
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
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
    void zoomChanged() {
        prepareGeometryChange();
        pad_ = pickWidth();
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
        if (!pickOnPress(this, event)) return;
        gesture_ = view_->newGesture();
        from_ = wall_;
        pressed_ = event->scenePos();
        view_->beginDrag();
        event->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override {
        if (gesture_ == 0) return;
        const QPointF by = event->scenePos() - pressed_;
        view_->moveWall(index_, {by.x(), -by.y()}, from_, gesture_);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override {
        gesture_ = 0;
        view_->endDrag();
    }

private:
    double pickWidth() const { return WallPickPx / std::max(view_->pixelsPerMetre(), 1e-9); }

    ViewPlan* view_;
    int index_;
    Site::Wall wall_;
    Site::Wall from_;
    QPainterPath path_;
    double pad_ = 0;
    QPointF pressed_;
    int gesture_ = 0;
};

} // namespace PlanItems

using namespace PlanItems;

ViewPlan::ViewPlan(SiteDocument* document, QUndoStack* undo, Language language, bool metric, QWidget* parent)
    : QGraphicsView(parent), model_(document), undo_(undo), language_(language), metric_(metric),
      scene_(new QGraphicsScene(this)) {
    setObjectName(QStringLiteral("ViewPlan"));
    setScene(scene_);
    // Items move and resize with every drag and zoom; a spatial index would
    // be rebuilt as often as it is asked.
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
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

    coverageItem_ = new CoverageItem;
    coverageItem_->setZValue(1);
    scene_->addItem(coverageItem_);

    connect(model_, &SiteDocument::reset, this, [this] {
        placePlanImage();
        rebuildWalls();
        rebuildCameras();
        refigureAll();
    });
    connect(model_, &SiteDocument::cameraChanged, this, [this](CameraId id) {
        const auto row = model_->rowOf(id);
        if (!row) return;
        refreshCamera(*row);
        refigureRows(*row, *row);
    });
    connect(model_, &SiteDocument::camerasInserted, this, [this] {
        rebuildCameras();
        refigureAll();
    });
    connect(model_, &SiteDocument::camerasRemoved, this, [this] {
        rebuildCameras();
        refigureAll();
    });
    connect(model_, &SiteDocument::wallsChanged, this, [this] {
        rebuildWalls();
        refigureAll();
    });
    connect(model_, &SiteDocument::planChanged, this, [this] {
        placePlanImage();
        updateCoverage();
    });
    connect(scene_, &QGraphicsScene::selectionChanged, this, &ViewPlan::selectionFromScene);
    setLanguage(language);
    rebuildWalls();
    rebuildCameras();
    refigureAll();
}

ViewPlan::~ViewPlan() {
    // The items call back into the view while the scene goes.
    disconnect(scene_, nullptr, this, nullptr);
}

void ViewPlan::setLanguage(Language language) {
    language_ = language;
    setAccessibleName(PlanCaptionText(PlanCaption::AccPlan, language));
    viewport()->update();
}

void ViewPlan::setUnits(bool metric) {
    metric_ = metric;
    viewport()->update();
}

QString ViewPlan::cameraName(int row) const {
    return model_->cameraAt(row).name;
}

void ViewPlan::setPlanImage(const QImage& image) {
    image_ = image;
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
    placePlanImage();
    updateCoverage();
}

void ViewPlan::placePlanImage() {
    const auto& plan = model_->site().floor().plan;
    planRect_ = QRectF();
    if (plan && !image_.isNull()) {
        const double m = plan->metresPerPixel;
        planRect_ =
            QRectF(-plan->originXPx * m, -plan->originYPx * m, image_.width() * m, image_.height() * m);
    }
    updateSceneRect(true);
    resetCachedContent();
    viewport()->update();
}

std::optional<Site::RectM> ViewPlan::planExtent() const {
    const auto& plan = model_->site().floor().plan;
    if (!plan || image_.isNull()) return std::nullopt;
    const Site::PointM topLeft = Site::metresOfPixel(*plan, 0, 0);
    const Site::PointM bottomRight = Site::metresOfPixel(*plan, image_.width(), image_.height());
    return Site::RectM{topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

void ViewPlan::updateSceneRect(bool force) {
    // Changed only when what is drawn leaves it: a rect that changed under a
    // drag would move the view, and the pointer with it. The views and the
    // drawing are checked first, as going through every item is slow.
    if (!force) {
        QRectF drawn = coverageItem_->sceneBoundingRect();
        if (!planRect_.isEmpty()) drawn |= planRect_;
        if (scene_->sceneRect().contains(drawn)) {
            bool inside = true;
            for (const CameraItem* item : cameras_)
                inside = inside && scene_->sceneRect().contains(item->pos());
            if (inside) return;
        }
    }
    QRectF rect = scene_->itemsBoundingRect();
    if (!planRect_.isEmpty()) rect |= planRect_;
    const double margin = std::max({rect.width(), rect.height(), 200.0});
    scene_->setSceneRect(rect.adjusted(-margin, -margin, margin, margin));
}

void ViewPlan::rebuildCameras() {
    // A camera keeps its items, and so its selection and any drag under way;
    // the items of cameras gone are taken off the lists before they are
    // deleted, as deleting a selected item calls back into the view.
    const std::vector<CameraId> selectedBefore = selectedCameras();
    std::unordered_map<CameraId, std::pair<CameraItem*, HandleItem*>> kept;
    for (std::size_t i = 0; i < cameras_.size(); ++i)
        kept.emplace(cameras_[i]->id(), std::pair{cameras_[i], handles_[i]});
    cameras_.clear();
    handles_.clear();
    for (int row = 0; row < model_->cameraCount(); ++row) {
        const CameraId id = model_->idAt(row);
        if (const auto it = kept.find(id); it != kept.end()) {
            cameras_.push_back(it->second.first);
            handles_.push_back(it->second.second);
            kept.erase(it);
        } else {
            auto* camera = new CameraItem(this, id);
            auto* handle = new HandleItem(this, id);
            scene_->addItem(camera);
            scene_->addItem(handle);
            cameras_.push_back(camera);
            handles_.push_back(handle);
        }
        refreshCamera(row);
    }
    syncing_ = true;
    for (auto& [id, items] : kept) {
        delete items.first;
        delete items.second;
    }
    syncing_ = false;
    if (selectedCameras() != selectedBefore) emit camerasSelected(selectedCameras());
}

void ViewPlan::refreshCamera(int row) {
    if (row < 0 || row >= static_cast<int>(cameras_.size())) return;
    const Site::Camera& camera = model_->cameraAt(row);
    cameras_[static_cast<std::size_t>(row)]->show(camera);
    handles_[static_cast<std::size_t>(row)]->show(camera);
}

void ViewPlan::rebuildWalls() {
    const auto& walls = model_->site().floor().walls;
    // Kept while their number stays, so a wall being dragged keeps its item.
    if (walls.size() != walls_.size()) {
        // Off the list before they go: deleting a selected item tells the
        // view, which must not find it there.
        const std::vector<WallItem*> old = std::exchange(walls_, {});
        syncing_ = true;
        for (auto* item : old)
            delete item;
        syncing_ = false;
        for (std::size_t i = 0; i < walls.size(); ++i) {
            auto* item = new WallItem(this, static_cast<int>(i));
            scene_->addItem(item);
            walls_.push_back(item);
        }
        emit camerasSelected(selectedCameras());
    }
    for (std::size_t i = 0; i < walls.size(); ++i)
        walls_[i]->show(walls[i]);
}

void ViewPlan::refigureAll() {
    const auto& site = model_->site();
    footprints_.clear();
    footprints_.reserve(site.cameras.size());
    for (const Site::Camera& camera : site.cameras)
        footprints_.push_back(Site::footprintOf(camera, site.levelSet, site.floor().walls));
    cameraPaths_.clear();
    for (const Site::Footprint& f : footprints_)
        cameraPaths_.push_back(pathsOf(f));
    // A wall dragged changes every view: the unions wait for the drop.
    if (dragging_) {
        cache_.reset();
        coverageStale_ = true;
        showCoverage();
        return;
    }
    updateCoverage();
}

void ViewPlan::refigureRows(int first, int last) {
    const auto& site = model_->site();
    if (footprints_.size() != site.cameras.size()) {
        refigureAll();
        return;
    }
    if (!cache_) {
        refigureAll();
        return;
    }
    // A drag frame: only the cameras changed are worked out again.
    for (int row = std::max(first, 0); row <= last && row < static_cast<int>(site.cameras.size()); ++row) {
        const auto i = static_cast<std::size_t>(row);
        footprints_[i] = Site::footprintOf(site.cameras[i], site.levelSet, site.floor().walls);
        cameraPaths_[i] = pathsOf(footprints_[i]);
        cache_->update(i, footprints_[i]);
    }
    // Under a drag, the areas wait for the drop; the plan follows every move.
    if (dragging_) {
        coverageStale_ = true;
        showCoverage();
    } else {
        updateCoverage(false);
    }
}

void ViewPlan::updateCoverage(bool anew) {
    const auto& site = model_->site();
    if (anew || !cache_) {
        cache_ = std::make_unique<Site::CoverageCache>(site.levelSet.levels.size(), planExtent());
        cache_->reset(footprints_);
    }
    coverage_ = cache_->coverage();
    coverageStale_ = false;
    showCoverage();
    emit coverageChanged();
}

void ViewPlan::showCoverage() {
    const auto& site = model_->site();
    std::vector<QColor> colours;
    for (std::size_t i = 0; i < site.levelSet.levels.size(); ++i)
        colours.push_back(PlanPainter::levelColor(site.levelSet, static_cast<int>(i)));
    QPainterPath blind;
    for (const Site::Footprint& f : footprints_)
        if (f.valid && !f.blindZone.empty()) blind.addPath(pathOf(f.blindZone));
    QPainterPath aims;
    for (const Site::Camera& c : site.cameras) {
        aims.moveTo(sceneOf({c.xM, c.yM}));
        aims.lineTo(sceneOf(targetOf(c)));
    }
    coverageItem_->setContent(&cameraPaths_, std::move(colours), std::move(blind), std::move(aims));
    updateSceneRect();
}

std::vector<QPainterPath> ViewPlan::pathsOf(const Site::Footprint& footprint) {
    std::vector<QPainterPath> paths;
    for (const Site::Region& region : footprint.levels)
        paths.push_back(::pathOf(region));
    return paths;
}

void ViewPlan::beginDrag() {
    dragging_ = true;
}

void ViewPlan::endDrag() {
    dragging_ = false;
    if (coverageStale_) updateCoverage(!cache_);
}

std::vector<CameraId> ViewPlan::selectedCameras() const {
    std::vector<CameraId> ids;
    for (const CameraItem* item : cameras_)
        if (item->isSelected()) ids.push_back(item->id());
    return ids;
}

void ViewPlan::setSelectedCameras(const std::vector<CameraId>& ids) {
    if (ids == selectedCameras()) return;
    select(ids);
    if (ids.size() == 1)
        if (const auto row = model_->rowOf(ids.front()); row && *row < static_cast<int>(cameras_.size()))
            ensureVisible(cameras_[static_cast<std::size_t>(*row)], 40, 40);
    emit camerasSelected(selectedCameras());
}

void ViewPlan::selectOnly(CameraId id) {
    if (selectedCameras() == std::vector<CameraId>{id}) return;
    select({id});
    emit camerasSelected(selectedCameras());
}

void ViewPlan::select(const std::vector<CameraId>& ids) {
    syncing_ = true;
    for (CameraItem* item : cameras_)
        item->setSelected(std::find(ids.begin(), ids.end(), item->id()) != ids.end());
    for (WallItem* item : walls_)
        item->setSelected(false);
    syncing_ = false;
}

void ViewPlan::selectionFromScene() {
    if (syncing_) return;
    emit camerasSelected(selectedCameras());
}

double ViewPlan::pixelsPerMetre() const {
    return transform().m11();
}

void ViewPlan::zoomBy(double factor) {
    const double now = pixelsPerMetre();
    const double to = std::clamp(now * factor, MinPixelsPerMetre, MaxPixelsPerMetre);
    if (to == now) return;
    scale(to / now, to / now);
    resetCachedContent();
    for (WallItem* item : walls_)
        item->zoomChanged();
}

void ViewPlan::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    if (fitPending_) fitPlan();
}

void ViewPlan::fitPlan() {
    // Hidden, the view has no size to fit: it fits when shown.
    fitPending_ = !isVisible();
    if (fitPending_) return;
    QRectF rect;
    if (!planRect_.isEmpty()) {
        rect = planRect_;
    } else {
        // The cameras, their targets and the walls; symbols keep their size
        // on screen, so they count as points.
        rect = coverageItem_->sceneBoundingRect();
        for (const Site::Camera& c : model_->site().cameras)
            rect |= QRectF(sceneOf({c.xM, c.yM}), QSizeF(1e-6, 1e-6));
        for (const Site::Wall& wall : model_->site().floor().walls)
            rect |= wallPath(wall).boundingRect();
        rect = rect.adjusted(-2, -2, 2, 2);
    }
    if (rect.width() < 1e-3 && rect.height() < 1e-3) rect = QRectF(-20, -20, 40, 40);
    fitInView(rect, Qt::KeepAspectRatio);
    const double now = pixelsPerMetre();
    const double clamped = std::clamp(now, MinPixelsPerMetre, MaxPixelsPerMetre);
    if (clamped != now) scale(clamped / now, clamped / now);
    resetCachedContent();
    for (WallItem* item : walls_)
        item->zoomChanged();
}

QPoint ViewPlan::viewportPointOf(Site::PointM metres) const {
    return mapFromScene(sceneOf(metres));
}

Site::PointM ViewPlan::metresAt(QPoint viewportPoint) const {
    return metresOf(mapToScene(viewportPoint));
}

void ViewPlan::moveCamera(CameraId id, Site::PointM to, int gesture) {
    // A camera deleted under the drag takes no more moves.
    if (!model_->contains(id)) return;
    const Site::Camera& before = model_->camera(id);
    Site::Camera after = before;
    after.xM = std::clamp(to.x, Site::PositionBounds.low, Site::PositionBounds.high);
    after.yM = std::clamp(to.y, Site::PositionBounds.low, Site::PositionBounds.high);
    if (after == before) return;
    undo_->push(new SetCameraCommand(*model_, id, after, Site::Field::X,
                                     PlanCaptionText(PlanCaption::UndoMoveCamera, language_).arg(after.name),
                                     gesture));
}

void ViewPlan::aimCamera(CameraId id, Site::PointM target, int gesture) {
    if (!model_->contains(id)) return;
    const Site::Camera& before = model_->camera(id);
    Site::Camera after = before;
    const double dx = target.x - after.xM;
    const double dy = target.y - after.yM;
    const double ground = std::hypot(dx, dy);
    // On the pole itself the direction is lost: the camera keeps its aim.
    if (ground < 1e-3) return;
    after.panDeg = std::atan2(dy, dx) * 180.0 / M_PI;
    after.targetGroundM = std::clamp(ground, Site::GroundBounds.low, Site::GroundBounds.high);
    if (Site::invalidField(after, model_->site().levelSet)) return;
    if (after == before) return;
    undo_->push(new SetCameraCommand(*model_, id, after, Site::Field::Pan,
                                     PlanCaptionText(PlanCaption::UndoAimCamera, language_).arg(after.name),
                                     gesture));
}

void ViewPlan::moveWall(int wall, Site::PointM by, const Site::Wall& from, int gesture) {
    std::vector<Site::Wall> walls = model_->site().floor().walls;
    if (wall < 0 || wall >= static_cast<int>(walls.size())) return;
    Site::Wall moved = from;
    for (Site::PointM& p : moved) {
        p.x = std::clamp(p.x + by.x, Site::PositionBounds.low, Site::PositionBounds.high);
        p.y = std::clamp(p.y + by.y, Site::PositionBounds.low, Site::PositionBounds.high);
    }
    if (moved == walls[static_cast<std::size_t>(wall)]) return;
    walls[static_cast<std::size_t>(wall)] = std::move(moved);
    undo_->push(new SetWallsCommand(*model_, std::move(walls),
                                    PlanCaptionText(PlanCaption::UndoMoveWall, language_), gesture));
}

void ViewPlan::nudge(double dx, double dy, bool repeat) {
    const std::vector<CameraId> ids = selectedCameras();
    if (ids.size() != 1) return;
    // A key held down is one step; each new press is another.
    if (!repeat || nudgeGesture_ == 0) nudgeGesture_ = newGesture();
    const Site::Camera& camera = model_->camera(ids.front());
    moveCamera(ids.front(), {camera.xM + dx, camera.yM + dy}, nudgeGesture_);
}

bool ViewPlan::hasSelectedWalls() const {
    return std::any_of(walls_.begin(), walls_.end(), [](const WallItem* w) { return w->isSelected(); });
}

void ViewPlan::deleteSelectedWalls() {
    std::vector<Site::Wall> walls;
    const auto& now = model_->site().floor().walls;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (i >= walls_.size() || !walls_[i]->isSelected()) walls.push_back(now[i]);
    if (walls.size() == now.size()) return;
    undo_->push(new SetWallsCommand(*model_, std::move(walls),
                                    PlanCaptionText(PlanCaption::UndoDeleteWall, language_)));
}

void ViewPlan::setMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    sketchPoints_.clear();
    delete sketch_;
    sketch_ = nullptr;
    setDragMode(mode == Mode::Select ? ScrollHandDrag : NoDrag);
    viewport()->setCursor(mode == Mode::Select ? Qt::OpenHandCursor : Qt::CrossCursor);
    if (mode == Mode::Select) viewport()->unsetCursor();
    emit modeChanged(mode);
}

bool ViewPlan::canAddWall(std::size_t corners) const {
    // No more than a site file may hold, so what is drawn can be saved and opened.
    const auto& walls = model_->site().floor().walls;
    std::size_t all = corners;
    for (const Site::Wall& wall : walls)
        all += wall.size();
    return walls.size() < std::size_t(SiteFile::MaxWalls) &&
           corners <= std::size_t(SiteFile::MaxWallPoints) && all <= std::size_t(SiteFile::MaxAllWallPoints);
}

void ViewPlan::finishWall() {
    if (sketchPoints_.size() >= 2 && canAddWall(sketchPoints_.size())) {
        std::vector<Site::Wall> walls = model_->site().floor().walls;
        walls.push_back(sketchPoints_);
        undo_->push(new SetWallsCommand(
            *model_, std::move(walls), AccessibleText(PlanCaptionText(PlanCaption::MnuPlanWall, language_))));
    }
    setMode(Mode::Select);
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

void ViewPlan::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && mode_ != Mode::Select) {
        setMode(Mode::Select);
        return;
    }
    if (mode_ == Mode::DrawWall && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        finishWall();
        return;
    }
    if (mode_ == Mode::Select && !selectedCameras().empty()) {
        const bool repeat = event->isAutoRepeat();
        switch (event->key()) {
        case Qt::Key_Left:
            nudge(-NudgeM, 0, repeat);
            return;
        case Qt::Key_Right:
            nudge(NudgeM, 0, repeat);
            return;
        case Qt::Key_Up:
            nudge(0, NudgeM, repeat);
            return;
        case Qt::Key_Down:
            nudge(0, -NudgeM, repeat);
            return;
        default:
            break;
        }
    }
    QGraphicsView::keyPressEvent(event);
}

void ViewPlan::mousePressEvent(QMouseEvent* event) {
    if (mode_ == Mode::Select || event->button() != Qt::LeftButton) {
        nudgeGesture_ = 0;
        QGraphicsView::mousePressEvent(event);
        return;
    }
    const Site::PointM at = metresAt(event->position().toPoint());
    if (mode_ == Mode::DrawWall && !canAddWall(sketchPoints_.size() + 1)) return;
    sketchPoints_.push_back(at);
    if (!sketch_) {
        sketch_ = scene_->addPath(QPainterPath());
        QPen pen(mode_ == Mode::DrawWall ? QColor::fromRgb(WallRgb) : QColor(0x00, 0x66, 0xCC),
                 mode_ == Mode::DrawWall ? WallWidthPx : 2, Qt::DashLine);
        pen.setCosmetic(true);
        sketch_->setPen(pen);
        sketch_->setZValue(5);
    }
    if (mode_ == Mode::SetScale && sketchPoints_.size() == 2) {
        const auto& plan = model_->site().floor().plan;
        const Site::PointM a = sketchPoints_[0];
        const Site::PointM b = sketchPoints_[1];
        setMode(Mode::Select);
        if (plan && (a.x != b.x || a.y != b.y))
            emit scaleMeasured(Site::pixelOfMetres(*plan, a), Site::pixelOfMetres(*plan, b));
        return;
    }
    mouseMoveEvent(event);
}

void ViewPlan::mouseMoveEvent(QMouseEvent* event) {
    if (mode_ == Mode::Select || !sketch_ || sketchPoints_.empty()) {
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    QPainterPath path = wallPath(sketchPoints_);
    path.lineTo(mapToScene(event->position().toPoint()));
    sketch_->setPath(path);
}

void ViewPlan::mouseDoubleClickEvent(QMouseEvent* event) {
    if (mode_ == Mode::DrawWall) {
        finishWall();
        return;
    }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void ViewPlan::drawBackground(QPainter* painter, const QRectF& rect) {
    QGraphicsView::drawBackground(painter, rect);
    if (!planRect_.isEmpty() && !planLevels_.empty()) {
        // The smallest copy that still has a pixel for each pixel of the screen.
        const double shown = planRect_.width() * pixelsPerMetre() * devicePixelRatioF();
        std::size_t level = 0;
        while (level + 1 < planLevels_.size() && planLevels_[level + 1].width() >= shown)
            ++level;
        const QPixmap& picture = planLevels_[level];
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(planRect_, picture, QRectF(picture.rect()));
        return;
    }
    // A grid of metres, thinned to tens and hundreds as the view zooms out.
    double step = 1;
    while (step * pixelsPerMetre() < 8 && step < 1e6)
        step *= 10;
    QPen minor(QColor(0xE4, 0xE8, 0xEE), 0);
    QPen major(QColor(0xC8, 0xD0, 0xDA), 0);
    const double left = std::floor(rect.left() / step) * step;
    const double top = std::floor(rect.top() / step) * step;
    for (double x = left; x <= rect.right(); x += step) {
        painter->setPen(std::fmod(std::abs(std::round(x / step)), 10.0) == 0 ? major : minor);
        painter->drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
    for (double y = top; y <= rect.bottom(); y += step) {
        painter->setPen(std::fmod(std::abs(std::round(y / step)), 10.0) == 0 ? major : minor);
        painter->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
}

void ViewPlan::drawForeground(QPainter* painter, const QRectF&) {
    // The scale bar, in the units shown: the longest round length that fits
    // in about a sixth of the view.
    painter->save();
    painter->resetTransform();
    const double unitM = metric_ ? 1.0 : Units::MetresPerFoot;
    const double pxPerUnit = pixelsPerMetre() * unitM;
    const double want = std::max(60.0, viewport()->width() / 6.0) / pxPerUnit;
    double length = std::pow(10.0, std::floor(std::log10(want)));
    for (double m : {5.0, 2.0})
        if (length * m <= want) {
            length *= m;
            break;
        }
    const double barPx = length * pxPerUnit;
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(length) + 1e-9)));
    const QString label = QLocale().toString(length, 'f', decimals) + QLatin1Char(' ') +
                          QLatin1String(Units::lengthUnit(metric_));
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
