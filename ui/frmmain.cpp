/*
 * Builds the lens calculator's main window by hand: actions and menus first, then every control of
 * the fixed-size client area. Each widget gets an object name, and placeWidgets uses that name to
 * find it in Layout::Places and Layout::TabOrder and size it from twips. The window exposes
 * setters for result boxes, captions and visibility, and reports the chosen options. It forwards
 * each control's signal to a handler named after that control. Captions start in English and are
 * replaced through setCaption. Spoken names for assistive tools follow spokenLanguage_ and are
 * rebuilt by setSpokenNames.
 */
#include "ui/frmmain.h"

#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "ui/layout.h"
#include "winsys/captionfit.h"
#include "winsys/maker.h"
#include "winsys/named.h"
#include "winsys/pacer.h"
#include "winsys/picturebox.h"
#include "winsys/repaintlimiter.h"
#include "winsys/twips.h"
#include "winsys/urllabel.h"
#include "winsys/wrapcheckbox.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The point size is set as a fraction, so sizes such as 9.75 and 8.25 are kept rather than rounded
// to whole points.
QFont fontOf(const char* family, double points) {
    QFont f{QLatin1String(family)};
    f.setPointSizeF(points);
    return f;
}

// Plain text, so an ampersand or an angle bracket in a caption shows as typed rather than as
// markup. Text is always centred vertically; the horizontal alignment is the caller's.
QLabel* makeLabel(QWidget* parent, const char* name, Qt::Alignment align) {
    auto* label = named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

QLineEdit* makeTextBox(QWidget* parent, const char* name, Qt::Alignment align, bool arial) {
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setAlignment(align | Qt::AlignVCenter);
    if (arial) box->setFont(fontOf("Arial", 9.75));
    return box;
}

} // namespace

// The order of these calls matters. Menus add the actions made just before them. placeWidgets
// finds widgets by the names createWidgets gave them. setDesignCaptions needs MnuTools for
// setToolCaptions, and setSpokenNames splits the text LblMult receives there. Connections come
// last, so the default checks set in setDesignCaptions run no handler.
FrmMain::FrmMain(LensState& state) : s_(state), eventLoopClock_(std::make_unique<EventLoopClock>()) {
    setObjectName(QStringLiteral("FrmMain"));
    setWindowIcon(QIcon(LoadPicture(QStringLiteral("pellora.png"))));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1 gets a one-second interval here but is not started; its timeout goes to Timer1_Timer.
    Timer1->setInterval(1000);
    // A coarse timer may fire a little early; the pauses are meant to last their full time.
    Timer1->setTimerType(Qt::PreciseTimer);
    createActions();
    createMenus();
    createWidgets();
    placeWidgets();
    setDesignCaptions();
    setSpokenNames();
    createConnections();
    new RepaintLimiter(this);
}

FrmMain::~FrmMain() = default;

void FrmMain::createActions() {
    // Takes the member by reference, so the lambda both creates the action and stores it in the
    // window's field.
    auto action = [this](QAction*& member, const char* name, bool checkable = false) {
        member = named(new QAction(this), name);
        member->setCheckable(checkable);
    };
    action(MnuEnglish, "MnuEnglish", true);
    action(MnuFrancais, "MnuFrancais", true);
    action(MnuEspanol, "MnuEspanol", true);
    action(MnuItaliano, "MnuItaliano", true);
    action(MnuDeutsch, "MnuDeutsch", true);
    action(MnuPortuguese, "MnuPortuguese", true);
    action(MnuMetric, "MnuMetric", true);
    action(MnuImperial, "MnuImperial", true);
    action(MnuPSDB, "MnuPSDB", true);
    action(MnuHOSDB, "MnuHOSDB", true);
    action(MnuMonitoring, "MnuMonitoring");
    action(MnuDetection, "MnuDetection");
    action(MnuObserve, "MnuObserve");
    action(MnuRecognition, "MnuRecognition");
    action(MnuIdentification, "MnuIdentification");
    action(MnuCopyToClipboard, "MnuCopyToClipboard");
    action(MnuPrinter, "MnuPrinter");
    action(MnuContents, "MnuContents");
    action(MnuIndex, "MnuIndex");
    action(MnuAbout, "MnuAbout");
    action(MnuDensity, "MnuDensity");
    action(MnuSite, "MnuSite");
}

