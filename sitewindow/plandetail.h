// An SVG drawing drawn again by the reader for the zoom shown, so that it
// stays sharp where the drawing at its own size would be scaled up. A view
// zoomed in asks for its zoom step (the drawing's own size times a power of
// two), paints the renderings it has meanwhile, coarse first, and is told
// when a sharper one arrives. Only the renderings are larger: the drawing's
// own size stays the plan's pixel grid, and so its scale in metres.
#pragma once

#include "plan/planimage.h"

#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <vector>

class QPainter;

class PlanDetail : public QObject {
    Q_OBJECT

public:
    // The renderings kept, and the most pixels of each: the part of the
    // drawing in view with a margin for panning, or all of it when it fits.
    static constexpr std::size_t Kept = 3;
    static constexpr qint64 MaxPixels = 12LL * 1024 * 1024;
    // The zoom step is asked for once the view has stayed this long.
    static constexpr int SettleMs = 150;

    explicit PlanDetail(QObject* parent = nullptr);

    // The SVG shown and its own size; an empty path: none (or no SVG).
    void setDrawing(const QString& svgPath, QSize ownSize);

    // The step for this many device pixels per pixel of the drawing: 0 for
    // the drawing as it is, otherwise drawn 2^step times as large.
    static int stepFor(double devicePerPixel);

    // Paints, over the drawing shown at `target`, the renderings kept that
    // meet `visible` (in the drawing's own pixels); asks for the one the
    // zoom needs when none kept covers `visible`.
    void paint(QPainter& painter, const QRectF& target, double devicePerPixel, const QRectF& visible);

    // For tests: whether a rendering is asked for or being read, and the
    // steps kept.
    bool pending() const { return settle_.isActive() || reading_->running(); }
    std::vector<int> keptSteps() const;

signals:
    void arrived();

private:
    struct Rendering {
        int step;
        QRect part; // in the pixels of the drawing at that step
        QImage image;
    };
    QRect needed(int step, const QRectF& visible) const;
    QRect partFor(int step, const QRectF& visible) const;
    void ask();
    void arrive(const PlanImage::Loaded& loaded);

    QString path_;
    QSize own_;
    std::vector<Rendering> kept_; // newest first
    std::vector<int> failed_;     // steps the reader could not draw: not asked again
    PlanImage::Reading* reading_;
    QTimer settle_;
    int wantedStep_ = 0;
    QRect wantedPart_;
    int askedStep_ = 0;
    QRect askedPart_;
};
