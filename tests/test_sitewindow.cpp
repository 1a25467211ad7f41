// The site window: its schedule shows the density window's own figures for
// the same camera, every edit undoes and redoes, unsaved changes are asked
// about and survive a crash, and the files opened last are remembered.
#include "sitetestfixture.h"

#include "core/numberformat.h"
#include "core/units.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "output/chmfile.h"
#include "output/helpwindow.h"
#include "output/htmlhelp.h"
#include "site/sitedocument.h"
#include "site/sitefile.h"
#include "site/sitemodel.h"
#include "sitewindow/frmsite.h"
#include "sitewindow/viewplan.h"
#include "tools/frmdensity.h"
#include "ui/toolwindows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>

namespace {

// The keys Alt reaches in a window that share a letter: its menu bar's titles
// with the captions of its buttons and labelled fields, then each menu's
// items among themselves. "S: Settings, Add to site".
QStringList sharedAccessKeys(QWidget* window) {
    QStringList shared;
    // Groups captions by the letter their '&' marks; a caption with no mnemonic gives an empty key
    // and is skipped. Each group of two or more adds one entry, the key followed by its captions.
    auto check = [&](const std::vector<QString>& captions) {
        QMap<QString, QStringList> byKey;
        for (const QString& caption : captions) {
            const QString key = QKeySequence::mnemonic(caption).toString();
            if (!key.isEmpty()) byKey[key].append(caption);
        }
        // QMap walks its keys in sorted order, so the report lists shared keys in key order rather
        // than in the order the captions were found.
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            if (it.value().size() > 1) shared.append(it.key() + QStringLiteral(": ") + it.value().join(", "));
    };
    std::vector<QString> windowWide;
    std::vector<QMenu*> menus;
    // A window without a menu bar stops the whole run through qFatal, rather than failing just
    // this check.
    auto* bar = window->findChild<QMenuBar*>();
    if (!bar) qFatal("no menu bar in %s", qPrintable(window->objectName()));
    // Menu titles are checked with the buttons and labelled fields because all of them answer Alt
    // and a letter from the same window. Each title's menu is queued to be checked on its own.
    for (QAction* title : bar->actions()) {
        windowWide.push_back(title->text());
        if (title->menu()) menus.push_back(title->menu());
    }
    // Only a label with a buddy takes part, since its mnemonic moves focus to that buddy.
    // isVisibleTo drops controls that would stay hidden while the window is shown.
    for (auto* label : window->findChildren<QLabel*>())
        if (label->buddy() && label->isVisibleTo(window)) windowWide.push_back(label->text());
    // Check boxes count here too, because they derive from QAbstractButton.
    for (auto* button : window->findChildren<QAbstractButton*>())
        if (button->isVisibleTo(window)) windowWide.push_back(button->text());
    check(windowWide);
    // The menus are handled as a stack, so submenus are visited depth first. Each menu's items are
    // checked only against each other, never against the window-wide captions.
    while (!menus.empty()) {
        QMenu* menu = menus.back();
        menus.pop_back();
        std::vector<QString> items;
        for (QAction* item : menu->actions()) {
            items.push_back(item->text());
            if (item->menu()) menus.push_back(item->menu());
        }
        check(items);
    }
    return shared;
}

// Every item of a window's menus as its help names it: "File > Save As…";
// a submenu by its own title, since its items are the user's files.
QStringList menuItems(QWidget* window) {
    // Keeps what comes before a tab, where a shortcut's text follows, and removes every '&'. "Save
    // &As…\tCtrl+Shift+S" becomes "Save As…".
    const auto plain = [](const QString& text) {
        return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    };
    QStringList items;
    // Only the menu bar's menus are walked. A submenu shows up once, under its own title as an
    // item of its parent, because the loop does not descend into it. Separators are skipped.
    for (QAction* title : window->findChild<QMenuBar*>()->actions()) {
        if (!title->menu()) continue;
        for (QAction* item : title->menu()->actions())
            if (!item->isSeparator())
                items << plain(title->text()) + QStringLiteral(" > ") + plain(item->text());
    }
    return items;
}

// The items a help page's table of menus names, from the first cell of each
// row: "Edit &gt; Undo, Edit &gt; Redo" names two.
QStringList helpMenuItems(const QByteArray& page) {
    const QString html = QString::fromUtf8(page);
    // The table runs from the element marked id="menus" to the first "</table>" after it. If
    // either is missing, the page names no items.
    const qsizetype from = html.indexOf(QLatin1String("id=\"menus\""));
    const qsizetype to = html.indexOf(QLatin1String("</table>"), from);
    if (from < 0 || to < 0) return {};
    // Static, so the pattern is compiled once. The lazy ".*?" stops at the first "</td>" of a row,
    // and DotMatchesEverything lets a cell span several lines. Only rows written exactly as
    // "<tr><td>" match.
    static const QRegularExpression firstCell(QStringLiteral("<tr><td>(.*?)</td>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    QStringList items;
    for (const QRegularExpressionMatch& row : firstCell.globalMatch(html.mid(from, to - from))) {
        // simplified() folds line breaks and runs of spaces into single spaces. Decoding "&gt;"
        // turns "Edit &gt; Undo" into "Edit > Undo", the form menuItems builds. A cell naming
        // several items is then split at ", ".
        const QString cell = row.captured(1).simplified().replace(QLatin1String("&gt;"), QLatin1String(">"));
        items << cell.split(QStringLiteral(", "));
    }
    return items;
}

// The same figure in both windows: the density window shows it with its unit.
bool sameFigure(const QString& density, const QString& site, const char* unit) {
    // A density text of "9.5 m" matches a site cell of "9.5" with unit "m". With an empty unit,
    // only exact equality or the site text followed by a single space can match.
    return density == site || density == site + QLatin1Char(' ') + QLatin1String(unit);
}

// What a recording box of the panel shows: a line edit's text, a list's
// entry, a check box's tick.
QString boxShows(QWidget* box) {
    // Lists and check boxes are tried first. Any other box is read as a QLineEdit.
    if (auto* list = qobject_cast<QComboBox*>(box)) return list->currentText();
    if (auto* check = qobject_cast<QCheckBox*>(box)) return check->isChecked() ? "checked" : "unchecked";
    return qobject_cast<QLineEdit*>(box)->text();
}

// Sets a box of the window as the user would: types into a line edit, picks
// a list's entry by index, clicks a check box.
void setBox(QWidget* window, const char* name, const QString& input) {
    QWidget* box = in<QWidget>(window, name);
    if (auto* list = qobject_cast<QComboBox*>(box)) {
        // The input is read as a list index; text that is not a number gives index 0. activated is
        // emitted by hand because setCurrentIndex alone emits only currentIndexChanged, while
        // activated is the signal a user's pick sends.
        list->setFocus();
        list->setCurrentIndex(input.toInt());
        emit list->activated(input.toInt());
    } else if (auto* check = qobject_cast<QCheckBox*>(box)) {
        // A click toggles the box, so the input is ignored. Setting the same check box twice
        // leaves it as it was.
        check->click();
    } else {
        type(window, name, input);
    }
}

} // namespace

// QtTest runs the private slots in the order they are declared here. Each X_data slot supplies the
// rows that its X slot runs once each.
class TestSiteWindow : public UiTest {
    Q_OBJECT

private slots:
    void theWindowNeverMakesWhatItsReaderRefuses();
    void theLevelSetListIsTheSetInUseHoweverItChanges();
    void anUnreadableRecoveryIsKeptAside();
    void figuresMatchTheDensityWindow_data();
    void figuresMatchTheDensityWindow();
    void captionsFollowTheLanguage_data();
    void captionsFollowTheLanguage();
    void everyEditUndoes();
    void siteDetailsAreOneStep();
    void aSiteKeepsItsOwnLevelSet();
    void unsavedChangesAreAskedAbout();
    void aBadFileKeepsTheOpenSite();
    void recoveryAfterACrash();
    void recentFilesAreRemembered();
    void aFileNamedAtTheStartOpens();
    void accessKeysAreDistinct_data();
    void accessKeysAreDistinct();
    void f1OpensTheSiteHelp_data();
    void f1OpensTheSiteHelp();
    void theHelpNamesEveryMenuItem_data();
    void theHelpNamesEveryMenuItem();
    void fileDialogsSayWhatTheyAreFor_data();
    void fileDialogsSayWhatTheyAreFor();
    void columnsShowWhatTheyHold_data();
    void columnsShowWhatTheyHold();
    void noCameraShowsNoValues();
    void aDataSheetAngleIsOneEdit();
    void theWindowComesBackWithinItsScreen();
    void thePlanTakesHalfTheWindowAtFirst();
    void theCameraPanelFoldsAwayAndStaysSo();
    void aRecordingEditReachesTheScheduleAndTotals_data();
    void aRecordingEditReachesTheScheduleAndTotals();
    void theRecorderIsOneStepAndSetsTheDisks_data();
    void theRecorderIsOneStepAndSetsTheDisks();
    void theTotalsFollowTheSite_data();
    void theTotalsFollowTheSite();
    void theCameraPanelScrollsDownNotSideways_data();
    void theCameraPanelScrollsDownNotSideways();
    // Last: once the main window has closed, no nested event loop runs in this process.
    void closingTheMainWindowSettlesTheSite();
};

// Resolution and format are indices into the density window's lists, not pixel counts. The other
// inputs are strings, typed as a user would type them. Empty strings for tilt and angle skip those
// boxes.
void TestSiteWindow::figuresMatchTheDensityWindow_data() {
    QTest::addColumn<bool>("imperial");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("focal");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("cameraHeight");
    QTest::addColumn<QString>("targetHeight");
    QTest::addColumn<QString>("tilt");  // empty: aimed
    QTest::addColumn<QString>("angle"); // the data sheet's; empty: none
    QTest::newRow("aimed") << false << 3 << 3 << "2.8"
                           << "8"
                           << "3"
                           << "1.6"
                           << ""
                           << "";
    // The same camera as "aimed", with a different format index and the data sheet's angle, so the
    // site's angle cell must hold "100".
    QTest::newRow("aimed, a data sheet's 100°") << false << 3 << 5 << "2.8"
                                                << "8"
                                                << "3"
                                                << "1.6"
                                                << ""
                                                << "100";
    QTest::newRow("typed tilt") << false << 3 << 3 << "2.8"
                                << "8"
                                << "3"
                                << "1.6"
                                << "30"
                                << "";
    // Camera and target at the same height, with no tilt typed.
    QTest::newRow("horizon in view") << false << 8 << 9 << "6"
                                     << "20"
                                     << "1.6"
                                     << "1.6"
                                     << ""
                                     << "";
    // The target stands higher than the camera, and a negative tilt is typed.
    QTest::newRow("looking up") << false << 5 << 5 << "4"
                                << "12"
                                << "1"
                                << "2.5"
                                << "-10"
                                << "";
    QTest::newRow("imperial aimed") << true << 5 << 5 << "12"
                                    << "60"
                                    << "12"
                                    << "5"
                                    << ""
                                    << "";
    // Imperial rows check that both windows show lengths and densities in the same system.
    QTest::newRow("imperial horizon") << true << 9 << 8 << "25"
                                      << "150"
                                      << "20"
                                      << "5"
                                      << "2"
                                      << "";
    QTest::newRow("imperial horizon, a data sheet's 30°") << true << 9 << 8 << "25"
                                                          << "150"
                                                          << "20"
                                                          << "5"
                                                          << "2"
                                                          << "30";
}

void TestSiteWindow::figuresMatchTheDensityWindow() {
    QFETCH(bool, imperial);
    QFETCH(int, resolution);
    QFETCH(int, format);
    QFETCH(QString, focal);
    QFETCH(QString, distance);
    QFETCH(QString, cameraHeight);
    QFETCH(QString, targetHeight);
    QFETCH(QString, tilt);
    QFETCH(QString, angle);
    SiteWindow w;
    // The unit system is chosen before the density window opens, so both windows start with the
    // same units.
    action(w, imperial ? "MnuImperial" : "MnuMetric")->trigger();
    action(w, "MnuDensity")->trigger();
    FrmDensity* d = w.tools->density();
    in<QCheckBox>(d, "ChkFollow")->setChecked(false);
    // Each list's index is set, then activated is emitted by hand as setBox does, so the window
    // reacts as it would to a pick.
    for (auto [name, index] : {std::pair{"CboResolution", resolution}, std::pair{"CboFormat", format}}) {
        auto* box = in<QComboBox>(d, name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    type(d, "TxtDensityFocal", focal);
    type(d, "TxtDensityDistance", distance);
    type(d, "TxtCameraHeight", cameraHeight);
    type(d, "TxtTargetHeight", targetHeight);
    if (!tilt.isEmpty()) type(d, "TxtTilt", tilt);
    if (!angle.isEmpty()) type(d, "TxtDataSheetHfov", angle);
    // With these inputs Add to site must be enabled. Its click opens the site window and adds a
    // single camera row.
    QVERIFY(in<QPushButton>(d, "BtnAddToSite")->isEnabled());
    in<QPushButton>(d, "BtnAddToSite")->click();
    // The site window is taken from the tools after the click, because it was the click that
    // opened it, not openSite.
    w.site = w.tools->site();
    QVERIFY(w.site && w.site->isVisible());
    QCOMPARE(w.model().rowCount(), 1);
    // Level index 4 is the same index used below for row 4 of the density window's levels table,
    // so FocalNeeded and the stretch are compared for one level.
    QVERIFY(w.model().setData(w.model().index(0, SiteModel::RequiredLevel), 4)); // Identify

    // The argument tells lengthUnit whether the units are metric, hence the negation of imperial.
    const char* length = Units::lengthUnit(!imperial);
    // On a mismatch the check fails with the column's header and both texts. An empty density text
    // fails even when the site cell is empty too.
    auto check = [&](const QString& density, int column, const char* unit) {
        const QString site = w.cell(0, column);
        QVERIFY2(
            !density.isEmpty() && sameFigure(density, site, unit),
            qPrintable(QStringLiteral("%1: density window \"%2\", site \"%3\"")
                           .arg(w.model().headerData(column, Qt::Horizontal).toString(), density, site)));
    };
    check(in<QLineEdit>(d, "TxtPixelDensity")->text(), SiteModel::PxPerMetre, Units::densityUnit(!imperial));
    check(in<QLabel>(d, "LblLevel")->text(), SiteModel::Level, "");
    // The cell shows exactly the angle typed, or nothing when no angle was typed.
    QCOMPARE(w.cell(0, SiteModel::DataSheetHfov), angle);
    QCOMPARE(w.cell(0, SiteModel::Focal), focal);
    // The density window appends a degree sign to the vertical angle; the site's cell has none.
    QCOMPARE(in<QLineEdit>(d, "TxtVerticalAngle")->text(), w.cell(0, SiteModel::Vfov) + QStringLiteral("°"));
    QCOMPARE(in<QLineEdit>(d, "TxtTilt")->text().toDouble(), w.cell(0, SiteModel::TiltInUse).toDouble());
    QCOMPARE(in<QLineEdit>(d, "TxtDensityDistance")->text().toDouble(),
             w.cell(0, SiteModel::Sight).toDouble());
    check(in<QLabel>(d, "LblBlindZone")->text(), SiteModel::BlindZone, length);
    check(in<QLabel>(d, "LblFarEdge")->text(), SiteModel::FarEdge, length);
    auto* levels = in<QTableWidget>(d, "TblLevels");
    // One reach column per level of the set, checked against column 2 of the levels table for each
    // row.
    for (int level = 0; level < Density::LevelCount; ++level)
        check(levels->item(level, 2)->text(), w.model().reachColumn(level), length);
    check(levels->item(4, 3)->text(), SiteModel::FocalNeeded, "mm");
    // The table tells where Identify ends along the ground; the schedule, where it starts and ends.
    const QString ground = levels->item(4, 4)->text();
    const QString stretch = w.cell(0, w.model().stretchColumn());
    if (ground == QStringLiteral("never met")) {
        QCOMPARE(stretch, ground);
    } else {
        // Words 2 to 3 of "up to 9.5 m (…)" give "9.5 m"; the first of those, "9.5", must end the
        // schedule's stretch cell.
        const QString end = ground.section(QLatin1Char(' '), 2, 3); // "up to 9.5 m (…)"
        QVERIFY2(stretch.endsWith(end.section(QLatin1Char(' '), 0, 0)), qPrintable(ground + " / " + stretch));
    }
    // Marking the stack clean also keeps the unsaved-changes question from blocking the test.
    w.site->undoStack()->setClean(); // nothing to ask about on the way out
}

void TestSiteWindow::captionsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    // One row per language, named by that language's name.
    for (int i = 0; i < LanguageCount; ++i)
        QTest::newRow(qPrintable(LanguageName(static_cast<Language>(i)))) << i;
}

void TestSiteWindow::captionsFollowTheLanguage() {
    QFETCH(int, language);
    const auto lang = static_cast<Language>(language);
    SiteWindow w;
    FrmSite* s = w.openSite();
    // The camera gives row 0, whose Level cell is checked below in the new language.
    w.menu("MnuSiteAddCamera");
    // Changed while the window is open, as when it was made.
    action(w, qPrintable("Mnu" + LanguageName(lang)))->trigger();
    QCOMPARE(action(w, "MnuSite")->text(), SiteCaptionText(SiteCaption::MnuSite, lang));
    QCOMPARE(in<QMenu>(s, "MnuSiteFile")->title(), SiteCaptionText(SiteCaption::MnuSiteFile, lang));
    QCOMPARE(s->findChild<QAction*>(QStringLiteral("MnuSiteExportCsv"))->text(),
             SiteCaptionText(SiteCaption::MnuSiteExportCsv, lang));
    QVERIFY(s->windowTitle().contains(SiteCaptionText(SiteCaption::FrmSite, lang)));
    QCOMPARE(w.model().headerData(SiteModel::Level, Qt::Horizontal).toString(),
             SiteCaptionText(SiteCaption::ColLevel, lang));
    // A camera just added shows the Observe level, in the language now in force.
    QCOMPARE(w.cell(0, SiteModel::Level), LevelName(Density::Level::Observe, lang));
    QCOMPARE(in<QLabel>(s, "LblCameraName")->text(), SiteCaptionText(SiteCaption::LblCameraName, lang));
    // Every control of the panel is named for screen readers, in the language in force.
    for (const char* name : {"TblCameras",       "TxtCameraName",   "CboResolution",
                             "CboFormat",        "TxtDensityFocal", "CboLensRange",
                             "CboRequiredLevel", "TxtCameraHeight", "TxtTargetHeight",
                             "ChkAim",           "TxtTilt",         "TxtTargetGround",
                             "TxtPan",           "TxtPosX",         "TxtPosY",
                             "TxtFps",           "CboCodec",        "ChkSmartCodec",
                             "CboScene",         "TxtHoursPerDay",  "TxtRecordedPercent",
                             "TxtRetentionDays", "TxtMeasuredMbps", "TxtDiskTb",
                             "CboRaid",          "TxtMaxFill",      "LblNetworkTypical",
                             "LblDisksHigh"})
        QVERIFY2(!in<QWidget>(s, name)->accessibleName().isEmpty(), name);
    // The accessible name is the caption passed through AccessibleText, not the raw caption text.
    QCOMPARE(in<QWidget>(s, "TxtPan")->accessibleName(),
             AccessibleText(SiteCaptionText(SiteCaption::LblPan, lang)));
    QCOMPARE(in<QWidget>(s, "TxtRetentionDays")->accessibleName(),
             AccessibleText(SiteCaptionText(SiteCaption::LblRetentionDays, lang)));
    QCOMPARE(in<QComboBox>(s, "CboScene")->itemText(0), SiteCaptionText(SiteCaption::SceneSimple, lang));
    QCOMPARE(in<QGroupBox>(s, "FraSiteTotals")->title(), SiteCaptionText(SiteCaption::FraSiteTotals, lang));
    QCOMPARE(in<QLabel>(s, "LblBandHigh")->text(), SiteCaptionText(SiteCaption::BandHigh, lang));
    // Its least size fits a 1366 x 768 screen with room for a title bar and a panel.
    const QSize least = s->minimumSizeHint().expandedTo(s->minimumSize());
    QVERIFY2(least.width() <= 1366 - 20 && least.height() <= 768 - 60,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    // Clean, so closing the window on teardown raises no question.
    s->undoStack()->setClean();
}

void TestSiteWindow::everyEditUndoes() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    QVERIFY(!s->isWindowModified());
    w.menu("MnuSiteAddCamera");
    QCOMPARE(w.model().rowCount(), 1);
    QVERIFY(s->isWindowModified());
    w.menu("MnuSiteDuplicate");
    QCOMPARE(w.model().rowCount(), 2);
    // A duplicate gets a name of its own, not a copy of the original's name.
    QVERIFY(w.cell(0, SiteModel::Name) != w.cell(1, SiteModel::Name));
    // A cell of the table, then a box of the panel: typing "45" is one step.
    QVERIFY(w.model().setData(w.model().index(1, SiteModel::Focal), 8.0));
    QCOMPARE(w.model().camera(1).focalMm, 8.0);
    auto* table = in<QTableView>(s, "TblCameras");
    table->selectRow(0);
    type(s, "TxtPan", QStringLiteral("45"));
    QCOMPARE(w.model().camera(0).panDeg, 45.0);
    // What no camera may take is refused, and told.
    auto* pan = in<QLineEdit>(s, "TxtPan");
    pan->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("400"));
    // The paste replaces the selected text through the clipboard. The box then shows "400", while
    // the camera keeps 45 and the message names the bound 360.
    QTest::keySequence(pan, QKeySequence::Paste);
    QCOMPARE(pan->text(), QStringLiteral("400"));
    QCOMPARE(w.model().camera(0).panDeg, 45.0);
    QVERIFY(in<QLabel>(s, "LblSiteMessage")->text().contains(QStringLiteral("360")));
    // A height of 5000 is refused by the model, and it adds no undo step.
    QVERIFY(!w.model().setData(w.model().index(1, SiteModel::CameraHeight), 5000.0));
    // Typing 45 again restores the box's text after the refused paste. The pan is already 45, so
    // the stack gets nothing new.
    type(s, "TxtPan", QStringLiteral("45"));
    table->selectRow(1);
    w.menu("MnuSiteDelete");
    QCOMPARE(w.model().rowCount(), 1);
    // A snapshot of the edited site, compared after every step has been redone.
    const Site::Document edited = w.model().site();

    QUndoStack* undo = s->undoStack();
    // Five steps: add, duplicate, focal 8, pan 45 and delete. The refused paste of 400, the
    // refused height and the repeated 45 add none.
    QCOMPARE(undo->count(), 5);
    // Undone in reverse order: the delete first, which brings back the second camera with its
    // focal of 8.
    undo->undo();
    QCOMPARE(w.model().rowCount(), 2);
    QCOMPARE(w.model().camera(1).focalMm, 8.0);
    undo->undo();
    QCOMPARE(w.model().camera(0).panDeg, 0.0);
    // The focal falls back to 2.8, the value the duplicate started with.
    undo->undo();
    QCOMPARE(w.model().camera(1).focalMm, 2.8);
    undo->undo();
    QCOMPARE(w.model().rowCount(), 1);
    // Back at the stack's first state, which was clean when the site was opened, so the window is
    // unmodified again.
    undo->undo();
    QCOMPARE(w.model().rowCount(), 0);
    QVERIFY(!s->isWindowModified());
    while (undo->canRedo())
        undo->redo();
    QVERIFY(w.model().site() == edited);

    // Saved, then changed and taken back: unmodified again.
    QTemporaryDir dir;
    // Saving marks the current state clean, and the window's title then starts with the file's
    // name.
    QVERIFY(s->saveTo(dir.filePath(QStringLiteral("a.pellora"))));
    QVERIFY(!s->isWindowModified());
    QVERIFY(s->windowTitle().startsWith(QStringLiteral("a.pellora")));
    w.menu("MnuSiteAddCamera");
    QVERIFY(s->isWindowModified());
    // Undoing back to the state last saved clears the modified mark, just as undoing back to the
    // opened state did.
    undo->undo();
    QVERIFY(!s->isWindowModified());
}

// The Site details dialog: a north no file may hold is refused in it and the
// dialog stays; what it is left with is one step, undone and redone whole,
// and a dialog cancelled or left as it was is none.
void TestSiteWindow::siteDetailsAreOneStep() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    // Counts each emission of detailsChanged, so the test can check the refused first OK emitted
    // nothing.
    QSignalSpy told(s->document(), &SiteDocument::detailsChanged);
    watchdog.expect(true);
    bool refused = false;
    // The answer first presses OK with a north of 400, which must leave the dialog open with its
    // problem line naming 360, then presses OK again with −45.5. The flag carries the first check
    // out, because a QCOMPARE failing inside the lambda only returns from the lambda.
    answerNextDialogWith([&refused](QWidget* dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("DlgSiteDetails"));
        type(dialog, "TxtSiteClient", QStringLiteral("Northgate Logistics"));
        in<QPlainTextEdit>(dialog, "TxtSiteAddress")->setPlainText(QStringLiteral("Unit 4\nLeeds"));
        type(dialog, "TxtSiteAuthor", QStringLiteral("J. Smith"));
        type(dialog, "TxtSiteRevision", QStringLiteral("B"));
        type(dialog, "TxtSiteNorth", QStringLiteral("400"));
        in<QPushButton>(dialog, "BtnSiteDetailsOk")->click();
        refused = dialog->isVisible() && in<QLabel>(dialog, "LblSiteDetailsProblem")->isVisible() &&
                  in<QLabel>(dialog, "LblSiteDetailsProblem")->text().contains(QStringLiteral("360"));
        type(dialog, "TxtSiteNorth", QStringLiteral("-45.5"));
        in<QPushButton>(dialog, "BtnSiteDetailsOk")->click();
    });
    w.menu("MnuSiteDetails");
    QVERIFY(refused);
    Site::Details wanted;
    wanted.client = QStringLiteral("Northgate Logistics");
    wanted.address = QStringLiteral("Unit 4\nLeeds");
    wanted.author = QStringLiteral("J. Smith");
    wanted.revision = QStringLiteral("B");
    wanted.northDeg = -45.5;
    QCOMPARE(s->document()->site().details, wanted);
    // A single emission, although OK was pressed twice: only the second press was taken.
    QCOMPARE(told.count(), 1);
    QVERIFY(s->isWindowModified());
    QUndoStack* undo = s->undoStack();
    // All five fields change in one step.
    QCOMPARE(undo->count(), 1);
    undo->undo();
    // Undo restores default-constructed details, the state of a site just opened.
    QCOMPARE(s->document()->site().details, Site::Details{});
    QVERIFY(!s->isWindowModified());
    undo->redo();
    QCOMPARE(s->document()->site().details, wanted);

