#include "winsys/picturebox.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent, bool stretch) : QWidget(parent), stretch_(stretch) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    scaled_ = QPixmap();
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    if (picture_.isNull()) return;
    QPainter p(this);
    if (!stretch_) {
        p.drawPixmap(0, 0, picture_);
        return;
    }
    // A very large control (a target zoomed far in) is mostly clipped away by
    // its frame: draw only the part that is painted, from the full picture.
    const QSize size = this->size();
    if (size.width() * size.height() > 1024 * 768) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipRegion(event->region());
        p.drawPixmap(rect(), picture_);
        return;
    }
    if (scaled_.size() != size)
        scaled_ = picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    p.drawPixmap(0, 0, scaled_);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed(event->button());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released(event->button());
}

QPixmap LoadPicture(const QString& name, QSize preferred) {
    QImageReader reader(QStringLiteral(":/pictures/") + name);
    if (preferred.isValid()) {
        for (int i = 0; i < reader.imageCount(); ++i) {
            if (!reader.jumpToImage(i)) break;
            if (reader.size() == preferred) return QPixmap::fromImage(reader.read());
        }
        reader.setFileName(reader.fileName()); // start again at the first image
    }
    return QPixmap::fromImage(reader.read());
}

void SetBackColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}
