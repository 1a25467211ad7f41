/*
 * The site window: a camera schedule (a table over a sorting proxy of SiteModel) with the camera
 * panel and totals on one side, and a plan view with its toolbar and coverage legend on the other.
 * Every change to the SiteDocument goes through the QUndoStack as one of the site commands, and
 * the stack's clean state stands for "saved", which drives the title's modified mark and the
 * prompt to save. The schedule and the plan share one camera selection, kept in step by two
 * handlers guarded by syncingSelection_. Reading, writing, recovery and recent files go through
 * SiteFiles, and setDocument is the one path by which a whole site comes in.
 */
#include "sitewindow/frmsite.h"

#include "core/numberformat.h"
#include "core/units.h"
#include "i18n/plancaptions.h"
#include "i18n/reportcaptions.h"
#include "i18n/toolcaptions.h"
#include "plan/planimage.h"
#include "render/planexport.h"
#include "site/sitecsv.h"
#include "site/sitefile.h"
#include "site/sitemodel.h"
#include "siteedit/sitecommands.h"
#include "sitewindow/coveragelegend.h"
#include "sitewindow/dlgsitedetails.h"
#include "sitewindow/plandialogs.h"
#include "sitewindow/plandrawings.h"
#include "sitewindow/planprint.h"
#include "sitewindow/planreading.h"
#include "sitewindow/pnlcamera.h"
#include "sitewindow/pnlsitetotals.h"
#include "sitewindow/sitedelegate.h"
#include "sitewindow/sitefiles.h"
#include "sitewindow/viewplan.h"
#include "winsys/application.h"
#include "winsys/inputgate.h"
#include "winsys/levelsetlibrary.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"
#include "winsys/picturebox.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLockFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

// The order matters: createUi builds the models and widgets the later steps use, the connections
// need the actions, and loadSettings needs both the splitters and the panel action to exist.
FrmSite::FrmSite(Language language, bool metric, QWidget* owner)
    : QMainWindow(owner, Qt::Window), language_(language), metric_(metric) {
    setObjectName(QStringLiteral("FrmSite"));
    setWindowIcon(QIcon(LoadPicture(QStringLiteral("pellora.png"))));
    createUi();
    createActions();
    createMenus();
    createConnections();
    // When the user's level sets change, the list of offered sets is filled again.
    connect(&LevelSetLibrary::instance(), &LevelSetLibrary::changed, this, &FrmSite::refreshLevelSets);
    setCaptions();
    if (owner) ShareOwnerInputGate(this, owner);
    loadSettings();
    updateActions();
}

// disconnect() with no arguments cuts every connection from the stack's signals, not only the one
// to the title.
FrmSite::~FrmSite() {
    // The stack reports itself clean as it goes: that is no save, and the
    // recovery file must outlive an end that never asked.
    undo_->disconnect();
}

QString FrmSite::caption(SiteCaption c) const {
    return SiteCaptionText(c, language_);
}