    // A cancel, and then an OK with every field left as it was, add no step, so the count stays at
    // 1.
    answerNextDialog("BtnSiteDetailsCancel");
    w.menu("MnuSiteDetails");
    answerNextDialog("BtnSiteDetailsOk");
    w.menu("MnuSiteDetails");
    QCOMPARE(undo->count(), 1);
    QCOMPARE(s->document()->site().details, wanted);
    watchdog.expect(false);
    undo->setClean();
}

void TestSiteWindow::aSiteKeepsItsOwnLevelSet() {
    SiteWindow w;
    action(w, "MnuMetric")->trigger();
    FrmSite* s = w.openSite();
    w.menu("MnuSiteAddCamera");
    w.menu("MnuSiteAddCamera");
    // Two requirements are set, so the move to the other set can be traced for each of them.
    QVERIFY(w.model().setData(w.model().index(0, SiteModel::RequiredLevel), int(Density::Level::Identify)));
    QVERIFY(w.model().setData(w.model().index(1, SiteModel::RequiredLevel), int(Density::Level::Detect)));
    const Site::Document before = w.model().site();
    auto* sets = in<QComboBox>(s, "CboSiteLevelSet");
    // A site opened in metric units starts on the En2015 set.
    QCOMPARE(sets->currentText(), QString(LevelSets::En2015Name));
    const int index = sets->findText(LevelSets::Iec2025Name);
    sets->setCurrentIndex(index);
    // activated is emitted as a user's pick would emit it. The set-change slot below checks a
    // change made without it.
    emit sets->activated(index);
    // A requirement goes to the level asking at least as much: Identify
    // (250 px/m) to Characterise (250), Detect (25) to Outline (40).
    QCOMPARE(w.model().site().levelSet, LevelSets::iec2025());
    QCOMPARE(w.cell(0, SiteModel::RequiredLevel), QString("Characterise"));
    QCOMPARE(w.cell(1, SiteModel::RequiredLevel), QString("Outline"));
    // The 2025 set changes the schedule's columns: the stretch column sits seven past the first
    // reach column, and reach column 6 is headed for Scrutinise.
    QCOMPARE(w.model().stretchColumn() - SiteModel::FirstReach, 7);
    QCOMPARE(w.model().headerData(w.model().reachColumn(6), Qt::Horizontal).toString(),
             QString("Scrutinise up to (m)"));
    // The level met is the 2025 set's, from the same figures.
    const Site::Figures f = w.model().figures(0);
    // The level met is worked out again here from the camera's pixels per metre, which the
    // dereference takes as present.
    QCOMPARE(f.level, LevelSets::highestLevel(LevelSets::iec2025(), *f.pxPerMetre));
    // Saved with the site, and one step to undo.
    QTemporaryDir dir;
    QVERIFY(s->saveTo(dir.filePath("sets.pellora")));
    const auto saved = SiteFile::loadSite(dir.filePath("sets.pellora"));
    QCOMPARE(std::get<Site::Document>(saved).levelSet, LevelSets::iec2025());
    // One undo takes back both the set and the remapped requirements, and the list shows the old
    // set again.
    s->undoStack()->undo();
    QVERIFY(w.model().site().cameras == before.cameras);
    QCOMPARE(w.model().site().levelSet, before.levelSet);
    QCOMPARE(sets->currentText(), QString(LevelSets::En2015Name));
    s->undoStack()->setClean();
}

