// The site window's menus and actions, and every caption in the language chosen.
#include "sitewindow/frmsite.h"

#include "i18n/plancaptions.h"
#include "i18n/reportcaptions.h"
#include "i18n/toolcaptions.h"
#include "sitewindow/coveragelegend.h"
#include "sitewindow/sitefiles.h"
#include "sitewindow/viewplan.h"
#include "winsys/named.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>

namespace {

// A tool's picture, from its @2x rendering too, so it is sharp at any scale.
QIcon planIcon(const QString& name) {
    // Each rendering that loads is added, and QIcon chooses among them by size; a missing file is
    // just skipped, so with neither file the icon stays null.
    QIcon icon;
    for (const QString& file : {name + QStringLiteral(".png"), name + QStringLiteral("@2x.png")})
        if (const QPixmap picture(QStringLiteral(":/pictures/") + file); !picture.isNull())
            icon.addPixmap(picture);
    return icon;
}

} // namespace

// Needs undo_, TblCameras, view_ and TlbPlan to exist already, as it wires actions into them.
// Every action is parented to the window and made without text; setCaptions gives the texts
// afterwards.
void FrmSite::createActions() {
    // The name passed becomes the action's object name through named(); a standard key sets all of
    // the platform's bindings for it, and UnknownKey leaves the action with no shortcut.
    auto action = [this](const char* name, QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
        auto* a = named(new QAction(this), name);
        if (key != QKeySequence::UnknownKey) a->setShortcuts(key);
        return a;
    };
    MnuSiteNew = action("MnuSiteNew", QKeySequence::New);
    MnuSiteOpen = action("MnuSiteOpen", QKeySequence::Open);
    MnuSiteSave = action("MnuSiteSave", QKeySequence::Save);
    MnuSiteSaveAs = action("MnuSiteSaveAs", QKeySequence::SaveAs);
    MnuSiteDetails = action("MnuSiteDetails");
    MnuSiteExportCsv = action("MnuSiteExportCsv");
    // Export has no standard key, so Ctrl+E is set as a plain sequence.
    MnuSiteExportCsv->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    MnuSiteExportPlan = action("MnuSiteExportPlan");
    MnuSiteExportReport = action("MnuSiteExportReport");
    MnuSitePrint = action("MnuSitePrint", QKeySequence::Print);
    MnuSiteClose = action("MnuSiteClose", QKeySequence::Close);
    MnuPlanImport = action("MnuPlanImport");
    // The tools' keys take Ctrl, as a plain key starts typing into the schedule:
    // M to measure a length for the scale, L to draw lines of wall.
    MnuPlanImport->setIcon(planIcon(QStringLiteral("planimport")));
    MnuPlanScale = action("MnuPlanScale");
    MnuPlanScale->setCheckable(true);
    MnuPlanScale->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    MnuPlanScale->setIcon(planIcon(QStringLiteral("planscale")));
    MnuPlanWall = action("MnuPlanWall");
    MnuPlanWall->setCheckable(true);
    MnuPlanWall->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    MnuPlanWall->setIcon(planIcon(QStringLiteral("planwall")));
    MnuPlanFit = action("MnuPlanFit");
    MnuPlanFit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    MnuPlanFit->setIcon(planIcon(QStringLiteral("planfit")));
    MnuPlanRemove = action("MnuPlanRemove");
    MnuSitePanel = action("MnuSitePanel");
    MnuSitePanel->setCheckable(true);
    MnuSitePanel->setChecked(true);
    // The undo stack makes these two actions and keeps them enabled only while there is a step to
    // undo or redo. Their text is replaced in setCaptions.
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
    // With a widget shortcut, Delete fires only while the widget holding the action has focus, so
    // the action is added to the schedule and to the plan view, the two places where Delete
    // removes cameras.
    TblCameras->addAction(MnuSiteDelete);
    view_->addAction(MnuSiteDelete);
    TlbPlan->addAction(MnuPlanImport);
    TlbPlan->addSeparator();
    TlbPlan->addActions({MnuPlanScale, MnuPlanWall});
    TlbPlan->addSeparator();
    TlbPlan->addAction(MnuPlanFit);
    // Each tool's button takes its action's name with the first three letters swapped, so
    // MnuPlanScale's button becomes BtnPlanScale. objectName() returns a copy, so the action keeps
    // its own name. Separators are skipped.
    for (QAction* tool : TlbPlan->actions())
        if (!tool->isSeparator())
            TlbPlan->widgetForAction(tool)->setObjectName(
                tool->objectName().replace(0, 3, QStringLiteral("Btn")));
    TlbPlan->updateGeometry();
    MnuSiteHelpTopic = action("MnuSiteHelpTopic", QKeySequence::HelpContents);
    // The topic is fixed; the receiver of helpRequested opens it.
    connect(MnuSiteHelpTopic, &QAction::triggered, this,
            [this] { emit helpRequested(QStringLiteral("site.htm")); });
}

