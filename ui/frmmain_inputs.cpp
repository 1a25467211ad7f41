// The distance bar with its multipliers and Extended Range, the sensor
// formats and the target objects.
#include "core/lenscalc.h"
#include "core/vbmath.h"
#include "ui/frmmain.h"
#include "winsys/picturebox.h"
#include "winsys/twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>

namespace {

constexpr int CameraMarkerOrigin = 3400; // twips; the marker moves 25 twips per metre of bar distance
constexpr int CameraMarkerPerMetre = 25;
// Extended Range sets the bar to 250. That reads as 25.0 and becomes 25 × 200 = 5000. Since 250 is
// a multiple of 5, the metric snap leaves it unchanged.
constexpr double ExtendedRangeFactor = 200.0;
constexpr int ExtendedRangeBarValue = 250;

} // namespace

void FrmMain::HsbDistance_Change() {
    if (s_.MetricUnits) {
        // Metric distances snap to half metres. A new value reports a change,
        // which runs this handler again, nested, on the snapped value.
        const int snapped = 5 * static_cast<int>(VbMath::roundHalfEven(HsbDistance->value() / 5.0));
        HsbDistance->setValue(snapped);
        HsbDistance->setSingleStep(5);
        HsbDistance->setPageStep(10);
    } else {
        // Imperial values are not snapped, and one arrow step moves the distance by 0.3.
        HsbDistance->setSingleStep(3);
        HsbDistance->setPageStep(10);
    }
    s_.Distance = VbMath::toSingle(HsbDistance->value() / 10.0, "Distance");

    // The bar holds tenths of the distance. The marker follows that distance before any multiplier
    // is applied, so 400 reads as 40.0 and places it at 40 × 25 + 3400 = 4400 twips.
    const double markerLeft = s_.Distance * double(CameraMarkerPerMetre) + CameraMarkerOrigin;
    ImgCam->move(Twips::toPixels(markerLeft), ImgCam->y());

    // Extended Range replaces the multipliers. Otherwise Optx2 scales by 5 and Optx5 by 10, and
    // with neither checked the bar distance stands (bar 400 with Optx5 gives 400).
    if (ChkXRange->isChecked()) {
        s_.Distance = VbMath::toSingle(s_.Distance * ExtendedRangeFactor, "Distance");
    } else {
        if (Optx2->isChecked()) s_.Distance = VbMath::toSingle(s_.Distance * 5.0, "Distance");
        if (Optx5->isChecked()) s_.Distance = VbMath::toSingle(s_.Distance * 10.0, "Distance");
    }
    CalculateLens(s_, *this);
}

void FrmMain::ChkXRange_Click() {
    if (ChkXRange->isChecked()) {
        for (auto* option : {Optx1, Optx2, Optx5})
            option->setEnabled(false);
        // The handler is also called directly because, when the bar already stands at 250, setting
        // it changes nothing and reports no change.
        HsbDistance->setValue(ExtendedRangeBarValue);
        HsbDistance_Change();
    } else {
        // Unchecking goes back to SetDefaults, which checks Optx1 and enables all three
        // multipliers again.
        SetDefaults();
    }
}

void FrmMain::Optx1_Click() {
    HsbDistance_Change();
}
void FrmMain::Optx2_Click() {
    HsbDistance_Change();
}
void FrmMain::Optx5_Click() {
    HsbDistance_Change();
}

// Each format sets only the sensor height; 3.6 is also the SetDefaults choice.
void FrmMain::Opt25_Click() {
    s_.SensorHeight = 2.7f;
    CalculateLens(s_, *this);
}

void FrmMain::Opt33_Click() {
    s_.SensorHeight = 3.6f;
    CalculateLens(s_, *this);
}

void FrmMain::Opt50_Click() {
    s_.SensorHeight = 4.8f;
    CalculateLens(s_, *this);
}

void FrmMain::selectTarget(QRadioButton* option, PictureBox* holder, QColor background, std::int16_t units,
                           bool presets) {
    // Only the button now checked swaps the picture, background, target units and presets menu.
    // The lens is recalculated either way.
    if (option->isChecked()) {
        ImgObject->sharePicture(*holder);
        SetBackColor(FraMon, background);
        s_.TargetUnits = units;
        MnuPresets->menuAction()->setEnabled(presets);
    }
    CalculateLens(s_, *this);
}

void FrmMain::OptMan_Click() {
    // The person's units follow the guideline mode, so they are read at click time; only the
    // person enables presets.
    selectTarget(OptMan, ImgMan, QColor(0, 0, 0), s_.ModePersonUnits, true);
}
void FrmMain::OptCar_Click() {
    selectTarget(OptCar, ImgCar, QColor(255, 255, 255), Units::Car, false);
}
void FrmMain::OptBuild_Click() {
    selectTarget(OptBuild, ImgBuilding, QColor(0, 128, 0), Units::Building, false);
}
