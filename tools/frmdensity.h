// The pixel-density tool window: camera, sensor format, lens and distance in;
// pixels per metre at the target, the highest observation level met, the
// field width and a table of every level out. It is owned by the main window
// (stays above it, modeless) and may follow it: the format, distance and lens
// of the main window's latest calculation, its language and its units.
//
// The window is built in steps: createUi() makes one group per subject (a
// further group joins there and in setCaptions()), recalculate() turns the
// inputs into results, and the settings keys live in ui/settings.h.
#pragma once

#include "core/density.h"
#include "core/lensstate.h"
#include "i18n/toolcaptions.h"
#include "ui/settings.h"

#include <optional>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class MountingControls;

class FrmDensity : public QWidget {
    Q_OBJECT

public:
    // lens: the main window's state, read to follow it; owner: the main window.
    FrmDensity(const LensState& lens, QWidget* owner);

    // Opens the window beside its owner the first time, raises it after.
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

private:
    void createUi();
    QGroupBox* createCameraGroup();
    QGroupBox* createResultsGroup();
    void createConnections();
    void setCaptions();
    void recalculate();
    void showFigures(const Density::Figures& figures);
    void clearFigures();
    void showMessages(const QStringList& messages);

    // Inputs taken over from elsewhere keep their exact value; a typed one is read from its box.
    void setFocal(double focalMm);
    void setDistance(double distanceM);
    void setUnits(bool metric);
    void takeFromMain(bool withFormat);
    void stopFollowing();

    QString caption(ToolCaption caption) const;
    QString lengthText(double metres, const char* pattern) const;
    QString densityText(double pxPerMetre, const char* pattern) const;
    QString levelText(std::optional<Density::Level> level) const;

    const LensState& lens_;
    QWidget* owner_;
    Language language_ = Language::English;
    bool metric_ = true;
    bool placed_ = false;
    bool updating_ = false; // several inputs change at once; one calculation at the end
    std::optional<double> focalMm_;
    std::optional<double> distanceM_;

    QGroupBox* FraCamera = nullptr;
    QLabel* LblResolution = nullptr;
    QComboBox* CboResolution = nullptr;
    QLabel* LblFormat = nullptr;
    QComboBox* CboFormat = nullptr;
    QLabel* LblSensorWidth = nullptr;
    QLabel* LblDensityFocal = nullptr;
    QLineEdit* TxtDensityFocal = nullptr;
    QLabel* LblDensityDistance = nullptr;
    QLineEdit* TxtDensityDistance = nullptr;
    QCheckBox* ChkFollow = nullptr;

    QGroupBox* FraResults = nullptr;
    QLabel* LblDensityMessage = nullptr;
    QLabel* LblPixelDensity = nullptr;
    QLineEdit* TxtPixelDensity = nullptr;
    QLabel* LblLevelCaption = nullptr;
    QLabel* LblLevel = nullptr;
    QLabel* LblFovWidth = nullptr;
    QLineEdit* TxtFovWidth = nullptr;
    QTableWidget* TblLevels = nullptr;

    MountingControls* mounting_ = nullptr;
};
