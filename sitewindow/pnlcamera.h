// The editor of the site's selected camera: the density window's own camera
// inputs and mounting controls with its side view, plus what only a site
// knows (name, varifocal fitted, required level, place on the plan). Every
// change the user makes that gives a camera the site may hold is sent as the
// whole camera; anything else is told in the panel and sent nowhere.
#pragma once

#include "i18n/languages.h"
#include "site/sitecamera.h"

#include <optional>
#include <QWidget>

class QAbstractScrollArea;
class QBoxLayout;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class CameraInputs;
class MountingControls;
class NumberField;
class RecordingGroup;

class PnlCamera : public QWidget {
    Q_OBJECT

public:
    PnlCamera(Language language, bool metric, QWidget* parent = nullptr);

    void setLanguage(Language language);
    void setUnits(bool metric);

    // Shows a camera of the site, or nothing (the panel is then disabled).
    void showCamera(const std::optional<Site::Camera>& camera);
    // The site's levels: what a camera may require, and the side view's bands.
    void setLevelSet(const LevelSets::LevelSet& set);

    // Lays the panel out for a width: three groups across, two, or one.
    void fitWidth(int width);

signals:
    // field: the input the user changed. Edits share a gesture while the
    // user stays in one box, so that typing there is one undo step.
    void edited(const Site::Camera& camera, Site::Field field, int gesture);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createUi();
    void arrange(int columns);
    void createConnections();
    void setCaptions();
    void fill(const Site::Camera& camera);
    void showFigures(const Site::Camera& camera);
    void take(std::optional<Site::Field> field);
    QString labelText(Site::Field field) const;
    QString outOfRangeText(Site::Field field) const;
    void fillLensRanges(const std::optional<Lenses::Range>& fitted);

    Language language_;
    bool metric_;
    std::optional<Site::Camera> camera_;
    int gesture_ = 1; // never 0, which merges with nothing
    LevelSets::LevelSet levelSet_ = LevelSets::en2015();

    QGroupBox* FraSiteCamera = nullptr;
    QLabel* LblCameraName = nullptr;
    QLineEdit* TxtCameraName = nullptr;
    QLabel* LblCameraNotes = nullptr;
    QLineEdit* TxtCameraNotes = nullptr;
    CameraInputs* inputs_ = nullptr;
    QLabel* LblLensRange = nullptr;
    QComboBox* CboLensRange = nullptr;
    QLabel* LblRequiredLevel = nullptr;
    QComboBox* CboRequiredLevel = nullptr;
    MountingControls* mounting_ = nullptr;
    QGroupBox* FraPlacement = nullptr;
    QLabel* LblTargetGround = nullptr;
    NumberField* TxtTargetGround = nullptr;
    QLabel* LblPan = nullptr;
    NumberField* TxtPan = nullptr;
    QLabel* LblPosX = nullptr;
    NumberField* TxtPosX = nullptr;
    QLabel* LblPosY = nullptr;
    NumberField* TxtPosY = nullptr;
    RecordingGroup* recording_ = nullptr;
    QWidget* middle_ = nullptr; // the mounting over the placement, or beside it
    QBoxLayout* middleLayout_ = nullptr;
    QGridLayout* blocks_ = nullptr;
    int columns_ = 0;
    QAbstractScrollArea* area_ = nullptr;
    QLabel* LblSiteMessage = nullptr;
};
