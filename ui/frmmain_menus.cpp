// Menu commands: presets, guideline modes, units, languages, and the output
// items (clipboard, printer, help, About).
#include "core/lenscalc.h"
#include "output/capture.h"
#include "output/frmabout.h"
#include "output/htmlhelp.h"
#include "output/printing.h"
#include "ui/frmmain.h"

#include <QAction>

namespace {

// Screen heights of the presets, in screen units (900 = the full monitor).
constexpr float MonitorShare = 45.0f;
// 1080 is 1.2 times the full-monitor 900.
constexpr float DetectShare = 90.0f;
constexpr float ObserveShare = 225.0f;
constexpr float RecogniseShare = 450.0f;
constexpr float IdentifyHosdbShare = 900.0f;
constexpr float IdentifyPsdbShare = 1080.0f;
// 1100 equals the TargetY that SetDefaults sets; only PSDB identification uses 1500.
constexpr std::int16_t PresetTargetY = 1100;
constexpr std::int16_t IdentifyPsdbTargetY = 1500;

} // namespace

// Presets change the screen height and target position for this run only; storeChoices is not
// called.
void FrmMain::applyPreset(float screenHeight, std::int16_t targetY) {
    s_.TargetScreenHeight = screenHeight;
    s_.TargetY = targetY;
    CalculateLens(s_, *this);
}

void FrmMain::MnuMonitoring_Click() {
    applyPreset(MonitorShare, PresetTargetY);
}
void FrmMain::MnuDetection_Click() {
    applyPreset(DetectShare, PresetTargetY);
}
void FrmMain::MnuObserve_Click() {
    applyPreset(ObserveShare, PresetTargetY);
}
void FrmMain::MnuRecognition_Click() {
    applyPreset(RecogniseShare, PresetTargetY);
}

// The same item takes its figures from the guideline mode at click time.
void FrmMain::MnuIdentification_Click() {
    if (s_.PsdbMode)
        applyPreset(IdentifyPsdbShare, IdentifyPsdbTargetY);
    else
        applyPreset(IdentifyHosdbShare, PresetTargetY);
}

void FrmMain::MnuHOSDB_Click() {
    s_.PsdbMode = false;
    // The mode goes first because SetDefaults copies the mode's person units into TargetUnits.
    // storeChoices then writes only the STARTUP section.
    applyGuidelineMode(false);
    SetDefaults();
    storeChoices();
}

void FrmMain::MnuPSDB_Click() {
    s_.PsdbMode = true;
    applyGuidelineMode(true);
    SetDefaults();
    storeChoices();
}

void FrmMain::applyUnits(bool metric) {
    s_.MetricUnits = metric;
    // Both items are set so that exactly one stays checked. Distance and target are left as they
    // are.
    MnuMetric->setChecked(metric);
    MnuImperial->setChecked(!metric);
    CalculateLens(s_, *this);
}

void FrmMain::MnuMetric_Click() {
    applyUnits(true);
    storeChoices();
}
void FrmMain::MnuImperial_Click() {
    applyUnits(false);
    storeChoices();
}

void FrmMain::MnuLanguage_Click(Language language) {
    s_.CurrentLanguage = LanguageName(language);
    // Only the chosen language's action ends up checked.
    for (int i = 0; i < LanguageCount; ++i) {
        const auto item = static_cast<Language>(i);
        languageAction(item)->setChecked(item == language);
    }
    ApplyLanguage(s_, *this);
    storeChoices();
}

void FrmMain::CaptureWindow() {
    // The capture waits two pause units (1600 ms) before the copy and one (800 ms) after it.
    Pause(2);
    // Closed during the pause: the program is ending and takes nothing more.
    if (ending_) return;
    // No system print-screen service to ask here: draw the window ourselves.
    CopyWindowToClipboard(this);
    Pause(1);
}

void FrmMain::MnuCopyToClipboard_Click() {
    CaptureWindow();
}

void FrmMain::MnuPrinter_Click() {
    CaptureWindow();
    // This is checked again because the window can close during the capture's pauses.
    if (ending_) return;
    PrintClipboardPicture(this);
}

void FrmMain::MnuContents_Click() {
    ShowHelpContents(s_.HelpLanguage);
}
void FrmMain::MnuIndex_Click() {
    ShowHelpIndex(s_.HelpLanguage);
}

void FrmMain::MnuAbout_Click() {
    // Nothing happens until Main has passed in the about window.
    if (aboutWindow_) aboutWindow_->showBox();
}

void FrmMain::MnuDensity_Click() {
    // ToolWindows answers this by opening or showing the density window.
    emit densityRequested();
}

void FrmMain::MnuSite_Click() {
    emit siteRequested();
}
