/*
 * A tool window that works out a camera's pixel density at a target, reads it against a chosen
 * level set, and shows figures for the target and for each level of the set. Every input change
 * (camera inputs, distance, mounting controls, level-set choice) ends in recalculate(), which
 * checks the entries, then shows either messages, on-axis figures when the mounting has a problem,
 * or the solved mounting's figures. While following, focal length, distance and format are copied
 * from the main window's LensState, and any typed figure ends the following. The flag updating_
 * holds recalculation off while several fields are set at once, and settings are read once at
 * construction and handed back through settingsSection().
 */
#include "tools/frmdensity.h"

#include "core/numberformat.h"
#include "i18n/sitecaptions.h"
#include "tools/camerainputs.h"
#include "tools/mountingcontrols.h"
#include "tools/toolformat.h"
#include "winsys/application.h"
#include "winsys/figuretable.h"
#include "winsys/inputgate.h"
#include "winsys/levelsetlibrary.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"
#include "winsys/picturebox.h"

#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

using namespace Density;
using namespace ToolFormat;

namespace {

// Gap between the main window and this one when it first opens beside it.
constexpr int BesideGap = 8;

// Column order of TblLevels; ColumnCount sizes the table and bounds every per-cell loop, and the
// header labels in setCaptions are listed in this same order.
enum Column { ColumnLevel, ColumnDensity, ColumnSightTo, ColumnFocal, ColumnGround, ColumnCount };

// The row of the level met at the target.
const QColor TargetRow(0xff, 0xf1, 0xb0);

// Read-only, right-aligned result box whose minimum and maximum width are both the width of a
// sample figure plus 12 px, so the box never changes size as its text changes.
QLineEdit* makeResultBox(QWidget* parent, const char* name) {
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000000 px/ft")) + 12);
    box->setMaximumWidth(box->minimumWidth());
    return box;
}

// Plain text format, so a figure or caption is always shown as written and never read as rich
// text.
QLabel* makeFigureLabel(QWidget* parent, const char* name) {
    auto* label = named(new QLabel(parent), name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Two lines at all times, so the window keeps its layout as messages come and go.
QLabel* makeMessageLabel(QWidget* parent, const char* name) {
    auto* label = makeFigureLabel(parent, name);
    label->setWordWrap(true);
    label->setMinimumHeight(2 * label->fontMetrics().lineSpacing());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Dark red window text marks these labels as warnings.
    QPalette warn = label->palette();
    warn.setColor(QPalette::WindowText, QColor(176, 0, 0));
    label->setPalette(warn);
    return label;
}

} // namespace

// The order matters: units and language are read before createUi because the widgets are built
// with them, connections need the widgets, and loadSettings comes last because it applies a level
// set, copies from the main window and recalculates.
FrmDensity::FrmDensity(const LensState& lens, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lens_(lens), owner_(owner) {
    setObjectName(QStringLiteral("FrmDensity"));
    setWindowIcon(QIcon(LoadPicture(QStringLiteral("pellora.png"))));
    metric_ = lens_.MetricUnits;
    language_ = ToolLanguage(lens_.CurrentLanguage);
    createUi();
    createConnections();
    // Any change of the library's sets goes through refreshLevelSets, so the combo and the set in
    // use stay in step with the library.
    connect(&LevelSetLibrary::instance(), &LevelSetLibrary::changed, this, &FrmDensity::refreshLevelSets);
    setCaptions();
    // What shuts the main window's input (the About box) shuts this one's too.
    if (owner_) ShareOwnerInputGate(this, owner_);
    loadSettings();
}

void FrmDensity::createUi() {
    // Inputs side by side, the figures and the table of levels under them, and
    // the side view taking whatever height the window is given.
    mounting_ = new MountingControls(this, language_, metric_);
    auto* top = new QWidget(this);
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(createCameraGroup(), 0, 0);
    grid->addWidget(mounting_->group(), 0, 1);
    // createResultsGroup also builds TblLevels, so it must run before the table is added to the
    // splitter.
    grid->addWidget(createResultsGroup(), 1, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    SplDensity = named(new QSplitter(Qt::Vertical, this), "SplDensity");
    // No pane can be dragged down to nothing.
    SplDensity->setChildrenCollapsible(false);
    SplDensity->addWidget(top);
    // The table may be squeezed to a few rows and scrolled on a small screen.
    SplDensity->addWidget(TblLevels);
    SplDensity->addWidget(mounting_->sideView());
    // Only the side view grows or shrinks when the window is resized; the figures and the table
    // keep their height.
    SplDensity->setStretchFactor(0, 0);
    SplDensity->setStretchFactor(1, 0);
    SplDensity->setStretchFactor(2, 1);
    auto* layout = new QVBoxLayout(this);
    // The tool's own menu: what the main window's menus leave out.
    auto* bar = new QMenuBar(this);
    MnuToolSettings = named(bar->addMenu(QString()), "MnuToolSettings");
    // The menu and the action the bar shows for it carry the same object name.
    MnuToolSettings->menuAction()->setObjectName(QStringLiteral("MnuToolSettings"));
    // The window does not open the editor itself; the action only raises levelSetsRequested.
    MnuLevelSets = named(MnuToolSettings->addAction(QString()), "MnuLevelSets");
    layout->setMenuBar(bar);
    // The menu bar already parts the figures from the title: no margin over them too.
    const QMargins margins = layout->contentsMargins();
    // Integer division: a top margin of 11 px becomes 3 px.
    layout->setContentsMargins(margins.left(), margins.top() / 3, margins.right(), margins.bottom());
    layout->addWidget(SplDensity);
}

QGroupBox* FrmDensity::createCameraGroup() {
    FraCamera = named(new QGroupBox(this), "FraCamera");
    auto* form = new QFormLayout(FraCamera);

    // CameraInputs adds its own rows to the form, so the distance row and the follow row come
    // below them.
    camera_ = new CameraInputs(FraCamera, form);
    LblDensityDistance = named(new QLabel(FraCamera), "LblDensityDistance");
    TxtDensityDistance =
        named(new NumberField(NumberField::Kind::Length, "##0.00", FraCamera), "TxtDensityDistance");
    TxtDensityDistance->setMetric(metric_);
    ChkFollow = named(new QCheckBox(FraCamera), "ChkFollow");
    // Checked by default; loadSettings may set it from the stored setting.
    ChkFollow->setChecked(true);
    BtnAddToSite = named(new QPushButton(FraCamera), "BtnAddToSite");
    LblDensityDistance->setBuddy(TxtDensityDistance);

    form->addRow(LblDensityDistance, TxtDensityDistance);
    auto* follow = new QHBoxLayout;
    follow->addWidget(ChkFollow, 1);
    follow->addWidget(BtnAddToSite);
    form->addRow(follow);
    return FraCamera;
}

// Also builds TblLevels, parented to the window rather than the group because it is placed in the
// splitter, not in this group.
QGroupBox* FrmDensity::createResultsGroup() {
    FraResults = named(new QGroupBox(this), "FraResults");
    auto* grid = new QGridLayout(FraResults);

    LblPixelDensity = named(new QLabel(FraResults), "LblPixelDensity");
    TxtPixelDensity = makeResultBox(FraResults, "TxtPixelDensity");
    LblLevelCaption = named(new QLabel(FraResults), "LblLevelCaption");
    LblLevel = makeFigureLabel(FraResults, "LblLevel");
    // The level met is set in bold so it stands out among the figures.
    QFont bold = LblLevel->font();
    bold.setBold(true);
    LblLevel->setFont(bold);
    LblFovWidth = named(new QLabel(FraResults), "LblFovWidth");
    TxtFovWidth = makeResultBox(FraResults, "TxtFovWidth");
    LblDepthCaption = named(new QLabel(FraResults), "LblDepthCaption");
    LblDepth = makeFigureLabel(FraResults, "LblDepth");
    LblPixelDensity->setBuddy(TxtPixelDensity);
    LblFovWidth->setBuddy(TxtFovWidth);

    LblVerticalAngle = named(new QLabel(FraResults), "LblVerticalAngle");
    TxtVerticalAngle = makeResultBox(FraResults, "TxtVerticalAngle");
    LblGroundDistance = named(new QLabel(FraResults), "LblGroundDistance");
    TxtGroundDistance = makeResultBox(FraResults, "TxtGroundDistance");
    LblVerticalAngle->setBuddy(TxtVerticalAngle);
    LblGroundDistance->setBuddy(TxtGroundDistance);
    LblBlindZoneCaption = named(new QLabel(FraResults), "LblBlindZoneCaption");
    LblBlindZone = makeFigureLabel(FraResults, "LblBlindZone");
    LblFarEdgeCaption = named(new QLabel(FraResults), "LblFarEdgeCaption");
    LblFarEdge = makeFigureLabel(FraResults, "LblFarEdge");
    LblTargetViewCaption = named(new QLabel(FraResults), "LblTargetViewCaption");
    LblTargetView = makeFigureLabel(FraResults, "LblTargetView");

    LblDensityMessage = makeMessageLabel(FraResults, "LblDensityMessage");
    LblMountingMessage = makeMessageLabel(FraResults, "LblMountingMessage");

    // One row per level of the set in use at this point; useLevelSet resizes the rows whenever
    // another set is applied.
    TblLevels = MakeFigureTable(this, "TblLevels", levelCount(), ColumnCount);

    // The set the level met and the table are read against, above them.
    LblLevelSet = named(new QLabel(FraResults), "LblLevelSet");
    CboLevelSet = named(new QComboBox(FraResults), "CboLevelSet");
    LblLevelSet->setBuddy(CboLevelSet);
    // Fills the combo from the library and selects the set in use.
    refreshLevelSets();
    auto* target = new QFormLayout;
    target->addRow(LblLevelSet, CboLevelSet);
    target->addRow(LblPixelDensity, TxtPixelDensity);
    target->addRow(LblLevelCaption, LblLevel);
    target->addRow(LblFovWidth, TxtFovWidth);
    target->addRow(LblDepthCaption, LblDepth);
    auto* mounted = new QFormLayout;
    mounted->addRow(LblVerticalAngle, TxtVerticalAngle);
    mounted->addRow(LblGroundDistance, TxtGroundDistance);
    mounted->addRow(LblBlindZoneCaption, LblBlindZone);
    mounted->addRow(LblFarEdgeCaption, LblFarEdge);
    mounted->addRow(LblTargetViewCaption, LblTargetView);

    // Target figures on the left, mounting figures on the right, each with its message label under
    // it.
    grid->addLayout(target, 0, 0, Qt::AlignTop);
    grid->addLayout(mounted, 0, 1, Qt::AlignTop);
    grid->addWidget(LblDensityMessage, 1, 0);
    grid->addWidget(LblMountingMessage, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return FraResults;
}

void FrmDensity::createConnections() {
    // Camera and mounting changes recalculate without touching the follow state.
    auto recalculateOnChange = [this] { recalculate(); };
    connect(camera_, &CameraInputs::cameraChanged, this, recalculateOnChange);
    // A choice of format or a typed figure ends the following.
    connect(camera_, &CameraInputs::formatPicked, this, [this] { stopFollowing(); });
    // Stops following before recalculating; unchecking the box fires toggled(false), whose handler
    // returns at once, so nothing is copied back from the main window.
    auto typed = [this] {
        stopFollowing();
        recalculate();
    };
    connect(camera_, &CameraInputs::focalEdited, this, typed);
    connect(camera_, &CameraInputs::dataSheetHfovEdited, this, typed);
    connect(TxtDensityDistance, &NumberField::edited, this, typed);
    // activated fires only on a choice by the user, not on the programmatic selection in
    // refreshLevelSets or useLevelSet; the item data holds the set's name, and a name no longer in
    // the library changes nothing.
    connect(CboLevelSet, &QComboBox::activated, this, [this](int index) {
        if (const auto* set = LevelSetLibrary::instance().find(CboLevelSet->itemData(index).toString()))
            useLevelSet(*set);
    });
    connect(MnuLevelSets, &QAction::triggered, this, &FrmDensity::levelSetsRequested);
    // The signal carries a camera only when siteCamera can build a complete one; recalculate also
    // disables the button otherwise.
    connect(BtnAddToSite, &QPushButton::clicked, this, [this] {
        if (const auto camera = siteCamera()) emit addToSiteRequested(*camera);
    });
    // Turning following on copies everything, format included, and recalculates; turning it off
    // keeps the figures as they are.
    connect(ChkFollow, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        takeFromMain(true);
        recalculate();
    });
    connect(mounting_, &MountingControls::changed, this, recalculateOnChange);
}

// Looks the caption up in the window's current language.
QString FrmDensity::caption(ToolCaption c) const {
    return ToolCaptionText(c, language_);
}

// Rewrites every caption; called again on a language change, a unit change (the distance label
// carries the unit) and a set change (the first column carries the level names).
void FrmDensity::setCaptions() {
    const QLatin1String unit(Units::lengthUnit(metric_));
    setWindowTitle(caption(ToolCaption::FrmDensity));
    FraCamera->setTitle(caption(ToolCaption::FraCamera));
    camera_->setLanguage(language_);
    LblDensityDistance->setText(caption(ToolCaption::LblDensityDistance).arg(unit));
    ChkFollow->setText(caption(ToolCaption::ChkFollow));
    BtnAddToSite->setText(SiteCaptionText(SiteCaption::BtnAddToSite, language_));
    FraResults->setTitle(caption(ToolCaption::FraResults));
    LblPixelDensity->setText(caption(ToolCaption::LblPixelDensity));
    LblLevelCaption->setText(caption(ToolCaption::LblLevelCaption));
    LblFovWidth->setText(caption(ToolCaption::LblFovWidth));
    LblDepthCaption->setText(caption(ToolCaption::LblDepthCaption));
    LblVerticalAngle->setText(caption(ToolCaption::LblVerticalAngle));
    LblGroundDistance->setText(caption(ToolCaption::LblGroundDistance));
    LblBlindZoneCaption->setText(caption(ToolCaption::LblBlindZoneCaption));
    LblFarEdgeCaption->setText(caption(ToolCaption::LblFarEdgeCaption));
    LblTargetViewCaption->setText(caption(ToolCaption::LblTargetViewCaption));
    TblLevels->setHorizontalHeaderLabels(
        {caption(ToolCaption::ColLevel), caption(ToolCaption::ColDensity), caption(ToolCaption::ColFarthest),
         caption(ToolCaption::ColFocalNeeded), caption(ToolCaption::ColZone)});
    // Relies on the table already having exactly levelCount() rows, which useLevelSet ensures
    // before calling here.
    for (int row = 0; row < levelCount(); ++row)
        TblLevels->item(row, ColumnLevel)->setText(LevelText(levelSet_, row, language_));
    LblLevelSet->setText(caption(ToolCaption::LblLevelSet));
    CboLevelSet->setAccessibleName(AccessibleText(LblLevelSet->text()));
    MnuToolSettings->setTitle(caption(ToolCaption::MnuToolSettings));
    MnuLevelSets->setText(caption(ToolCaption::MnuLevelSets));

    // Screen readers name each control by what it holds, in the language in force.
    TxtDensityDistance->setAccessibleName(AccessibleText(LblDensityDistance->text()));
    ChkFollow->setAccessibleName(AccessibleText(ChkFollow->text()));
    BtnAddToSite->setAccessibleName(AccessibleText(BtnAddToSite->text()));
    TxtPixelDensity->setAccessibleName(AccessibleText(LblPixelDensity->text()));
    LblLevel->setAccessibleName(AccessibleText(LblLevelCaption->text()));
    TxtFovWidth->setAccessibleName(AccessibleText(LblFovWidth->text()));
    LblDepth->setAccessibleName(AccessibleText(LblDepthCaption->text()));
    TxtVerticalAngle->setAccessibleName(AccessibleText(LblVerticalAngle->text()));
    TxtGroundDistance->setAccessibleName(AccessibleText(LblGroundDistance->text()));
    LblBlindZone->setAccessibleName(AccessibleText(LblBlindZoneCaption->text()));
    LblFarEdge->setAccessibleName(AccessibleText(LblFarEdgeCaption->text()));
    LblTargetView->setAccessibleName(AccessibleText(LblTargetViewCaption->text()));
    TblLevels->setAccessibleName(caption(ToolCaption::AccLevels));
    // Last, because column widths depend on the caption texts and the unit just set.
    fitTable();
}

void FrmDensity::fitTable() {
    // Wide enough for the longest figure each column may hold, so the table
    // keeps its width while the figures change.
    const QString ground =
        caption(ToolCaption::ZoneToFarEdge)
            .arg(caption(ToolCaption::ZoneUpTo)
                     .arg(QStringLiteral("99999.9 ") + QLatin1String(Units::lengthUnit(metric_))));
    // Samples per column, in Column order.
    FitFigureColumns(TblLevels, {QString(), QStringLiteral("304.8 px/ft"), QStringLiteral("999999.9 ft"),
                                 QStringLiteral("9999.9 mm"), ground});
    // Never taller than its rows need; squeezed, it scrolls.
    TblLevels->setMaximumHeight(FigureTableHeight(TblLevels));
    // At least the header, three rows and the top and bottom frame.
    TblLevels->setMinimumHeight(TblLevels->horizontalHeader()->sizeHint().height() +
                                3 * TblLevels->verticalHeader()->defaultSectionSize() +
                                2 * TblLevels->frameWidth());
}

// The language is read again from the main window's state; recalculate is needed because messages
// and figure texts are built from captions.
void FrmDensity::applyLanguage() {
    language_ = ToolLanguage(lens_.CurrentLanguage);
    mounting_->setLanguage(language_);
    setCaptions();
    recalculate();
}

void FrmDensity::showWindow() {
    // Placement happens only on the first show; later shows keep the window wherever the user left
    // it.
    if (!placed_) {
        placed_ = true;
        // Where the user left it, if that still lies on a screen; else beside the owner.
        if (storedGeometry_.isEmpty() || !restoreGeometry(storedGeometry_)) placeBesideOwner();
    }
    show();
    raise();
    activateWindow();
}

void FrmDensity::placeBesideOwner() {
    // With no owner, the window only takes its natural size, and its position is left as it is.
    if (!owner_) {
        adjustSize();
        return;
    }
    const QRect main = owner_->frameGeometry();
    // The window manager's frame, taken to be the same as the owner's.
    const QMargins frame = FrameMargins(owner_);
    const QScreen* screen = owner_->screen();
    // Without a screen to measure, it is put right of the owner at its natural size.
    if (!screen) {
        move(main.right() + 1 + BesideGap, main.top());
        return;
    }
    const QRect room = screen->availableGeometry();
    const int outer = frame.left() + frame.right();
    // Room on each side of the owner, less the gap and the left and right frame; QRect::right() is
    // left + width - 1, hence the + 1 when the window is placed.
    const int rightRoom = room.right() - main.right() - BesideGap - outer;
    const int leftRoom = main.left() - room.left() - BesideGap - outer;
    // The narrowest the layout allows, which may pass the width set as least.
    const int least = std::max(minimumWidth(), minimumSizeHint().width());
    // Not adjustSize(): it holds a window to two thirds of the screen.
    const int wanted = std::max(sizeHint().width(), least);
    int w = wanted;
    int x;
    // Right side when the wanted width fits there, or when the right has at least as much room as
    // the left and holds the least width. Example: available 0–1919, owner 200–1199, frame 1 px a
    // side, gives rightRoom = 1919 - 1199 - 8 - 2 = 710 and leftRoom = 200 - 0 - 8 - 2 = 190; with
    // wanted 800 and least 500 the right wins, w = 710, x = 1199 + 1 + 8 + 1 = 1209.
    if (rightRoom >= wanted || (rightRoom >= leftRoom && rightRoom >= least)) {
        w = std::min(wanted, rightRoom);
        x = main.right() + 1 + BesideGap + frame.left();
    } else if (leftRoom >= least) {
        w = std::min(wanted, leftRoom);
        // The window's right frame edge ends one gap short of the owner's left edge.
        x = main.left() - BesideGap - frame.right() - w;
    } else if (rightRoom >= leftRoom) {
        // No room beside it: at its narrowest against the screen's edge, covering as little as it can.
        w = std::min(least, room.width() - outer);
        x = room.right() - frame.right() - w;
    } else {
        w = std::min(least, room.width() - outer);
        x = room.left() + frame.left();
    }
    // Natural height, no less than the minimum and no more than the screen less the frame; the
    // std::max keeps the clamp's upper bound at or above its lower bound on a screen shorter than
    // the minimum height.
    const int h = std::clamp(sizeHint().height(), minimumHeight(),
                             std::max(minimumHeight(), room.height() - frame.top() - frame.bottom()));
    // Lined up with the owner's top, then moved to stay on the screen, with the same guard on the
    // bounds.
    const int y = std::clamp(main.top() + frame.top(), room.top() + frame.top(),
                             std::max(room.top() + frame.top(), room.bottom() - frame.bottom() - h));
    // setGeometry takes the inner geometry, which is why the frame was added to x and y.
    setGeometry(x, y, w, h);
    // The figures and the whole table first; the side view takes what is left.
    const QMargins margins = layout()->contentsMargins();
    // Three widgets in the splitter make two handles.
    const int inside = h - margins.top() - margins.bottom() - 2 * SplDensity->handleWidth();
    const int top = SplDensity->widget(0)->minimumSizeHint().height();
    const int side = SplDensity->widget(2)->minimumSizeHint().height();
    // The table gets what the two minimums leave, within its own limits. Example: inside 700, top
    // 300, side 150 leave 250; with a table maximum of 200 the table takes 200 and the side view
    // 700 - 300 - 200 = 200.
    const int table = std::clamp(inside - top - side, TblLevels->minimumHeight(), TblLevels->maximumHeight());
    SplDensity->setSizes({top, table, std::max(side, inside - top - table)});
}

bool FrmDensity::following() const {
    // The check box itself holds the follow state; there is no separate flag.
    return ChkFollow->isChecked();
}

void FrmDensity::refreshLevelSets() {
    const LevelSetLibrary& library = LevelSetLibrary::instance();
    {
        // The combo is rebuilt under a signal blocker; findData gives -1 when the set in use is
        // missing, and std::max turns that into the first entry.
        const QSignalBlocker quiet(CboLevelSet);
        CboLevelSet->clear();
        for (const LevelSets::LevelSet& set : library.sets())
            CboLevelSet->addItem(set.name, set.name);
        CboLevelSet->setCurrentIndex(std::max(CboLevelSet->findData(levelSet_.name), 0));
    }
    // The work below needs the table of levels to exist.
    if (!TblLevels) return;
    // The set in use was changed by the user: shown as it now is; gone: back to the default.
    const LevelSets::LevelSet* now = library.find(levelSet_.name);
    if (!now)
        useLevelSet(LevelSets::en2015());
    else if (!(*now == levelSet_))
        useLevelSet(*now);
}

// A copy of the set is kept, which is what lets refreshLevelSets notice later edits in the
// library.
void FrmDensity::useLevelSet(const LevelSets::LevelSet& set) {
    levelSet_ = set;
    {
        const QSignalBlocker quiet(CboLevelSet);
        CboLevelSet->setCurrentIndex(std::max(CboLevelSet->findData(set.name), 0));
    }
    // The rows must match the new set before setCaptions writes a level name into each row and
    // recalculate fills them.
    SetFigureTableRows(TblLevels, levelCount());
    setCaptions();
    recalculate();
}

// A camera for a site only when every entry passes its check, the mounting has no problem and
// Site::invalidField finds no fault against the set in use; otherwise nothing.
std::optional<Site::Camera> FrmDensity::siteCamera() const {
    const auto focal = camera_->focalField()->value();
    const auto distance = TxtDensityDistance->value();
    bool angleValid = false;
    const auto angle = camera_->dataSheetHfov(&angleValid);
    if (!focal || !distance || checkFocal(*focal).entry != Entry::Valid ||
        checkDistance(*distance).entry != Entry::Valid || !angleValid)
        return std::nullopt;
    const Mounting::Mount mount = mounting_->mount(*distance);
    if (Mounting::check(mount) != Mounting::Problem::None) return std::nullopt;
    Site::Camera camera;
    camera.resolution = camera_->resolution();
    camera.format = camera_->format();
    camera.focalMm = *focal;
    camera.hfovDeg = angle;
    camera.cameraHeightM = mount.cameraHeight;
    camera.targetHeightM = mount.targetHeight;
    camera.aim = mount.aim;
    const double drop = mount.cameraHeight - mount.targetHeight;
    // Distance along the ground, from the slant distance and the height the camera stands above
    // the target.
    camera.targetGroundM = Mounting::groundDistance(mount.distance, drop);
    // Aimed, the tilt box may hold anything; the file keeps the tilt in use.
    camera.tiltDeg = mount.aim ? Mounting::aimedTilt(drop, camera.targetGroundM) : mount.tilt;
    camera.name = QStringLiteral("-"); // named by the site it joins
    if (Site::invalidField(camera, levelSet_)) return std::nullopt;
    return camera;
}

void FrmDensity::stopFollowing() {
    // Unchecking fires toggled(false), whose handler does nothing.
    ChkFollow->setChecked(false);
}

void FrmDensity::followMain() {
    // Units are switched first so that the distance copied next is shown in the main window's
    // units; the figures are recalculated whether or not the window follows.
    if (lens_.MetricUnits != metric_) setUnits(lens_.MetricUnits);
    if (following()) takeFromMain(true);
    recalculate();
}

void FrmDensity::takeFromMain(bool withFormat) {
    // std::exchange keeps the caller's updating_ and restores it at the end, so each field set
    // here does not trigger a recalculation of its own.
    const bool outer = std::exchange(updating_, true);
    // The main window offers 1/4", 1/3" and 1/2" and knows them by sensor height.
    if (const auto format = formatOfSensorHeight(lens_.SensorHeight); format && withFormat)
        camera_->setFormat(*format);
    TxtDensityDistance->setValue(lens_.Distance);
    // The focal length as the main window's angles use it: whole millimetres from 10 up.
    // A data sheet's angle belongs to the lens it came with.
    if (camera_->focalField()->value() != std::optional<double>(lens_.FocalLength))
        camera_->setDataSheetHfov(std::nullopt);
    camera_->focalField()->setValue(lens_.FocalLength);
    updating_ = outer;
}

void FrmDensity::setUnits(bool metric) {
    metric_ = metric;
    // A distance that reads as one converts with the units; anything else stays as typed.
    TxtDensityDistance->setMetric(metric);
    // setCaptions follows because the distance label and the table's width sample carry the unit;
    // recalculation is left to the caller.
    mounting_->setUnits(metric);
    setCaptions();
}

// Formats in the window's current units.
QString FrmDensity::lengthText(double metres, const char* pattern) const {
    return ToolFormat::lengthText(metres, pattern, metric_);
}

QString FrmDensity::densityText(double density, const char* pattern) const {
    return ToolFormat::densityText(density, pattern, metric_);
}

QString FrmDensity::levelText(std::optional<int> level) const {
    // When no level is met, the text says it is below the set's first level.
    return level ? LevelText(levelSet_, *level, language_)
                 : caption(ToolCaption::BelowLevel).arg(LevelText(levelSet_, 0, language_));
}

void FrmDensity::recalculate() {
    // Set during loadSettings and takeFromMain; their callers recalculate once afterwards.
    if (updating_) return;
    // Emitted before any check, so it fires even when the figures are then cleared.
    emit recalculated();
    BtnAddToSite->setEnabled(siteCamera().has_value());
    const Resolution& resolution = Resolutions[static_cast<std::size_t>(camera_->resolution())];
    const double sensorWidth = camera_->sensorWidthMm();
    const double sensorHeight = camera_->sensorHeightMm();

    const double nan = std::nan("");
    NumberField* focalField = camera_->focalField();
    // A missing value becomes NaN so that the check can still run; a missing figure gets its own
    // message first.
    const Parsed focal = checkFocal(focalField->value().value_or(nan));
    const Parsed distance = checkDistance(TxtDensityDistance->value().value_or(nan));
    const bool focalMissing = !focalField->value();
    const bool distanceMissing = !TxtDensityDistance->value();
    QStringList messages;
    // At most one focal message and one distance message, plus the angle message, are shown
    // together.
    if (focalMissing) {
        messages << caption(ToolCaption::MsgFocalMissing);
    } else if (focal.entry == Entry::NotPositive) {
        messages << caption(ToolCaption::MsgFocalNotPositive);
    } else if (focal.entry == Entry::TooSmall) {
        messages << caption(ToolCaption::MsgFocalTooSmall)
                        .arg(withUnit(trimmed(MinFocalMm, "##0.0"), Millimetres));
    } else if (focal.entry == Entry::TooLarge) {
        messages
            << caption(ToolCaption::MsgFocalTooLarge).arg(withUnit(trimmed(MaxFocalMm, "##0"), Millimetres));
    }
    bool angleValid = false;
    const auto angle = camera_->dataSheetHfov(&angleValid);
    if (!angleValid)
        messages << caption(ToolCaption::MsgDataSheetHfov)
                        .arg(trimmed(MinDataSheetHfovDeg, "##0") + QString::fromUtf8(Units::Degrees),
                             trimmed(MaxDataSheetHfovDeg, "##0") + QString::fromUtf8(Units::Degrees));
    const char* unit = Units::lengthUnit(metric_);
    if (distanceMissing) {
        messages << caption(ToolCaption::MsgDistanceMissing).arg(QLatin1String(unit));
    } else if (distance.entry == Entry::NotPositive || distance.entry == Entry::TooSmall) {
        // The nearest figure that still passes, rounded up to what the box shows.
        const double least = metric_ ? MinDistanceM : std::ceil(MinDistanceM / MetresPerFoot * 100.0) / 100.0;
        messages << caption(ToolCaption::MsgDistanceTooSmall).arg(withUnit(trimmed(least, "##0.00"), unit));
    } else if (distance.entry == Entry::TooLarge) {
        // Feet are rounded down so the most shown still passes.
        const QString most = metric_
                                 ? withUnit(trimmed(MaxDistanceM / 1000.0, "##0"), "km")
                                 : withUnit(trimmed(std::floor(MaxDistanceM / MetresPerFoot), "##0"), Feet);
        messages << caption(ToolCaption::MsgDistanceTooLarge).arg(most);
    }
    LblDensityMessage->setText(messages.join(QLatin1Char('\n')));
    // Any message leaves no figure to show.
    if (!messages.isEmpty()) {
        // The mounting's own message would only repeat that the figures are missing.
        LblMountingMessage->clear();
        clearFigures();
        return;
    }

    // Every figure takes the focal length the data sheet's angle gives, when there is one.
    const double focalUsed = focalInUseMm(focal.value, sensorWidth, angle);
    camera_->showFocalInUse(angle ? std::optional(focalUsed) : std::nullopt);
    const Mounting::Camera camera{resolution.width, focalUsed, sensorWidth, sensorHeight};
    // The vertical angle is the lens's alone: it stands whatever the mounting.
    TxtVerticalAngle->setText(
        NumberFormat::format(Mounting::verticalAngle(sensorHeight, focalUsed), "##0.0") +
        QString::fromUtf8(Units::Degrees));
    const Mounting::Mount mount = mounting_->mount(distance.value);
    const Mounting::Problem problem = Mounting::check(mount);
    // With a problem in the mounting, its message is shown with the on-axis figures instead.
    if (problem != Mounting::Problem::None) {
        LblMountingMessage->setText(mounting_->problemText(problem, mount));
        showLineOfSight(camera, distance.value);
        return;
    }
    // Solved against the densities of the set in use.
    const Mounting::Result result = Mounting::solve(camera, mount, LevelSets::densities(levelSet_));
    // No depth from the solver means the target lies behind the camera.
    LblMountingMessage->setText(result.depth ? QString() : caption(ToolCaption::MsgTargetBehind));
    showMounted(result);

    // The scene is drawn only once the mounting has been solved.
    mounting_->showSceneFor(camera, mount, levelSet_);
}

void FrmDensity::showLineOfSight(const Mounting::Camera& camera, double distanceM) {
    // Without a mounting the target is taken to stand on the axis: its depth is its line of sight.
    const double density = pxPerMetre(camera.pixels, camera.sensorWidthMm, camera.focalMm, distanceM);
    TxtPixelDensity->setText(densityText(density, "##0"));
    // The highest level this density meets, or nothing when below every level.
    const auto level = LevelSets::highestLevel(levelSet_, density);
    LblLevel->setText(levelText(level));
    TxtFovWidth->setText(lengthText(fieldWidthM(distanceM, camera.sensorWidthMm, camera.focalMm), "##0.00"));
    LblDepth->setText(caption(ToolCaption::DepthFromSight).arg(lengthText(distanceM, "##0.00")));
    // For each level: the farthest distance that still meets its density, and the focal length
    // that would meet it at this distance; the ground column stays empty.
    for (int row = 0; row < levelCount(); ++row) {
        const double needed = levelSet_.levels[static_cast<std::size_t>(row)].pxPerMetre;
        showLevelRow(row, farthestDistanceM(camera.pixels, camera.sensorWidthMm, camera.focalMm, needed),
                     focalNeededMm(camera.pixels, camera.sensorWidthMm, distanceM, needed), QString(),
                     level && row <= *level, level == row);
    }
    // Without a valid mounting, its figures would describe nothing.
    clearMountingFigures();
}

void FrmDensity::showMounted(const Mounting::Result& r) {
    mounting_->showTilt(r.tilt);
    // Figures the solver could not give are left blank, and the level is shown only when there is
    // a density.
    TxtPixelDensity->setText(r.pxPerMetre ? densityText(*r.pxPerMetre, "##0") : QString());
    LblLevel->setText(r.pxPerMetre ? levelText(r.level) : QString());
    TxtFovWidth->setText(r.fieldWidth ? lengthText(*r.fieldWidth, "##0.00") : QString());
    LblDepth->setText(r.depth ? lengthText(*r.depth, "##0.00") : QString());
    TxtGroundDistance->setText(lengthText(r.groundDistance, "##0.0"));
    if (r.view.inView) {
        LblBlindZone->setText(lengthText(r.view.nearEdge, "##0.0"));
        // No far edge means the horizon itself is in view.
        LblFarEdge->setText(r.view.farEdge ? lengthText(*r.view.farEdge, "##0.0")
                                           : caption(ToolCaption::HorizonInView));
    } else {
        LblBlindZone->setText(caption(ToolCaption::PlaneOutOfView));
        LblFarEdge->setText(caption(ToolCaption::PlaneOutOfView));
    }
    LblTargetView->setText(
        caption(r.targetInView ? ToolCaption::TargetInView : ToolCaption::TargetOutOfView));

    for (int row = 0; row < levelCount(); ++row) {
        const Mounting::LevelReach& reach = r.levels[static_cast<std::size_t>(row)];
        // The stretch always starts at the near edge, shown once above: only its end is told.
        QString ground = caption(ToolCaption::ZoneNever);
        if (reach.zone.met) {
            ground = caption(ToolCaption::ZoneUpTo).arg(lengthText(reach.zone.to, "##0.0"));
            // A zone that ends at the far edge wraps the ZoneUpTo text in ZoneToFarEdge.
            if (reach.zone.cutByFarEdge) ground = caption(ToolCaption::ZoneToFarEdge).arg(ground);
        }
        showLevelRow(row, reach.sightTo, reach.focalNeededMm, ground,
                     r.level && r.pxPerMetre && row <= *r.level, r.pxPerMetre && r.level == row);
    }
}

void FrmDensity::showLevelRow(int row, const std::optional<double>& sightTo,
                              const std::optional<double>& focalMm, const QString& ground, bool met,
                              bool atTarget) {
    // No reach means the level is never met, an infinite reach means it is met at any distance.
    QString reach = caption(ToolCaption::ZoneNever);
    if (sightTo)
        reach = std::isinf(*sightTo) ? caption(ToolCaption::AnyDistance) : lengthText(*sightTo, "##0.0");
    TblLevels->item(row, ColumnDensity)
        ->setText(densityText(levelSet_.levels[static_cast<std::size_t>(row)].pxPerMetre, "##0.0"));
    TblLevels->item(row, ColumnSightTo)->setText(reach);
    TblLevels->item(row, ColumnFocal)
        ->setText(focalMm ? withUnit(NumberFormat::format(*focalMm, "##0.0"), Millimetres) : QString());
    TblLevels->item(row, ColumnGround)->setText(ground);
    // The levels met at the target stand out; the one it meets is marked.
    for (int column = 0; column < ColumnCount; ++column) {
        auto* item = TblLevels->item(row, column);
        QFont font = TblLevels->font();
        font.setBold(met);
        item->setFont(font);
        item->setBackground(atTarget ? QBrush(TargetRow) : QBrush());
    }
}

void FrmDensity::clearFigures() {
    camera_->showFocalInUse(std::nullopt);
    for (auto* box : {TxtPixelDensity, TxtFovWidth, TxtVerticalAngle})
        box->clear();
    for (auto* label : {LblLevel, LblDepth})
        label->clear();
    for (int row = 0; row < levelCount(); ++row)
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = TblLevels->item(row, column);
            // The level column keeps its names; every other cell is emptied and every mark
            // removed.
            if (column != ColumnLevel) item->setText(QString());
            item->setFont(TblLevels->font());
            item->setBackground(QBrush());
        }
    clearMountingFigures();
}

// Also clears the tilt and the scene held by the mounting controls.
void FrmDensity::clearMountingFigures() {
    TxtGroundDistance->clear();
    for (auto* label : {LblBlindZone, LblFarEdge, LblTargetView})
        label->clear();
    for (int row = 0; row < levelCount(); ++row)
        TblLevels->item(row, ColumnGround)->setText(QString());
    mounting_->clearTilt();
    mounting_->clearScene();
}

void FrmDensity::loadSettings() {
    auto stored = [](const char* key) {
        return GetSetting(QLatin1String(SettingsKeys::Application), QLatin1String(DensityKeys::Section),
                          QLatin1String(key), QString());
    };
    // Every setter below, useLevelSet's recalculate included, returns early while this is set.
    updating_ = true;
    // Anything that names no entry of the lists leaves the default.
    const QString resolution = stored(DensityKeys::Resolution).trimmed();
    if (const auto index = resolutionOfKey(resolution)) camera_->setResolution(*index);
    const QString format = stored(DensityKeys::Format).trimmed();
    if (const auto index = formatOfKey(format)) camera_->setFormat(*index);
    // A set no longer on offer leaves the default.
    if (const auto* set = LevelSetLibrary::instance().find(stored(DensityKeys::LevelSet).trimmed()))
        useLevelSet(*set);
    // Follows the main window when the setting is missing or unreadable.
    ChkFollow->setChecked(SettingToBool(stored(DensityKeys::Follow)).value_or(true));
    mounting_->loadSettings();
    // Place and size are restored when the window is first shown, on whatever screen is there then.
    storedGeometry_ = QByteArray::fromBase64(stored(DensityKeys::Geometry).trimmed().toLatin1(),
                                             QByteArray::AbortOnBase64DecodingErrors);
    SplDensity->restoreState(QByteArray::fromBase64(stored(DensityKeys::Splitter).trimmed().toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors));
    updating_ = false;
    // Focal length and distance are not stored: they start from the main
    // window's, and so does the format while following.
    takeFromMain(following());
    recalculate();
}

SettingsSection FrmDensity::settingsSection() const {
    // Resolution and format are stored by their keys, the level set by its name, and following as
    // a word.
    SettingsSection section{QLatin1String(DensityKeys::Section),
                            {{QLatin1String(DensityKeys::Resolution),
                              resolutionKey(Resolutions[static_cast<std::size_t>(camera_->resolution())])},
                             {QLatin1String(DensityKeys::Format),
                              formatKey(Formats[static_cast<std::size_t>(camera_->format())])},
                             {QLatin1String(DensityKeys::LevelSet), levelSet_.name},
                             {QLatin1String(DensityKeys::Follow), BoolWord(following())}}};
    section.values += mounting_->settingsValues();
    // Only a window that was shown has a place of its own to keep.
    const QByteArray geometry = placed_ ? saveGeometry() : storedGeometry_;
    if (!geometry.isEmpty())
        section.values.append(
            {QLatin1String(DensityKeys::Geometry), QString::fromLatin1(geometry.toBase64())});
    // The splitter's state is always stored.
    section.values.append(
        {QLatin1String(DensityKeys::Splitter), QString::fromLatin1(SplDensity->saveState().toBase64())});
    return section;
}
