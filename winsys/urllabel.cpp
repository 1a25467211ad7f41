/*
 * Makes a label act as a link: releasing a left click inside it, or pressing Return, Enter or
 * Space while it has focus, passes the target to the desktop's default handler through open().
 * StrongFocus lets Tab reach it, and a focus frame is painted over the usual label drawing.
 */
#include "winsys/urllabel.h"

#include "winsys/picturebox.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {
// The tip of the index finger in hand.png.
constexpr int HandHotSpotX = 7;
constexpr int HandHotSpotY = 1;
} // namespace

UrlLabel::UrlLabel(QWidget* parent) : QLabel(parent) {
    setCursor(PointingHandCursor());
    setFocusPolicy(Qt::StrongFocus);
    setTextFormat(Qt::PlainText);
}

bool UrlLabel::open() const {
    return target_.isValid() && QDesktopServices::openUrl(target_);
}

void UrlLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The release must land inside the label, so dragging off it before letting go opens nothing;
    // the base handler runs either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) open();
    QLabel::mouseReleaseEvent(event);
}

void UrlLabel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        open();
        return;
    }
    QLabel::keyPressEvent(event);
}

// A focus rectangle, so keyboard users see where they are.
void UrlLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter p(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

QCursor PointingHandCursor() {
    const QPixmap hand = LoadPicture(QStringLiteral("hand.png"));
    // Uses the platform's own hand when LoadPicture gives back a null pixmap for hand.png.
    if (hand.isNull()) return QCursor(Qt::PointingHandCursor);
    return QCursor(hand, HandHotSpotX, HandHotSpotY);
}
