// The camera and lens inputs the pixel density window and the site window
// share: resolution, sensor format with the sensor size it gives, and focal
// length. Built into a form layout the window owns, so each window lays out
// its own other rows around them.
#pragma once

#include "i18n/languages.h"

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
    // The user picked a format.
    void formatPicked();

private:
    void showSensorSize();

    Language language_ = Language::English;
    QLabel* LblResolution = nullptr;
    QComboBox* CboResolution = nullptr;
    QLabel* LblFormat = nullptr;
    QComboBox* CboFormat = nullptr;
    QLabel* LblSensorSize = nullptr;
    QLabel* LblDensityFocal = nullptr;
    NumberField* TxtDensityFocal = nullptr;
};
