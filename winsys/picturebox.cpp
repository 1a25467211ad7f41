#include "winsys/picturebox.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

PictureBox::PictureBox(QWidget* parent, bool stretch) : QWidget(parent), stretch_(stretch) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool PictureBox::isButton() const {
    return isSignalConnected(QMetaMethod::fromSignal(&PictureBox::pressed));
}

void PictureBox::setSource(std::shared_ptr<Source> source) {
    source_ = std::move(source);
    scaled_ = QPixmap();
    update();
}

void PictureBox::setPicture(const QPixmap& picture) {
    setSource(std::make_shared<Source>(Source{QString(), picture}));
}

void PictureBox::setPictureFile(const QString& name) {
    setSource(std::make_shared<Source>(Source{name, QPixmap()}));
}

void PictureBox::sharePicture(const PictureBox& other) {
    setSource(other.source_);
}

const QPixmap& PictureBox::picture() const {
    static const QPixmap none;
    if (!source_) return none;
    if (source_->picture.isNull() && !source_->file.isEmpty()) source_->picture = LoadPicture(source_->file);
    return source_->picture;
}

bool PictureBox::ownsFilePicture() const {
    return source_ && source_.use_count() == 1 && !source_->file.isEmpty();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    const QSize size = this->size();
    if (stretch_ && size.width() * size.height() <= 1024 * 768) {
        // Scaled to the device pixels it covers, so a dense screen shows the
        // picture's own detail.
        const qreal density = devicePixelRatioF();
        const QSize pixels = (QSizeF(size) * density).toSize();
        if (scaled_.size() != pixels) {
            const QPixmap& shown = picture();
            if (shown.isNull()) return;
            scaled_ = shown.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            scaled_.setDevicePixelRatio(density);
            // A picture no other control shows is kept at this size only:
            // its file gives it again should the size change.
            if (ownsFilePicture()) source_->picture = QPixmap();
        }
        QPainter p(this);
        p.drawPixmap(0, 0, scaled_);
        return;
    }
    const QPixmap& shown = picture();
    if (shown.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!stretch_) {
        // A denser picture than the screen's (@2x at one and a half) is
        // scaled down smoothly; at its own density it is copied as it is.
        p.drawPixmap(0, 0, shown);
        return;
    }
    // A very large control (a target zoomed far in) is mostly clipped away by
    // its frame: draw only the part that is painted, from the full picture.
    p.setClipRegion(event->region());
    p.drawPixmap(rect(), shown);
}

void PictureBox::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Out of sight (the banner once the opening display is over), a picture
    // its file gives again takes no memory.
    if (ownsFilePicture()) {
        source_->picture = QPixmap();
        scaled_ = QPixmap();
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed(event->button());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released(event->button());
}

namespace {

QPixmap readPicture(const QString& path) {
    // Read as the format its name gives: probing the contents would load
    // every image plug-in to ask it.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace

QPixmap LoadPicture(const QString& name) {
    const QString path = QStringLiteral(":/pictures/") + name;
    if (qApp->devicePixelRatio() > 1.0) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString dense = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
        if (QFile::exists(dense)) {
            QPixmap picture = readPicture(dense);
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return readPicture(path);
}

void SetBackColor(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}
