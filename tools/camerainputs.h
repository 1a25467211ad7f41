// The camera and lens inputs the pixel density window and the site window
// share: resolution, sensor format with the sensor size it gives, focal
// length, and the horizontal angle of view a maker's data sheet gives, which
// may be left empty. Built into a form layout the window owns, so each window lays out
// its own other rows around them.
#pragma once

#include "i18n/languages.h"

#include <optional>
#include <QObject>

class QComboBox;
class QFormLayout;
class QLabel;
class QWidget;
class NumberField;

class CameraInputs : public QObject {
    Q_OBJECT

public:
    CameraInputs(QWidget* parent, QFormLayout* form);

    void setLanguage(Language language);

    int resolution() const;
    int format() const;
    void setResolution(int index);
    void setFormat(int index);
    // Shows no camera: no resolution, format or focal length, and no sensor
    // size, sending nothing. The sensor's sizes are then not to be read.
    void clear();
    NumberField* focalField() const { return TxtDensityFocal; }
    NumberField* dataSheetHfovField() const { return TxtDataSheetHfov; }
    // The data sheet's angle: none when the box is empty; not a number or
    // out of range, no value and `valid` false.
    std::optional<double> dataSheetHfov(bool* valid = nullptr) const;
    void setDataSheetHfov(std::optional<double> degrees);
    // Says which focal length the figures took when the data sheet's angle
    // set it; nothing shown for none.
    void showFocalInUse(std::optional<double> focalMm);
    QComboBox* resolutionBox() const { return CboResolution; }
    QComboBox* formatBox() const { return CboFormat; }

    // The sensor the chosen resolution and format give, as the figures use it.
    double sensorWidthMm() const;
    double sensorHeightMm() const;

signals:
    // The resolution or the format changed, by the user or the program.
    void cameraChanged();
    // The user typed in the focal length.
    void focalEdited();
    // The user typed in the data sheet's angle.
    void dataSheetHfovEdited();
    // The user picked a format.
    void formatPicked();

private:
    void showSensorSize();

    Language language_ = Language::English;
    std::optional<double> focalInUse_;
    QLabel* LblResolution = nullptr;
    QComboBox* CboResolution = nullptr;
    QLabel* LblFormat = nullptr;
    QComboBox* CboFormat = nullptr;
    QLabel* LblSensorSize = nullptr;
    QLabel* LblDensityFocal = nullptr;
    NumberField* TxtDensityFocal = nullptr;
    QLabel* LblDataSheetHfov = nullptr;
    NumberField* TxtDataSheetHfov = nullptr;
    QLabel* LblFocalInUse = nullptr;
};