void TestSiteWindow::unsavedChangesAreAskedAbout() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    w.menu("MnuSiteAddCamera");
    watchdog.expect(true);
    // Cancel keeps the window, its site and the main window.
    answerNextDialog("BtnSiteCancel");
    // The Cancel answer is queued before close, which must leave the window shown with its single
    // camera.
    s->close();
    QVERIFY(s->isVisible());
    QCOMPARE(w.model().rowCount(), 1);
    // Saved through the question: the file holds the site.
    QTemporaryDir dir;
    // Saving first gives the site a file, so the Save answer writes there. The file must then hold
    // both cameras.
    QVERIFY(s->saveTo(dir.filePath(QStringLiteral("b.pellora"))));
    w.menu("MnuSiteDuplicate");
    answerNextDialog("BtnSiteSave");
    s->close();
    // After Save, the close goes ahead.
    QVERIFY(!s->isVisible());
    const auto saved = SiteFile::loadSite(dir.filePath(QStringLiteral("b.pellora")));
    QCOMPARE(std::get<Site::Document>(saved).cameras.size(), std::size_t(2));
    watchdog.expect(false);
    s->undoStack()->setClean();
}

void TestSiteWindow::accessKeysAreDistinct_data() {
    QTest::addColumn<QString>("language");
    // The six language items are named by their menu object names, as action() looks them up.
    for (const char* item :
         {"MnuEnglish", "MnuFrancais", "MnuEspanol", "MnuItaliano", "MnuDeutsch", "MnuPortuguese"})
        QTest::newRow(item) << item;
}