void FrmMain::createMenus() {
    // The menu's own action gets the same name, so a search by name finds the entry in its parent
    // as well as the popup.
    auto menu = [](QWidget* parent, const char* name) {
        auto* m = named(new QMenu(parent), name);
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };
    MnuSettings = menu(this, "MnuSettings");
    MnuLanguage = menu(MnuSettings, "MnuLanguage");
    MnuPresets = menu(this, "MnuPresets");
    MnuPrintScreen = menu(this, "MnuPrintScreen");
    MnuTools = menu(this, "MnuTools");
    MnuHelp = menu(this, "MnuHelp");

    menuBar()->addMenu(MnuSettings);
    menuBar()->addMenu(MnuPresets);
    menuBar()->addMenu(MnuPrintScreen);
    menuBar()->addMenu(MnuTools);
    menuBar()->addMenu(MnuHelp);
    MnuSettings->addMenu(MnuLanguage);
    MnuLanguage->addActions({MnuEnglish, MnuFrancais, MnuEspanol, MnuItaliano, MnuDeutsch, MnuPortuguese});
    MnuSettings->addActions({MnuMetric, MnuImperial, MnuPSDB, MnuHOSDB});
    MnuPresets->addActions({MnuMonitoring, MnuDetection, MnuObserve, MnuRecognition, MnuIdentification});
    MnuPrintScreen->addActions({MnuCopyToClipboard, MnuPrinter});
    MnuTools->addActions({MnuDensity, MnuSite});
    MnuHelp->addActions({MnuContents, MnuIndex, MnuAbout});
}

