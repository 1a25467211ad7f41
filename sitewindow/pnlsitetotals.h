// Under the schedule: what the whole site sends and keeps (the network load,
// a day's recording, the storage kept, each as a band from low to high, the
// disks the recorder needs, how many cameras were measured) beside the
// recorder it is kept on, whose disk size, RAID and fill the user sets here.
// The figures follow the document's every change; a change of the recorder
// is a step on the undo stack. It is one strip as tall as its contents,
// scrolling sideways rather than holding the schedule to its width.
#pragma once

#include "core/recording.h"
#include "i18n/languages.h"

#include <array>
#include <optional>
#include <QScrollArea>

class QComboBox;
class QGroupBox;
class QLabel;
class QUndoStack;
class NumberField;
class SiteDocument;

class PnlSiteTotals : public QScrollArea {
    Q_OBJECT

public:
    PnlSiteTotals(SiteDocument* document, QUndoStack* undo, Language language, QWidget* parent = nullptr);

    void setLanguage(Language language);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void createUi();
    void setCaptions();
    // The sums, from the figures the document keeps.
    void showTotals();
    // The recorder's boxes, unless they already say what the site holds.
    void showRecorder();
    void take(QLabel* changed);
    std::optional<Recording::Recorder> typedRecorder() const;
    void tell(const QString& message);
    bool needsBar() const;

    SiteDocument* document_;
    QUndoStack* undo_;
    Language language_;
    int gesture_ = 1; // never 0, which merges with nothing
    bool bar_ = false;

    QGroupBox* FraSiteTotals = nullptr;
    std::array<QLabel*, 3> LblBand{};  // low, typical, high
    QLabel* LblTotalNetwork = nullptr; // then each row's figures, low to high
    std::array<QLabel*, 3> LblNetwork{};
    QLabel* LblTotalPerDay = nullptr;
    std::array<QLabel*, 3> LblPerDay{};
    QLabel* LblTotalKept = nullptr;
    std::array<QLabel*, 3> LblKept{};
    QLabel* LblTotalDisks = nullptr;
    std::array<QLabel*, 3> LblDisks{}; // none for the low figure
    QLabel* LblMeasuredCount = nullptr;
    QGroupBox* FraRecorder = nullptr;
    QLabel* LblDiskTb = nullptr;
    NumberField* TxtDiskTb = nullptr;
    QLabel* LblRaid = nullptr;
    QComboBox* CboRaid = nullptr;
    QLabel* LblMaxFill = nullptr;
    NumberField* TxtMaxFill = nullptr;
    QLabel* LblRecorderMessage = nullptr;
};
