#include "sitewindow/planscene.h"

#include "i18n/plancaptions.h"
#include "i18n/toolcaptions.h"
#include "render/planpainter.h"
#include "site/sitefile.h"
#include "siteedit/sitecommands.h"
#include "sitewindow/planitems.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QGraphicsPathItem>
#include <QGraphicsSceneMouseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUndoStack>
#include <unordered_map>
#include <utility>

using namespace PlanItems;

PlanScene::PlanScene(SiteDocument* document, QUndoStack* undo, Language language, QObject* parent)
    : QGraphicsScene(parent), model_(document), undo_(undo), language_(language),
      ratio_(qApp ? qApp->devicePixelRatio() : 1.0) {
    // Items move and resize with every drag and zoom; a spatial index would
    // be rebuilt as often as it is asked.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    // Many changes in a row (a site opened, cameras pasted) tell once.
    coverageTold_ = new QTimer(this);
    coverageTold_->setSingleShot(true);
    coverageTold_->setInterval(0);
    connect(coverageTold_, &QTimer::timeout, this, &PlanScene::coverageChanged);
    labelsDue_ = new QTimer(this);
    labelsDue_->setSingleShot(true);
    labelsDue_->setInterval(0);
    connect(labelsDue_, &QTimer::timeout, this, &PlanScene::placeLabels);
    coverageItem_ = new CoverageItem;
    coverageItem_->setZValue(1);
    addItem(coverageItem_);

    connect(model_, &SiteDocument::reset, this, [this] {
        placePlan();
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
        placePlan();
        updateCoverage();
    });
    connect(this, &QGraphicsScene::selectionChanged, this, &PlanScene::selectionFromScene);
    rebuildWalls();
    rebuildCameras();
    refigureAll();
}

PlanScene::~PlanScene() {
    // The items call back into the scene while they go.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &PlanScene::selectionFromScene);
    syncing_ = true;
    clear();
}

void PlanScene::setPlanSize(QSize size) {
    planSize_ = size;
    placePlan();
    updateCoverage();
}

void PlanScene::placePlan() {
    const auto& plan = model_->site().floor().plan;
    planRect_ = QRectF();
    labelsDue_->start();
    if (plan && !planSize_.isEmpty()) {
        const double m = plan->metresPerPixel;
        planRect_ =
            QRectF(-plan->originXPx * m, -plan->originYPx * m, planSize_.width() * m, planSize_.height() * m);
    }
    updateSceneRect(true);
}

