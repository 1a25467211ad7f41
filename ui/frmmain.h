// The main window: its controls and menus, the handlers of their events, the
// start-up and shutdown of the program, and the window side of the
// calculation (results written, target picture placed).
//
// Handlers are named after their control and event. Controls changed from
// code raise the same events as user changes and their handlers run nested,
// so a handler may run inside another.
#pragma once

#include "core/lensstate.h"
#include "core/lensview.h"
#include "i18n/languages.h"
#include "winsys/settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QMainWindow>
#include <QTimer>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class FrmAbout;
class PassClock;
class PictureBox;
class UrlLabel;

class FrmMain : public QMainWindow, public LensView, public CaptionSink {
    Q_OBJECT

public:
    explicit FrmMain(LensState& state);
    ~FrmMain() override;

    LensState& state() { return s_; }
    void setAboutWindow(FrmAbout* about) { aboutWindow_ = about; }

    // Another window's section of the settings file, stored together with the
    // main window's own when the program ends; nothing when it has none. The
    // main window's own choices are also stored as they change.
    using SettingsSource = std::function<std::optional<SettingsSection>()>;
    void addSettingsSource(SettingsSource source) { settingsSources_.append(std::move(source)); }

    // Start-up, defaults and shutdown.
    void Form_Load();
    void SetDefaults();
    void Pause(std::int16_t n);
    void CmdReset_Click();
    void LoadSettings();
    void SaveSettings();
    // Closed: the settings are stored and the event loop told to end.
    bool isEnding() const { return ending_; }
    // Ends the program as a close of the window does, even while the window
    // takes no input (the opening display, the About box), whose gate
    // refuses a close.
    void EndProgram();
    // The opening display: banner, then the advert line, then the window.
    void RunOpeningDisplay();

    // Distance, sensor, target and range inputs.
    void HsbDistance_Change();
    void ChkXRange_Click();
    void Optx1_Click();
    void Optx2_Click();
    void Optx5_Click();
    void Opt25_Click();
    void Opt33_Click();
    void Opt50_Click();
    void OptMan_Click();
    void OptCar_Click();
    void OptBuild_Click();

    // Press-and-hold picture buttons.
    void ImgUp_MouseDown();
    void ImgDown_MouseDown();
    void ImgLeft_MouseDown();
    void ImgRight_MouseDown();
    void ImgZoomIn_MouseDown();
    void ImgZoomOut_MouseDown();
    void ImgButton_MouseUp();
    // The clock that paces the held picture buttons; null puts back the
    // event loop's own.
    void setPassClock(PassClock* clock) { passClock_ = clock; }

    // Menus.
    void MnuMonitoring_Click();
    void MnuDetection_Click();
    void MnuObserve_Click();
    void MnuRecognition_Click();
    void MnuIdentification_Click();
    void MnuHOSDB_Click();
    void MnuPSDB_Click();
    void MnuMetric_Click();
    void MnuImperial_Click();
    void MnuLanguage_Click(Language language);
    void MnuCopyToClipboard_Click();
    void MnuPrinter_Click();
    void MnuContents_Click();
    void MnuIndex_Click();
    void MnuAbout_Click();
    void MnuDensity_Click();
    void MnuSite_Click();

    void CaptureWindow();

    // LensView
    void setResultText(ResultBox box, const QString& text) override;
    void setOutOfRangeVisible(bool visible) override;
    void setPercentVisible(bool visible) override;
    void setPercentCaption(const QString& caption) override;
    bool extendedRangeChecked() const override;
    bool manSelected() const override;
    void placeTargetPicture(double left, double top, int width, int height) override;
    void calculated() override;

    // CaptionSink
    void setCaption(Caption caption, const QString& text) override;
    void setLanguageChecked(Language language, bool checked) override;
    void languageApplied(Language language) override;

    static QString ModeCaption(bool psdb);

signals:
    // For the tool windows, which follow the main window without it knowing
    // them: every calculation, held buttons' steps included; every language
    // applied; and the Tools menu's items.
    void lensCalculated();
    void captionsApplied();
    void densityRequested();
    void siteRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createWidgets();
    void placeWidgets();
    void createConnections();
    void setDesignCaptions();
    void setToolCaptions(Language language);

