// The pixel-density tool window: camera, sensor format, lens and distance in,
// and the camera's mounting; out come the pixels per metre at the target, the
// highest observation level met there, the field width, the mounting's
// figures, one table of every level, and a side view. It is owned by the main
// window (stays above it, modeless) and may follow it: the format, distance
// and lens of the main window's latest calculation, its language and units.
//
// Every figure is worked out in recalculate(), from one call into the core:
// with a mounting that has an answer, each density comes from the depth along
// the optical axis; without one, from the line of sight, and it says so.
// The window is built in steps: createUi() makes one group per subject, and
// the settings keys live in ui/settings.h.
#pragma once

#include "core/density.h"
#include "core/lensstate.h"
#include "core/mounting.h"
#include "i18n/toolcaptions.h"
#include "site/sitecamera.h"
#include "winsys/settings.h"

#include <optional>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTableWidget;
class QPushButton;
class QMenu;
class QAction;
class CameraInputs;
class MountingControls;
class NumberField;

class FrmDensity : public QWidget {
    Q_OBJECT

public:
    // lens: the main window's state, read to follow it; owner: the main window.
    FrmDensity(const LensState& lens, QWidget* owner);

    // Opens the window where it was last time, or beside its owner, covering
    // none of it where the screen allows; raises it after.
    void showWindow();

    // The main window has calculated: take its units and, while following,
    // its format, distance and lens; then recalculate.
    void followMain();
    // The main window has changed language.
    void applyLanguage();

    // Stored choices: read once when the window is made, written at the end.
    void loadSettings();
    SettingsSection settingsSection() const;

    bool following() const;

    // The camera shown, as a site holds it, or none while an input has no
    // answer.
    std::optional<Site::Camera> siteCamera() const;

    const LevelSets::LevelSet& levelSet() const { return levelSet_; }
    // The sets on offer changed (a user's own was made, changed or removed).
    void refreshLevelSets();

signals:
    // The user asked to edit the level sets.
    void levelSetsRequested();
    // Its figures have been worked out afresh.
    void recalculated();
    // The user asked for the camera shown to join the open site.
    void addToSiteRequested(const Site::Camera& camera);

private:
    void createUi();
    QGroupBox* createCameraGroup();
    QGroupBox* createResultsGroup();
    void createConnections();
    void setCaptions();
    void fitTable();
    void useLevelSet(const LevelSets::LevelSet& set);
    int levelCount() const { return static_cast<int>(levelSet_.levels.size()); }
    void recalculate();
    void showLineOfSight(const Mounting::Camera& camera, double distanceM);
    void showMounted(const Mounting::Result& result);
    void showLevelRow(int row, const std::optional<double>& sightTo, const std::optional<double>& focalMm,
                      const QString& ground, bool met, bool atTarget);
    void clearFigures();
    void clearMountingFigures();

    void setUnits(bool metric);
    void takeFromMain(bool withFormat);
    void stopFollowing();
    void placeBesideOwner();

    QString caption(ToolCaption caption) const;
    QString lengthText(double metres, const char* pattern) const;
    QString densityText(double pxPerMetre, const char* pattern) const;
    QString levelText(std::optional<int> level) const;

    const LensState& lens_;
    QWidget* owner_;
    Language language_ = Language::English;
    bool metric_ = true;
    bool placed_ = false;
    bool updating_ = false; // several inputs change at once; one calculation at the end
    QByteArray storedGeometry_;
    LevelSets::LevelSet levelSet_ = LevelSets::en2015();

    QSplitter* SplDensity = nullptr;
    QGroupBox* FraCamera = nullptr;
    CameraInputs* camera_ = nullptr;
    QLabel* LblDensityDistance = nullptr;
    NumberField* TxtDensityDistance = nullptr;
    QCheckBox* ChkFollow = nullptr;
    QPushButton* BtnAddToSite = nullptr;
    QLabel* LblLevelSet = nullptr;
    QComboBox* CboLevelSet = nullptr;
    QMenu* MnuToolSettings = nullptr;
    QAction* MnuLevelSets = nullptr;

    QGroupBox* FraResults = nullptr;
    QLabel* LblPixelDensity = nullptr;
    QLineEdit* TxtPixelDensity = nullptr;
    QLabel* LblLevelCaption = nullptr;
    QLabel* LblLevel = nullptr;
    QLabel* LblFovWidth = nullptr;
    QLineEdit* TxtFovWidth = nullptr;
    QLabel* LblDepthCaption = nullptr;
    QLabel* LblDepth = nullptr;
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
    QLabel* LblDensityMessage = nullptr;
    QLabel* LblMountingMessage = nullptr;
    QTableWidget* TblLevels = nullptr;

    MountingControls* mounting_ = nullptr;
};
