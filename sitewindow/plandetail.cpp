/*
 * Keeps sharper renderings of an SVG plan for the zoom shown and paints them over the drawing at
 * its own size. paint turns device pixels per drawing pixel into a zoom step, draws the renderings
 * kept coarse to fine, and when none at that step covers the view it records a wanted step and
 * part and restarts the settle timer. ask sends that request to the reader once the timer fires.
 * arrive keeps the result newest first, at most Kept of them, and emits arrived, or marks the step
 * as failed. setDrawing clears all of this for the next drawing.
 */
#include "sitewindow/plandetail.h"

#include <algorithm>
#include <cmath>
#include <QPainter>

// Single shot, so each paint that restarts it pushes the request back: a request goes out only
// once the view has stayed unchanged for SettleMs.
PlanDetail::PlanDetail(QObject* parent) : QObject(parent), reading_(new PlanImage::Reading(this)) {
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, &PlanDetail::ask);
    connect(reading_, &PlanImage::Reading::finished, this, &PlanDetail::arrive);
}

void PlanDetail::setDrawing(const QString& svgPath, QSize ownSize) {
    reading_->cancel();
    settle_.stop();
    kept_.clear();
    failed_.clear();
    // An empty own size leaves the path empty, which paint and ask take as no drawing at all.
    path_ = ownSize.isEmpty() ? QString() : svgPath;
    own_ = ownSize;
}

int PlanDetail::stepFor(double devicePerPixel) {
    // A little short of a power of two is near enough; more would double the
    // pixels for a tenth of sharpness.
    if (!(devicePerPixel > 1.07)) return 0;
    // Worked: 4.0 gives log2 2, less 0.1 is 1.9, ceil 2; 3.8 gives about 1.93, then 1.83, so still
    // 2; 2.1 gives about 1.07, then 0.97, so 1. The step never exceeds log2 of MaxSvgZoom.
    const int step = int(std::ceil(std::log2(devicePerPixel) - 0.1));
    return std::clamp(step, 1, int(std::log2(PlanImage::MaxSvgZoom)));
}

std::vector<int> PlanDetail::keptSteps() const {
    std::vector<int> steps;
    for (const Rendering& r : kept_)
        steps.push_back(r.step);
    return steps;
}

// The part in view at that step, in its pixels, rounded out.
QRect PlanDetail::needed(int step, const QRectF& visible) const {
    // The view is scaled by 2^step and rounded outward; one is taken off right and bottom because
    // a QRect's right and bottom are inclusive. For example, left 10.3 and width 20 at step 1 give
    // 20.6 to 60.6, so 20 to 60, a width of 41.
    const int f = 1 << step;
    const QRect whole(0, 0, own_.width() * f, own_.height() * f);
    const QRectF scaled(visible.left() * f, visible.top() * f, visible.width() * f, visible.height() * f);
    QRect part = QRect(QPoint(int(std::floor(scaled.left())), int(std::floor(scaled.top()))),
                       QPoint(int(std::ceil(scaled.right())) - 1, int(std::ceil(scaled.bottom())) - 1)) &
                 whole;
    // Capping keeps the left and top edges, so a view wider than MaxSidePx loses its right or
    // bottom part.
    part.setWidth(std::min(part.width(), PlanImage::MaxSidePx));
    part.setHeight(std::min(part.height(), PlanImage::MaxSidePx));
    return part;
}

QRect PlanDetail::partFor(int step, const QRectF& visible) const {
    const int f = 1 << step;
    const QRect whole(0, 0, own_.width() * f, own_.height() * f);
    // All of it when it fits: panning then asks for nothing more.
    if (qint64(whole.width()) * whole.height() <= MaxPixels &&
        PlanImage::fitsLimits(whole.width(), whole.height()))
        return whole;
    // The margin adds a quarter of the view on each side, making each side 1.5 times as long. When
    // that is over MaxPixels, only the part in view is asked for.
    const QRect inView = needed(step, visible);
    const QRect margin = needed(step, visible.adjusted(-visible.width() / 4, -visible.height() / 4,
                                                       visible.width() / 4, visible.height() / 4));
    return qint64(margin.width()) * margin.height() <= MaxPixels ? margin : inView;
}

void PlanDetail::paint(QPainter& painter, const QRectF& target, double devicePerPixel,
                       const QRectF& visible) {
    if (path_.isEmpty() || target.isEmpty()) return;
    // Only the part of the view that lies on the drawing counts; a view wholly off it paints and
    // asks nothing.
    const QRectF shown = visible & QRectF(QPointF(0, 0), QSizeF(own_));
    if (shown.isEmpty()) return;
    const int step = stepFor(devicePerPixel);
    // Scale from the drawing's own pixels to the target, one factor per axis.
    const double sx = target.width() / own_.width();
    const double sy = target.height() / own_.height();
    std::vector<const Rendering*> order;
    for (const Rendering& r : kept_)
        // Much sharper than the zoom needs costs more to scale down than it shows.
        if (r.step <= std::max(step, 1) + 1) order.push_back(&r);
    // Coarse first, so sharper renderings land over the coarser ones. The sort is stable, so
    // renderings of one step keep their newest-first order.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->step < b->step; });
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    bool covered = false;
    for (const Rendering* r : order) {
        const double f = 1 << r->step;
        // A rendering's part is divided by 2^step to bring it back to the drawing's own pixels,
        // where `shown` is measured.
        const QRectF part(r->part.x() / f, r->part.y() / f, r->part.width() / f, r->part.height() / f);
        if (!part.intersects(shown)) continue;
        painter.drawImage(QRectF(target.left() + part.left() * sx, target.top() + part.top() * sy,
                                 part.width() * sx, part.height() * sy),
                          r->image);
        // Only a rendering at exactly the step wanted counts as covering; a sharper or coarser one
        // is drawn but still leaves a request.
        if (r->step == step && r->part.contains(needed(step, shown))) covered = true;
    }
    painter.restore();
    // No request at step 0, when covered, or for a step that has failed; stopping the timer drops
    // a request still waiting.
    if (step == 0 || covered || std::find(failed_.begin(), failed_.end(), step) != failed_.end()) {
        settle_.stop();
        return;
    }
    // A read already under way for this step that will cover the view is left to finish rather
    // than being asked again.
    if (reading_->running() && askedStep_ == step && askedPart_.contains(needed(step, shown))) return;
    wantedStep_ = step;
    wantedPart_ = partFor(step, shown);
    settle_.start();
}

void PlanDetail::ask() {
    if (path_.isEmpty() || wantedStep_ == 0) return;
    // The asked step and part are kept so that arrive can check the image against what was asked
    // for.
    askedStep_ = wantedStep_;
    askedPart_ = wantedPart_;
    const int f = 1 << askedStep_;
    PlanImage::Request request;
    request.path = path_;
    // The whole drawing's size at that step, with svgPart the piece of it wanted, in those same
    // pixels.
    request.svgSize = own_ * f;
    request.svgPart = askedPart_;
    reading_->start(request);
}

void PlanDetail::arrive(const PlanImage::Loaded& loaded) {
    // A file changed since it was first read draws at another size.
    if (loaded.fault != PlanImage::PlanFault::None || loaded.image.size() != askedPart_.size()) {
        // The step stays refused until setDrawing clears the list, so paint stops asking for it.
        failed_.push_back(askedStep_);
        return;
    }
    // Newest first; resize then drops the oldest beyond Kept.
    kept_.insert(kept_.begin(), Rendering{askedStep_, askedPart_, loaded.image});
    if (kept_.size() > Kept) kept_.resize(Kept);
    emit arrived();
}