void FrmMain::createWidgets() {
    client_ = named(new QWidget(this), "client");
    // The client area has a fixed pixel size worked out from the layout's twips, and the window's
    // fixed size follows from it.
    client_->setFixedSize(Twips::toPixels(Layout::ClientWidth), Twips::toPixels(Layout::ClientHeight));
    setCentralWidget(client_);
    QWidget* w = client_;

    FraCCD = named(new QGroupBox(w), "FraCCD");
    Opt25 = named(new QRadioButton(FraCCD), "Opt25");
    Opt33 = named(new QRadioButton(FraCCD), "Opt33");
    Opt50 = named(new QRadioButton(FraCCD), "Opt50");
    FraObject = named(new QGroupBox(w), "FraObject");
    OptMan = named(new QRadioButton(FraObject), "OptMan");
    OptCar = named(new QRadioButton(FraObject), "OptCar");
    OptBuild = named(new QRadioButton(FraObject), "OptBuild");
    FraLens = named(new QGroupBox(w), "FraLens");
    LblLenFocal = makeLabel(w, "LblLenFocal", Qt::AlignHCenter);
    TxtFl = makeTextBox(w, "TxtFl", Qt::AlignHCenter, true);
    FraAOV = named(new QGroupBox(w), "FraAOV");
    LblHorizontal = makeLabel(FraAOV, "LblHorizontal", Qt::AlignHCenter);
    TxtHav = makeTextBox(FraAOV, "TxtHav", Qt::AlignLeft, false);
    LblVertical = makeLabel(FraAOV, "LblVertical", Qt::AlignHCenter);
    TxtVav = makeTextBox(FraAOV, "TxtVav", Qt::AlignLeft, false);
    CmdReset = named(new QPushButton(w), "CmdReset");

    ImgTarget = named(new PictureBox(w), "ImgTarget");
    ImgTarget->setPicture(LoadPicture(QStringLiteral("walker.png")));
    ImgCam = named(new PictureBox(w), "ImgCam");
    ImgCam->setPicture(LoadPicture(QStringLiteral("camera.png")));
    LblDistance = makeLabel(w, "LblDistance", Qt::AlignRight);
    TxtDistance = makeTextBox(w, "TxtDistance", Qt::AlignHCenter, true);
    HsbDistance = named(new QScrollBar(Qt::Horizontal, w), "HsbDistance");
    // Within 10 to 1000, an arrow click moves 3 and a page click moves 10; the bar opens at 20.
    HsbDistance->setRange(10, 1000);
    HsbDistance->setSingleStep(3);
    HsbDistance->setPageStep(10);
    HsbDistance->setValue(20);
    HsbDistance->setTracking(false); // a drag reports once, on release
    // StrongFocus lets the bar be reached by Tab and take focus when clicked, so it can be moved
    // from the keyboard.
    HsbDistance->setFocusPolicy(Qt::StrongFocus);
    LblPreview = makeLabel(w, "LblPreview", Qt::AlignHCenter);

    imgMonFrame = named(new PictureBox(w, true), "imgMonFrame");
    imgMonFrame->setPictureFile(QStringLiteral("monitor.png"));
    ImgMan = named(new PictureBox(w, true), "ImgMan");
    ImgMan->setPictureFile(QStringLiteral("man.jpg"));
    ImgCar = named(new PictureBox(w, true), "ImgCar");
    ImgCar->setPictureFile(QStringLiteral("car.jpg"));
    ImgBuilding = named(new PictureBox(w, true), "ImgBuilding");
    ImgBuilding->setPictureFile(QStringLiteral("building.jpg"));
    // The three target pictures are created but kept hidden.
    for (auto* holder : {ImgMan, ImgCar, ImgBuilding})
        holder->hide();

    // The preview: children later in creation are stacked higher, so the
    // target lies lowest and the banner with its advert line on top.
    FraMon = named(new QFrame(w), "FraMon");
    FraMon->setFrameShape(QFrame::NoFrame);
    FraMon->setAutoFillBackground(true);
    // With auto-fill on, the preview frame paints black wherever no child covers it.
    SetBackColor(FraMon, Qt::black);
    ImgObject = named(new PictureBox(FraMon, true), "ImgObject");
    LblOOR = makeLabel(FraMon, "LblOOR", Qt::AlignHCenter);
    LblOOR->setFont(fontOf("Calibri", 18));
    LblOOR->setAutoFillBackground(true);
    {
        // The out-of-range banner shows black text on yellow and fills its own background.
        QPalette p = LblOOR->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 0));
        p.setColor(QPalette::WindowText, Qt::black);
        LblOOR->setPalette(p);
    }
    ImgAd = named(new PictureBox(FraMon, true), "ImgAd");
    ImgAd->setPictureFile(QStringLiteral("banner.png"));
    // The banner paints every pixel of the preview: what lies under it is not
    // painted (nor its picture decoded) while it shows.
    ImgAd->setAttribute(Qt::WA_OpaquePaintEvent);
    LblAd = makeLabel(FraMon, "LblAd", Qt::AlignHCenter);
    LblAd->setFont(fontOf("Calibri", 8.25));
    {
        QPalette p = LblAd->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        LblAd->setPalette(p);
    }
    // The advert line starts hidden.
    LblAd->hide();

    LblWidth = makeLabel(w, "LblWidth", Qt::AlignHCenter);
    TxtObW = makeTextBox(w, "TxtObW", Qt::AlignHCenter, true);
    URLLabel1 = named(new UrlLabel(w), "URLLabel1");
    URLLabel1->setPixmap(LoadPicture(QStringLiteral("logo.png")));
    URLLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    URLLabel1->setTarget(QUrl(QLatin1String(Maker::WebSiteUrl)));
    URLLabel1->setToolTip(QLatin1String(Maker::WebSiteText));

    ChkXRange = named(new WrapCheckBox(w), "ChkXRange");
    LblMult = makeLabel(w, "LblMult", Qt::AlignLeft);
    Optx1 = named(new QRadioButton(w), "Optx1");
    Optx2 = named(new QRadioButton(w), "Optx2");
    Optx5 = named(new QRadioButton(w), "Optx5");
    // Qt groups loose option buttons by searching their parent's whole tree,
    // which would tie these to the options inside the frames; an explicit
    // group keeps the three to themselves.
    auto* multipliers = named(new QButtonGroup(this), "multipliers");
    for (auto* option : {Optx1, Optx2, Optx5})
        multipliers->addButton(option);
    LblHeight = makeLabel(w, "LblHeight", Qt::AlignHCenter);
    TxtObH = makeTextBox(w, "TxtObH", Qt::AlignHCenter, true);
    LblPercent = makeLabel(w, "LblPercent", Qt::AlignHCenter);
    LblPercent->setFont(fontOf("Arial", 9.75));

    // Each arrow and zoom control is a PictureBox showing one picture file; createConnections
    // wires its presses and releases.
    auto button = [w](PictureBox*& member, const char* name, const char* file) {
        member = named(new PictureBox(w), name);
        member->setPicture(LoadPicture(QLatin1String(file)));
    };
    button(ImgUp, "ImgUp", "up.png");
    button(ImgLeft, "ImgLeft", "left.png");
    button(ImgRight, "ImgRight", "right.png");
    button(ImgDown, "ImgDown", "down.png");
    button(ImgZoomOut, "ImgZoomOut", "zoomout.png");
    button(ImgZoomIn, "ImgZoomIn", "zoomin.png");
    LblZoom = makeLabel(w, "LblZoom", Qt::AlignHCenter);
    // The zoom caption runs across the lower edges of the two magnifiers, on
    // its own background so the handles do not run through the text.
    LblZoom->setAutoFillBackground(true);
    // raise() puts the caption above every sibling, the two magnifiers included.
    LblZoom->raise();
}

