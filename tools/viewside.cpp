/*
 * A widget that holds one SideScene and draws it through SidePainter: on screen in paintEvent, and
 * into an image for the clipboard. layout() asks SidePainter with the same rectangle and font, so
 * its answer matches what is drawn.
 */
#include "tools/viewside.h"

#include <QPainter>
#include <QPaintEvent>

ViewSide::ViewSide(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ViewSide"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ViewSide::setScene(const SideScene& scene) {
    if (SidePainter::sameScene(scene, scene_)) return;
    scene_ = scene;
    // Only ever update(): the window's repaints are held to one per screen refresh.
    update();
}

QSize ViewSide::sizeHint() const {
    return {520, 230};
}
QSize ViewSide::minimumSizeHint() const {
    return {320, 170};
}

QImage ViewSide::picture() const {
    const qreal ratio = devicePixelRatioF();
    // At a pixel ratio of 1.5, a 520 × 230 widget gives a 780 × 345 image, painted in logical
    // units.
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    SidePainter::paint(painter, scene_, QRectF(QPointF(0, 0), QSizeF(size())), font());
    return image;
}

SideLayout ViewSide::layout() const {
    return SidePainter::layout(scene_, QRectF(QPointF(0, 0), QSizeF(size())), font());
}

void ViewSide::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SidePainter::paint(painter, scene_, QRectF(rect()), font());
}