void FrmSite::createUi() {
    document_ = new SiteDocument(this);
    model_ = new SiteModel(document_, this);
    model_->setLanguage(language_);
    model_->setMetric(metric_);
    proxy_ = new QSortFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    proxy_->setSortRole(SiteModel::SortRole);
    undo_ = new QUndoStack(this);
    undo_->setObjectName(QStringLiteral("UndoSite"));
    // SiteFiles gets a function rather than a copy, so each time it calls it sees the site as it
    // is then.
    files_ = new SiteFiles(
        this, undo_, [this] { return model_->site(); }, language_);

    TblCameras = named(new QTableView(this), "TblCameras");
    TblCameras->setModel(proxy_);
    TblCameras->setItemDelegate(new SiteDelegate(TblCameras));
    TblCameras->setSortingEnabled(true);
    TblCameras->sortByColumn(-1, Qt::AscendingOrder); // the site's own order until a header is clicked
    TblCameras->setSelectionBehavior(QAbstractItemView::SelectRows);
    TblCameras->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TblCameras->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    TblCameras->horizontalHeader()->setSectionsMovable(true);
    TblCameras->verticalHeader()->setDefaultSectionSize(TblCameras->fontMetrics().height() + 8);
    TblCameras->setWordWrap(false);
    // Columns fit what the first rows hold: measuring thousands would stall the opening.
    TblCameras->horizontalHeader()->setResizeContentsPrecision(50);

    panel_ = new PnlCamera(language_, metric_, this);
    // The panel scrolls rather than holding the schedule and the plan to its width.
    ScrSitePanel = named(new QScrollArea(this), "ScrSitePanel");
    ScrSitePanel->setWidget(panel_);
    ScrSitePanel->setWidgetResizable(true);
    ScrSitePanel->setFrameShape(QFrame::NoFrame);

    // The site's sums under the schedule, held with it so they stay in view
    // whatever the split, and with the camera panel folded away.
    totals_ = new PnlSiteTotals(document_, undo_, language_, this);
    auto* schedule = new QWidget(this);
    auto* scheduleColumn = new QVBoxLayout(schedule);
    scheduleColumn->setContentsMargins(0, 0, 0, 0);
    scheduleColumn->addWidget(TblCameras, 1);
    scheduleColumn->addWidget(totals_);

    // Neither part can be dragged down to nothing; the schedule takes the extra height.
    SplSite = named(new QSplitter(Qt::Vertical, this), "SplSite");
    SplSite->setChildrenCollapsible(false);
    SplSite->addWidget(schedule);
    SplSite->addWidget(ScrSitePanel);
    SplSite->setStretchFactor(0, 1);
    SplSite->setStretchFactor(1, 0);

    // The levels every camera of the site is held to, over the schedule.
    LblSiteLevelSet = named(new QLabel(this), "LblSiteLevelSet");
    CboSiteLevelSet = named(new QComboBox(this), "CboSiteLevelSet");
    LblSiteLevelSet->setBuddy(CboSiteLevelSet);
    auto* schedulePane = new QWidget(this);
    auto* column = new QVBoxLayout(schedulePane);
    column->setContentsMargins(0, 0, 0, 0);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(LblSiteLevelSet);
    setRow->addWidget(CboSiteLevelSet);
    setRow->addStretch(1);
    column->addLayout(setRow);
    column->addWidget(SplSite, 1);

    // The plan beside the schedule, its tools over it and its legend under it.
    view_ = new ViewPlan(document_, undo_, language_, metric_, this);
    reading_ = new PlanReading(this);
    TlbPlan = named(new QToolBar(this), "TlbPlan");
    TlbPlan->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    TlbPlan->setFloatable(false);
    TlbPlan->setMovable(false);
    GrpCoverage = new CoverageLegend(this);
    auto* planPane = new QWidget(this);
    auto* planColumn = new QVBoxLayout(planPane);
    planColumn->setContentsMargins(0, 0, 0, 0);
    planColumn->addWidget(TlbPlan);
    planColumn->addWidget(view_, 1);
    planColumn->addWidget(GrpCoverage);
    SplSitePlan = named(new QSplitter(Qt::Horizontal, this), "SplSitePlan");
    SplSitePlan->setChildrenCollapsible(false);
    SplSitePlan->addWidget(schedulePane);
    SplSitePlan->addWidget(planPane);
    SplSitePlan->setStretchFactor(0, 1);
    SplSitePlan->setStretchFactor(1, 1);
    auto* central = new QWidget(this);
    auto* whole = new QVBoxLayout(central);
    whole->addWidget(SplSitePlan, 1);
    setCentralWidget(central);
    // The tools' hints in the status bar, always there so that a hint
    // coming or going changes no height and moves nothing.
    LblPlanPrompt = named(new QLabel(this), "LblPlanPrompt");
    // A long hint is cut at the window's edge rather than widening the window.
    LblPlanPrompt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LblPlanPrompt->setContentsMargins(6, 0, 6, 0);
    statusBar()->addWidget(LblPlanPrompt, 1);
    // Called once the model and the list exist; the list's own signal is not connected yet.
    refreshLevelSets();
}