// Must run after createActions, as it only places actions that already exist. Menus join the bar
// in the order made: File, Edit, View, Plan, settings, Help. Titles stay empty until setCaptions.
void FrmSite::createMenus() {
    // The menu and its menu action both get the name, so either one can be found by it.
    auto menu = [this](const char* name) {
        auto* m = named(new QMenu(this), name);
        m->menuAction()->setObjectName(QLatin1String(name));
        menuBar()->addMenu(m);
        return m;
    };
    MnuSiteFile = menu("MnuSiteFile");
    // The recent-files submenu hangs under File rather than on the bar; its entries are filled by
    // files_ at the end of setCaptions.
    MnuSiteRecent = named(new QMenu(MnuSiteFile), "MnuSiteRecent");
    MnuSiteRecent->menuAction()->setObjectName(QStringLiteral("MnuSiteRecent"));
    MnuSiteFile->addActions({MnuSiteNew, MnuSiteOpen});
    MnuSiteFile->addMenu(MnuSiteRecent);
    MnuSiteFile->addSeparator();
    MnuSiteFile->addActions({MnuSiteSave, MnuSiteSaveAs});
    MnuSiteFile->addSeparator();
    MnuSiteFile->addAction(MnuSiteDetails);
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
    MnuSiteView = menu("MnuSiteView");
    MnuSiteView->addAction(MnuSitePanel);
    MnuPlan = menu("MnuPlan");
    MnuPlan->addActions({MnuPlanImport, MnuPlanScale, MnuPlanWall});
    MnuPlan->addSeparator();
    MnuPlan->addAction(MnuPlanFit);
    MnuPlan->addSeparator();
    MnuPlan->addAction(MnuPlanRemove);
    MnuToolSettings = menu("MnuToolSettings");
    // Made with empty text; setCaptions names it like the rest.
    MnuLevelSets = named(MnuToolSettings->addAction(QString()), "MnuLevelSets");
    MnuSiteHelp = menu("MnuSiteHelp");
    MnuSiteHelp->addAction(MnuSiteHelpTopic);
}

// Can be called again on each change of language, so it undoes its own earlier connections before
// making new ones, and it redoes the column widths, the recent list and the title last.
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
    // Drops the lambdas of an earlier call, which hold the old language's caption; without this
    // each call would add one more handler and the last one run would win.
    disconnect(undo_, &QUndoStack::undoTextChanged, MnuSiteUndo, nullptr);
    disconnect(undo_, &QUndoStack::redoTextChanged, MnuSiteRedo, nullptr);
    // The action and caption are captured by value, so the lambda does not need the window.
    auto setUndo = [action = MnuSiteUndo, undo](const QString& text) {
        action->setText(text.isEmpty() ? undo : undo + QLatin1Char(' ') + text);
    };
    auto setRedo = [action = MnuSiteRedo, redo](const QString& text) {
        action->setText(text.isEmpty() ? redo : redo + QLatin1Char(' ') + text);
    };
    connect(undo_, &QUndoStack::undoTextChanged, MnuSiteUndo, setUndo);
    connect(undo_, &QUndoStack::redoTextChanged, MnuSiteRedo, setRedo);
    // The stack's signals fire only when its text changes, so the current text is applied once
    // here.
    setUndo(undo_->undoText());
    setRedo(undo_->redoText());
    TblCameras->setAccessibleName(caption(SiteCaption::AccCameras));
    LblSiteLevelSet->setText(ToolCaptionText(ToolCaption::LblLevelSet, language_));
    // The combo box's accessible name is derived from its label's text, so both follow the
    // language.
    CboSiteLevelSet->setAccessibleName(AccessibleText(LblSiteLevelSet->text()));
    auto plan = [this](PlanCaption c) { return PlanCaptionText(c, language_); };
    MnuSiteExportPlan->setText(plan(PlanCaption::MnuSiteExportPlan));
    MnuSiteExportReport->setText(plan(PlanCaption::MnuSiteExportReport));
    MnuSitePrint->setText(plan(PlanCaption::MnuSitePrint));
    MnuSiteDetails->setText(ReportCaptionText(ReportCaption::MnuSiteDetails, language_));
    MnuPlan->setTitle(plan(PlanCaption::MnuPlan));
    MnuPlanImport->setText(plan(PlanCaption::MnuPlanImport));
    MnuPlanScale->setText(plan(PlanCaption::MnuPlanScale));
    MnuPlanWall->setText(plan(PlanCaption::MnuPlanWall));
    MnuPlanFit->setText(plan(PlanCaption::MnuPlanFit));
    MnuPlanRemove->setText(plan(PlanCaption::MnuPlanRemove));
    // The tools' buttons name their keys, which their captions cannot show.
    for (QAction* tool : {MnuPlanImport, MnuPlanScale, MnuPlanWall, MnuPlanFit}) {
        // NativeText gives the key as the platform writes it, so macOS shows its own symbols.
        const QString key = tool->shortcut().toString(QKeySequence::NativeText);
        tool->setToolTip(key.isEmpty() ? tool->iconText()
                                       : tool->iconText() + QStringLiteral(" (") + key + QLatin1Char(')'));
    }
    TlbPlan->setWindowTitle(plan(PlanCaption::TlbPlan));
    TlbPlan->setAccessibleName(TlbPlan->windowTitle());
    MnuSiteView->setTitle(caption(SiteCaption::MnuSiteView));
    MnuSitePanel->setText(caption(SiteCaption::MnuSitePanel));
    GrpCoverage->setTitle(plan(PlanCaption::LegendTitle));
    // Run after the plan captions are set, so what these two show is redone in the language just
    // chosen.
    planModeChanged();
    updateLegend();
    MnuToolSettings->setTitle(ToolCaptionText(ToolCaption::MnuToolSettings, language_));
    MnuLevelSets->setText(ToolCaptionText(ToolCaption::MnuLevelSets, language_));
    MnuSiteHelp->setTitle(caption(SiteCaption::MnuSiteHelp));
    MnuSiteHelpTopic->setText(caption(SiteCaption::MnuSiteHelpTopic));
    // Captions change widths in the schedule, and widenOnly stays false so columns may shrink to
    // fit shorter text.
    fitColumns();
    files_->fillRecentMenu(MnuSiteRecent);
    // Kept last, after the recent list, so the title is built once every other caption is in
    // place.
    updateTitle();
}
