// A picture control: holds a shared picture and shows it stretched to its own
// size or at its natural size, and reports presses and releases of any mouse
// button. Qt grabs the mouse on a press, so the release comes back here even
// when the pointer has left the control.
#pragma once

#include <memory>
#include <QPixmap>
#include <QWidget>

class PictureBox : public QWidget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr, bool stretch = false);

    void setPicture(const QPixmap& picture);
    // A picture of the program's resources, decoded only when it is first
    // painted or asked for: the target pictures are large and only one of
    // them shows at a time. One that no other control shares is let go once
    // drawn at its stretched size, or hidden, and decoded again if need be.
    void setPictureFile(const QString& name);
    // Shows the same picture as `other`, decoded once for both.
    void sharePicture(const PictureBox& other);
    const QPixmap& picture() const;
    // A picture box that something listens to for presses acts as a button.
    bool isButton() const;

signals:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Source {
        QString file;
        QPixmap picture;
    };
    void setSource(std::shared_ptr<Source> source);
    bool ownsFilePicture() const;

    std::shared_ptr<Source> source_;
    QPixmap scaled_; // the picture at the control's size, made once per size
    bool stretch_;
};

// A picture from the program's own resources. When a screen has more than
// one device pixel per pixel, the picture's @2x rendering is taken where
// there is one, so that it is drawn from at least the screen's density.
QPixmap LoadPicture(const QString& name);

// The background colour of a control, shown wherever its children leave it
// uncovered.
void SetBackColor(QWidget* widget, const QColor& color);