void FrmSite::createConnections() {
    connect(MnuSiteNew, &QAction::triggered, this, &FrmSite::newSite);
    connect(MnuSiteOpen, &QAction::triggered, this, &FrmSite::openChosen);
    connect(MnuSiteSave, &QAction::triggered, this, &FrmSite::save);
    connect(MnuSiteSaveAs, &QAction::triggered, this, &FrmSite::saveAs);
    connect(MnuSiteExportCsv, &QAction::triggered, this, [this] { files_->exportCsv(model_->site()); });
    connect(MnuSiteExportPlan, &QAction::triggered, this,
            [this] { files_->exportPlan(model_->site(), view_->planImage()); });
    connect(MnuSiteExportReport, &QAction::triggered, this,
            [this] { files_->exportReport(model_->site(), view_->planImage(), metric_); });
    connect(MnuSitePrint, &QAction::triggered, this, [this] {
        PlanPrint::printReport(model_->site(), view_->planImage(), files_->path(), language_, metric_, this);
    });
    connect(MnuSiteDetails, &QAction::triggered, this, &FrmSite::editDetails);
    connect(MnuSiteClose, &QAction::triggered, this, &FrmSite::close);
    // Without a source, or when it gives nothing, a default camera is added.
    connect(MnuSiteAddCamera, &QAction::triggered, this, [this] {
        const auto camera = cameraSource_ ? cameraSource_() : std::nullopt;
        addCamera(camera.value_or(Site::Camera{}));
    });
    connect(MnuSiteDuplicate, &QAction::triggered, this, &FrmSite::duplicateSelected);
    connect(MnuLevelSets, &QAction::triggered, this, &FrmSite::levelSetsRequested);
    // Any change of the list's entry, by a click, a key, an assistive
    // technology or the program, is the set in use.
    connect(CboSiteLevelSet, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(offeredSets_.size())) return;
        const LevelSets::LevelSet set = offeredSets_[static_cast<std::size_t>(index)];
        if (set == model_->site().levelSet) return;
        undo_->push(new SetLevelSetCommand(*document_, set, AccessibleText(LblSiteLevelSet->text())));
    });
    // A new set or a new site: new columns, and the panel's levels follow.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { keptRows_ = selectedRows(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        panel_->setLevelSet(model_->site().levelSet);
        refreshLevelSets();
        fitColumns();
        // std::exchange also empties keptRows_, so rows are never brought back twice.
        for (int row : std::exchange(keptRows_, {}))
            if (row < model_->rowCount())
                TblCameras->selectionModel()->select(proxy_->mapFromSource(model_->index(row, 0)),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });
    connect(MnuSiteDelete, &QAction::triggered, this, &FrmSite::deleteSelected);
    // Cameras added, or a name or remark typed longer: their columns widen to show them whole.
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { fitColumns(true); });
    // Only the Name and Notes columns are refitted, and only when they fall inside the changed
    // range.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                for (int column : {int(SiteModel::Name), int(SiteModel::Notes)})
                    if (from.column() <= column && column <= to.column()) fitColumn(column, true);
            });

    // Every edit of a cell is a command on the stack.
    // Every edit of a cell is a step of its own.
    model_->setEditHandler([this](CameraId id, const Site::Camera& after, Site::Field field) {
        undo_->push(new SetCameraCommand(
            *document_, id, after, field,
            caption(SiteCaption::UndoChange).arg(model_->columnName(SiteModel::columnOf(field)))));
        return true;
    });
    // Panel edits apply only when exactly one row is selected. Their gesture passes through, so
    // the keystrokes or drag steps of one gesture merge.
    connect(panel_, &PnlCamera::edited, this,
            [this](const Site::Camera& camera, Site::Field field, int gesture) {
                const auto rows = selectedRows();
                if (rows.size() != 1) return;
                undo_->push(new SetCameraCommand(
                    *document_, model_->idAt(rows.front()), camera, field,
                    caption(SiteCaption::UndoChange).arg(model_->columnName(SiteModel::columnOf(field))),
                    gesture));
            });
    connect(undo_, &QUndoStack::cleanChanged, this, &FrmSite::updateTitle);
    connect(files_, &SiteFiles::recentChosen, this, [this](const QString& path) {
        // The current site is settled first; opening is dropped if the user cancels.
        if (settleChanges()) openFile(path);
    });
    connect(TblCameras->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        showSelected();
        updateActions();
    });
    // Any change of values refreshes the panel, so it keeps showing the selected camera's current
    // data.
    connect(model_, &QAbstractItemModel::dataChanged, this, &FrmSite::showSelected);

    // The plan: one selection with the schedule, and its own menu.
    connect(view_, &ViewPlan::camerasSelected, this, [this](const std::vector<CameraId>& ids) {
        if (syncingSelection_) return;
        std::vector<int> rows;
        for (CameraId id : ids)
            if (const auto row = document_->rowOf(id)) rows.push_back(*row);
        syncingSelection_ = true;
        TblCameras->selectionModel()->clearSelection();
        for (int row : rows)
            TblCameras->selectionModel()->select(proxy_->mapFromSource(model_->index(row, 0)),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (rows.size() == 1) {
            const QModelIndex index = proxy_->mapFromSource(model_->index(rows.front(), 0));
            TblCameras->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            TblCameras->scrollTo(index);
        }
        syncingSelection_ = false;
        updateActions();
    });
    // The other direction: the table's selection goes to the plan as ids, unless the change came
    // from the plan.
    connect(TblCameras->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (syncingSelection_) return;
        syncingSelection_ = true;
        std::vector<CameraId> ids;
        for (int row : selectedRows())
            ids.push_back(model_->idAt(row));
        view_->setSelectedCameras(ids);
        syncingSelection_ = false;
    });
    connect(view_, &ViewPlan::modeChanged, this, &FrmSite::planModeChanged);
    connect(view_, &ViewPlan::scaleMeasured, this, &FrmSite::askScale);
    connect(view_, &ViewPlan::coverageChanged, this, &FrmSite::updateLegend);
    connect(document_, &SiteDocument::planChanged, this, [this] {
        syncPlanImage(true);
        updateActions();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { syncPlanImage(true); });
    connect(MnuPlanImport, &QAction::triggered, this, &FrmSite::importChosenPlan);
    // These are checked actions: unchecking returns the view to Select mode. Focus moves to the
    // view so that keys go to the tool.
    connect(MnuPlanScale, &QAction::triggered, this, [this](bool on) {
        view_->setMode(on ? ViewPlan::Mode::SetScale : ViewPlan::Mode::Select);
        view_->setFocus();
    });
    connect(MnuPlanWall, &QAction::triggered, this, [this](bool on) {
        view_->setMode(on ? ViewPlan::Mode::DrawWall : ViewPlan::Mode::Select);
        view_->setFocus();
    });
    connect(MnuPlanFit, &QAction::triggered, view_, &ViewPlan::fitPlan);
    connect(MnuSitePanel, &QAction::toggled, ScrSitePanel, &QWidget::setVisible);
    // With no plan on the floor, nothing is pushed.
    connect(MnuPlanRemove, &QAction::triggered, this, [this] {
        if (!model_->site().floor().plan) return;
        undo_->push(
            new SetPlanCommand(*document_, std::nullopt,
                               AccessibleText(PlanCaptionText(PlanCaption::MnuPlanRemove, language_))));
    });
    // The room left for cameras depends on the row count, so inserts, removals and resets all
    // refresh the actions.
    connect(model_, &QAbstractItemModel::rowsInserted, this, &FrmSite::updateActions);
    connect(document_, &SiteDocument::wallsChanged, this, &FrmSite::updateActions);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &FrmSite::updateActions);
    connect(model_, &QAbstractItemModel::modelReset, this, &FrmSite::updateActions);
}

