// The site window: a site of many cameras as a document. The schedule lists
// every camera with its inputs and figures; the panel under it edits the
// selected one; the File menu opens, saves and exports the site, the Edit
// menu adds, duplicates and deletes cameras, and every edit can be undone.
// While the site has unsaved changes it is also written every minute to a
// recovery file beside the settings, which the next start offers back after
// a crash. It follows the main window's language and units.
#pragma once

#include "i18n/languages.h"
#include "i18n/sitecaptions.h"
#include "site/sitecamera.h"
#include "sitewindow/plandrawings.h"
#include "winsys/settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSortFilterProxyModel;
class QScrollArea;
class QSplitter;
class QTableView;
class QToolBar;
class QUndoStack;
class PnlCamera;
class PnlSiteTotals;
class PlanReading;
class QGridLayout;
class QGroupBox;
class CoverageLegend;
class SiteDocument;
class SiteFiles;
class SiteModel;
class ViewPlan;

class FrmSite : public QMainWindow {
    Q_OBJECT

public:
    FrmSite(Language language, bool metric, QWidget* owner);
    ~FrmSite() override;

    void showWindow();
    void setLanguage(Language language);
    void setUnits(bool metric);

    // Where Add camera takes its camera from (the density window's); none: the defaults.
    void setCameraSource(std::function<std::optional<Site::Camera>()> source) {
        cameraSource_ = std::move(source);
    }

    // Adds a camera after the selection, named afresh, and selects it.
    void addCamera(Site::Camera camera);
    // Opens a file, keeping the open site (and telling why) when it cannot be read.
    bool openFile(const QString& path);
    bool saveTo(const QString& path);

    // Asks Save / Don't save / Cancel when there are unsaved changes;
    // false: the user cancelled, or the save failed.
    bool settleChanges();
    bool isModified() const;

    // The minute's save to the recovery file, when there are unsaved changes.
    void saveRecovery();
    // At the start: a recovery file that no running Pellora is writing is
    // offered back; taken, it opens as an unsaved site.
    static bool recoveryPending();
    void offerRecovery();
    static QString recoveryPath();

    void loadSettings();
    SettingsSection settingsSection() const;

    // The sets on offer changed (a user's own was made, changed or removed).
    void refreshLevelSets();

    SiteDocument* document() const { return document_; }
    SiteModel* model() const { return model_; }
    ViewPlan* planView() const { return view_; }
    // Takes a drawing for the site's plan, asking for a PDF's page; the
    // site keeps its plan (and says why) when the file is refused.
    bool importPlan(const QString& path, int pdfPage = 1, double pdfDpi = 150);
    // Scales the plan so the two pixels lie `metres` apart.
    void setPlanScale(Site::PointM fromPx, Site::PointM toPx, double metres);
    QUndoStack* undoStack() const { return undo_; }
    QString filePath() const;

signals:
    // The user asked to edit the level sets.
    void levelSetsRequested();
    // The user asked for help on this window: a topic of the help file ("site.htm").
    void helpRequested(const QString& topic);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createUi();
    void createActions();
    void createMenus();
    void createConnections();
    void setCaptions();
    void updateTitle();
    void updateActions();
    // The schedule's columns sized to what they show; widenOnly keeps a
    // column the user made wider.
    void fitColumn(int column, bool widenOnly);
    void fitColumns(bool widenOnly = false);
    QString caption(SiteCaption c) const;

    void newSite();
    void openChosen();
    bool save();
    bool saveAs();
    void importChosenPlan();
    void editDetails();
    void askScale(Site::PointM fromPx, Site::PointM toPx);
    void syncPlanImage(bool tell);
    bool takePlan(const QString& absolute, const PlanImage::Loaded& loaded);
    void tellPlanFault(const QString& message);
    void updateLegend();
    void planModeChanged();
    void duplicateSelected();
    void deleteSelected();
    void showSelected();
    std::vector<int> selectedRows() const;
    void selectRow(int row);
    void setDocument(Site::Document site, const QString& path);

    Language language_;
    bool metric_;
    QByteArray storedGeometry_;
    bool placed_ = false;
    bool planSplitRestored_ = false;
    bool siteSplitRestored_ = false;
    bool splitsSettled_ = false; // the splits given their first sizes
    std::function<std::optional<Site::Camera>()> cameraSource_;
    std::vector<LevelSets::LevelSet> offeredSets_; // the level set list's entries, in order
    std::vector<int> keptRows_;                    // the selection, across a change of the model's columns
    bool syncingSelection_ = false;
    PlanDrawings drawings_;
    PlanReading* reading_ = nullptr;
    bool fitWhenRead_ = false;

    SiteDocument* document_ = nullptr;
    SiteModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_ = nullptr;
    QUndoStack* undo_ = nullptr;
    SiteFiles* files_ = nullptr;

    QSplitter* SplSite = nullptr;
    QSplitter* SplSitePlan = nullptr;
    QScrollArea* ScrSitePanel = nullptr;
    ViewPlan* view_ = nullptr;
    QToolBar* TlbPlan = nullptr;
    QLabel* LblPlanPrompt = nullptr;
    QMenu* MnuSiteView = nullptr;
    QAction* MnuSitePanel = nullptr;
    CoverageLegend* GrpCoverage = nullptr;
    QMenu* MnuPlan = nullptr;
    QAction* MnuPlanImport = nullptr;
    QAction* MnuPlanScale = nullptr;
    QAction* MnuPlanWall = nullptr;
    QAction* MnuPlanFit = nullptr;
    QAction* MnuPlanRemove = nullptr;
    QAction* MnuSiteExportPlan = nullptr;
    QAction* MnuSiteExportReport = nullptr;
    QAction* MnuSitePrint = nullptr;
    QLabel* LblSiteLevelSet = nullptr;
    QComboBox* CboSiteLevelSet = nullptr;
    QMenu* MnuToolSettings = nullptr;
    QAction* MnuLevelSets = nullptr;
    QMenu* MnuSiteHelp = nullptr;
    QAction* MnuSiteHelpTopic = nullptr;
    QTableView* TblCameras = nullptr;
    PnlCamera* panel_ = nullptr;
    PnlSiteTotals* totals_ = nullptr;
    QMenu* MnuSiteFile = nullptr;
    QMenu* MnuSiteRecent = nullptr;
    QMenu* MnuSiteEdit = nullptr;
    QAction* MnuSiteNew = nullptr;
    QAction* MnuSiteOpen = nullptr;
    QAction* MnuSiteSave = nullptr;
    QAction* MnuSiteSaveAs = nullptr;
    QAction* MnuSiteExportCsv = nullptr;
    QAction* MnuSiteDetails = nullptr;
    QAction* MnuSiteClose = nullptr;
    QAction* MnuSiteUndo = nullptr;
    QAction* MnuSiteRedo = nullptr;
    QAction* MnuSiteAddCamera = nullptr;
    QAction* MnuSiteDuplicate = nullptr;
    QAction* MnuSiteDelete = nullptr;
};
