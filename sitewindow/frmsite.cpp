#include "sitewindow/frmsite.h"

#include "core/numberformat.h"
#include "core/units.h"
#include "i18n/plancaptions.h"
#include "i18n/toolcaptions.h"
#include "plan/planimage.h"
#include "render/planexport.h"
#include "site/sitecsv.h"
#include "site/sitefile.h"
#include "site/sitemodel.h"
#include "siteedit/sitecommands.h"
#include "sitewindow/coveragelegend.h"
#include "sitewindow/plandialogs.h"
#include "sitewindow/planprint.h"
#include "sitewindow/pnlcamera.h"
#include "sitewindow/sitedelegate.h"
#include "sitewindow/sitefiles.h"
#include "sitewindow/viewplan.h"
#include "winsys/inputgate.h"
#include "winsys/levelsetlibrary.h"
#include "winsys/numberfield.h"
#include "winsys/picturebox.h"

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
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

template <typename T> T* named(T* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

FrmSite::FrmSite(Language language, bool metric, QWidget* owner)
    : QMainWindow(owner, Qt::Window), language_(language), metric_(metric) {
    setObjectName(QStringLiteral("FrmSite"));
    setWindowIcon(QIcon(LoadPicture(QStringLiteral("pellora.png"))));
    createUi();
    createActions();
    createMenus();
    createConnections();
    connect(&LevelSetLibrary::instance(), &LevelSetLibrary::changed, this, &FrmSite::refreshLevelSets);
    setCaptions();
    if (owner) ShareOwnerInputGate(this, owner);
    loadSettings();
    updateActions();
}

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

    SplSite = named(new QSplitter(Qt::Vertical, this), "SplSite");
    SplSite->setChildrenCollapsible(false);
    SplSite->addWidget(TblCameras);
    SplSite->addWidget(panel_);
    SplSite->setStretchFactor(0, 1);
    SplSite->setStretchFactor(1, 0);

    // The levels every camera of the site is held to, over the schedule.
    LblSiteLevelSet = named(new QLabel(this), "LblSiteLevelSet");
    CboSiteLevelSet = named(new QComboBox(this), "CboSiteLevelSet");
    LblSiteLevelSet->setBuddy(CboSiteLevelSet);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    auto* setRow = new QHBoxLayout;
    setRow->addWidget(LblSiteLevelSet);
    setRow->addWidget(CboSiteLevelSet);
    setRow->addStretch(1);
    column->addLayout(setRow);

    // The plan beside the schedule, with its legend under it.
    view_ = new ViewPlan(document_, undo_, language_, metric_, this);
    LblPlanPrompt = named(new QLabel(this), "LblPlanPrompt");
    LblPlanPrompt->setWordWrap(true);
    LblPlanPrompt->hide();
    GrpCoverage = new CoverageLegend(this);
    auto* planPane = new QWidget(this);
    auto* planColumn = new QVBoxLayout(planPane);
    planColumn->setContentsMargins(0, 0, 0, 0);
    planColumn->addWidget(LblPlanPrompt);
    planColumn->addWidget(view_, 1);
    planColumn->addWidget(GrpCoverage);
    SplSitePlan = named(new QSplitter(Qt::Horizontal, this), "SplSitePlan");
    SplSitePlan->setChildrenCollapsible(false);
    SplSitePlan->addWidget(SplSite);
    SplSitePlan->addWidget(planPane);
    SplSitePlan->setStretchFactor(0, 1);
    SplSitePlan->setStretchFactor(1, 1);
    column->addWidget(SplSitePlan, 1);
    setCentralWidget(central);
    refreshLevelSets();
}

