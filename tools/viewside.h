// The side view of a mounted camera as a widget: render/sidepainter.h draws
// the picture at the widget's size and pixel ratio, in the widget's font.
#pragma once

#include "render/sidepainter.h"

#include <QImage>
#include <QWidget>

class ViewSide : public QWidget {
    Q_OBJECT

public:
    explicit ViewSide(QWidget* parent = nullptr);

    void setScene(const SideScene& scene);
    const SideScene& scene() const { return scene_; }

    // The picture at the widget's size and pixel ratio, for the clipboard.
    QImage picture() const;
    // How the scene is laid out at the widget's size.
    SideLayout layout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SideScene scene_;
};
