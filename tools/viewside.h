// The side view of a mounted camera: ground, pole and camera, the plane where
// the density counts, the view's wedge, the stretch of that plane each level
// covers, the blind zone, a person to scale at the target and a distance
// scale. Drawn in vectors at whatever size and pixel ratio it is given, to one
// uniform scale, so the angles in the picture are the true ones.
#pragma once

#include "core/density.h"
#include "core/mounting.h"

#include <array>
#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

inline constexpr int SideLevelCount = Density::LevelCount;

// What the picture shows; lengths in metres, levels lowest density first.
struct SideScene {
    bool valid = false; // nothing but the ground is drawn for bad input
    double cameraHeight = 0;
    double targetHeight = 0;
    Mounting::Result view;
    std::array<Mounting::Zone, SideLevelCount> zones{};
    std::array<QString, SideLevelCount> levelNames;
    QString blindZone; // caption of the blind-zone mark
    bool metric = true;
};

// The geometry of the scene for valid mounting input; captions are left to the caller.
SideScene SideSceneFor(const Mounting::Camera& camera, const Mounting::Mount& mount,
                       const std::array<double, SideLevelCount>& levelDensities);

class ViewSide : public QWidget {
    Q_OBJECT

public:
    explicit ViewSide(QWidget* parent = nullptr);

    void setScene(const SideScene& scene);
    const SideScene& scene() const { return scene_; }

    // The picture at the widget's size and pixel ratio, for the clipboard.
    QImage picture() const;

    // The colour of each level's band and legend swatch.
    static QColor levelColor(int level);
    static QColor poleColor();
    static QColor personColor();
    static QColor groundColor();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void draw(QPainter& painter, const QRectF& area) const;

    SideScene scene_;
};