void FrmSite::createActions() {
    auto action = [this](const char* name, QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
        auto* a = named(new QAction(this), name);
        if (key != QKeySequence::UnknownKey) a->setShortcuts(key);
        return a;
    };
    MnuSiteNew = action("MnuSiteNew", QKeySequence::New);
    MnuSiteOpen = action("MnuSiteOpen", QKeySequence::Open);
    MnuSiteSave = action("MnuSiteSave", QKeySequence::Save);
    MnuSiteSaveAs = action("MnuSiteSaveAs", QKeySequence::SaveAs);
    MnuSiteExportCsv = action("MnuSiteExportCsv");
    MnuSiteExportCsv->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    MnuSiteExportPlan = action("MnuSiteExportPlan");
    MnuSiteExportReport = action("MnuSiteExportReport");
    MnuSitePrint = action("MnuSitePrint", QKeySequence::Print);
    MnuSiteClose = action("MnuSiteClose", QKeySequence::Close);
    MnuPlanImport = action("MnuPlanImport");
    MnuPlanScale = action("MnuPlanScale");
    MnuPlanScale->setCheckable(true);
    MnuPlanWall = action("MnuPlanWall");
    MnuPlanWall->setCheckable(true);
    MnuPlanFit = action("MnuPlanFit");
    MnuPlanFit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    MnuPlanRemove = action("MnuPlanRemove");
    MnuSiteUndo = undo_->createUndoAction(this);
    MnuSiteUndo->setObjectName(QStringLiteral("MnuSiteUndo"));
    MnuSiteUndo->setShortcuts(QKeySequence::Undo);
    MnuSiteRedo = undo_->createRedoAction(this);
    MnuSiteRedo->setObjectName(QStringLiteral("MnuSiteRedo"));
    MnuSiteRedo->setShortcuts(QKeySequence::Redo);
    MnuSiteAddCamera = action("MnuSiteAddCamera");
    MnuSiteAddCamera->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    MnuSiteDuplicate = action("MnuSiteDuplicate");
    MnuSiteDuplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    MnuSiteDelete = action("MnuSiteDelete", QKeySequence::Delete);
    // Delete in a cell editor deletes text, not cameras.
    MnuSiteDelete->setShortcutContext(Qt::WidgetShortcut);
    TblCameras->addAction(MnuSiteDelete);
    view_->addAction(MnuSiteDelete);
}

void FrmSite::createMenus() {
    auto menu = [this](const char* name) {
        auto* m = named(new QMenu(this), name);
        m->menuAction()->setObjectName(QLatin1String(name));
        menuBar()->addMenu(m);
        return m;
    };
    MnuSiteFile = menu("MnuSiteFile");
    MnuSiteRecent = named(new QMenu(MnuSiteFile), "MnuSiteRecent");
    MnuSiteRecent->menuAction()->setObjectName(QStringLiteral("MnuSiteRecent"));
    MnuSiteFile->addActions({MnuSiteNew, MnuSiteOpen});
    MnuSiteFile->addMenu(MnuSiteRecent);
    MnuSiteFile->addSeparator();
    MnuSiteFile->addActions({MnuSiteSave, MnuSiteSaveAs});
    MnuSiteFile->addSeparator();
    MnuSiteFile->addActions({MnuSiteExportCsv, MnuSiteExportPlan, MnuSiteExportReport});
    MnuSiteFile->addSeparator();
    MnuSiteFile->addAction(MnuSitePrint);
    MnuSiteFile->addSeparator();
    MnuSiteFile->addAction(MnuSiteClose);
    MnuSiteEdit = menu("MnuSiteEdit");
    MnuSiteEdit->addActions({MnuSiteUndo, MnuSiteRedo});
    MnuSiteEdit->addSeparator();
    MnuSiteEdit->addActions({MnuSiteAddCamera, MnuSiteDuplicate, MnuSiteDelete});
    MnuPlan = menu("MnuPlan");
    MnuPlan->addActions({MnuPlanImport, MnuPlanScale, MnuPlanWall});
    MnuPlan->addSeparator();
    MnuPlan->addAction(MnuPlanFit);
    MnuPlan->addSeparator();
    MnuPlan->addAction(MnuPlanRemove);
    MnuToolSettings = menu("MnuToolSettings");
    MnuLevelSets = named(MnuToolSettings->addAction(QString()), "MnuLevelSets");
}