void FrmMain::placeWidgets() {
    // Each entry of Layout::Places must name a widget created in createWidgets, and its twips
    // rectangle becomes that widget's pixel geometry. Q_ASSERT_X stops a debug build on a name
    // that has no widget.
    for (const auto& place : Layout::Places) {
        auto* widget = findChild<QWidget*>(QLatin1String(place.name));
        Q_ASSERT_X(widget, "FrmMain::placeWidgets", place.name);
        widget->setGeometry(Twips::toPixels(place.left, place.top, place.width, place.height));
    }
    // Labels, group boxes and pictures take no keyboard focus, so Tab passes only through controls
    // that act.
    for (auto* widget : findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QGroupBox*>(widget) ||
            qobject_cast<PictureBox*>(widget))
            widget->setFocusPolicy(Qt::NoFocus);
    }
    // This is set after the loop, so the logo link stays reachable from the keyboard even if the
    // label test above caught it.
    URLLabel1->setFocusPolicy(Qt::StrongFocus);
    QWidget* previous = nullptr;
    // Chains each listed widget to the one before it: for names A, B, C, the calls are
    // setTabOrder(A, B) and then setTabOrder(B, C).
    for (const char* name : Layout::TabOrder) {
        auto* widget = findChild<QWidget*>(QLatin1String(name));
        if (previous) setTabOrder(previous, widget);
        previous = widget;
    }
    // A fixed single border: the window keeps its size, and offers no maximise.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Still inside the constructor, before the window is first shown, so changing the flags needs
    // no fresh show.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

