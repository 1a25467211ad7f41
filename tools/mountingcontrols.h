// The mounting inputs of the pixel-density window: the camera's height, the
// height of the plane where the density counts, and the tilt (aimed at the
// target or typed); and the side view with its copy button. The window reads
// the mounting from here, works out every figure in one place and hands back
// the aimed tilt and the scene to draw.
#pragma once

#include "core/levelset.h"
#include "core/mounting.h"
#include "i18n/toolcaptions.h"
#include "winsys/settings.h"

#include <optional>
#include <QObject>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class NumberField;
class ViewSide;

class MountingControls : public QObject {
    Q_OBJECT

public:
    MountingControls(QWidget* window, Language language, bool metric);

    QGroupBox* group() const { return FraMounting; }
    QGroupBox* sideView() const { return FraSideView; }

    void setLanguage(Language language);
    // Converts the heights shown to the new units.
    void setUnits(bool metric);

    // The mounting as typed, for a target `distanceM` away along the line of
    // sight; the problem with it, and its message, when it has no answer.
    Mounting::Mount mount(double distanceM) const;
    QString problemText(Mounting::Problem problem, const Mounting::Mount& mount) const;

    // The figures were worked out with this tilt; aiming, the box shows it.
    void showTilt(double degrees);
    // No figures: an aimed tilt no longer stands for anything.
    void clearTilt();
    // Draws the camera as mounted, labelled in the language and units in force.
    void showSceneFor(const Mounting::Camera& camera, const Mounting::Mount& mount,
                      const LevelSets::LevelSet& set);
    void clearScene();

    // Shows a mounting the program holds (a site's camera), sending nothing.
    void setMount(const Mounting::Mount& mount);
    // Shows none: empty boxes, not aimed, no scene; sending nothing.
    void clearMount();

    void loadSettings();
    QList<std::pair<QString, QString>> settingsValues() const;

signals:
    // An input changed: the window works out its figures again.
    void changed();

private:
    void createUi(QWidget* window);
    void createConnections();
    void setCaptions();
    QString caption(ToolCaption c) const;
    QString heightMessage(ToolCaption c) const;

    Language language_;
    bool metric_;
    std::optional<double> lastAimedTilt_;

    QGroupBox* FraMounting = nullptr;
    QLabel* LblCameraHeight = nullptr;
    NumberField* TxtCameraHeight = nullptr;
    QLabel* LblTargetHeight = nullptr;
    NumberField* TxtTargetHeight = nullptr;
    QCheckBox* ChkAim = nullptr;
    QLabel* LblTilt = nullptr;
    NumberField* TxtTilt = nullptr;

    QGroupBox* FraSideView = nullptr;
    ViewSide* viewSide_ = nullptr;
    QPushButton* BtnCopySideView = nullptr;
};