void FrmSite::createConnections() {
    connect(MnuSiteNew, &QAction::triggered, this, &FrmSite::newSite);
    connect(MnuSiteOpen, &QAction::triggered, this, &FrmSite::openChosen);
    connect(MnuSiteSave, &QAction::triggered, this, &FrmSite::save);
    connect(MnuSiteSaveAs, &QAction::triggered, this, &FrmSite::saveAs);
    connect(MnuSiteExportCsv, &QAction::triggered, this, &FrmSite::exportCsv);
    connect(MnuSiteExportPlan, &QAction::triggered, this, &FrmSite::exportPlan);
    connect(MnuSiteExportReport, &QAction::triggered, this, &FrmSite::exportReport);
    connect(MnuSitePrint, &QAction::triggered, this, [this] {
        PlanPrint::printReport(model_->site(), view_->planImage(), files_->path(), language_, metric_, this);
    });
    connect(MnuSiteClose, &QAction::triggered, this, &FrmSite::close);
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
        TblCameras->resizeColumnsToContents();
        for (int row : std::exchange(keptRows_, {}))
            if (row < model_->rowCount())
                TblCameras->selectionModel()->select(proxy_->mapFromSource(model_->index(row, 0)),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });
    connect(MnuSiteDelete, &QAction::triggered, this, &FrmSite::deleteSelected);

    // Every edit of a cell is a command on the stack.
    // Every edit of a cell is a step of its own.
    model_->setEditHandler([this](CameraId id, const Site::Camera& after, Site::Field field) {
        undo_->push(new SetCameraCommand(
            *document_, id, after, field,
            caption(SiteCaption::UndoChange).arg(model_->columnName(SiteModel::columnOf(field)))));
        return true;
    });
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
        if (settleChanges()) openFile(path);
    });
    connect(TblCameras->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        showSelected();
        updateActions();
    });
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
    connect(MnuPlanScale, &QAction::triggered, this, [this](bool on) {
        view_->setMode(on ? ViewPlan::Mode::SetScale : ViewPlan::Mode::Select);
        view_->setFocus();
    });
    connect(MnuPlanWall, &QAction::triggered, this, [this](bool on) {
        view_->setMode(on ? ViewPlan::Mode::DrawWall : ViewPlan::Mode::Select);
        view_->setFocus();
    });
    connect(MnuPlanFit, &QAction::triggered, view_, &ViewPlan::fitPlan);
    connect(MnuPlanRemove, &QAction::triggered, this, [this] {
        if (!model_->site().floor().plan) return;
        undo_->push(
            new SetPlanCommand(*document_, std::nullopt,
                               AccessibleText(PlanCaptionText(PlanCaption::MnuPlanRemove, language_))));
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, &FrmSite::updateActions);
    connect(document_, &SiteDocument::wallsChanged, this, &FrmSite::updateActions);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &FrmSite::updateActions);
    connect(model_, &QAbstractItemModel::modelReset, this, &FrmSite::updateActions);
}