void TestSiteWindow::accessKeysAreDistinct() {
    QFETCH(QString, language);
    SiteWindow w;
    action(w, language.toLatin1().constData())->trigger();
    w.openSite();
    // The window is shown and given a camera, and the density window is opened, so both windows
    // are checked as a user would see them.
    w.site->showWindow();
    w.site->addCamera(Site::Camera{});
    action(w, "MnuDensity")->trigger();
    auto* density = w.tools->density();
    QVERIFY(density);
    // Each window is checked on its own. Any list of shared keys fails the row and is printed.
    const QStringList inSite = sharedAccessKeys(w.site);
    QVERIFY2(inSite.isEmpty(), qPrintable(inSite.join(QStringLiteral("; "))));
    const QStringList inDensity = sharedAccessKeys(density);
    QVERIFY2(inDensity.isEmpty(), qPrintable(inDensity.join(QStringLiteral("; "))));
}

void TestSiteWindow::f1OpensTheSiteHelp_data() {
    QTest::addColumn<QString>("language");
    // The German row expects the help in whatever language the state's HelpLanguage holds, as the
    // row's name says, English.
    QTest::newRow("English") << "MnuEnglish";
    QTest::newRow("Italian") << "MnuItaliano";
    QTest::newRow("German, English help") << "MnuDeutsch";
}

void TestSiteWindow::f1OpensTheSiteHelp() {
    QFETCH(QString, language);
    SiteWindow w;
    action(w, qPrintable(language))->trigger();
    FrmSite* s = w.openSite();
    // No viewer left from before: the one that shows was opened by the key.
    HelpWindow::destroyInstance();
    s->activateWindow();
    // The window must be active before F1, or the key would go elsewhere.
    QVERIFY(QTest::qWaitForWindowActive(s));
    QTest::keyClick(s, Qt::Key_F1);
    HelpWindow* help = HelpWindow::existingInstance();
    QVERIFY(help);
    // Loading may take up to 30 seconds. After it the viewer must be shown, with no error message,
    // on the site page of the file for the help language.
    QTRY_VERIFY_WITH_TIMEOUT(!help->isLoading(), 30000);
    QVERIFY(help->isVisible());
    QCOMPARE(help->filePath(), HelpFilePath(w.state.HelpLanguage));
    QCOMPARE(help->message(), QString());
    QCOMPARE(help->currentPage(), QString("site.htm"));
}

void TestSiteWindow::theHelpNamesEveryMenuItem_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English help") << "MnuEnglish";
    QTest::newRow("Italian help") << "MnuItaliano";
}

// The check runs both ways: each menu item must appear in the help's table, and each item in that
// table must be a menu item. Order and repeats are ignored.
void TestSiteWindow::theHelpNamesEveryMenuItem() {
    QFETCH(QString, language);
    SiteWindow w;
    action(w, qPrintable(language))->trigger();
    w.openSite();
    ChmFile file;
    // The help file's site page is read straight from the file; read gives an empty optional when
    // the page is missing.
    QVERIFY(file.open(HelpFilePath(w.state.HelpLanguage)));
    const auto page = file.read(QStringLiteral("site.htm"));
    QVERIFY(page);
    const QStringList inWindow = menuItems(w.site);
    const QStringList inHelp = helpMenuItems(*page);
    QStringList untold;
    for (const QString& item : inWindow)
        if (!inHelp.contains(item)) untold << item;
    QVERIFY2(untold.isEmpty(), qPrintable("not in the help's table: " + untold.join(QStringLiteral("; "))));
    QStringList gone;
    for (const QString& item : inHelp)
        if (!inWindow.contains(item)) gone << item;
    QVERIFY2(gone.isEmpty(),
             qPrintable("in the help's table, not in the menus: " + gone.join(QStringLiteral("; "))));
}