void FrmSite::setLanguage(Language language) {
    // Same language: nothing to do.
    if (language == language_) return;
    language_ = language;
    model_->setLanguage(language);
    panel_->setLanguage(language);
    totals_->setLanguage(language);
    view_->setLanguage(language);
    setCaptions();
}

void FrmSite::setUnits(bool metric) {
    if (metric == metric_) return;
    metric_ = metric;
    model_->setMetric(metric);
    panel_->setUnits(metric);
    view_->setUnits(metric);
    // The numbers change with the units, so the legend is filled again and the columns are
    // refitted.
    updateLegend();
    fitColumns();
}

void FrmSite::fitColumn(int column, bool widenOnly) {
    // As wide as what the first rows hold, within a bound so a long remark
    // does not push every other column out of sight.
    const int bound = 40 * TblCameras->fontMetrics().averageCharWidth();
    const int before = TblCameras->columnWidth(column);
    TblCameras->resizeColumnToContents(column);
    int width = std::min(TblCameras->columnWidth(column), bound);
    if (widenOnly) width = std::max(width, before);
    TblCameras->setColumnWidth(column, width);
}

void FrmSite::fitColumns(bool widenOnly) {
    for (int column = 0; column < model_->columnCount(); ++column)
        fitColumn(column, widenOnly);
}