void FrmSite::setCaptions() {
    MnuSiteFile->setTitle(caption(SiteCaption::MnuSiteFile));
    MnuSiteNew->setText(caption(SiteCaption::MnuSiteNew));
    MnuSiteOpen->setText(caption(SiteCaption::MnuSiteOpen));
    MnuSiteRecent->setTitle(caption(SiteCaption::MnuSiteRecent));
    MnuSiteSave->setText(caption(SiteCaption::MnuSiteSave));
    MnuSiteSaveAs->setText(caption(SiteCaption::MnuSiteSaveAs));
    MnuSiteExportCsv->setText(caption(SiteCaption::MnuSiteExportCsv));
    MnuSiteClose->setText(caption(SiteCaption::MnuSiteClose));
    MnuSiteEdit->setTitle(caption(SiteCaption::MnuSiteEdit));
    MnuSiteAddCamera->setText(caption(SiteCaption::MnuSiteAddCamera));
    MnuSiteDuplicate->setText(caption(SiteCaption::MnuSiteDuplicate));
    MnuSiteDelete->setText(caption(SiteCaption::MnuSiteDelete));
    // The undo actions name the step they take back: "Undo Change Pan".
    const QString undo = caption(SiteCaption::MnuSiteUndo);
    const QString redo = caption(SiteCaption::MnuSiteRedo);
    disconnect(undo_, &QUndoStack::undoTextChanged, MnuSiteUndo, nullptr);
    disconnect(undo_, &QUndoStack::redoTextChanged, MnuSiteRedo, nullptr);
    auto setUndo = [action = MnuSiteUndo, undo](const QString& text) {
        action->setText(text.isEmpty() ? undo : undo + QLatin1Char(' ') + text);
    };
    auto setRedo = [action = MnuSiteRedo, redo](const QString& text) {
        action->setText(text.isEmpty() ? redo : redo + QLatin1Char(' ') + text);
    };
    connect(undo_, &QUndoStack::undoTextChanged, MnuSiteUndo, setUndo);
    connect(undo_, &QUndoStack::redoTextChanged, MnuSiteRedo, setRedo);
    setUndo(undo_->undoText());
    setRedo(undo_->redoText());
    TblCameras->setAccessibleName(caption(SiteCaption::AccCameras));
    LblSiteLevelSet->setText(ToolCaptionText(ToolCaption::LblLevelSet, language_));
    CboSiteLevelSet->setAccessibleName(AccessibleText(LblSiteLevelSet->text()));
    auto plan = [this](PlanCaption c) { return PlanCaptionText(c, language_); };
    MnuSiteExportPlan->setText(plan(PlanCaption::MnuSiteExportPlan));
    MnuSiteExportReport->setText(plan(PlanCaption::MnuSiteExportReport));
    MnuSitePrint->setText(plan(PlanCaption::MnuSitePrint));
    MnuPlan->setTitle(plan(PlanCaption::MnuPlan));
    MnuPlanImport->setText(plan(PlanCaption::MnuPlanImport));
    MnuPlanScale->setText(plan(PlanCaption::MnuPlanScale));
    MnuPlanWall->setText(plan(PlanCaption::MnuPlanWall));
    MnuPlanFit->setText(plan(PlanCaption::MnuPlanFit));
    MnuPlanRemove->setText(plan(PlanCaption::MnuPlanRemove));
    GrpCoverage->setTitle(plan(PlanCaption::LegendTitle));
    planModeChanged();
    updateLegend();
    MnuToolSettings->setTitle(ToolCaptionText(ToolCaption::MnuToolSettings, language_));
    MnuLevelSets->setText(ToolCaptionText(ToolCaption::MnuLevelSets, language_));
    TblCameras->resizeColumnsToContents();
    files_->fillRecentMenu(MnuSiteRecent);
    updateTitle();
}

void FrmSite::setLanguage(Language language) {
    if (language == language_) return;
    language_ = language;
    model_->setLanguage(language);
    panel_->setLanguage(language);
    view_->setLanguage(language);
    setCaptions();
}

void FrmSite::setUnits(bool metric) {
    if (metric == metric_) return;
    metric_ = metric;
    model_->setMetric(metric);
    panel_->setUnits(metric);
    view_->setUnits(metric);
    updateLegend();
    TblCameras->resizeColumnsToContents();
}

void FrmSite::updateTitle() {
    const QString name = files_->displayName();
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
    const QSignalBlocker quiet(CboSiteLevelSet);
    CboSiteLevelSet->clear();
    const LevelSets::LevelSet& own = model_->site().levelSet;
    offeredSets_ = LevelSetLibrary::instance().sets();
    int current = -1;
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
    if (!placed_) {
        placed_ = true;
        if (storedGeometry_.isEmpty() || !restoreGeometry(storedGeometry_)) {
            // A size that suits the schedule on a small screen, centred on it.
            const QRect screen =
                (parentWidget() ? parentWidget()->screen() : this->screen())->availableGeometry();
            resize(std::min(1400, screen.width() * 9 / 10), std::min(800, screen.height() * 9 / 10));
            move(screen.center() - rect().center());
        }
        // The schedule and the plan share the width until the user moves the split.
        if (!planSplitRestored_) {
            const int half = width() / 2;
            SplSitePlan->setSizes({half, width() - half});
        }
    }
    show();
    raise();
    activateWindow();
}

std::vector<int> FrmSite::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : TblCameras->selectionModel()->selectedRows())
        rows.push_back(proxy_->mapToSource(index).row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FrmSite::selectRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex index = proxy_->mapFromSource(model_->index(row, 0));
    TblCameras->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    TblCameras->scrollTo(index);
}