void TestSiteWindow::fileDialogsSayWhatTheyAreFor_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("title");
    // Titles are passed as int and cast back to SiteCaption in the test.
    QTest::newRow("open") << "MnuSiteOpen" << int(SiteCaption::DlgOpenSite);
    QTest::newRow("save as") << "MnuSiteSaveAs" << int(SiteCaption::DlgSaveSite);
    QTest::newRow("import plan") << "MnuPlanImport" << int(SiteCaption::DlgImportPlan);
    QTest::newRow("export CSV") << "MnuSiteExportCsv" << int(SiteCaption::DlgExportCsv);
    QTest::newRow("export plan") << "MnuSiteExportPlan" << int(SiteCaption::DlgExportPlan);
    QTest::newRow("export report") << "MnuSiteExportReport" << int(SiteCaption::DlgExportReport);
}

void TestSiteWindow::fileDialogsSayWhatTheyAreFor() {
    QFETCH(QString, item);
    QFETCH(int, title);
    SiteWindow w;
    // French is chosen so each dialog's title must come from the French captions.
    action(w, "MnuFrancais")->trigger();
    w.openSite();
    QString shown;
    watchdog.expect(true);
    // Whatever dialog shows next has its title recorded and is then closed unanswered.
    answerNextDialogWith([&shown](QWidget* dialog) {
        shown = dialog->windowTitle();
        dialog->close();
    });
    w.menu(qPrintable(item));
    watchdog.expect(false);
    QCOMPARE(shown, SiteCaptionText(static_cast<SiteCaption>(title), Language::Francais));
}

void TestSiteWindow::columnsShowWhatTheyHold_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    const QString name = QStringLiteral("Entrance gate, north side");
    const QString remark = QStringLiteral("Covers the loading dock and the yard gate");
    // The three ways a text can reach the schedule: from a file, from a camera added, or typed in
    // the panel.
    QTest::newRow("name, site opened") << "open" << int(SiteModel::Name) << name;
    QTest::newRow("remark, camera added") << "add" << int(SiteModel::Notes) << remark;
    QTest::newRow("name, typed") << "type" << int(SiteModel::Name) << name;
    // Six copies of the remark make text wider than the column's bound.
    QTest::newRow("a long remark, within bounds") << "add" << int(SiteModel::Notes) << remark.repeated(6);
}

void TestSiteWindow::columnsShowWhatTheyHold() {
    QFETCH(QString, how);
    QFETCH(int, column);
    QFETCH(QString, text);
    SiteWindow w;
    FrmSite* s = w.openSite();
    Site::Camera camera;
    if (column == SiteModel::Name)
        camera.name = text;
    else
        camera.notes = text;
    // The camera goes through a saved file. saveSite's result tests false on success, hence the
    // negation.
    if (how == "open") {
        QTemporaryDir dir;
        Site::Document site;
        site.cameras = {camera};
        const QString path = dir.filePath(QStringLiteral("long.pellora"));
        QVERIFY(!SiteFile::saveSite(site, path));
        QVERIFY(s->openFile(path));
    } else {
        s->addCamera(camera);
        // The camera is added already holding the text, then the same text is typed into the name
        // box.
        if (how == "type") type(s, "TxtCameraName", text);
    }
    QCOMPARE(w.cell(0, column), text);
    // The width the cell's text needs, as the view measures it.
    QAbstractItemView* table = in<QTableView>(s, "TblCameras");
    // The column must be wide enough for its text, up to a bound of 40 average character widths.
    // With a need of 900 and a bound of 320, only a width of exactly 320 passes.
    const int needed = table->sizeHintForColumn(column);
    const int width = in<QTableView>(s, "TblCameras")->columnWidth(column);
    const int bound = 40 * table->fontMetrics().averageCharWidth();
    QVERIFY2(width >= std::min(needed, bound), qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    QVERIFY2(width <= bound, qPrintable(QStringLiteral("%1 > %2").arg(width).arg(bound)));
}

void TestSiteWindow::noCameraShowsNoValues() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    Site::Camera camera;
    camera.name = QStringLiteral("Gate");
    camera.notes = QStringLiteral("North");
    // Every field gets a value other than its default, so any leftover shown without a selection
    // would be a real value.
    camera.requiredLevel = 3;
    camera.lensRangeMm = Lenses::VarifocalMm[0];
    camera.aim = false;
    camera.tiltDeg = 20;
    camera.hfovDeg = 95;
    s->addCamera(camera);
    auto* panel = in<QWidget>(s, "PnlCamera");
    QVERIFY(panel->isEnabled());
    QCOMPARE(in<QLineEdit>(s, "TxtCameraNotes")->text(), QString("North"));
    auto* table = in<QTableView>(s, "TblCameras");
    // Greyed with no camera, and so after a change of language and units too.
    const auto checkEmpty = [&](const char* when) {
        QVERIFY2(!panel->isEnabled(), when);
        for (auto* box : panel->findChildren<QLineEdit*>())
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName() + QLatin1Char(' ') + when));
        for (auto* box : panel->findChildren<QComboBox*>())
            QVERIFY2(box->currentText().isEmpty(), qPrintable(box->objectName() + QLatin1Char(' ') + when));
        for (auto* box : panel->findChildren<QCheckBox*>())
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName() + QLatin1Char(' ') + when));
        QVERIFY2(in<QLabel>(s, "LblSensorSize")->text().isEmpty(), when);
    };
    // With no selection, no camera is chosen.
    table->clearSelection();
    checkEmpty("unselected");
    // Language and units are changed after the panel has been emptied, so the panel must not fill
    // again when it is redrawn.
    action(w, "MnuFrancais")->trigger();
    action(w, "MnuImperial")->trigger();
    checkEmpty("after a change of language and units");
    // Chosen again, it shows every value.
    table->selectRow(0);
    QVERIFY(panel->isEnabled());
    QCOMPARE(in<QLineEdit>(s, "TxtCameraName")->text(), w.model().camera(0).name);
    QCOMPARE(in<QLineEdit>(s, "TxtCameraNotes")->text(), QString("North"));
    QCOMPARE(in<QComboBox>(s, "CboRequiredLevel")->currentIndex(), 4);
    QVERIFY(!in<QLabel>(s, "LblSensorSize")->text().isEmpty());
    QVERIFY(!in<QLineEdit>(s, "TxtTilt")->text().isEmpty());
}

// Typed in the panel or a cell, the data sheet's angle is an edit of its own
// that the figures follow; emptied, the lens counts again.
void TestSiteWindow::aDataSheetAngleIsOneEdit() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    s->addCamera(Site::Camera{}); // 1920 × 1080 on 1/3": 6·16/√337 = 5.2295 mm across
    const auto focalUsed = [&] { return w.cell(0, SiteModel::FocalUsed); };
    QCOMPARE(focalUsed(), QString("2.8"));
    auto* note = in<QLabel>(s, "LblFocalInUse");
    QVERIFY(!note->isVisibleTo(s));
    type(s, "TxtDataSheetHfov", QStringLiteral("90"));
    // The angle is stored as an optional, and the lens's focal stays 2.8; only the focal used
    // follows the angle.
    QCOMPARE(w.model().camera(0).hfovDeg, std::optional(90.0));
    QCOMPARE(w.model().camera(0).focalMm, 2.8);
    QCOMPARE(focalUsed(), QString("2.61")); // 5.2295 / (2 tan 45°)
    QCOMPARE(w.cell(0, SiteModel::Hfov), QString("90.0"));
    QVERIFY(note->isVisibleTo(s));
    QVERIFY(note->text().contains(QStringLiteral("2.61")));
    // Emptied, the lens counts again; out of its range, it is told and not taken.
    type(s, "TxtDataSheetHfov", QStringLiteral("0"));
    QVERIFY(!w.model().camera(0).hfovDeg);
    QVERIFY(in<QLabel>(s, "LblSiteMessage")->text().contains(QStringLiteral("179")));
    QCOMPARE(focalUsed(), QString("2.8"));
    QVERIFY(!note->isVisibleTo(s));
    // The schedule's cell: a number in range, or nothing.
    const QModelIndex cell = w.model().index(0, SiteModel::DataSheetHfov);
    // In the cell 0.5 is refused and 120 taken. An empty QVariant clears the angle.
    QVERIFY(!w.model().setData(cell, 0.5));
    QVERIFY(w.model().setData(cell, 120.0));
    QCOMPARE(w.model().camera(0).hfovDeg, std::optional(120.0));
    QVERIFY(w.model().setData(cell, QVariant()));
    QVERIFY(!w.model().camera(0).hfovDeg);
    s->undoStack()->setClean();
}

