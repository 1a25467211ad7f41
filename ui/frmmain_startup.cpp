// Start-up, defaults, stored settings and shutdown of the main window.
#include "core/lenscalc.h"
#include "core/lenserror.h"
#include "output/frmabout.h"
#include "ui/frmmain.h"
#include "ui/osversion.h"
#include "winsys/inputgate.h"
#include "winsys/maker.h"
#include "winsys/picturebox.h"
#include "winsys/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>

namespace {

constexpr int PauseUnitMs = 800;

QString productTitle() {
    return QLatin1String(Maker::Name) + QStringLiteral(" Pellora");
}

QString setting(const char* key, const QString& fallback) {
    return GetSetting(QLatin1String(SettingsKeys::Application), QLatin1String(SettingsKeys::Section),
                      QLatin1String(key), fallback);
}

// A stored value that is neither a Boolean word nor a number falls back to
// the default rather than to an arbitrary truth value.
bool boolSetting(const char* key, bool fallback) {
    return SettingToBool(setting(key, BoolWord(fallback))).value_or(fallback);
}

} // namespace

QString FrmMain::ModeCaption(bool psdb) {
    return productTitle() + QString(30, QLatin1Char(' ')) +
           (psdb ? QStringLiteral("[PSDB Mode]") : QStringLiteral("[HOSDB Mode]"));
}

void FrmMain::Form_Load() {
    setWindowTitle(productTitle());
    s_.OsVersion.size = 148;
    s_.OsVersion.servicePack = QString(128, QLatin1Char(' '));
    QueryOsVersion(s_.OsVersion);
    if (s_.OsVersion.major > 4) s_.WindowsNtOrLater = true;
    LoadSettings();
    SetDefaults();
}

void FrmMain::LoadSettings() {
    s_.MetricUnits = boolSetting(SettingsKeys::Metric, false);
    // A name that is none of the six (hand-edited, damaged) would leave the
    // window without a language and be stored again as it was: it reads as
    // the default, which the next save then stores.
    const QString defaultLanguage = LanguageName(Language::Espanol);
    const QString language = setting(SettingsKeys::Language, defaultLanguage);
    s_.CurrentLanguage = FindLanguage(language) ? language : defaultLanguage;
    s_.PsdbMode = boolSetting(SettingsKeys::Psdb, false);
    MnuImperial->setChecked(!s_.MetricUnits);
    MnuMetric->setChecked(s_.MetricUnits);
    applyGuidelineMode(s_.PsdbMode);
}

SettingsSection FrmMain::choicesSection() const {
    return {QLatin1String(SettingsKeys::Section),
            {{QLatin1String(SettingsKeys::Metric), BoolWord(s_.MetricUnits)},
             {QLatin1String(SettingsKeys::Language), s_.CurrentLanguage},
             {QLatin1String(SettingsKeys::Psdb), BoolWord(s_.PsdbMode)}}};
}

void FrmMain::storeChoices() {
    // The file's other sections are kept as they are: the tool windows store
    // theirs at the end, and a recovery is no business of a change of units.
    SaveSettingSections(QLatin1String(SettingsKeys::Application), {choicesSection()});
}

void FrmMain::SaveSettings() {
    QList<SettingsSection> sections{choicesSection()};
    // The tool windows' sections go out in the same single write.
    for (const auto& source : settingsSources_)
        if (const auto section = source()) sections.append(*section);
    // A store that cannot be written (read-only or full disk) must not stop
    // the program from ending normally; the previous file stays intact.
    SaveSettingSections(QLatin1String(SettingsKeys::Application), sections);
}

void FrmMain::applyGuidelineMode(bool psdb) {
    setWindowTitle(ModeCaption(psdb));
    MnuPSDB->setChecked(psdb);
    MnuHOSDB->setChecked(!psdb);
    MnuObserve->setVisible(!psdb);
    s_.ModePersonUnits = psdb ? Units::PersonPsdb : Units::PersonHosdb;
    s_.RefHeightCm = psdb ? Units::RefHeightPsdbCm : Units::RefHeightHosdbCm;
}

void FrmMain::SetDefaults() {
    s_.TargetUnits = s_.ModePersonUnits;
    s_.SensorHeight = 3.6f;
    s_.Distance = 40.0f;
    TxtDistance->setText(QString::number(40) + QStringLiteral("M"));
    ImgObject->sharePicture(*ImgMan);
    s_.TargetY = 1100;
    s_.TargetX = 1600;
    OptMan->setChecked(true);
    Opt33->setChecked(true);
    s_.TargetScreenHeight = 900.0f;
    HsbDistance->setValue(400);
    Optx1->setChecked(true);
    ChkXRange->setChecked(false);
    LblOOR->hide();
    for (auto* option : {Optx1, Optx2, Optx5})
        option->setEnabled(true);

    ApplyLanguage(s_, *this);
    CalculateLens(s_, *this);
}

void FrmMain::CmdReset_Click() {
    SetDefaults();
}

void FrmMain::Pause(std::int16_t n) {
    const int interval = n * PauseUnitMs;
    if (interval > INT16_MAX || interval < INT16_MIN) throw LensError(LensError::Kind::Overflow, "Pause");
    Timer1->setInterval(std::max(interval, 0));
    Timer1->start();
    while (Timer1->isActive() && !ending_)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void FrmMain::Timer1_Timer() {
    Timer1->stop();
}

void FrmMain::RunOpeningDisplay() {
    show();
    SetWindowInputEnabled(this, false);
    Pause(1);
    LblAd->show();
    Pause(3);
    LblAd->hide();
    ImgAd->hide();
    SetWindowInputEnabled(this, true);
}

void FrmMain::closeEvent(QCloseEvent* event) {
    if (ending_) return;
    Form_Unload();
    event->accept();
}

void FrmMain::EndProgram() {
    if (ending_) return;
    Form_Unload();
    hide();
}

void FrmMain::Form_Unload() {
    SaveSettings();
    if (aboutWindow_) aboutWindow_->unload();
    ending_ = true;
    s_.ButtonHeld = false; // a held picture button's loop must not outlive the window
    QCoreApplication::exit(0);
}