void FrmSite::showSelected() {
    const auto rows = selectedRows();
    if (rows.size() == 1)
        panel_->showCamera(model_->camera(rows.front()));
    else
        panel_->showCamera(std::nullopt);
}

void FrmSite::addCamera(Site::Camera camera) {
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
    std::vector<CameraId> ids;
    for (int row : rows)
        ids.push_back(model_->idAt(row));
    {
        const UndoGroup group(*undo_, AccessibleText(caption(SiteCaption::MnuSiteDelete)));
        if (walls) view_->deleteSelectedWalls();
        if (!ids.empty())
            undo_->push(new RemoveCamerasCommand(*document_, ids,
                                                 AccessibleText(caption(SiteCaption::MnuSiteDelete))));
    }
    if (!rows.empty()) selectRow(std::min(rows.front(), model_->rowCount() - 1));
}

void FrmSite::setDocument(Site::Document site, const QString& path) {
    undo_->clear();
    planCache_.clear();
    // First, so the plan is found beside the file as the model takes the site.
    files_->setPath(path);
    document_->setSite(std::move(site));
    view_->fitPlan();
    updateTitle();
    TblCameras->resizeColumnsToContents();
    selectRow(0);
}

void FrmSite::newSite() {
    if (!settleChanges()) return;
    files_->removeRecovery();
    setDocument({}, QString());
}

void FrmSite::openChosen() {
    if (!settleChanges()) return;
    const QString path = files_->choose(false, caption(SiteCaption::FilterSite), QStringLiteral("pellora"));
    if (!path.isEmpty()) openFile(path);
}

bool FrmSite::openFile(const QString& path) {
    auto site = files_->read(path);
    if (!site) return false;
    files_->removeRecovery();
    setDocument(std::move(*site), QFileInfo(path).absoluteFilePath());
    files_->remember(files_->path());
    return true;
}

bool FrmSite::saveTo(const QString& path) {
    // A file's name may be longer than a site's name may be.
    document_->setName(model_->site().name.isEmpty()
                           ? QFileInfo(path).completeBaseName().left(Site::MaxNameChars)
                           : model_->site().name);
    if (!files_->write(model_->site(), path)) return false;
    updateTitle();
    return true;
}

bool FrmSite::save() {
    return files_->path().isEmpty() ? saveAs() : saveTo(files_->path());
}

bool FrmSite::saveAs() {
    const QString path = files_->choose(true, caption(SiteCaption::FilterSite), QStringLiteral("pellora"));
    return !path.isEmpty() && saveTo(path);
}

void FrmSite::exportCsv() {
    const QString path = files_->choose(true, caption(SiteCaption::FilterCsv), QStringLiteral("csv"));
    if (path.isEmpty()) return;
    QSaveFile file(path);
    const QByteArray csv = SiteCsv::csvOf(model_->site());
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        QMessageBox box(
            QMessageBox::Warning, caption(SiteCaption::FrmSite),
            caption(SiteCaption::MsgCsvFailed).arg(QDir::toNativeSeparators(path), file.errorString()),
            QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MsgSiteExport"));
        box.exec();
    }
}

void FrmSite::tellExportFailed(const QString& path, const QString& reason) {
    QMessageBox box(QMessageBox::Warning, caption(SiteCaption::FrmSite),
                    caption(SiteCaption::MsgCsvFailed).arg(QDir::toNativeSeparators(path), reason),
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("MsgSiteExport"));
    box.exec();
}

void FrmSite::exportPlan() {
    const QString path = files_->choose(true, PlanCaptionText(PlanCaption::FilterPlanExport, language_),
                                        QStringLiteral("png"));
    if (path.isEmpty()) return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const bool written = svg ? PlanExport::exportPlanSvg(model_->site(), view_->planImage(), path, &error)
                             : PlanExport::exportPlanPng(model_->site(), view_->planImage(), path, &error);
    QApplication::restoreOverrideCursor();
    if (!written) tellExportFailed(path, error);
}