// Sets the English design captions, tooltips and default checks. Then it fits each client widget's
// caption with FitCaption, nested widgets included, because findChildren searches the whole tree.
void FrmMain::setDesignCaptions() {
    MnuSettings->setTitle(QStringLiteral("&Settings"));
    MnuLanguage->setTitle(QStringLiteral("&Language"));
    MnuEnglish->setText(QStringLiteral("&English"));
    MnuFrancais->setText(QStringLiteral("&Français"));
    MnuEspanol->setText(QStringLiteral("E&spañol "));
    MnuItaliano->setText(QStringLiteral("&Italiano "));
    MnuDeutsch->setText(QStringLiteral("&Deutsch "));
    MnuPortuguese->setText(QStringLiteral("&Portuguese "));
    MnuMetric->setText(QStringLiteral("&Metric"));
    MnuMetric->setChecked(true);
    MnuImperial->setText(QStringLiteral("&Imperial"));
    MnuPSDB->setText(QStringLiteral("&PSDB "));
    MnuHOSDB->setText(QStringLiteral("&HOSDB"));
    MnuPresets->setTitle(QStringLiteral("&Presets"));
    MnuMonitoring->setText(QStringLiteral("&Monitor"));
    MnuDetection->setText(QStringLiteral("&Detect"));
    MnuObserve->setText(QStringLiteral("&Observe"));
    MnuRecognition->setText(QStringLiteral("&Recognise"));
    MnuIdentification->setText(QStringLiteral("&Identify"));
    MnuPrintScreen->setTitle(QStringLiteral("P&rint Screen"));
    MnuCopyToClipboard->setText(QStringLiteral("To Clipboard"));
    MnuPrinter->setText(QStringLiteral("To Printer"));
    MnuHelp->setTitle(QStringLiteral("&Help"));
    MnuContents->setText(QStringLiteral("&Contents"));
    MnuIndex->setText(QStringLiteral("&Index"));
    MnuAbout->setText(QStringLiteral("&About"));
    // The Tools menu takes its captions from the tool caption tables even at design time.
    setToolCaptions(Language::English);

    FraCCD->setTitle(QStringLiteral("CCD Format"));
    Opt25->setText(QStringLiteral("1/4\""));
    Opt33->setText(QStringLiteral("1/3\""));
    Opt50->setText(QStringLiteral("1/2\""));
    // The default choices are the 1/3" format and a man as the target, with metric checked above.
    // They are set before createConnections, so no handler runs for them.
    Opt33->setChecked(true);
    const QString ccdTip = QStringLiteral("Set the CCD size of the Camera");
    for (auto* option : {Opt25, Opt33, Opt50})
        option->setToolTip(ccdTip);
    FraObject->setTitle(QStringLiteral("Target Object"));
    OptMan->setText(QStringLiteral("Man"));
    OptCar->setText(QStringLiteral("Car"));
    OptBuild->setText(QStringLiteral("Building"));
    OptMan->setChecked(true);
    const QString targetTip = QStringLiteral("Select the Target object");
    for (auto* option : {OptMan, OptCar, OptBuild})
        option->setToolTip(targetTip);
    FraLens->setTitle(QStringLiteral("Lens Focal Length"));
    FraAOV->setTitle(QStringLiteral("Angle of View"));
    LblHorizontal->setText(QStringLiteral("H°"));
    LblVertical->setText(QStringLiteral("V°"));
    CmdReset->setText(QStringLiteral("Reset"));
    CmdReset->setToolTip(QStringLiteral("Resets all parameters to default"));
    LblDistance->setText(QStringLiteral("Object Distance "));
    LblAd->setText(QStringLiteral("en asociación con Maradex"));
    LblOOR->setText(QStringLiteral("Out of Range"));
    LblWidth->setText(QStringLiteral("Width"));
    ChkXRange->setText(QStringLiteral("Extended Range"));
    // The spaces in this text separate the three marks that setSpokenNames gives the multiplier
    // options.
    LblMult->setText(QStringLiteral("x1       x5      x10"));
    for (auto* option : {Optx1, Optx2, Optx5})
        option->setText(QStringLiteral("Option1"));
    LblHeight->setText(QStringLiteral("Height"));
    LblZoom->setText(QStringLiteral("Zoom"));

    // The multipliers' own captions are meant to stay hidden behind the label above them.
    for (auto* widget : client_->findChildren<QWidget*>())
        if (widget != Optx1 && widget != Optx2 && widget != Optx5) FitCaption(widget);
}