std::optional<Site::RectM> PlanScene::planExtent() const {
    const auto& plan = model_->site().floor().plan;
    if (!plan || planSize_.isEmpty()) return std::nullopt;
    const Site::PointM topLeft = Site::metresOfPixel(*plan, 0, 0);
    const Site::PointM bottomRight = Site::metresOfPixel(*plan, planSize_.width(), planSize_.height());
    return Site::RectM{topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

QRectF PlanScene::drawnRect() const {
    // Symbols keep their size on screen, so the cameras count as points.
    QRectF rect = coverageItem_->sceneBoundingRect();
    for (const Site::Camera& c : model_->site().cameras)
        rect |= QRectF(sceneOf({c.xM, c.yM}), QSizeF(1e-6, 1e-6));
    for (const Site::Wall& wall : model_->site().floor().walls)
        rect |= wallPath(wall).boundingRect();
    return rect;
}

void PlanScene::setZoom(double pixelsPerMetre, double devicePixelRatio) {
    ratio_ = devicePixelRatio;
    if (pixelsPerMetre == pixelsPerMetre_) return;
    pixelsPerMetre_ = pixelsPerMetre;
    for (WallItem* item : walls_)
        item->zoomChanged();
    labelsDue_->start();
}

void PlanScene::updateSceneRect(bool force) {
    // Changed only when what is drawn leaves it: a rect that changed under a
    // drag would move the view, and the pointer with it. The views and the
    // drawing are checked first, as going through every item is slow.
    if (!force) {
        QRectF drawn = coverageItem_->sceneBoundingRect();
        if (!planRect_.isEmpty()) drawn |= planRect_;
        if (sceneRect().contains(drawn)) {
            bool inside = true;
            for (const CameraItem* item : cameras_)
                inside = inside && sceneRect().contains(item->pos());
            if (inside) return;
        }
    }
    QRectF rect = itemsBoundingRect();
    if (!planRect_.isEmpty()) rect |= planRect_;
    const double margin = std::max({rect.width(), rect.height(), 200.0});
    // A new rect scrolls the view, which replays the pointer's last move to
    // the item being dragged: that move is no gesture of the user's, and a
    // step pushed from it would land inside the change being made (an undo,
    // say), so the drags ignore it.
    const QScopedValueRollback resizing(resizingRect_, true);
    setSceneRect(rect.adjusted(-margin, -margin, margin, margin));
}

void PlanScene::rebuildCameras() {
    // A camera keeps its items, and so its selection and any drag under way;
    // the items of cameras gone are taken off the lists before they are
    // deleted, as deleting a selected item calls back into the scene.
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
            addItem(camera);
            addItem(handle);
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

void PlanScene::refreshCamera(int row) {
    if (row < 0 || row >= static_cast<int>(cameras_.size())) return;
    const Site::Camera& camera = model_->cameraAt(row);
    cameras_[static_cast<std::size_t>(row)]->show(camera, row + 1);
    handles_[static_cast<std::size_t>(row)]->show(camera, row + 1);
    // A drag moves the name with its camera; the names are placed anew at the drop.
    if (!dragging_) labelsDue_->start();
}

void PlanScene::placeLabelsNow() {
    labelsDue_->stop();
    placeLabels();
}

void PlanScene::placeLabels() {
    // On screen, where the marks keep their size: the scene scaled to pixels.
    const double k = pixelsPerMetre_;
    const auto& site = model_->site();
    std::vector<PlanMarks::Camera> marks;
    marks.reserve(cameras_.size());
    for (std::size_t i = 0; i < cameras_.size() && i < site.cameras.size(); ++i) {
        const Site::Camera& c = site.cameras[i];
        const double pan = c.panDeg * M_PI / 180;
        marks.push_back({sceneOf({c.xM, c.yM}) * k, sceneOf(Site::targetOf(c)) * k,
                         QPointF(std::cos(pan), -std::sin(pan)), PlanMarks::labelSize(c.name, ScreenMarks)});
    }
    std::vector<QLineF> walls;
    for (const Site::Wall& wall : site.floor().walls)
        for (std::size_t j = 1; j < wall.size(); ++j)
            walls.emplace_back(sceneOf(wall[j - 1]) * k, sceneOf(wall[j]) * k);
    std::optional<QRectF> bounds;
    if (!planRect_.isEmpty()) bounds = QRectF(planRect_.topLeft() * k, planRect_.bottomRight() * k);
    const std::vector<PlanMarks::Placed> placed = PlanMarks::placeLabels(marks, ScreenMarks, bounds, walls);
    for (std::size_t i = 0; i < placed.size(); ++i)
        cameras_[i]->setLabel(placed[i].box.translated(-marks[i].at), placed[i].leader);
}

void PlanScene::rebuildWalls() {
    const auto& walls = model_->site().floor().walls;
    // Kept while their number stays, so a wall being dragged keeps its item.
    if (walls.size() != walls_.size()) {
        // Off the list before they go: deleting a selected item tells the
        // scene, which must not find it there.
        const std::vector<WallItem*> old = std::exchange(walls_, {});
        syncing_ = true;
        for (auto* item : old)
            delete item;
        syncing_ = false;
        for (std::size_t i = 0; i < walls.size(); ++i) {
            auto* item = new WallItem(this, static_cast<int>(i));
            addItem(item);
            walls_.push_back(item);
        }
        emit camerasSelected(selectedCameras());
    }
    for (std::size_t i = 0; i < walls.size(); ++i)
        walls_[i]->show(walls[i]);
    labelsDue_->start();
}

void PlanScene::refigureAll() {
    const auto& site = model_->site();
    footprints_.clear();
    footprints_.reserve(site.cameras.size());
    for (const Site::Camera& camera : site.cameras)
        footprints_.push_back(Site::footprintOf(camera, site.levelSet, site.floor().walls));
    // A wall dragged changes every view: the unions wait for the drop.
    if (dragging_) {
        cache_.reset();
        coverageStale_ = true;
        showCoverage();
        return;
    }
    updateCoverage();
}

void PlanScene::refigureRows(int first, int last) {
    const auto& site = model_->site();
    if (footprints_.size() != site.cameras.size() || !cache_) {
        refigureAll();
        return;
    }
    // A drag frame: only the cameras changed are worked out and drawn again.
    bool inside = true;
    for (int row = std::max(first, 0); row <= last && row < static_cast<int>(site.cameras.size()); ++row) {
        const auto i = static_cast<std::size_t>(row);
        footprints_[i] = Site::footprintOf(site.cameras[i], site.levelSet, site.floor().walls);
        cache_->update(i, footprints_[i]);
        CoverageItem::View view = CoverageItem::viewOf(site.cameras[i], footprints_[i]);
        inside = inside && sceneRect().contains(view.bounds);
        coverageItem_->setView(i, std::move(view));
    }
    // The rect grows only when what is drawn leaves it.
    if (!inside) updateSceneRect();
    // Under a drag, the areas wait for the drop; the plan follows every move.
    if (dragging_) {
        coverageStale_ = true;
    } else {
        coverageMoved();
    }
}

void PlanScene::coverageMoved() {
    coverageStale_ = false;
    coverageDue_ = true;
    coverageTold_->start();
}

const Site::Coverage& PlanScene::coverage() const {
    if (coverageDue_ && cache_) {
        coverage_ = cache_->coverage();
        coverageDue_ = false;
    }
    return coverage_;
}

void PlanScene::updateCoverage(bool anew) {
    const auto& site = model_->site();
    if (anew || !cache_) {
        cache_ = std::make_unique<Site::CoverageCache>(site.levelSet.levels.size(), planExtent());
        cache_->reset(footprints_);
    }
    coverageMoved();
    showCoverage();
}

void PlanScene::showCoverage() {
    const auto& site = model_->site();
    std::vector<QColor> colours;
    for (std::size_t i = 0; i < site.levelSet.levels.size(); ++i)
        colours.push_back(PlanPainter::levelColor(site.levelSet, static_cast<int>(i)));
    std::vector<CoverageItem::View> views;
    views.reserve(footprints_.size());
    for (std::size_t i = 0; i < footprints_.size() && i < site.cameras.size(); ++i)
        views.push_back(CoverageItem::viewOf(site.cameras[i], footprints_[i]));
    coverageItem_->setViews(std::move(views), std::move(colours));
    updateSceneRect();
}

void PlanScene::beginDrag() {
    dragging_ = true;
}

void PlanScene::endDrag() {
    dragging_ = false;
    labelsDue_->start();
    if (coverageStale_) updateCoverage(!cache_);
}

std::vector<CameraId> PlanScene::selectedCameras() const {
    std::vector<CameraId> ids;
    for (const CameraItem* item : cameras_)
        if (item->isSelected()) ids.push_back(item->id());
    return ids;
}

bool PlanScene::setSelectedCameras(const std::vector<CameraId>& ids, bool tell) {
    if (ids == selectedCameras()) return false;
    select(ids);
    if (tell) emit camerasSelected(selectedCameras());
    return true;
}

void PlanScene::selectOnly(CameraId id) {
    if (selectedCameras() == std::vector<CameraId>{id}) return;
    select({id});
    emit camerasSelected(selectedCameras());
}

const CameraItem* PlanScene::cameraItem(CameraId id) const {
    const auto row = model_->rowOf(id);
    if (!row || *row >= static_cast<int>(cameras_.size())) return nullptr;
    return cameras_[static_cast<std::size_t>(*row)];
}

const HandleItem* PlanScene::handleItem(CameraId id) const {
    const auto row = model_->rowOf(id);
    if (!row || *row >= static_cast<int>(handles_.size())) return nullptr;
    return handles_[static_cast<std::size_t>(*row)];
}

void PlanScene::select(const std::vector<CameraId>& ids) {
    syncing_ = true;
    for (CameraItem* item : cameras_)
        item->setSelected(std::find(ids.begin(), ids.end(), item->id()) != ids.end());
    for (WallItem* item : walls_)
        item->setSelected(false);
    syncing_ = false;
}

void PlanScene::selectionFromScene() {
    if (syncing_) return;
    emit camerasSelected(selectedCameras());
}

void PlanScene::moveCamera(CameraId id, Site::PointM to, int gesture) {
    if (resizingRect_) return;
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

void PlanScene::aimCamera(CameraId id, Site::PointM target, int gesture) {
    if (resizingRect_) return;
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

void PlanScene::moveWall(int wall, Site::PointM by, const Site::Wall& from, int gesture) {
    if (resizingRect_) return;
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

void PlanScene::nudge(double dx, double dy, bool repeat) {
    const std::vector<CameraId> ids = selectedCameras();
    if (ids.size() != 1) return;
    // A key held down is one step; each new press is another.
    if (!repeat || nudgeGesture_ == 0) nudgeGesture_ = newGesture();
    const Site::Camera& camera = model_->camera(ids.front());
    moveCamera(ids.front(), {camera.xM + dx, camera.yM + dy}, nudgeGesture_);
}

bool PlanScene::hasSelectedWalls() const {
    return std::any_of(walls_.begin(), walls_.end(), [](const WallItem* w) { return w->isSelected(); });
}

void PlanScene::deleteSelectedWalls() {
    std::vector<Site::Wall> walls;
    const auto& now = model_->site().floor().walls;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (i >= walls_.size() || !walls_[i]->isSelected()) walls.push_back(now[i]);
    if (walls.size() == now.size()) return;
    undo_->push(new SetWallsCommand(*model_, std::move(walls),
                                    PlanCaptionText(PlanCaption::UndoDeleteWall, language_)));
}

void PlanScene::setMode(Mode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    dropSketch();
    emit modeChanged(mode);
}

void PlanScene::dropSketch() {
    sketchPoints_.clear();
    delete sketch_;
    sketch_ = nullptr;
}

bool PlanScene::canAddWall(std::size_t corners) const {
    // No more than a site file may hold, so what is drawn can be saved and opened.
    const auto& walls = model_->site().floor().walls;
    std::size_t all = corners;
    for (const Site::Wall& wall : walls)
        all += wall.size();
    return walls.size() < std::size_t(SiteFile::MaxWalls) &&
           corners <= std::size_t(SiteFile::MaxWallPoints) && all <= std::size_t(SiteFile::MaxAllWallPoints);
}

void PlanScene::finishWall() {
    // The tool stays: the next click starts the next wall.
    std::vector<Site::PointM> corners = std::exchange(sketchPoints_, {});
    dropSketch();
    if (corners.size() >= 2 && canAddWall(corners.size())) {
        std::vector<Site::Wall> walls = model_->site().floor().walls;
        walls.push_back(std::move(corners));
        undo_->push(new SetWallsCommand(
            *model_, std::move(walls), AccessibleText(PlanCaptionText(PlanCaption::MnuPlanWall, language_))));
    }
    if (!canAddWall()) setMode(Mode::Select);
}

Site::PointM PlanScene::cornerAt(QPointF scenePos, Qt::KeyboardModifiers modifiers) const {
    const Site::PointM at = metresOf(scenePos);
    if (mode_ == Mode::DrawWall) {
        // The nearest end of a wall, or the first corner of this one to close it.
        // SnapPx itself counts as within reach, whatever the rounding of metres.
        const double reach = SnapPx * (1 + 1e-9) / std::max(pixelsPerMetre_, 1e-9);
        std::optional<Site::PointM> nearest;
        double best = reach;
        auto consider = [&](const Site::PointM& end) {
            const double d = std::hypot(end.x - at.x, end.y - at.y);
            if (d <= best) {
                best = d;
                nearest = end;
            }
        };
        for (const Site::Wall& wall : model_->site().floor().walls)
            if (!wall.empty()) {
                consider(wall.front());
                consider(wall.back());
            }
        if (sketchPoints_.size() >= 2) consider(sketchPoints_.front());
        if (nearest) return *nearest;
    }
    if (!(modifiers & Qt::ShiftModifier) || sketchPoints_.empty()) return at;
    // Along the nearest of the eight directions, as far as the pointer reaches along it.
    const Site::PointM from = sketchPoints_.back();
    const double dx = at.x - from.x, dy = at.y - from.y;
    const double step = std::numbers::pi / 4;
    const double angle = std::round(std::atan2(dy, dx) / step) * step;
    const double along = dx * std::cos(angle) + dy * std::sin(angle);
    // Exact along the axes, where cos and sin leave a trace.
    const double ux = std::abs(std::cos(angle)) < 1e-12 ? 0 : std::cos(angle);
    const double uy = std::abs(std::sin(angle)) < 1e-12 ? 0 : std::sin(angle);
    return {from.x + along * ux, from.y + along * uy};
}

void PlanScene::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && mode_ != Mode::Select) {
        setMode(Mode::Select);
        return;
    }
    if (mode_ == Mode::DrawWall && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        finishWall();
        return;
    }
    // Backspace takes back the last corner placed.
    if (mode_ != Mode::Select && event->key() == Qt::Key_Backspace && !sketchPoints_.empty()) {
        sketchPoints_.pop_back();
        if (sketchPoints_.empty())
            dropSketch();
        else
            sketchTo(sketchPoints_.back());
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
    QGraphicsScene::keyPressEvent(event);
}

void PlanScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (mode_ == Mode::Select || event->button() != Qt::LeftButton) {
        nudgeGesture_ = 0;
        QGraphicsScene::mousePressEvent(event);
        return;
    }
    event->accept();
    const Site::PointM at = cornerAt(event->scenePos(), event->modifiers());
    // The second press of a double-click, where the corner already is, adds none.
    if (!sketchPoints_.empty()) {
        const Site::PointM last = sketchPoints_.back();
        if (std::hypot(at.x - last.x, at.y - last.y) * pixelsPerMetre_ < 0.5) return;
    }
    if (mode_ == Mode::DrawWall && !canAddWall(sketchPoints_.size() + 1)) return;
    sketchPoints_.push_back(at);
    if (!sketch_) {
        sketch_ = addPath(QPainterPath());
        QPen pen(mode_ == Mode::DrawWall ? QColor::fromRgb(PlanPainter::WallRgb) : QColor(0x00, 0x66, 0xCC),
                 mode_ == Mode::DrawWall ? PlanPainter::WallWidthPx : 2, Qt::DashLine);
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
    sketchTo(at);
}

void PlanScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (mode_ == Mode::Select || !sketch_ || sketchPoints_.empty()) {
        QGraphicsScene::mouseMoveEvent(event);
        return;
    }
    sketchTo(cornerAt(event->scenePos(), event->modifiers()));
}

void PlanScene::sketchTo(Site::PointM next) {
    QPainterPath path = wallPath(sketchPoints_);
    path.lineTo(sceneOf(next));
    sketch_->setPath(path);
}

void PlanScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    if (mode_ == Mode::DrawWall) {
        finishWall();
        return;
    }
    QGraphicsScene::mouseDoubleClickEvent(event);
}