void FrmSite::exportReport() {
    const QString path =
        files_->choose(true, PlanCaptionText(PlanCaption::FilterReport, language_), QStringLiteral("pdf"));
    if (path.isEmpty()) return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = PlanExport::exportReportPdf(model_->site(), view_->planImage(), files_->path(),
                                                     language_, metric_, path, &error);
    QApplication::restoreOverrideCursor();
    if (!written) tellExportFailed(path, error);
}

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
    storedGeometry_ = QByteArray::fromBase64(stored(QLatin1String(SiteKeys::Geometry)).trimmed().toLatin1(),
                                             QByteArray::AbortOnBase64DecodingErrors);
    SplSite->restoreState(
        QByteArray::fromBase64(stored(QLatin1String(SiteKeys::Splitter)).trimmed().toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors));
    planSplitRestored_ = SplSitePlan->restoreState(
        QByteArray::fromBase64(stored(QLatin1String(SiteKeys::PlanSplitter)).trimmed().toLatin1(),
                               QByteArray::AbortOnBase64DecodingErrors));
}

SettingsSection FrmSite::settingsSection() const {
    SettingsSection section{QLatin1String(SiteKeys::Section), {}};
    files_->addSettings(section);
    const QByteArray geometry = placed_ ? saveGeometry() : storedGeometry_;
    if (!geometry.isEmpty())
        section.values.append({QLatin1String(SiteKeys::Geometry), QString::fromLatin1(geometry.toBase64())});
    section.values.append(
        {QLatin1String(SiteKeys::Splitter), QString::fromLatin1(SplSite->saveState().toBase64())});
    section.values.append(
        {QLatin1String(SiteKeys::PlanSplitter), QString::fromLatin1(SplSitePlan->saveState().toBase64())});
    return section;
}

namespace {

// Reading a PDF's page waits for the reader process: the pointer says so.
PlanImage::Loaded loadPlan(const QString& path, int page, double dpi) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PlanImage::Loaded loaded = PlanImage::load(path, page, dpi);
    QApplication::restoreOverrideCursor();
    return loaded;
}

} // namespace

void FrmSite::syncPlanImage(bool tell) {
    const auto& plan = model_->site().floor().plan;
    if (!plan) {
        planKey_.clear();
        view_->setPlanImage(QImage());
        updateActions();
        return;
    }
    const QString path = Site::planImagePath(*plan, files_->path());
    const QString key = path + QLatin1Char('\n') + QString::number(plan->pdfPage) + QLatin1Char('\n') +
                        QString::number(plan->pdfDpi);
    if (key == planKey_) return;
    planKey_ = key;
    // Undo and redo of an import come back to a drawing already read.
    for (const auto& [cachedKey, image] : planCache_)
        if (cachedKey == key) {
            view_->setPlanImage(image);
            updateActions();
            return;
        }
    const PlanImage::Loaded loaded = loadPlan(path, plan->pdfPage, plan->pdfDpi);
    view_->setPlanImage(loaded.image);
    if (loaded.fault == PlanImage::PlanFault::None) cachePlan(key, loaded.image);
    updateActions();
    // The site opens all the same, on an empty plan that keeps the drawing's name.
    if (loaded.fault != PlanImage::PlanFault::None && tell) {
        QMessageBox box(QMessageBox::Warning, caption(SiteCaption::FrmSite),
                        PlanImage::faultMessage(loaded, path, language_), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MsgPlanOpen"));
        box.exec();
    }
}

void FrmSite::cachePlan(const QString& key, const QImage& image) {
    std::erase_if(planCache_, [&key](const auto& entry) { return entry.first == key; });
    planCache_.insert(planCache_.begin(), {key, image});
    // A few drawings at most: each may be a large picture.
    constexpr std::size_t Kept = 3;
    if (planCache_.size() > Kept) planCache_.resize(Kept);
}

void FrmSite::importChosenPlan() {
    const QString path =
        files_->choose(false, PlanCaptionText(PlanCaption::FilterPlan, language_), QStringLiteral("png"));
    if (path.isEmpty()) return;
    int page = 1;
    double dpi = 150;
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QString error;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int pages = PlanImage::pdfPageCount(path, &error, language_);
        QApplication::restoreOverrideCursor();
        if (pages < 1) {
            QMessageBox box(QMessageBox::Warning, caption(SiteCaption::FrmSite), error, QMessageBox::Ok,
                            this);
            box.setObjectName(QStringLiteral("MsgPlanOpen"));
            box.exec();
            return;
        }
        const auto chosen = PlanDialogs::askPdfPage(this, pages, language_);
        if (!chosen) return;
        page = chosen->page;
        dpi = chosen->dpi;
    }
    importPlan(path, page, dpi);
}