void FrmMain::createConnections() {
    // toggled fires both for the option switched off and for the one switched on. Only the one
    // switched on runs its handler, so one click calls one handler.
    auto onSelect = [this](QRadioButton* option, void (FrmMain::*handler)()) {
        connect(option, &QRadioButton::toggled, this, [this, handler](bool on) {
            if (on) (this->*handler)();
        });
    };
    onSelect(Opt25, &FrmMain::Opt25_Click);
    onSelect(Opt33, &FrmMain::Opt33_Click);
    onSelect(Opt50, &FrmMain::Opt50_Click);
    onSelect(OptMan, &FrmMain::OptMan_Click);
    onSelect(OptCar, &FrmMain::OptCar_Click);
    onSelect(OptBuild, &FrmMain::OptBuild_Click);
    onSelect(Optx1, &FrmMain::Optx1_Click);
    onSelect(Optx2, &FrmMain::Optx2_Click);
    onSelect(Optx5, &FrmMain::Optx5_Click);
    // The extended-range handler runs on every toggle, both on and off.
    connect(ChkXRange, &QCheckBox::toggled, this, &FrmMain::ChkXRange_Click);
    // With tracking off, valueChanged comes once when a drag is released, and at once for each
    // arrow or page step.
    connect(HsbDistance, &QScrollBar::valueChanged, this, &FrmMain::HsbDistance_Change);
    connect(CmdReset, &QPushButton::clicked, this, &FrmMain::CmdReset_Click);
    connect(Timer1, &QTimer::timeout, this, &FrmMain::Timer1_Timer);

    // Each arrow and zoom picture has its own press handler, but all six share one release
    // handler.
    connect(ImgUp, &PictureBox::pressed, this, &FrmMain::ImgUp_MouseDown);
    connect(ImgDown, &PictureBox::pressed, this, &FrmMain::ImgDown_MouseDown);
    connect(ImgLeft, &PictureBox::pressed, this, &FrmMain::ImgLeft_MouseDown);
    connect(ImgRight, &PictureBox::pressed, this, &FrmMain::ImgRight_MouseDown);
    connect(ImgZoomIn, &PictureBox::pressed, this, &FrmMain::ImgZoomIn_MouseDown);
    connect(ImgZoomOut, &PictureBox::pressed, this, &FrmMain::ImgZoomOut_MouseDown);
    for (auto* button : {ImgUp, ImgDown, ImgLeft, ImgRight, ImgZoomIn, ImgZoomOut})
        connect(button, &PictureBox::released, this, &FrmMain::ImgButton_MouseUp);

    connect(MnuMonitoring, &QAction::triggered, this, &FrmMain::MnuMonitoring_Click);
    connect(MnuDetection, &QAction::triggered, this, &FrmMain::MnuDetection_Click);
    connect(MnuObserve, &QAction::triggered, this, &FrmMain::MnuObserve_Click);
    connect(MnuRecognition, &QAction::triggered, this, &FrmMain::MnuRecognition_Click);
    connect(MnuIdentification, &QAction::triggered, this, &FrmMain::MnuIdentification_Click);
    connect(MnuHOSDB, &QAction::triggered, this, &FrmMain::MnuHOSDB_Click);
    connect(MnuPSDB, &QAction::triggered, this, &FrmMain::MnuPSDB_Click);
    connect(MnuMetric, &QAction::triggered, this, &FrmMain::MnuMetric_Click);
    connect(MnuImperial, &QAction::triggered, this, &FrmMain::MnuImperial_Click);
    // Relies on the Language values running from 0 to LanguageCount - 1. Each language action
    // passes its own language to the one shared handler.
    for (int i = 0; i < LanguageCount; ++i) {
        const auto language = static_cast<Language>(i);
        connect(languageAction(language), &QAction::triggered, this,
                [this, language] { MnuLanguage_Click(language); });
    }
    connect(MnuCopyToClipboard, &QAction::triggered, this, &FrmMain::MnuCopyToClipboard_Click);
    connect(MnuPrinter, &QAction::triggered, this, &FrmMain::MnuPrinter_Click);
    connect(MnuContents, &QAction::triggered, this, &FrmMain::MnuContents_Click);
    connect(MnuIndex, &QAction::triggered, this, &FrmMain::MnuIndex_Click);
    connect(MnuAbout, &QAction::triggered, this, &FrmMain::MnuAbout_Click);
    connect(MnuDensity, &QAction::triggered, this, &FrmMain::MnuDensity_Click);
    connect(MnuSite, &QAction::triggered, this, &FrmMain::MnuSite_Click);
}

// Maps a language to its menu action; a value outside the six cases gives null.
QAction* FrmMain::languageAction(Language language) const {
    switch (language) {
    case Language::English:
        return MnuEnglish;
    case Language::Francais:
        return MnuFrancais;
    case Language::Espanol:
        return MnuEspanol;
    case Language::Italiano:
        return MnuItaliano;
    case Language::Deutsch:
        return MnuDeutsch;
    case Language::Portuguese:
        return MnuPortuguese;
    }
    return nullptr;
}