    void Timer1_Timer();
    void Form_Unload();
    void applyGuidelineMode(bool psdb);
    // The window's own choices (units, language, guideline mode), as stored.
    SettingsSection choicesSection() const;
    // Stores them as soon as the user changes one, so that a crash loses none.
    void storeChoices();
    void applyUnits(bool metric);
    void applyPreset(float screenHeight, std::int16_t targetY);
    void selectTarget(QRadioButton* option, PictureBox* holder, QColor background, std::int16_t units,
                      bool presets);
    void runArrowLoop(std::int16_t LensState::*anchor, int step);
    void runZoomLoop(bool zoomIn);
    PassClock& heldButtonClock() { return passClock_ ? *passClock_ : *eventLoopClock_; }
    QAction* languageAction(Language language) const;
    // Names for screen readers, in the language whose captions are in force.
    void setSpokenNames();
    void setPreviewName();

    LensState& s_;
    FrmAbout* aboutWindow_ = nullptr;
    std::unique_ptr<PassClock> eventLoopClock_;
    PassClock* passClock_ = nullptr;
    QList<SettingsSource> settingsSources_;
    bool ending_ = false;
    Language spokenLanguage_ = Language::English;

    QWidget* client_ = nullptr;
    QTimer* Timer1 = nullptr;

    QMenu* MnuSettings = nullptr;
    QMenu* MnuLanguage = nullptr;
    QMenu* MnuPresets = nullptr;
    QMenu* MnuPrintScreen = nullptr;
    QMenu* MnuTools = nullptr;
    QMenu* MnuHelp = nullptr;
    QAction* MnuEnglish = nullptr;
    QAction* MnuFrancais = nullptr;
    QAction* MnuEspanol = nullptr;
    QAction* MnuItaliano = nullptr;
    QAction* MnuDeutsch = nullptr;
    QAction* MnuPortuguese = nullptr;
    QAction* MnuMetric = nullptr;
    QAction* MnuImperial = nullptr;
    QAction* MnuPSDB = nullptr;
    QAction* MnuHOSDB = nullptr;
    QAction* MnuMonitoring = nullptr;
    QAction* MnuDetection = nullptr;
    QAction* MnuObserve = nullptr;
    QAction* MnuRecognition = nullptr;
    QAction* MnuIdentification = nullptr;
    QAction* MnuCopyToClipboard = nullptr;
    QAction* MnuPrinter = nullptr;
    QAction* MnuContents = nullptr;
    QAction* MnuIndex = nullptr;
    QAction* MnuAbout = nullptr;
    QAction* MnuDensity = nullptr;
    QAction* MnuSite = nullptr;

    QGroupBox* FraCCD = nullptr;
    QRadioButton* Opt25 = nullptr;
    QRadioButton* Opt33 = nullptr;
    QRadioButton* Opt50 = nullptr;
    QGroupBox* FraObject = nullptr;
    QRadioButton* OptMan = nullptr;
    QRadioButton* OptCar = nullptr;
    QRadioButton* OptBuild = nullptr;
    QLabel* LblLenFocal = nullptr;
    QGroupBox* FraLens = nullptr;
    QLineEdit* TxtFl = nullptr;
    QGroupBox* FraAOV = nullptr;
    QLabel* LblHorizontal = nullptr;
    QLineEdit* TxtHav = nullptr;
    QLabel* LblVertical = nullptr;
    QLineEdit* TxtVav = nullptr;
    QPushButton* CmdReset = nullptr;
    PictureBox* ImgTarget = nullptr;
    PictureBox* ImgCam = nullptr;
    QLabel* LblDistance = nullptr;
    QLineEdit* TxtDistance = nullptr;
    QScrollBar* HsbDistance = nullptr;
    QLabel* LblPreview = nullptr;
    PictureBox* imgMonFrame = nullptr;
    QFrame* FraMon = nullptr;
    QLabel* LblAd = nullptr;
    PictureBox* ImgAd = nullptr;
    QLabel* LblOOR = nullptr;
    PictureBox* ImgObject = nullptr;
    PictureBox* ImgMan = nullptr;
    PictureBox* ImgCar = nullptr;
    PictureBox* ImgBuilding = nullptr;
    QLabel* LblWidth = nullptr;
    QLineEdit* TxtObW = nullptr;
    UrlLabel* URLLabel1 = nullptr;
    QCheckBox* ChkXRange = nullptr;
    QLabel* LblMult = nullptr;
    QRadioButton* Optx1 = nullptr;
    QRadioButton* Optx2 = nullptr;
    QRadioButton* Optx5 = nullptr;
    QLabel* LblHeight = nullptr;
    QLineEdit* TxtObH = nullptr;
    QLabel* LblPercent = nullptr;
    PictureBox* ImgUp = nullptr;
    PictureBox* ImgLeft = nullptr;
    PictureBox* ImgRight = nullptr;
    PictureBox* ImgDown = nullptr;
    PictureBox* ImgZoomOut = nullptr;
    PictureBox* ImgZoomIn = nullptr;
    QLabel* LblZoom = nullptr;
};