void TestSiteWindow::closingTheMainWindowSettlesTheSite() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    w.menu("MnuSiteAddCamera");
    watchdog.expect(true);
    // With Cancel the main window stays open and is not ending.
    answerNextDialog("BtnSiteCancel");
    w.main->close();
    QVERIFY(w.main->isVisible());
    QVERIFY(!w.main->isEnding());
    // Discarded: the program ends, with nothing left to recover.
    s->saveRecovery();
    QVERIFY(QFile::exists(FrmSite::recoveryPath()));
    answerNextDialog("BtnSiteDiscard");
    // With Discard the main window closes, the program ends and no recovery file is left.
    w.main->close();
    watchdog.expect(false);
    QVERIFY(w.main->isEnding());
    QVERIFY(!QFile::exists(FrmSite::recoveryPath()));
}

void TestSiteWindow::aBadFileKeepsTheOpenSite() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    w.menu("MnuSiteAddCamera");
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.pellora"));
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A file whose single camera is named Gate, which openFile must refuse. The message must name
    // both the file and that camera.
    f.write(R"({"format": "pellora-site", "version": 1, "name": "x", "cameras": [{"name": "Gate"}]})");
    f.close();
    watchdog.expect(true);
    QString shown;
    // openFile shows its message box modally and does not return until the box closes. A timer
    // owned by the window checks every 20 ms for the active modal box, records its text, closes it
    // and stops.
    auto* timer = new QTimer(s);
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, timer, [&shown, timer] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->close();
            timer->stop();
        }
    });
    timer->start();
    QVERIFY(!s->openFile(bad));
    watchdog.expect(false);
    QVERIFY2(shown.contains(QStringLiteral("bad.pellora")) && shown.contains(QStringLiteral("Gate")),
             qPrintable(shown));
    // The open site is untouched: still one camera and still modified.
    QCOMPARE(w.model().rowCount(), 1);
    QVERIFY(s->isWindowModified());
    s->undoStack()->setClean();
}

void TestSiteWindow::recoveryAfterACrash() {
    // Removes any recovery file left over, so only this run's file is seen.
    QFile::remove(FrmSite::recoveryPath());
    {
        SiteWindow w;
        FrmSite* s = w.openSite();
        w.menu("MnuSiteAddCamera");
        type(s, "TxtCameraName", QStringLiteral("Gate, north"));
        // The recovery file is written now, holding the camera named "Gate, north".
        s->saveRecovery();
        // While this run holds it, it is no crash's.
        QVERIFY(QFile::exists(FrmSite::recoveryPath()));
        QVERIFY(!FrmSite::recoveryPending());
        // The run ends without the question, as a kill or a crash ends it.
        delete s;
    }
    QVERIFY(FrmSite::recoveryPending());
    SiteWindow w;
    watchdog.expect(true);
    answerNextDialog("BtnSiteRecover");
    // An empty path with a pending recovery file raises the question, which the Recover answer
    // takes.
    w.tools->startSite(QString());
    watchdog.expect(false);
    FrmSite* s = w.tools->site();
    QVERIFY(s && s->isVisible());
    QCOMPARE(s->model()->rowCount(), 1);
    QCOMPARE(s->model()->camera(0).name, QStringLiteral("Gate, north"));
    // A recovered site counts as unsaved, not as a file opened.
    QVERIFY(s->isModified());
    QVERIFY(s->model()->site().extra.isEmpty());
    // resetClean leaves the stack with no clean state, so deleting the window below asks nothing
    // and the file is kept for the next start.
    s->undoStack()->resetClean();
    // Declined, it is gone.
    delete s;
    QVERIFY(FrmSite::recoveryPending());
    SiteWindow again;
    watchdog.expect(true);
    answerNextDialog("BtnSiteDiscard");
    // With Discard the recovery file is removed.
    again.tools->startSite(QString());
    watchdog.expect(false);
    QVERIFY(!QFile::exists(FrmSite::recoveryPath()));
}

void TestSiteWindow::aFileNamedAtTheStartOpens() {
    // As a file manager starts the program on a site: the site window opens with it.
    const QString example = QFINDTESTDATA("../docs/example.pellora");
    QVERIFY(!example.isEmpty());
    SiteWindow w;
    w.tools->startSite(QFileInfo(example).absoluteFilePath());
    FrmSite* s = w.tools->site();
    QVERIFY(s && s->isVisible());
    QCOMPARE(s->filePath(), QFileInfo(example).absoluteFilePath());
    // The example file holds five cameras, and opening it leaves the site unmodified.
    QCOMPARE(s->model()->rowCount(), 5);
    QVERIFY(!s->isModified());
    QVERIFY(s->windowTitle().startsWith("example.pellora"));
}

void TestSiteWindow::recentFilesAreRemembered() {
    QTemporaryDir dir;
    {
        SiteWindow w;
        FrmSite* s = w.openSite();
        w.menu("MnuSiteAddCamera");
        // Six saves under six names, each one recorded as a recent file.
        for (int i = 1; i <= 6; ++i)
            QVERIFY(s->saveTo(dir.filePath(QStringLiteral("site%1.pellora").arg(i))));
        // The settings are written before the window is destroyed, so the next window reads the
        // list.
        w.main->SaveSettings();
    }
    SiteWindow w;
    FrmSite* s = w.openSite();
    // The list keeps five entries, newest first: site6 first, site2 fifth, no sixth entry, and
    // site1 dropped.
    auto* latest = s->findChild<QAction*>(QStringLiteral("MnuSiteRecent1"));
    QVERIFY(latest && latest->text().endsWith(QStringLiteral("site6.pellora")));
    QVERIFY(s->findChild<QAction*>(QStringLiteral("MnuSiteRecent5"))
                ->text()
                .endsWith(QStringLiteral("site2.pellora")));
    QVERIFY(!s->findChild<QAction*>(QStringLiteral("MnuSiteRecent6")));
    // Choosing an entry opens its file, with the single camera saved in it.
    latest->trigger();
    QCOMPARE(s->filePath(), dir.filePath(QStringLiteral("site6.pellora")));
    QCOMPARE(s->model()->rowCount(), 1);
}

void TestSiteWindow::theWindowNeverMakesWhatItsReaderRefuses() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    // A file named past the length of a site's name gives the site a name it may hold.
    w.menu("MnuSiteAddCamera");
    QTemporaryDir dir;
    // 240 'n's plus the extension make a name longer than a site's name may be.
    const QString path = dir.filePath(QString(240, QLatin1Char('n')) + QStringLiteral(".pellora"));
    QVERIFY(s->saveTo(path));
    // The site's name is cut to exactly MaxNameChars, and the file reads back.
    QCOMPARE(w.model().site().name.size(), Site::MaxNameChars);
    QVERIFY(std::holds_alternative<Site::Document>(SiteFile::loadSite(path)));
    // At the most cameras a file holds, Add and Duplicate stop.
    Site::Document full;
    full.cameras.assign(SiteFile::MaxCameras, Site::Camera{});
    for (int i = 0; i < SiteFile::MaxCameras; ++i)
        full.cameras[std::size_t(i)].name = QString::number(i);
    // Setting the whole site puts the file's greatest number of cameras in at once.
    s->document()->setSite(full);
    in<QTableView>(s, "TblCameras")->selectRow(0);
    auto* add = s->findChild<QAction*>(QStringLiteral("MnuSiteAddCamera"));
    auto* duplicate = s->findChild<QAction*>(QStringLiteral("MnuSiteDuplicate"));
    QVERIFY(!add->isEnabled());
    QVERIFY(!duplicate->isEnabled());
    // Even a direct addCamera adds nothing while the site is full.
    s->addCamera(Site::Camera{});
    QCOMPARE(w.model().rowCount(), SiteFile::MaxCameras);
    // Deleting the selected row makes room, and both actions are enabled again.
    w.menu("MnuSiteDelete");
    QVERIFY(add->isEnabled());
    QVERIFY(duplicate->isEnabled());
    s->undoStack()->setClean();
}

void TestSiteWindow::theLevelSetListIsTheSetInUseHoweverItChanges() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    auto* list = in<QComboBox>(s, "CboSiteLevelSet");
    // The other set must be in the list and differ from the set shown.
    const int other = list->findText(LevelSets::iec2025().name);
    QVERIFY(other >= 0 && other != list->currentIndex());
    // Not a click nor a key: as an assistive technology or a script sets it.
    list->setCurrentIndex(other);
    QCOMPARE(w.model().site().levelSet, LevelSets::iec2025());
    // A change of index without activated is still a single step, and its undo puts the list back.
    QCOMPARE(s->undoStack()->count(), 1);
    s->undoStack()->undo();
    QCOMPARE(list->currentText(), LevelSets::en2015().name);
    s->undoStack()->setClean();
}