// Routes a text to the read-only result box of the same name.
void FrmMain::setResultText(ResultBox box, const QString& text) {
    switch (box) {
    case ResultBox::TxtFl:
        TxtFl->setText(text);
        break;
    case ResultBox::TxtVav:
        TxtVav->setText(text);
        break;
    case ResultBox::TxtHav:
        TxtHav->setText(text);
        break;
    case ResultBox::TxtObH:
        TxtObH->setText(text);
        break;
    case ResultBox::TxtObW:
        TxtObW->setText(text);
        break;
    case ResultBox::TxtDistance:
        TxtDistance->setText(text);
        break;
    }
}

void FrmMain::setOutOfRangeVisible(bool visible) {
    LblOOR->setVisible(visible);
}
void FrmMain::setPercentVisible(bool visible) {
    LblPercent->setVisible(visible);
}
void FrmMain::setPercentCaption(const QString& caption) {
    LblPercent->setText(caption);
}
bool FrmMain::extendedRangeChecked() const {
    return ChkXRange->isChecked();
}
bool FrmMain::manSelected() const {
    return OptMan->isChecked();
}

// Positions the target picture inside the preview frame from twips. It then renames the preview
// for assistive tools; that name quotes the target's screen height taken from the lens state.
void FrmMain::placeTargetPicture(double left, double top, int width, int height) {
    ImgObject->setGeometry(Twips::toPixels(left, top, width, height));
    setPreviewName();
}

// Menu entries only take the new text. A control also has its caption refitted by FitCaption once
// the switch has set it. Captions not listed here, such as the multiplier marks, keep their text.
void FrmMain::setCaption(Caption caption, const QString& text) {
    QWidget* control = nullptr;
    switch (caption) {
    case Caption::MnuSettings:
        MnuSettings->setTitle(text);
        break;
    case Caption::MnuPresets:
        MnuPresets->setTitle(text);
        break;
    case Caption::MnuHelp:
        MnuHelp->setTitle(text);
        break;
    case Caption::MnuPrintScreen:
        MnuPrintScreen->setTitle(text);
        break;
    case Caption::MnuMetric:
        MnuMetric->setText(text);
        break;
    case Caption::MnuImperial:
        MnuImperial->setText(text);
        break;
    case Caption::MnuMonitoring:
        MnuMonitoring->setText(text);
        break;
    case Caption::MnuDetection:
        MnuDetection->setText(text);
        break;
    case Caption::MnuObserve:
        MnuObserve->setText(text);
        break;
    case Caption::MnuRecognition:
        MnuRecognition->setText(text);
        break;
    case Caption::MnuIdentification:
        MnuIdentification->setText(text);
        break;
    case Caption::MnuContents:
        MnuContents->setText(text);
        break;
    case Caption::MnuIndex:
        MnuIndex->setText(text);
        break;
    case Caption::MnuAbout:
        MnuAbout->setText(text);
        break;
    case Caption::FraObject:
        FraObject->setTitle(text);
        control = FraObject;
        break;
    case Caption::OptMan:
        OptMan->setText(text);
        control = OptMan;
        break;
    case Caption::OptCar:
        OptCar->setText(text);
        control = OptCar;
        break;
    case Caption::OptBuild:
        OptBuild->setText(text);
        control = OptBuild;
        break;
    case Caption::LblLenFocal:
        LblLenFocal->setText(text);
        control = LblLenFocal;
        break;
    case Caption::FraLens:
        FraLens->setTitle(text);
        control = FraLens;
        break;
    case Caption::LblDistance:
        LblDistance->setText(text);
        control = LblDistance;
        break;
    case Caption::LblHeight:
        LblHeight->setText(text);
        control = LblHeight;
        break;
    case Caption::LblWidth:
        LblWidth->setText(text);
        control = LblWidth;
        break;
    case Caption::LblZoom:
        LblZoom->setText(text);
        control = LblZoom;
        break;
    case Caption::FraAOV:
        FraAOV->setTitle(text);
        control = FraAOV;
        break;
    case Caption::CmdReset:
        CmdReset->setText(text);
        control = CmdReset;
        break;
    case Caption::ChkXRange:
        ChkXRange->setText(text);
        control = ChkXRange;
        break;
    case Caption::LblOOR:
        LblOOR->setText(text);
        control = LblOOR;
        break;
    case Caption::LblPreview:
        LblPreview->setText(text);
        control = LblPreview;
        break;
    case Caption::MnuCopyToClipboard:
        MnuCopyToClipboard->setText(text);
        break;
    case Caption::MnuPrinter:
        MnuPrinter->setText(text);
        break;
    case Caption::LblAd:
        LblAd->setText(text);
        control = LblAd;
        break;
    }
    if (control) FitCaption(control);
}