void FrmSite::updateTitle() {
    const QString name = files_->displayName();
    // Qt shows the "[*]" mark only while the window is marked modified, which here means the stack
    // is not clean.
    setWindowTitle(name + QStringLiteral("[*] — ") + caption(SiteCaption::FrmSite));
    setWindowModified(!undo_->isClean());
}

void FrmSite::updateActions() {
    const auto rows = selectedRows();
    // Never more cameras than a site file may hold.
    const int room = SiteFile::MaxCameras - model_->rowCount();
    MnuSiteAddCamera->setEnabled(room > 0);
    MnuSiteDuplicate->setEnabled(!rows.empty() && static_cast<int>(rows.size()) <= room);
    MnuSiteDelete->setEnabled(!rows.empty() || view_->hasSelectedWalls());
    const bool hasPlan = model_->site().floor().plan.has_value();
    MnuPlanScale->setEnabled(hasPlan && !view_->planImage().isNull());
    MnuPlanRemove->setEnabled(hasPlan);
    MnuPlanWall->setEnabled(view_->canAddWall() || view_->mode() == ViewPlan::Mode::DrawWall);
}

void FrmSite::refreshLevelSets() {
    // Blocked so that clearing and refilling the list pushes no level-set command.
    const QSignalBlocker quiet(CboSiteLevelSet);
    CboSiteLevelSet->clear();
    const LevelSets::LevelSet& own = model_->site().levelSet;
    offeredSets_ = LevelSetLibrary::instance().sets();
    int current = -1;
    // The site's set is matched by whole value, not by name; if several match, the last one is
    // chosen.
    for (std::size_t i = 0; i < offeredSets_.size(); ++i)
        if (offeredSets_[i] == own) current = static_cast<int>(i);
    // The site's own set, as its file brought it, stays on offer for it,
    // whatever the user's sets of that name hold now.
    if (current < 0) {
        offeredSets_.push_back(own);
        current = static_cast<int>(offeredSets_.size()) - 1;
    }
    for (const LevelSets::LevelSet& set : offeredSets_)
        CboSiteLevelSet->addItem(set.name);
    if (current == static_cast<int>(offeredSets_.size()) - 1 && !LevelSets::isBuiltIn(own.name) &&
        LevelSetLibrary::instance().find(own.name))
        CboSiteLevelSet->setItemText(current, own.name + QStringLiteral(" *"));
    CboSiteLevelSet->setCurrentIndex(current);
}

QString FrmSite::filePath() const {
    return files_->path();
}

bool FrmSite::isModified() const {
    return !undo_->isClean();
}