void TestSiteWindow::anUnreadableRecoveryIsKeptAside() {
    QFile::remove(FrmSite::recoveryPath());
    // The folder may not exist yet, and the file below needs it.
    QDir().mkpath(QFileInfo(FrmSite::recoveryPath()).absolutePath());
    {
        // The block closes the file before the window reads it.
        QFile junk(FrmSite::recoveryPath());
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("{ cut short by a crash");
    }
    SiteWindow w;
    FrmSite* s = w.openSite();
    watchdog.expect(true);
    QString told;
    // The next dialog's object name and text are recorded, the dialog taken as a QMessageBox, then
    // closed.
    answerNextDialogWith([&](QWidget* dialog) {
        told = dialog->objectName() + QLatin1Char(' ') + static_cast<QMessageBox*>(dialog)->text();
        dialog->close();
    });
    s->offerRecovery();
    watchdog.expect(false);
    QVERIFY2(told.startsWith(QStringLiteral("MsgSiteRecoveryKept")), qPrintable(told));
    // The unreadable file no longer sits at the recovery path. Exactly one copy matching
    // site-recovery-*.pellora sits beside it, and the message named that copy's native path.
    QVERIFY(!QFile::exists(FrmSite::recoveryPath()));
    const QFileInfoList kept = QFileInfo(FrmSite::recoveryPath())
                                   .dir()
                                   .entryInfoList({QStringLiteral("site-recovery-*.pellora")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QVERIFY(told.contains(QDir::toNativeSeparators(kept.front().absoluteFilePath())));
    QFile back(kept.front().absoluteFilePath());
    QVERIFY(back.open(QIODevice::ReadOnly));
    // The copy holds the same bytes as the unreadable file.
    QCOMPARE(back.readAll(), QByteArray("{ cut short by a crash"));
    // The copy is removed so the next run finds none.
    QFile::remove(kept.front().absoluteFilePath());
}

// Left on a larger screen, or at a smaller scale, the window comes back
// whole on the screen it opens on, as large as that screen allows.
void TestSiteWindow::theWindowComesBackWithinItsScreen() {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget larger;
    // Starting at the screen's centre and 300 by 200 pixels larger than it, the saved window runs
    // past the screen's right and bottom edges.
    larger.setGeometry(room.center().x(), room.center().y(), room.width() + 300, room.height() + 200);
    // The settings hold that saved geometry, base64-encoded, under the SITE section.
    WriteSettingsFile("[STARTUP]\nLanguage=English\n[SITE]\nGeometry=" + larger.saveGeometry().toBase64() +
                      "\n");
    SiteWindow w;
    FrmSite* s = w.openSite();
    s->showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    const QRect frame = s->frameGeometry();
    QVERIFY2(room.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(room.width())
                                                  .arg(room.height())));
    // The frame must lie within the screen's free area and fill it exactly.
    QCOMPARE(frame.size(), room.size());
}

// The plan gets half the window or more at first, and the schedule's side
// holds it to no width: the split can give the plan nearly all of it.
void TestSiteWindow::thePlanTakesHalfTheWindowAtFirst() {
    SiteWindow w;
    FrmSite* s = w.openSite();
    s->showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    s->addCamera(Site::Camera{}); // the panel full
    // The plan view's parent, the part that holds the plan, is what is measured.
    const QWidget* plan = s->planView()->parentWidget();
    // Twice the plan's width at least the window's width means half or more.
    QVERIFY2(2 * plan->width() >= s->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(plan->width()).arg(s->width())));
    auto* split = in<QSplitter>(s, "SplSitePlan");
    // The schedule's side needs less than a quarter of the window, so the split can give the plan
    // more than three quarters.
    QVERIFY(split->widget(0)->minimumSizeHint().width() < s->width() / 4);
    split->setSizes({0, split->width()});
    QVERIFY(plan->width() > s->width() * 3 / 4);
}

void TestSiteWindow::theCameraPanelFoldsAwayAndStaysSo() {
    {
        SiteWindow w;
        FrmSite* s = w.openSite();
        s->showWindow();
        auto* panel = in<QWidget>(s, "ScrSitePanel");
        QVERIFY(panel->isVisible());
        // The table's height before the panel folds, which must then grow.
        const int rows = in<QTableView>(s, "TblCameras")->height();
        w.menu("MnuSitePanel");
        QVERIFY(!panel->isVisible());
        QVERIFY(!s->findChild<QAction*>(QStringLiteral("MnuSitePanel"))->isChecked());
        // QTRY waits for the layout to give the table the panel's room.
        QTRY_VERIFY(in<QTableView>(s, "TblCameras")->height() > rows);
        // Only the window's own settings section is saved, so the next window opens with the panel
        // folded.
        QVERIFY(SaveSettingSections("Pellora", {s->settingsSection()}));
    }
    SiteWindow again;
    FrmSite* s = again.openSite();
    s->showWindow();
    QVERIFY(!in<QWidget>(s, "ScrSitePanel")->isVisible());
    QVERIFY(!s->findChild<QAction*>(QStringLiteral("MnuSitePanel"))->isChecked());
    // The menu item brings the panel back.
    again.menu("MnuSitePanel");
    QVERIFY(in<QWidget>(s, "ScrSitePanel")->isVisible());
}

// Each recording box of the panel sets its field of the camera, which the
// schedule's columns and the site's totals follow at once; one undo step
// takes all three back, and the panel with them.
void TestSiteWindow::aRecordingEditReachesTheScheduleAndTotals_data() {
    QTest::addColumn<QString>("box");
    // Typed text for line edits, an index for lists, an empty string for a check box.
    QTest::addColumn<QString>("input"); // typed, a list's index, or a click
    QTest::addColumn<int>("field");
    // The value the field must hold: a double for typed numbers, an int for list indices, a bool
    // for a check box.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("column"); // a figure of the schedule that follows
    QTest::addColumn<QString>("total");
    using F = Site::Field;
    using M = SiteModel;
    QTest::newRow("frame rate") << "TxtFps"
                                << "30" << int(F::Fps) << QVariant(30.0) << int(M::Mbps)
                                << "LblNetworkTypical";
    QTest::newRow("codec") << "CboCodec"
                           << "2" << int(F::Codec) << QVariant(2) << int(M::Mbps) << "LblNetworkHigh";
    QTest::newRow("smart codec") << "ChkSmartCodec"
                                 << "" << int(F::SmartCodec) << QVariant(true) << int(M::GbPerDay)
                                 << "LblPerDayTypical";
    QTest::newRow("scene") << "CboScene"
                           << "0" << int(F::Scene) << QVariant(0) << int(M::StorageKept) << "LblKeptLow";
    QTest::newRow("hours") << "TxtHoursPerDay"
                           << "12" << int(F::HoursPerDay) << QVariant(12.0) << int(M::GbPerDay)
                           << "LblPerDayHigh";
    QTest::newRow("share recorded") << "TxtRecordedPercent"
                                    << "25" << int(F::RecordedPercent) << QVariant(25.0)
                                    << int(M::StorageKept) << "LblKeptHigh";
    // A year of one camera's high estimate takes a fourth disk of 8 TB.
    QTest::newRow("retention") << "TxtRetentionDays"
                               << "365" << int(F::RetentionDays) << QVariant(365.0) << int(M::StorageKept)
                               << "LblDisksHigh";
    QTest::newRow("measured bitrate")
        << "TxtMeasuredMbps"
        << "4.5" << int(F::MeasuredMbps) << QVariant(4.5) << int(M::Mbps) << "LblMeasuredCount";
}

void TestSiteWindow::aRecordingEditReachesTheScheduleAndTotals() {
    QFETCH(QString, box);
    QFETCH(QString, input);
    QFETCH(int, field);
    QFETCH(QVariant, value);
    QFETCH(int, column);
    QFETCH(QString, total);
    SiteWindow w;
    FrmSite* s = w.openSite();
    s->addCamera(Site::Camera{});
    const Site::Camera before = w.model().camera(0);
    // The schedule's cell that shows the edited field, found from the field through columnOf.
    const QModelIndex cell = w.model().index(0, SiteModel::columnOf(Site::Field(field)));
    // Four texts: the field's cell shown with its check state, the column that follows it, the
    // totals label and the box itself.
    const auto shown = [&] {
        return QStringList{cell.data().toString() + cell.data(Qt::CheckStateRole).toString(),
                           w.cell(0, column), in<QLabel>(s, qPrintable(total))->text(),
                           boxShows(in<QWidget>(s, qPrintable(box)))};
    };
    const QStringList was = shown();
    setBox(s, qPrintable(box), input);
    QCOMPARE(Site::fieldValue(w.model().camera(0), Site::Field(field)), value);
    const QStringList now = shown();
    // The cell, the following column and the total must all change. The box is not checked, since
    // it shows what was entered.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(now[i] != was[i], qPrintable(QStringLiteral("%1 stayed %2").arg(i).arg(was[i])));
    QVERIFY(in<QLabel>(s, "LblSiteMessage")->text().isEmpty());
    QUndoStack* undo = s->undoStack();
    // Two steps: adding the camera and the edit.
    QCOMPARE(undo->count(), 2);
    undo->undo();
    // One undo returns the camera to its state just after it was added, and every text with it;
    // redo shows the edited texts again.
    QCOMPARE(w.model().camera(0), before);
    QCOMPARE(shown(), was);
    undo->redo();
    QCOMPARE(shown(), now);
    undo->setClean();
}