// Expects one of the six languages that have an action.
void FrmMain::setLanguageChecked(Language language, bool checked) {
    languageAction(language)->setChecked(checked);
}

void FrmMain::setToolCaptions(Language language) {
    MnuTools->setTitle(ToolCaptionText(ToolCaption::MnuTools, language));
    MnuDensity->setText(ToolCaptionText(ToolCaption::MnuDensity, language));
    MnuSite->setText(SiteCaptionText(SiteCaption::MnuSite, language));
}

// The tool captions, spoken language and spoken names are all updated before captionsApplied goes
// out, so listeners see the window already in the new language.
void FrmMain::languageApplied(Language language) {
    setToolCaptions(language);
    spokenLanguage_ = language;
    setSpokenNames();
    emit captionsApplied();
}

// Passes the finished lens calculation on as the lensCalculated signal.
void FrmMain::calculated() {
    emit lensCalculated();
}

void FrmMain::setSpokenNames() {
    const auto spoken = [this](Spoken which) { return SpokenText(which, spokenLanguage_); };
    // Pairs each control that has no readable caption of its own (arrows, zoom pictures, result
    // boxes and the distance bar) with its spoken name.
    const std::pair<QWidget*, Spoken> named[] = {
        {ImgUp, Spoken::ImgUp},
        {ImgDown, Spoken::ImgDown},
        {ImgLeft, Spoken::ImgLeft},
        {ImgRight, Spoken::ImgRight},
        {ImgZoomIn, Spoken::ImgZoomIn},
        {ImgZoomOut, Spoken::ImgZoomOut},
        {TxtFl, Spoken::TxtFl},
        {TxtHav, Spoken::TxtHav},
        {TxtVav, Spoken::TxtVav},
        {TxtDistance, Spoken::TxtDistance},
        {TxtObW, Spoken::TxtObW},
        {TxtObH, Spoken::TxtObH},
        {HsbDistance, Spoken::HsbDistance},
    };
    for (const auto& [widget, which] : named)
        widget->setAccessibleName(spoken(which));
    // The multipliers' own captions stay hidden; the marks above them say what they are.
    const QStringList marks = LblMult->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Splitting "x1       x5      x10" with SkipEmptyParts drops the runs of spaces and gives x1,
    // x5 and x10. Matched by position, Optx1 is named with x1, Optx2 with x5 and Optx5 with x10.
    QRadioButton* const multipliers[] = {Optx1, Optx2, Optx5};
    for (int i = 0; i < 3; ++i)
        multipliers[i]->setAccessibleName(spoken(Spoken::Multiplier).arg(marks.value(i)));
    // The logo link is named with the maker's name and described with the web site text.
    URLLabel1->setAccessibleName(spoken(Spoken::WebSite).arg(QLatin1String(Maker::Name)));
    URLLabel1->setAccessibleDescription(QLatin1String(Maker::WebSiteText));
    setPreviewName();
}

void FrmMain::setPreviewName() {
    // The spoken target follows the checked option: man, then car, else building.
    const Spoken target = OptMan->isChecked()   ? Spoken::PreviewPerson
                          : OptCar->isChecked() ? Spoken::PreviewCar
                                                : Spoken::PreviewBuilding;
    // The target's share of the full screen height as a whole percentage: a target a quarter of
    // Units::FullScreen tall gives 25.
    const int percent = qRound(s_.TargetScreenHeight * 100.0 / Units::FullScreen);
    const QString name =
        SpokenText(Spoken::Preview, spokenLanguage_).arg(SpokenText(target, spokenLanguage_)).arg(percent);
    // Set only when it differs, so repeated calls with the same target and height leave the
    // accessible name untouched.
    if (FraMon->accessibleName() != name) FraMon->setAccessibleName(name);
}
