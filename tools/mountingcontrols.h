// The mounting part of the pixel-density window: the camera's height, the
// height of the plane where the density counts and the tilt in; the vertical
// angle, the blind zone, the far edge, where each level is met along the
// ground and a side view out. The window hands it the camera and distance
// its own inputs give, its language and its units; this part keeps its own
// inputs, messages and stored values.
#pragma once

#include "core/mounting.h"
#include "i18n/toolcaptions.h"
#include "ui/settings.h"

#include <optional>
#include <QObject>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class ViewSide;

class MountingControls : public QObject {
    Q_OBJECT

public:
    MountingControls(QWidget* window, Language language, bool metric);

    // The inputs, figures and zone table; and the side view with its copy button.
    QGroupBox* group() const { return FraMounting; }
    QGroupBox* sideView() const { return FraSideView; }

    void setLanguage(Language language);
    // Converts the heights shown to the new units.
    void setUnits(bool metric);
    // The density window's camera and line-of-sight distance in metres, or
    // nothing while its own inputs give no figures.
    void setCamera(const std::optional<Mounting::Camera>& camera, double distanceM);

    void loadSettings();
    QList<std::pair<QString, QString>> settingsValues() const;

private:
    void createUi(QWidget* window);
    void createConnections();
    void setCaptions();
    void recalculate();
    void clearFigures();
    QString caption(ToolCaption c) const;
    QString length(double metres, const char* pattern) const;
    QString heightMessage(ToolCaption c) const;
    void setHeight(QLineEdit* box, std::optional<double>& exact, double metres);
    void setTilt(double degrees);
    // Reads the inputs; exact values set by the program win over the text they show.
    Mounting::Mount mount() const;

    Language language_;
    bool metric_;
    bool updating_ = false;
    std::optional<Mounting::Camera> camera_;
    double distanceM_ = 0;
    std::optional<double> cameraHeightM_;
    std::optional<double> targetHeightM_;
    std::optional<double> tiltDeg_;
    std::optional<double> lastAimedTilt_;

    QGroupBox* FraMounting = nullptr;
    QLabel* LblCameraHeight = nullptr;
    QLineEdit* TxtCameraHeight = nullptr;
    QLabel* LblTargetHeight = nullptr;
    QLineEdit* TxtTargetHeight = nullptr;
    QCheckBox* ChkAim = nullptr;
    QLabel* LblTilt = nullptr;
    QLineEdit* TxtTilt = nullptr;
    QLabel* LblVerticalAngle = nullptr;
    QLineEdit* TxtVerticalAngle = nullptr;
    QLabel* LblGroundDistance = nullptr;
    QLineEdit* TxtGroundDistance = nullptr;
    QLabel* LblBlindZoneCaption = nullptr;
    QLabel* LblBlindZone = nullptr;
    QLabel* LblFarEdgeCaption = nullptr;
    QLabel* LblFarEdge = nullptr;
    QLabel* LblTargetViewCaption = nullptr;
    QLabel* LblTargetView = nullptr;
    QLabel* LblMountingMessage = nullptr;
    QTableWidget* TblZones = nullptr;

    QGroupBox* FraSideView = nullptr;
    ViewSide* viewSide_ = nullptr;
    QPushButton* BtnCopySideView = nullptr;
};