// The recorder's boxes: what they take is one step that the disks needed
// follow and undo takes back; a size or fill out of bounds is told and taken nowhere.
void TestSiteWindow::theRecorderIsOneStepAndSetsTheDisks_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("taken");
    QTest::newRow("disk size") << "TxtDiskTb"
                               << "2.5" << true;
    // The enum value is passed as the list's index, which setBox reads from the string.
    QTest::newRow("RAID 10") << "CboRaid" << QString::number(int(Recording::Raid::Raid10)) << true;
    QTest::newRow("no RAID") << "CboRaid" << QString::number(int(Recording::Raid::None)) << true;
    QTest::newRow("fill") << "TxtMaxFill"
                          << "50" << true;
    // Out of bounds: 0.05 TB for a disk and 101 for the fill.
    QTest::newRow("disk size under its bounds") << "TxtDiskTb"
                                                << "0.05" << false;
    QTest::newRow("fill over its bounds") << "TxtMaxFill"
                                          << "101" << false;
}

void TestSiteWindow::theRecorderIsOneStepAndSetsTheDisks() {
    QFETCH(QString, box);
    QFETCH(QString, input);
    QFETCH(bool, taken);
    SiteWindow w;
    FrmSite* s = w.openSite();
    Site::Camera camera;
    camera.retentionDays = 365; // storage enough for the disks to count
    Site::Document site;
    for (const char* name : {"North", "East", "South", "West"}) {
        camera.name = QLatin1String(name);
        site.cameras.push_back(camera);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recorder.pellora"));
    // Saved and opened so the four cameras come from a file and the stack starts clean. A refused
    // entry must then leave it at 0 steps.
    QVERIFY(!SiteFile::saveSite(site, path));
    QVERIFY(s->openFile(path));
    // The totals are worked out from the site itself. disksNeeded gives an optional, taken here as
    // present for both estimates.
    const Recording::Totals sums = Site::recordingTotals(site);
    const auto disks = [&](const Recording::Recorder& r) {
        return QStringList{QString::number(*Recording::disksNeeded(sums.storageGb.typical, r)),
                           QString::number(*Recording::disksNeeded(sums.storageGb.high, r))};
    };
    const auto shown = [&] {
        return QStringList{in<QLabel>(s, "LblDisksTypical")->text(), in<QLabel>(s, "LblDisksHigh")->text()};
    };
    const Recording::Recorder before = s->document()->site().recorder;
    QCOMPARE(shown(), disks(before));
    auto* message = in<QLabel>(s, "LblRecorderMessage");
    const QString boxBefore = boxShows(in<QWidget>(s, qPrintable(box)));
    setBox(s, qPrintable(box), input);
    QUndoStack* undo = s->undoStack();
    const Recording::Recorder after = s->document()->site().recorder;
    // Refused: the recorder is unchanged, no step is added, and the shown message contains "100".
    if (!taken) {
        QCOMPARE(after, before);
        QCOMPARE(undo->count(), 0);
        QVERIFY(message->isVisibleTo(s));
        QVERIFY2(message->text().contains(QStringLiteral("100")), qPrintable(message->text()));
        return;
    }
    QVERIFY(after != before);
    QVERIFY(!message->isVisibleTo(s));
    QCOMPARE(shown(), disks(after));
    // In every taken row the disks differ from those before the edit.
    QVERIFY(shown() != disks(before));
    QVERIFY(s->isWindowModified());
    QCOMPARE(undo->count(), 1);
    undo->undo();
    QCOMPARE(s->document()->site().recorder, before);
    QCOMPARE(shown(), disks(before));
    // Undo goes back to the opened, clean state, and the box shows what it showed before.
    QVERIFY(!s->isWindowModified());
    QCOMPARE(boxShows(in<QWidget>(s, qPrintable(box))), boxBefore);
    undo->redo();
    QCOMPARE(s->document()->site().recorder, after);
    // Saved with the site.
    QVERIFY(s->saveTo(path));
    QCOMPARE(std::get<Site::Document>(SiteFile::loadSite(path)).recorder, after);
}

// The totals are the sums of every camera's figures after whatever changed
// the cameras: added, duplicated, deleted, undone, another file, a new site.
void TestSiteWindow::theTotalsFollowTheSite_data() {
    // Steps are applied in order. "cameras" is the count expected afterwards and "measured" how
    // many of them carry a measured bitrate.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("cameras");
    QTest::addColumn<int>("measured");
    QTest::newRow("added") << "add" << 1 << 0;
    QTest::newRow("duplicated") << "add,duplicate" << 2 << 0;
    QTest::newRow("deleted") << "add,add,delete" << 1 << 0;
    QTest::newRow("deletion undone") << "add,add,delete,undo" << 2 << 0;
    QTest::newRow("addition undone") << "add,undo" << 0 << 0;
    QTest::newRow("addition redone") << "add,undo,redo" << 1 << 0;
    // Opening replaces the added camera with the file's three, one of them measured.
    QTest::newRow("opened") << "add,open" << 3 << 1;
    QTest::newRow("opened, then a camera deleted") << "open,delete" << 2 << 1;
    QTest::newRow("new site") << "add,add,new" << 0 << 0;
}

void TestSiteWindow::theTotalsFollowTheSite() {
    QFETCH(QString, steps);
    QFETCH(int, cameras);
    QFETCH(int, measured);
    // The measured bitrate given to the file's first camera, in Mbps.
    constexpr double MeasuredMbps = 5;
    SiteWindow w;
    FrmSite* s = w.openSite();
    s->showWindow();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("totals.pellora"));
    Site::Document site;
    for (const char* name : {"Gate", "Yard", "Dock"}) {
        site.cameras.emplace_back();
        site.cameras.back().name = QLatin1String(name);
    }
    site.cameras[0].measuredMbps = MeasuredMbps; // the first, which a deletion after opening keeps
    QVERIFY(!SiteFile::saveSite(site, path));
    for (const QString& step : steps.split(QLatin1Char(','))) {
        if (step == "add") w.menu("MnuSiteAddCamera");
        if (step == "duplicate") w.menu("MnuSiteDuplicate");
        if (step == "delete") {
            // The last row is deleted, so after an open the measured first camera stays.
            in<QTableView>(s, "TblCameras")->selectRow(w.model().rowCount() - 1);
            w.menu("MnuSiteDelete");
        }
        if (step == "undo") s->undoStack()->undo();
        if (step == "redo") s->undoStack()->redo();
        if (step == "open") {
            // Marked clean first, so opening or starting a new site asks no question.
            s->undoStack()->setClean();
            QVERIFY(s->openFile(path));
        }
        if (step == "new") {
            s->undoStack()->setClean();
            w.menu("MnuSiteNew");
        }
    }
    QCOMPARE(w.model().rowCount(), cameras);
    // Each camera on its own, added up here.
    const double typical = Site::recordingEstimate(Site::Camera{}).mbps.typical;
    const double sum = (cameras - measured) * typical + measured * MeasuredMbps;
    // The label must show the sum with one decimal, in the "##0.0" pattern.
    QCOMPARE(in<QLabel>(s, "LblNetworkTypical")->text(), NumberFormat::trimmed(sum, "##0.0"));
    // The caption is filled with the measured count, then the camera count.
    QCOMPARE(in<QLabel>(s, "LblMeasuredCount")->text(),
             SiteCaptionText(SiteCaption::TotalMeasured, Language::English).arg(measured).arg(cameras));
    s->undoStack()->setClean();
}

// Where the schedule's side is narrow, as on a small screen, the panel lays
// its groups out one under another and scrolls down: nothing of it lies out
// of sight sideways, in a language of short captions or of long ones.
void TestSiteWindow::theCameraPanelScrollsDownNotSideways_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("width");
    // Two languages times three widths give six rows.
    for (const char* language : {"MnuEnglish", "MnuDeutsch"})
        for (int width : {1229, 1400, 1900})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 px").arg(QLatin1String(language)).arg(width)))
                << language << width;
}

void TestSiteWindow::theCameraPanelScrollsDownNotSideways() {
    QFETCH(QString, language);
    QFETCH(int, width);
    SiteWindow w;
    action(w, qPrintable(language))->trigger();
    FrmSite* s = w.openSite();
    // The size is set before the window shows, and the camera fills the panel.
    s->resize(width, 690);
    s->showWindow();
    QVERIFY(QTest::qWaitForWindowExposed(s));
    s->addCamera(Site::Camera{});
    auto* area = in<QScrollArea>(s, "ScrSitePanel");
    // QTRY waits for the layout to settle. A maximum of 0 means the panel cannot scroll sideways.
    QTRY_COMPARE(area->horizontalScrollBar()->maximum(), 0);
    // The strip under the schedule neither.
    QCOMPARE(in<QScrollArea>(s, "PnlSiteTotals")->horizontalScrollBar()->maximum(), 0);
    s->undoStack()->setClean();
}

PELLORA_UI_TEST_MAIN(TestSiteWindow)
#include "test_sitewindow.moc"