bool FrmSite::importPlan(const QString& path, int pdfPage, double pdfDpi) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const PlanImage::Loaded loaded = loadPlan(absolute, pdfPage, pdfDpi);
    const QImage* image = &loaded.image;
    if (loaded.fault != PlanImage::PlanFault::None) {
        QMessageBox box(QMessageBox::Warning, caption(SiteCaption::FrmSite),
                        PlanImage::faultMessage(loaded, absolute, language_), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MsgPlanOpen"));
        box.exec();
        return false;
    }
    const auto& before = model_->site().floor().plan;
    Site::Plan plan;
    plan.image = absolute;
    plan.pdfPage = pdfPage;
    plan.pdfDpi = pdfDpi;
    if (before) {
        // A drawing revised keeps its scale and origin; the same PDF at
        // another resolution keeps them on the paper.
        const double ratio =
            Site::planImagePath(*before, files_->path()) == absolute ? before->pdfDpi / pdfDpi : 1.0;
        plan.metresPerPixel = before->metresPerPixel * ratio;
        plan.originXPx = before->originXPx / ratio;
        plan.originYPx = before->originYPx / ratio;
    } else {
        // The drawing's lower left corner stands at the origin.
        plan.originYPx = image->height();
    }
    // Kept for undo and redo: the drawing shown before, and this one.
    if (!planKey_.isEmpty() && !view_->planImage().isNull()) cachePlan(planKey_, view_->planImage());
    planKey_ = absolute + QLatin1Char('\n') + QString::number(plan.pdfPage) + QLatin1Char('\n') +
               QString::number(plan.pdfDpi);
    cachePlan(planKey_, *image);
    view_->setPlanImage(*image);
    undo_->push(new SetPlanCommand(*document_, plan,
                                   AccessibleText(PlanCaptionText(PlanCaption::MnuPlanImport, language_))));
    if (!before) view_->fitPlan();
    return true;
}

void FrmSite::askScale(Site::PointM fromPx, Site::PointM toPx) {
    if (const auto metres = PlanDialogs::askScaleLength(this, fromPx, toPx, language_, metric_))
        setPlanScale(fromPx, toPx, *metres);
}

void FrmSite::setPlanScale(Site::PointM fromPx, Site::PointM toPx, double metres) {
    const auto& before = model_->site().floor().plan;
    const double pixels = std::hypot(toPx.x - fromPx.x, toPx.y - fromPx.y);
    if (!before || !(pixels > 0) || !(metres > 0)) return;
    const double metresPerPixel = metres / pixels;
    if (!(metresPerPixel >= SiteFile::MinMetresPerPixel && metresPerPixel <= SiteFile::MaxMetresPerPixel))
        return;
    Site::Plan plan = *before;
    plan.metresPerPixel = metresPerPixel;
    undo_->push(new SetPlanCommand(*document_, plan,
                                   AccessibleText(PlanCaptionText(PlanCaption::MnuPlanScale, language_))));
}

void FrmSite::planModeChanged() {
    const ViewPlan::Mode mode = view_->mode();
    MnuPlanScale->setChecked(mode == ViewPlan::Mode::SetScale);
    MnuPlanWall->setChecked(mode == ViewPlan::Mode::DrawWall);
    if (mode == ViewPlan::Mode::Select) {
        LblPlanPrompt->hide();
        return;
    }
    LblPlanPrompt->setText(PlanCaptionText(
        mode == ViewPlan::Mode::SetScale ? PlanCaption::PromptScale : PlanCaption::PromptWall, language_));
    LblPlanPrompt->show();
}

void FrmSite::updateLegend() {
    GrpCoverage->showCoverage(model_->site().levelSet, view_->coverage(), language_);
}
