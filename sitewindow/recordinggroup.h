// The camera panel's recording inputs: frame rate, codec, smart codec,
// scene, hours a day, the share of them recorded, retention and a measured
// bitrate, each box held to its row of the camera fields' table, with the
// estimate they give under them. It reads and shows; the panel sends.
#pragma once

#include "core/recording.h"
#include "i18n/languages.h"
#include "site/sitecamera.h"

#include <optional>
#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class NumberField;

class RecordingGroup : public QGroupBox {
    Q_OBJECT

public:
    explicit RecordingGroup(Language language, QWidget* parent = nullptr);

    void setLanguage(Language language);
    void fill(const Site::Camera& camera);
    // Shows no camera: every box empty, no estimate.
    void clear();
    // Sets the camera's recording fields from the boxes; the first field
    // whose box holds no number (an empty measured bitrate is none, not missing).
    std::optional<Site::Field> read(Site::Camera& camera) const;
    // The caption of the field's box; empty for a field not shown here.
    QString labelText(Site::Field field) const;
    void showEstimate(const Recording::Estimate& estimate);

signals:
    void edited(Site::Field field);

private:
    struct NumberBox {
        Site::Field field;
        QLabel* label;
        NumberField* box;
    };

    void fillLists();

    Language language_;
    std::optional<Recording::Estimate> shown_;
    std::vector<NumberBox> numbers_;
    QLabel* LblFps = nullptr;
    NumberField* TxtFps = nullptr;
    QLabel* LblCodec = nullptr;
    QComboBox* CboCodec = nullptr;
    QCheckBox* ChkSmartCodec = nullptr;
    QLabel* LblScene = nullptr;
    QComboBox* CboScene = nullptr;
    QLabel* LblHoursPerDay = nullptr;
    NumberField* TxtHoursPerDay = nullptr;
    QLabel* LblRecordedPercent = nullptr;
    NumberField* TxtRecordedPercent = nullptr;
    QLabel* LblRetentionDays = nullptr;
    NumberField* TxtRetentionDays = nullptr;
    QLabel* LblMeasuredMbps = nullptr;
    NumberField* TxtMeasuredMbps = nullptr;
    QLabel* LblRecordingEstimate = nullptr;
    QLabel* LblRecordingNote = nullptr;
};