void FrmSite::showWindow() {
    // The window is placed only on its first show; later shows keep wherever the user moved it.
    if (!placed_) {
        placed_ = true;
        // Where the user left it, brought whole onto the screen it opens on.
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        // The frame is not known before the window shows: taken to be its owner's.
        const QMargins frame = owner && owner->isVisible() ? FrameMargins(owner) : QMargins();
        if (!RestoreGeometryOnScreen(this, storedGeometry_, frame)) {
            // A size that suits the schedule on a small screen, centred on it.
            const QRect screen = (owner ? owner->screen() : this->screen())->availableGeometry();
            // For example, a 1920×1040 free area gives min(1400, 1728) by min(800, 936), so
            // 1400×800.
            resize(std::min(1400, screen.width() * 9 / 10), std::min(800, screen.height() * 9 / 10));
            move(screen.center() - rect().center());
        }
    }
    // Splits are sized once, after show(), when the splitters have their real sizes.
    const bool first = !isVisible() && !splitsSettled_;
    show();
    if (first) {
        splitsSettled_ = true;
        // The plan takes at least half the window until the user moves the split.
        if (!planSplitRestored_) {
            const int all = SplSitePlan->width() - SplSitePlan->handleWidth();
            // For example, a window 1400 wide gives the plan 700, or all the space if less is left
            // after the handle.
            const int plan = std::min((width() + 1) / 2, all);
            SplSitePlan->setSizes({all - plan, plan});
        }
        // The panel as tall as it asks, leaving the schedule a few rows and its totals at the least.
        if (!siteSplitRestored_) {
            const int all = SplSite->height() - SplSite->handleWidth();
            const int rows = TblCameras->horizontalHeader()->height() +
                             5 * TblCameras->verticalHeader()->defaultSectionSize() +
                             TblCameras->horizontalScrollBar()->sizeHint().height() +
                             2 * TblCameras->frameWidth() + totals_->sizeHint().height();
            // The panel gets the height it asks for, plus a scroll bar, but never so much that the
            // schedule has fewer than five rows with its header and totals; with too little room
            // it gets 0.
            const int panel = std::clamp(panel_->sizeHint().height() +
                                             ScrSitePanel->horizontalScrollBar()->sizeHint().height(),
                                         0, std::max(0, all - rows));
            SplSite->setSizes({all - panel, panel});
        }
    }
    raise();
    activateWindow();
}

// Source rows, sorted ascending whatever the table's sort, so callers can take back() as the
// highest source row.
std::vector<int> FrmSite::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : TblCameras->selectionModel()->selectedRows())
        rows.push_back(proxy_->mapToSource(index).row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FrmSite::selectRow(int row) {
    // Out-of-range rows are ignored, including row 0 of an empty site.
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex index = proxy_->mapFromSource(model_->index(row, 0));
    TblCameras->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    TblCameras->scrollTo(index);
}

void FrmSite::showSelected() {
    const auto rows = selectedRows();
    // With none or several rows selected, the panel shows no camera.
    if (rows.size() == 1)
        panel_->showCamera(model_->camera(rows.front()));
    else
        panel_->showCamera(std::nullopt);
}

void FrmSite::addCamera(Site::Camera camera) {
    // Inserted after the last selected source row, or at the end. The name is the default caption
    // with the next count; with 3 cameras that is "Camera 4" if the caption is "Camera", passed
    // through uniqueName against the site.
    if (model_->rowCount() >= SiteFile::MaxCameras) return;
    const auto rows = selectedRows();
    const int row = rows.empty() ? model_->rowCount() : rows.back() + 1;
    camera.name =
        Site::uniqueName(model_->site(), caption(SiteCaption::DefaultCameraName) + QStringLiteral(" ") +
                                             QString::number(model_->rowCount() + 1));
    undo_->push(new InsertCamerasCommand(*document_, row, {camera},
                                         AccessibleText(caption(SiteCaption::MnuSiteAddCamera))));
    selectRow(row);
}

void FrmSite::duplicateSelected() {
    const auto rows = selectedRows();
    if (rows.empty() || model_->rowCount() + static_cast<int>(rows.size()) > SiteFile::MaxCameras) return;
    // Named one by one, so two copies never share a name.
    Site::Document names = model_->site();
    std::vector<Site::Camera> copies;
    for (int row : rows) {
        Site::Camera copy = model_->camera(row);
        copy.name = Site::uniqueName(names, copy.name);
        names.cameras.push_back(copy);
        copies.push_back(copy);
    }
    // All copies go in as one block after the highest selected row, so rows 1 and 4 give copies at
    // rows 5 and 6, which are then selected.
    const int at = rows.back() + 1;
    const int count = static_cast<int>(copies.size());
    undo_->push(new InsertCamerasCommand(*document_, at, copies,
                                         AccessibleText(caption(SiteCaption::MnuSiteDuplicate))));
    TblCameras->selectionModel()->clearSelection();
    for (int i = 0; i < count; ++i)
        TblCameras->selectionModel()->select(proxy_->mapFromSource(model_->index(at + i, 0)),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void FrmSite::deleteSelected() {
    const auto rows = selectedRows();
    const bool walls = view_->hasSelectedWalls();
    if (rows.empty() && !walls) return;
    // Ids are taken before any change, because removing walls or cameras can move rows.
    std::vector<CameraId> ids;
    for (int row : rows)
        ids.push_back(model_->idAt(row));
    {
        // Walls and cameras removed together form one undo step; the group closes at the end of
        // the braces, before the selection moves.
        const UndoGroup group(*undo_, AccessibleText(caption(SiteCaption::MnuSiteDelete)));
        if (walls) view_->deleteSelectedWalls();
        if (!ids.empty())
            undo_->push(new RemoveCamerasCommand(*document_, ids,
                                                 AccessibleText(caption(SiteCaption::MnuSiteDelete))));
    }
    // The row at the first deleted position is selected, or the last row if the list got shorter;
    // an empty site gives -1, which selectRow ignores.
    if (!rows.empty()) selectRow(std::min(rows.front(), model_->rowCount() - 1));
}

void FrmSite::setDocument(Site::Document site, const QString& path) {
    // The stack is cleared first, so no command is left that refers to the site being replaced.
    undo_->clear();
    drawings_.forget();
    // The view the file was saved with, or the drawing fitted once read.
    const std::optional<Site::PlanView> place = std::exchange(site.view, std::nullopt);
    fitWhenRead_ = !place;
    // First, so the plan is found beside the file as the model takes the site.
    files_->setPath(path);
    document_->setSite(std::move(site));
    if (place)
        view_->showPlace(*place);
    else
        view_->fitPlan();
    updateTitle();
    fitColumns();
    selectRow(0);
}

void FrmSite::editDetails() {
    const auto details = DlgSiteDetails::ask(this, model_->site().details, language_);
    // Cancelling, or leaving the details as they were, pushes nothing.
    if (!details || *details == model_->site().details) return;
    undo_->push(new SetDetailsCommand(*document_, *details,
                                      ReportCaptionText(ReportCaption::DlgSiteDetails, language_)));
}

void FrmSite::newSite() {
    if (!settleChanges()) return;
    // Once the user has settled the old site, its recovery file is removed.
    files_->removeRecovery();
    setDocument({}, QString());
}

void FrmSite::openChosen() {
    if (!settleChanges()) return;
    const QString path = files_->choose(false, caption(SiteCaption::DlgOpenSite),
                                        caption(SiteCaption::FilterSite), QStringLiteral("pellora"));
    if (!path.isEmpty()) openFile(path);
}

bool FrmSite::openFile(const QString& path) {
    auto site = files_->read(path);
    // If reading fails, the current site stays as it is.
    if (!site) return false;
    files_->removeRecovery();
    setDocument(std::move(*site), QFileInfo(path).absoluteFilePath());
    // The path kept is the absolute one that setDocument just stored.
    files_->remember(files_->path());
    return true;
}

bool FrmSite::saveTo(const QString& path) {
    // A file's name may be longer than a site's name may be.
    document_->setName(model_->site().name.isEmpty()
                           ? QFileInfo(path).completeBaseName().left(Site::MaxNameChars)
                           : model_->site().name);
    // Where the plan looks goes with the file; moving the view alone asks for no save.
    Site::Document site = model_->site();
    site.view = view_->place();
    if (!files_->write(site, path)) return false;
    updateTitle();
    return true;
}

bool FrmSite::save() {
    // With no path yet, Save works as Save As.
    return files_->path().isEmpty() ? saveAs() : saveTo(files_->path());
}

bool FrmSite::saveAs() {
    const QString path = files_->choose(true, caption(SiteCaption::DlgSaveSite),
                                        caption(SiteCaption::FilterSite), QStringLiteral("pellora"));
    // A cancelled file dialog gives an empty path and counts as not saved.
    return !path.isEmpty() && saveTo(path);
}

// Returns true when the caller may go on. Save gives the result of saving, which is false when
// that is cancelled or fails; Discard marks the stack clean so later checks pass; Cancel, Escape
// and closing the box give false.
bool FrmSite::settleChanges() {
    if (!isModified()) return true;
    QMessageBox box(QMessageBox::Question, caption(SiteCaption::FrmSite),
                    caption(SiteCaption::AskSave).arg(files_->displayName()), QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("MsgSiteUnsaved"));
    auto* saveButton = box.addButton(caption(SiteCaption::BtnSave), QMessageBox::AcceptRole);
    auto* discardButton = box.addButton(caption(SiteCaption::BtnDiscard), QMessageBox::DestructiveRole);
    auto* cancelButton = box.addButton(caption(SiteCaption::BtnCancel), QMessageBox::RejectRole);
    saveButton->setObjectName(QStringLiteral("BtnSiteSave"));
    discardButton->setObjectName(QStringLiteral("BtnSiteDiscard"));
    cancelButton->setObjectName(QStringLiteral("BtnSiteCancel"));
    box.setDefaultButton(saveButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    if (box.clickedButton() == saveButton) return save();
    if (box.clickedButton() == discardButton) {
        undo_->setClean();
        return true;
    }
    return false;
}

void FrmSite::closeEvent(QCloseEvent* event) {
    if (!settleChanges()) {
        // Ignoring the event keeps the window open with the site unchanged.
        event->ignore();
        return;
    }
    // Closed, the window lets the site go: opened again, it starts afresh.
    files_->removeRecovery();
    setDocument({}, QString());
    event->accept();
}

QString FrmSite::recoveryPath() {
    return SiteFiles::recoveryPath();
}

bool FrmSite::recoveryPending() {
    return SiteFiles::recoveryPending();
}

void FrmSite::saveRecovery() {
    files_->saveRecovery();
}

void FrmSite::offerRecovery() {
    auto recovered = files_->takeRecovery();
    if (!recovered) return;
    setDocument(std::move(recovered->site), recovered->of);
    // Unsaved again: a step that undo cannot take back, but Save can settle.
    undo_->resetClean();
    files_->saveRecovery();
    showWindow();
}

void FrmSite::loadSettings() {
    auto stored = [](const QString& key) {
        return GetSetting(QLatin1String(SettingsKeys::Application), QLatin1String(SiteKeys::Section), key,
                          QString());
    };
    files_->loadSettings();
    // Bad base64 gives an empty array because of AbortOnBase64DecodingErrors.
    storedGeometry_ = QByteArray::fromBase64(stored(QLatin1String(SiteKeys::Geometry)).trimmed().toLatin1(),
                                             QByteArray::AbortOnBase64DecodingErrors);
    // restoreState fails on empty or unreadable data; the flags record that, so showWindow works
    // out default splits instead.
    siteSplitRestored_ = SplSite->restoreState(
        QByteArray::fromBase64(stored(QLatin1String(SiteKeys::Splitter)).trimmed().toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors));
    planSplitRestored_ = SplSitePlan->restoreState(
        QByteArray::fromBase64(stored(QLatin1String(SiteKeys::PlanSplitter)).trimmed().toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors));
    // The panel is shown when no setting is stored or it cannot be read.
    MnuSitePanel->setChecked(SettingToBool(stored(QLatin1String(SiteKeys::Panel))).value_or(true));
}

SettingsSection FrmSite::settingsSection() const {
    SettingsSection section{QLatin1String(SiteKeys::Section), {}};
    files_->addSettings(section);
    // Until the window has been placed, its geometry is not yet meaningful, so the stored value is
    // passed on unchanged.
    const QByteArray geometry = placed_ ? saveGeometry() : storedGeometry_;
    if (!geometry.isEmpty())
        section.values.append({QLatin1String(SiteKeys::Geometry), QString::fromLatin1(geometry.toBase64())});
    section.values.append(
        {QLatin1String(SiteKeys::Splitter), QString::fromLatin1(SplSite->saveState().toBase64())});
    section.values.append(
        {QLatin1String(SiteKeys::PlanSplitter), QString::fromLatin1(SplSitePlan->saveState().toBase64())});
    section.values.append({QLatin1String(SiteKeys::Panel), BoolWord(MnuSitePanel->isChecked())});
    return section;
}
