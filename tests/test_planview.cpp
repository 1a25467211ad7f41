// The plan beside the schedule: the drawing lies in the site's metres, the
// scale comes from two clicks and a length, cameras move and aim by dragging
// and nudge by the arrow keys, walls are drawn, moved and deleted, every one
// of these is one undo step, and the selection is one with the schedule's.
#include "sitetestfixture.h"

#include "site/sitefile.h"
#include "sitewindow/viewplan.h"
#include "winsys/numberfield.h"

#include <cmath>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QUndoStack>

namespace {

constexpr int PlanWidth = 400;
constexpr int PlanHeight = 300;
// A red spot on the white drawing, at this pixel, where no camera looks.
constexpr QPoint Spot{60, 280};

struct PlanSite : SiteWindow {
    QTemporaryDir dir;
    ViewPlan* view = nullptr;

    // A site of two cameras on a 400 x 300 drawing at 5 cm a pixel, its
    // lower left corner at the origin.
    FrmSite* open(bool withDrawing = true) {
        QImage drawing(PlanWidth, PlanHeight, QImage::Format_RGB32);
        drawing.fill(Qt::white);
        for (int dx = -4; dx <= 4; ++dx)
            for (int dy = -4; dy <= 4; ++dy)
                drawing.setPixel(Spot.x() + dx, Spot.y() + dy, qRgb(255, 0, 0));
        if (withDrawing) drawing.save(dir.filePath(QStringLiteral("floor.png")));
        Site::Document doc;
        Site::Plan plan;
        plan.image = QStringLiteral("floor.png");
        plan.metresPerPixel = 0.05;
        plan.originXPx = 0;
        plan.originYPx = PlanHeight;
        doc.floor().plan = plan;
        Site::Camera a;
        a.name = QStringLiteral("North");
        a.xM = 4;
        a.yM = 10;
        Site::Camera b = a;
        b.name = QStringLiteral("South");
        b.xM = 12;
        b.yM = 3;
        b.panDeg = 90;
        doc.cameras = {a, b};
        const QString path = dir.filePath(QStringLiteral("site.pellora"));
        if (SiteFile::saveSite(doc, path)) qFatal("could not write the test site");
        openSite();
        site->showWindow();
        site->openFile(path);
        view = site->planView();
        // The window laid out as a user first sees it.
        QCoreApplication::processEvents();
        view->fitPlan();
        return site;
    }
    QUndoStack& undo() const { return *site->undoStack(); }
    const Site::Camera& camera(int row) const { return model().camera(row); }
    QPoint at(Site::PointM m) const { return view->viewportPointOf(m); }
    void drag(QPoint from, QPoint to) const {
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(view->viewport(), from + (to - from) * step / 4);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    }
};

bool near(double a, double b, double tolerance = 1e-9) {
    return std::abs(a - b) <= tolerance;
}

bool near(Site::PointM a, Site::PointM b, double tolerance = 1e-6) {
    return near(a.x, b.x, tolerance) && near(a.y, b.y, tolerance);
}

Site::PointM operator+(Site::PointM a, Site::PointM b) {
    return {a.x + b.x, a.y + b.y};
}

Site::PointM operator-(Site::PointM a, Site::PointM b) {
    return {a.x - b.x, a.y - b.y};
}

QString shown(Site::PointM p) {
    return QStringLiteral("(%1, %2)").arg(p.x, 0, 'g', 12).arg(p.y, 0, 'g', 12);
}

} // namespace

class TestPlanView : public UiTest {
    Q_OBJECT

private slots:
    void theDrawingLiesInTheSitesMetres();
    void twoClicksAndALengthSetTheScale_data();
    void twoClicksAndALengthSetTheScale();
    void aScaleNoFileCanHoldIsRefused();
    void wallsChangeWhileOneIsSelected();
    void actingRightAfterADelete_data();
    void actingRightAfterADelete();
    void undoingAnImportDoesNotReadTheDrawingAgain();
    void theScaleBarIsAsLongAsItSays_data();
    void theScaleBarIsAsLongAsItSays();
    void draggingMovesAndAimsACamera();
    void arrowKeysNudge();
    void wallsAreDrawnMovedAndDeleted();
    void aWallCutsTheViewsAndTheirAreas();
    void theSelectionIsOneWithTheSchedule();
    void aMissingDrawingStillOpensTheSite();
    void aDraggedViewShowsAsAWholePaintDoes();
    void aDragMovesWhatIsUnderThePressByTheTravel_data();
    void aDragMovesWhatIsUnderThePressByTheTravel();
    void theViewStaysWhereTheUserLeftIt_data();
    void theViewStaysWhereTheUserLeftIt();
    void aCameraChosenOutsideTheViewIsBroughtIntoIt();
    void anItemDraggedToTheEdgeScrollsTheViewUnderThePointer();
    void theWallToolDrawsWallAfterWall();
    void shiftHoldsAStretchsAngle_data();
    void shiftHoldsAStretchsAngle();
    void aCornerJoinsAWallsEndWithinReach_data();
    void aCornerJoinsAWallsEndWithinReach();
    void theToolsKeysReachThePlanFromTheSchedule_data();
    void theToolsKeysReachThePlanFromTheSchedule();
    void theViewIsKeptWithTheSite();
    void anImportedDrawingIsShownWhole();
};

void TestPlanView::theDrawingLiesInTheSitesMetres() {
    PlanSite w;
    w.open();
    // The spot in the middle of the view, clear of the scale bar however small the view.
    w.view->showPlace({Spot.x() * 0.05, (PlanHeight - Spot.y()) * 0.05, w.view->pixelsPerMetre()});
    const QImage shown = w.view->viewport()->grab().toImage();
    auto colour = [&](Site::PointM m) {
        const QPoint p = w.at(m) * shown.devicePixelRatio();
        return QColor(shown.pixel(p));
    };
    // The spot's pixel is the point ((px - 0) * 0.05, (300 - py) * 0.05).
    const QColor spot = colour({Spot.x() * 0.05, (PlanHeight - Spot.y()) * 0.05});
    QVERIFY2(spot.red() > 200 && spot.green() < 80, qPrintable(spot.name()));
    const QColor beside = colour({Spot.x() * 0.05 - 1.0, (PlanHeight - Spot.y()) * 0.05});
    QCOMPARE(beside.green() > 200, true);
    // And the extent is the drawing's, in metres.
    const auto extent = w.view->planExtent();
    QVERIFY(extent);
    QCOMPARE(extent->left, 0.0);
    QCOMPARE(extent->bottom, 0.0);
    QCOMPARE(extent->right, 20.0);
    QCOMPARE(extent->top, 15.0);
}

void TestPlanView::twoClicksAndALengthSetTheScale_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("metres");
    QTest::newRow("metres") << true << "10" << 10.0;
    QTest::newRow("feet") << false << "50" << 15.24;
}

void TestPlanView::twoClicksAndALengthSetTheScale() {
    QFETCH(bool, metric);
    QFETCH(QString, typed);
    QFETCH(double, metres);
    PlanSite w;
    w.open();
    w.site->setUnits(metric);
    QSignalSpy measured(w.view, &ViewPlan::scaleMeasured);
    w.menu("MnuPlanScale");
    QCOMPARE(w.view->mode(), ViewPlan::Mode::SetScale);
    auto* hint = w.site->findChild<QLabel*>(QStringLiteral("LblPlanPrompt"));
    QVERIFY(hint->isVisible() && !hint->text().isEmpty());
    watchdog.expect(true);
    // A length of nothing is refused in the dialog, which stays up for another.
    bool refused = false;
    answerNextDialogWith([&](QWidget* dialog) {
        auto* length = dialog->findChild<NumberField*>(QStringLiteral("TxtScaleLength"));
        length->setText(QStringLiteral("0"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        refused =
            dialog->isVisible() && dialog->findChild<QLabel*>(QStringLiteral("LblScaleProblem"))->isVisible();
        length->setText(typed);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at({2, 2}));
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at({14, 2}));
    watchdog.expect(false);
    QVERIFY(refused);
    QCOMPARE(measured.count(), 1);
    QCOMPARE(w.view->mode(), ViewPlan::Mode::Select);
    QVERIFY(hint->text().isEmpty());
    const auto from = measured.at(0).at(0).value<Site::PointM>();
    const auto to = measured.at(0).at(1).value<Site::PointM>();
    // The two pixels now lie the length typed apart.
    const Site::Plan plan = *w.model().site().floor().plan;
    QVERIFY(near(std::hypot(to.x - from.x, to.y - from.y) * plan.metresPerPixel, metres));
    QCOMPARE(w.undo().count(), 1);
    w.undo().undo();
    QCOMPARE(w.model().site().floor().plan->metresPerPixel, 0.05);
}

void TestPlanView::aScaleNoFileCanHoldIsRefused() {
    PlanSite w;
    w.open();
    w.menu("MnuPlanScale");
    watchdog.expect(true);
    // Two clicks a pixel apart and 100 km typed: 100,000 m a pixel, past
    // what a site file holds (10,000 m a pixel), so the site could not be opened again.
    QString told;
    answerNextDialogWith([&](QWidget* dialog) {
        dialog->findChild<NumberField*>(QStringLiteral("TxtScaleLength"))->setText(QStringLiteral("100000"));
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        if (dialog->isVisible()) told = dialog->findChild<QLabel*>(QStringLiteral("LblScaleProblem"))->text();
        static_cast<QDialog*>(dialog)->reject();
    });
    const QPoint from = w.at({2, 2});
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, from + QPoint(1, 0));
    watchdog.expect(false);
    QVERIFY2(!told.isEmpty(), "the dialog took the length");
    QCOMPARE(w.model().site().floor().plan->metresPerPixel, 0.05);
    QCOMPARE(w.undo().count(), 0);
    // Straight to the window, the same scale is not taken either.
    w.site->setPlanScale({0, 0}, {1, 0}, 100000);
    QCOMPARE(w.model().site().floor().plan->metresPerPixel, 0.05);
}

// Walls deleted, drawn, undone and redone while one is selected: the walls
// and the selection stay what the site holds.
void TestPlanView::wallsChangeWhileOneIsSelected() {
    PlanSite w;
    w.open();
    auto drawWall = [&w](Site::PointM a, Site::PointM b) {
        w.menu("MnuPlanWall");
        QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at(a));
        QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at(b));
        QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, w.at(b));
        QTest::keyClick(w.view, Qt::Key_Escape);
    };
    auto pick = [&w](Site::PointM on) {
        QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at(on));
    };
    auto walls = [&w] { return w.model().site().floor().walls.size(); };
    drawWall({1, 1}, {8, 1});
    drawWall({1, 13}, {8, 13});
    QCOMPARE(walls(), std::size_t(2));
    pick({4.5, 1});
    QVERIFY(w.view->hasSelectedWalls());
    w.menu("MnuSiteDelete");
    QCOMPARE(walls(), std::size_t(1));
    QVERIFY(!w.view->hasSelectedWalls());
    // A new wall drawn while another is selected.
    pick({4.5, 13});
    QVERIFY(w.view->hasSelectedWalls());
    drawWall({15, 2}, {15, 12});
    QCOMPARE(walls(), std::size_t(2));
    // Undo and redo while one is selected.
    pick({4.5, 13});
    QVERIFY(w.view->hasSelectedWalls());
    w.undo().undo();
    QCOMPARE(walls(), std::size_t(1));
    pick({4.5, 13});
    w.undo().undo();
    QCOMPARE(walls(), std::size_t(2));
    w.undo().redo();
    w.undo().redo();
    QCOMPARE(walls(), std::size_t(2));
    QCOMPARE(w.model().site().floor().walls.back().front().x, w.view->metresAt(w.at({15, 2})).x);
}

// A delete rebuilds the scene's items; what comes next must reach the items
// that are left, and leave every change on the undo stack.
void TestPlanView::actingRightAfterADelete_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("drag the other camera") << QStringLiteral("drag");
    QTest::newRow("drag where the deleted one stood") << QStringLiteral("drag-gone");
    QTest::newRow("select the other in the schedule") << QStringLiteral("select");
    QTest::newRow("undo the delete, then select it") << QStringLiteral("undo-select");
}

void TestPlanView::actingRightAfterADelete() {
    QFETCH(QString, then);
    PlanSite w;
    w.open();
    const Site::Document opened = w.model().site();
    const Site::Camera gone = w.camera(0);
    w.view->setSelectedCameras({w.site->document()->idAt(0)});
    w.menu("MnuSiteDelete");
    QCOMPARE(w.model().rowCount(), 1);
    auto* table = w.site->findChild<QTableView*>(QStringLiteral("TblCameras"));
    QVERIFY(table);
    if (then == QLatin1String("drag")) {
        const Site::Camera before = w.camera(0);
        const QPoint from = w.at({before.xM, before.yM});
        w.drag(from, from + QPoint(40, 0));
        QVERIFY(w.camera(0).xM > before.xM);
        QVERIFY(near(w.camera(0).panDeg, before.panDeg)); // moved, not aimed
        QCOMPARE(w.undo().count(), 2);
    } else if (then == QLatin1String("drag-gone")) {
        const Site::Camera other = w.camera(0);
        const QPoint from = w.at({gone.xM, gone.yM});
        w.drag(from, from + QPoint(40, 25));
        QCOMPARE(w.camera(0), other);
        QCOMPARE(w.undo().count(), 1);
    } else if (then == QLatin1String("select")) {
        table->selectRow(0);
        QCOMPARE(w.view->selectedCameras(), std::vector<CameraId>{w.site->document()->idAt(0)});
    } else {
        w.undo().undo();
        QCOMPARE(w.model().rowCount(), 2);
        table->selectRow(0);
        QCOMPARE(w.view->selectedCameras(), std::vector<CameraId>{w.site->document()->idAt(0)});
        const QPoint from = w.at({gone.xM, gone.yM});
        w.drag(from, from + QPoint(0, 30));
        QVERIFY(w.camera(0).yM < gone.yM);
    }
    while (w.undo().canUndo())
        w.undo().undo();
    QCOMPARE(w.model().site(), opened);
}

void TestPlanView::undoingAnImportDoesNotReadTheDrawingAgain() {
    PlanSite w;
    w.open();
    const QImage first = w.view->planImage();
    QImage other(200, 100, QImage::Format_RGB32);
    other.fill(Qt::blue);
    const QString second = w.dir.filePath(QStringLiteral("second.png"));
    QVERIFY(other.save(second));
    QVERIFY(w.site->importPlan(second));
    QCOMPARE(w.view->planImage().size(), QSize(200, 100));
    // Both drawings gone from the disk: undo and redo still show them, and
    // no message says a drawing is missing.
    QVERIFY(QFile::remove(second));
    QVERIFY(QFile::remove(w.dir.filePath(QStringLiteral("floor.png"))));
    w.undo().undo();
    QCOMPARE(w.view->planImage(), first);
    w.undo().redo();
    QCOMPARE(w.view->planImage().size(), QSize(200, 100));
}

void TestPlanView::theScaleBarIsAsLongAsItSays_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<double>("unitM"); // a metre, or a foot
    QTest::newRow("metres") << true << 1.0;
    QTest::newRow("feet") << false << 0.3048;
}

// The bar is the longest round length that fits in a sixth of the view (60 px
// at the least). Zoomed so that a sixth is 15 units, it is 10 units long: two
// thirds of the sixth, a whole number of metres or feet at the plan's scale.
void TestPlanView::theScaleBarIsAsLongAsItSays() {
    QFETCH(bool, metric);
    QFETCH(double, unitM);
    PlanSite w;
    w.open();
    w.site->setUnits(metric);
    const double sixth = std::max(60.0, w.view->viewport()->width() / 6.0);
    const double pxPerMetre = sixth / (15 * unitM);
    w.view->setTransform(QTransform::fromScale(pxPerMetre, pxPerMetre));
    QCOMPARE(w.view->pixelsPerMetre(), pxPerMetre);
    const QImage shown = w.view->viewport()->grab().toImage();
    const double ratio = shown.devicePixelRatio();
    // The bar: the longest dark line along the foot of the view, square-capped 1 px past each end.
    int longest = 0;
    for (int y = int(shown.height() - 40 * ratio); y < shown.height(); ++y)
        for (int x = 0, run = 0; x < shown.width(); ++x) {
            run = qGray(shown.pixel(x, y)) < 80 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    const double bar = longest / ratio - 2;
    QVERIFY2(std::abs(bar - sixth * 2 / 3) <= 1.5,
             qPrintable(QStringLiteral("bar of %1 px, wanted %2").arg(bar).arg(sixth * 2 / 3)));
}

void TestPlanView::draggingMovesAndAimsACamera() {
    PlanSite w;
    w.open();
    const Site::Camera before = w.camera(0);
    // The symbol, dragged: the camera follows the pointer by as much as it moved.
    QPoint from = w.at({before.xM, before.yM});
    QPoint to = from + QPoint(60, -30);
    w.drag(from, to);
    const Site::PointM moved{before.xM + w.view->metresAt(to).x - w.view->metresAt(from).x,
                             before.yM + w.view->metresAt(to).y - w.view->metresAt(from).y};
    QVERIFY(near(w.camera(0).xM, moved.x, 1e-6));
    QVERIFY(near(w.camera(0).yM, moved.y, 1e-6));
    QVERIFY(w.camera(0).yM > before.yM);
    // The schedule shows it at once, and the whole drag is one step.
    // It shows the x the pointer moved it to, in the feet the main window
    // starts in (0.3048 m a foot), to the hundredth.
    QCOMPARE(w.cell(0, SiteModel::PosX), QString::number(moved.x / 0.3048, 'f', 2));
    QVERIFY(w.cell(0, SiteModel::PosX) != QStringLiteral("4"));
    QCOMPARE(w.undo().count(), 1);

    // The handle, dragged: the target moves as far as the pointer, and the pan points at it.
    const double padBefore = *w.model().figures(0).pxPerMetre;
    const Site::Camera placed = w.camera(0);
    const Site::PointM target = Site::targetOf(placed);
    from = w.at(target);
    to = w.at({placed.xM + 3, placed.yM - 4});
    w.drag(from, to);
    const Site::PointM aimed{target.x + w.view->metresAt(to).x - w.view->metresAt(from).x,
                             target.y + w.view->metresAt(to).y - w.view->metresAt(from).y};
    const double dx = aimed.x - placed.xM, dy = aimed.y - placed.yM;
    QVERIFY(near(w.camera(0).panDeg, std::atan2(dy, dx) * 180 / M_PI, 1e-6));
    QVERIFY(near(w.camera(0).targetGroundM, std::hypot(dx, dy), 1e-6));
    QVERIFY(*w.model().figures(0).pxPerMetre > padBefore); // nearer the target, denser
    QCOMPARE(w.undo().count(), 2);

    w.undo().undo();
    QCOMPARE(w.camera(0), placed);
    w.undo().undo();
    QCOMPARE(w.camera(0), before);
    QCOMPARE(w.camera(1).name, QStringLiteral("South"));
    w.undo().redo();
    QVERIFY(near(w.camera(0).xM, moved.x, 1e-6));
}

void TestPlanView::arrowKeysNudge() {
    PlanSite w;
    w.open();
    w.view->setSelectedCameras({w.site->document()->idAt(1)});
    w.view->setFocus();
    const Site::Camera before = w.camera(1);
    QTest::keyClick(w.view, Qt::Key_Right);
    QTest::keyClick(w.view, Qt::Key_Up);
    QTest::keyClick(w.view, Qt::Key_Up);
    QVERIFY(near(w.camera(1).xM, before.xM + 0.1));
    QVERIFY(near(w.camera(1).yM, before.yM + 0.2));
    QCOMPARE(w.undo().count(), 3);
    // A key held down repeats as one step.
    for (int i = 0; i < 5; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(w.view, &press);
    }
    QVERIFY(near(w.camera(1).xM, before.xM - 0.4));
    QCOMPARE(w.undo().count(), 4);
    w.undo().undo();
    QVERIFY(near(w.camera(1).xM, before.xM + 0.1));
    QCOMPARE(w.camera(0).xM, 4.0); // the other camera never moved
}

void TestPlanView::wallsAreDrawnMovedAndDeleted() {
    PlanSite w;
    w.open();
    const std::vector<Site::PointM> corners{{1, 1}, {8, 1}, {8, 6}};
    w.menu("MnuPlanWall");
    QCOMPARE(w.view->mode(), ViewPlan::Mode::DrawWall);
    std::vector<Site::PointM> clicked;
    for (const Site::PointM& c : corners) {
        QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at(c));
        clicked.push_back(w.view->metresAt(w.at(c)));
    }
    QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, w.at(corners.back()));
    // The tool stays on for the next wall until Esc.
    QCOMPARE(w.view->mode(), ViewPlan::Mode::DrawWall);
    QTest::keyClick(w.view, Qt::Key_Escape);
    QCOMPARE(w.view->mode(), ViewPlan::Mode::Select);
    QCOMPARE(w.model().site().floor().walls.size(), std::size_t(1));
    QCOMPARE(w.model().site().floor().walls.front(), clicked);
    QCOMPARE(w.undo().count(), 1);

    // Picked on its first stretch and dragged 40 pixels right.
    const QPoint middle = w.at({4.5, 1});
    w.drag(middle, middle + QPoint(40, 0));
    const double by = w.view->metresAt(middle + QPoint(40, 0)).x - w.view->metresAt(middle).x;
    QVERIFY(by > 0);
    for (std::size_t i = 0; i < clicked.size(); ++i) {
        QVERIFY(near(w.model().site().floor().walls.front()[i].x, clicked[i].x + by, 1e-6));
        QVERIFY(near(w.model().site().floor().walls.front()[i].y, clicked[i].y, 1e-6));
    }
    QCOMPARE(w.undo().count(), 2);
    // The areas, left for the drop while the wall moved, are those of where it lies.
    const Site::Coverage now =
        Site::coverageOf(w.view->footprints(), w.model().site().levelSet.levels.size(), w.view->planExtent());
    QCOMPARE(w.view->coverage().areaM2, now.areaM2);
    QVERIFY(w.view->hasSelectedWalls());
    w.menu("MnuSiteDelete");
    QVERIFY(w.model().site().floor().walls.empty());
    QCOMPARE(w.model().rowCount(), 2);
    w.undo().undo();
    w.undo().undo();
    QCOMPARE(w.model().site().floor().walls.front(), clicked);
    w.undo().undo();
    QVERIFY(w.model().site().floor().walls.empty());
}

void TestPlanView::aWallCutsTheViewsAndTheirAreas() {
    PlanSite w;
    w.open();
    auto total = [&] {
        double sum = 0;
        for (double a : w.view->coverage().areaM2)
            sum += a;
        return sum;
    };
    auto shown = [&] {
        QStringList texts;
        for (auto* label : w.site->findChildren<QLabel*>())
            if (label->objectName().startsWith(QLatin1String("LblCoverage")) &&
                label->objectName().endsWith(QLatin1String("_3")))
                texts.append(label->text());
        return texts;
    };
    const double open = total();
    // The legend follows once the window is idle.
    QCoreApplication::processEvents();
    const QStringList openShown = shown();
    QVERIFY(open > 0);
    // A wall across the north camera's view, 2 m in front of it, floor to ceiling.
    w.menu("MnuPlanWall");
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at({6, 5}));
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at({6, 15}));
    QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, w.at({6, 15}));
    QCOMPARE(w.model().site().floor().walls.size(), std::size_t(1));
    QVERIFY(total() < open);
    QTRY_VERIFY(shown() != openShown);
    // Behind the wall, on the camera's axis, the north camera sees nothing any more.
    for (const Site::Region& level : w.view->footprints()[0].levels)
        QVERIFY(!Site::covers(level, {9, 10}));
    w.undo().undo();
    QCOMPARE(total(), open);
    QTRY_COMPARE(shown(), openShown);
}

void TestPlanView::theSelectionIsOneWithTheSchedule() {
    PlanSite w;
    w.open();
    auto* table = in<QTableView>(w.site, "TblCameras");
    table->selectRow(1);
    QCOMPARE(w.view->selectedCameras(), std::vector<CameraId>{w.site->document()->idAt(1)});
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at({w.camera(0).xM, w.camera(0).yM}));
    QCOMPARE(w.view->selectedCameras(), std::vector<CameraId>{w.site->document()->idAt(0)});
    const auto rows = table->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.front().row(), 0);
    QCOMPARE(in<QLineEdit>(w.site, "TxtCameraName")->text(), QStringLiteral("North"));
    QCOMPARE(w.undo().count(), 0); // a click that moves nothing is no step
}

void TestPlanView::aMissingDrawingStillOpensTheSite() {
    PlanSite w;
    watchdog.expect(true);
    QString told;
    answerNextDialogWith([&](QWidget* box) {
        told = box->objectName();
        box->close();
    });
    w.open(false);
    watchdog.expect(false);
    QCOMPARE(told, QStringLiteral("MsgPlanOpen"));
    QCOMPARE(w.model().rowCount(), 2);
    QVERIFY(w.view->planImage().isNull());
    // The site keeps naming its drawing, so saving it loses nothing.
    QCOMPARE(w.model().site().floor().plan->image, w.dir.filePath(QStringLiteral("floor.png")));
    QVERIFY(!w.site->findChild<QAction*>(QStringLiteral("MnuPlanScale"))->isEnabled());
}

// Under a drag the views are painted again only where the camera was and is;
// what shows must be what painting them all anew shows: no trace left where
// it was, and where views overlap, the highest level once.
void TestPlanView::aDraggedViewShowsAsAWholePaintDoes() {
    PlanSite w;
    w.open();
    const CameraId id = w.site->document()->idAt(0);
    const Site::Camera start = w.camera(0);
    const int gesture = w.view->newGesture();
    w.view->viewport()->grab();
    w.view->beginDrag();
    // Across the south camera's view, a frame painted at each step.
    for (int step = 1; step <= 6; ++step) {
        w.view->moveCamera(id, {start.xM + step * 1.5, start.yM - step}, gesture);
        w.view->viewport()->grab();
    }
    const QImage dragged = w.view->viewport()->grab().toImage();
    w.view->endDrag();
    const QImage whole = w.view->viewport()->grab().toImage();
    QCOMPARE(dragged.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb a = dragged.pixel(x, y), b = whole.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                std::abs(qBlue(a) - qBlue(b)) > 2)
                ++differing;
        }
    QCOMPARE(differing, 0);
}

void TestPlanView::aDragMovesWhatIsUnderThePressByTheTravel_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QPoint>("offset"); // where the press falls, from the thing's own point
    QTest::newRow("a camera, off its centre") << "camera" << QPoint(3, -2);
    QTest::newRow("a camera's target, off its diamond's centre") << "target" << QPoint(-2, 2);
    QTest::newRow("a wall, beside its line") << "wall" << QPoint(0, 3);
    QTest::newRow("empty space: the view pans") << "empty" << QPoint();
}

// Nothing selected beforehand: what lies under the press moves by the
// pointer's travel, in metres, and nothing else moves, the view included.
void TestPlanView::aDragMovesWhatIsUnderThePressByTheTravel() {
    QFETCH(QString, what);
    QFETCH(QPoint, offset);
    PlanSite w;
    w.open();
    const Site::Wall wall{{2, 5.5}, {9, 5.5}};
    w.site->document()->setWalls({wall});
    w.view->setSelectedCameras({});
    const Site::Camera north = w.camera(0), south = w.camera(1);
    Site::PointM at{17, 1};
    if (what == QLatin1String("camera"))
        at = {north.xM, north.yM};
    else if (what == QLatin1String("target"))
        at = Site::targetOf(north);
    else if (what == QLatin1String("wall"))
        at = {7, 5.5};
    const QPoint from = w.at(at) + offset;
    const QPoint to = from + QPoint(37, -23);
    const Site::PointM travel = w.view->metresAt(to) - w.view->metresAt(from);
    const std::optional<Site::PlanView> view = w.view->place();
    const Site::PointM pressed = w.view->metresAt(from);
    w.drag(from, to);
    if (what == QLatin1String("empty")) {
        // The plan's point under the press is under the pointer now.
        QVERIFY2(near(w.view->metresAt(to), pressed, 1e-9), qPrintable(shown(w.view->metresAt(to))));
        QCOMPARE(w.view->pixelsPerMetre(), view->pxPerM);
        QCOMPARE(w.undo().count(), 0);
        return;
    }
    QCOMPARE(w.view->place(), view);
    QCOMPARE(w.undo().count(), 1);
    if (what == QLatin1String("camera")) {
        const Site::PointM moved{w.camera(0).xM, w.camera(0).yM};
        QVERIFY2(near(moved, Site::PointM{north.xM, north.yM} + travel), qPrintable(shown(moved)));
        QCOMPARE(w.camera(0).panDeg, north.panDeg);
    } else if (what == QLatin1String("target")) {
        QVERIFY2(near(Site::targetOf(w.camera(0)), Site::targetOf(north) + travel),
                 qPrintable(shown(Site::targetOf(w.camera(0)))));
        QCOMPARE(w.camera(0).xM, north.xM);
        QCOMPARE(w.camera(0).yM, north.yM);
    } else {
        const Site::Wall& moved = w.model().site().floor().walls.front();
        for (std::size_t i = 0; i < wall.size(); ++i)
            QVERIFY2(near(moved[i], wall[i] + travel), qPrintable(shown(moved[i])));
        QCOMPARE(w.camera(0), north);
    }
    QCOMPARE(w.camera(1), south);
}

void TestPlanView::theViewStaysWhereTheUserLeftIt_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("a camera added") << "add";
    QTest::newRow("a camera in view chosen in the schedule") << "choose";
    QTest::newRow("a camera edited in the schedule") << "edit";
    QTest::newRow("a move undone") << "undo";
    QTest::newRow("zoomed out, a camera moved past the scene's edge") << "grow";
}

void TestPlanView::theViewStaysWhereTheUserLeftIt() {
    QFETCH(QString, action);
    PlanSite w;
    w.open();
    if (action == QLatin1String("grow")) {
        // So far out that the whole scene is narrower than the view.
        w.view->showPlace({10, 7.5, 0.3});
        QVERIFY(w.view->scene()->sceneRect().width() * 0.3 < w.view->viewport()->width());
    }
    if (action == QLatin1String("undo"))
        w.view->moveCamera(w.site->document()->idAt(1), {13, 4}, w.view->newGesture());
    const std::optional<Site::PlanView> before = w.view->place();
    const QPoint mark = w.at({10, 7.5});
    auto* table = in<QTableView>(w.site, "TblCameras");
    if (action == QLatin1String("add")) {
        w.menu("MnuSiteAddCamera");
        QCOMPARE(w.model().rowCount(), 3);
    } else if (action == QLatin1String("choose")) {
        table->selectRow(1);
        QCOMPARE(w.view->selectedCameras(), std::vector<CameraId>{w.site->document()->idAt(1)});
    } else if (action == QLatin1String("edit")) {
        QVERIFY(w.model().setData(w.model().index(1, SiteModel::PosX), QStringLiteral("30"), Qt::EditRole));
        QCOMPARE(w.undo().count(), 1);
    } else if (action == QLatin1String("undo")) {
        w.undo().undo();
        QCOMPARE(w.camera(1).xM, 12.0);
    } else {
        w.view->moveCamera(w.site->document()->idAt(1), {900, -700}, w.view->newGesture());
        QCOMPARE(w.camera(1).xM, 900.0);
    }
    QCOMPARE(w.at({10, 7.5}), mark);
    QCOMPARE(w.view->place(), before);
}

void TestPlanView::aCameraChosenOutsideTheViewIsBroughtIntoIt() {
    PlanSite w;
    w.open();
    auto* table = in<QTableView>(w.site, "TblCameras");
    // Close in on the north camera: the south one lies far outside the view.
    w.view->showPlace({4, 10, 150});
    const QRect viewport = w.view->viewport()->rect();
    QVERIFY(!viewport.contains(w.at({w.camera(1).xM, w.camera(1).yM})));
    table->selectRow(1);
    QVERIFY(viewport.contains(w.at({w.camera(1).xM, w.camera(1).yM})));
    QCOMPARE(w.view->pixelsPerMetre(), 150.0);
}

// Dragged against the right edge, a camera takes the view along, step by
// step, and stays under the pointer; let go, the view stops.
void TestPlanView::anItemDraggedToTheEdgeScrollsTheViewUnderThePointer() {
    PlanSite w;
    w.open();
    const Site::Camera south = w.camera(1);
    const QPoint from = w.at({south.xM, south.yM}) + QPoint(2, 1);
    const Site::PointM grab = w.view->metresAt(from) - Site::PointM{south.xM, south.yM};
    QScrollBar* across = w.view->horizontalScrollBar();
    const int down = w.view->verticalScrollBar()->value();
    const int start = across->value();
    const QPoint edge(w.view->viewport()->width() - 3, from.y());
    QTest::mousePress(w.view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(w.view->viewport(), from + QPoint(10, 0));
    QTest::mouseMove(w.view->viewport(), edge);
    QTRY_VERIFY(across->value() >= start + 60);
    QTest::mouseRelease(w.view->viewport(), Qt::LeftButton, {}, edge);
    const Site::PointM under = w.view->metresAt(edge) - grab;
    QVERIFY2(near(Site::PointM{w.camera(1).xM, w.camera(1).yM}, under),
             qPrintable(shown({w.camera(1).xM, w.camera(1).yM}) + " under " + shown(under)));
    QCOMPARE(w.view->verticalScrollBar()->value(), down);
    // Let go, the plan stays where it is in the window, whatever the panes around it do.
    const QPoint inWindow = w.view->viewport()->mapTo(w.site, edge);
    const Site::PointM stopped = w.view->metresAt(edge);
    QTest::qWait(150);
    QVERIFY(near(w.view->metresAt(w.view->viewport()->mapFrom(w.site, inWindow)), stopped, 1e-9));
    QCOMPARE(w.undo().count(), 1);
}

// The tool stays on: Enter ends one wall, a double-click the next, and each
// click after starts another, until Esc.
void TestPlanView::theWallToolDrawsWallAfterWall() {
    PlanSite w;
    w.open();
    auto* tool = w.site->findChild<QAction*>(QStringLiteral("MnuPlanWall"));
    const std::optional<Site::PlanView> view = w.view->place();
    const QPoint corner = w.at({1, 1});
    w.menu("MnuPlanWall");
    QCoreApplication::processEvents(); // the window laid out anew, had anything moved
    // The hint shows in the status bar; the plan stays where it was.
    QVERIFY(!w.site->findChild<QLabel*>(QStringLiteral("LblPlanPrompt"))->text().isEmpty());
    QCOMPARE(w.at({1, 1}), corner);
    QCOMPARE(w.view->place(), view);
    const std::vector<std::vector<Site::PointM>> drawn{
        {{1, 1}, {6, 1}}, {{1, 5}, {6, 5}, {6, 9}}, {{9, 1}, {9, 12}}};
    std::vector<Site::Wall> clicked;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        clicked.emplace_back();
        for (const Site::PointM& corner : drawn[i]) {
            QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at(corner));
            clicked.back().push_back(w.view->metresAt(w.at(corner)));
        }
        if (i == 1)
            QTest::mouseDClick(w.view->viewport(), Qt::LeftButton, {}, w.at(drawn[i].back()));
        else
            QTest::keyClick(w.view, Qt::Key_Return);
        QCOMPARE(w.model().site().floor().walls.size(), i + 1);
        QCOMPARE(w.model().site().floor().walls.back(), clicked.back());
        QCOMPARE(w.view->mode(), ViewPlan::Mode::DrawWall);
        QVERIFY(tool->isChecked());
    }
    QCOMPARE(w.undo().count(), 3);
    QTest::keyClick(w.view, Qt::Key_Escape);
    QCOMPARE(w.view->mode(), ViewPlan::Mode::Select);
    QVERIFY(!tool->isChecked());
    QCOMPARE(w.model().site().floor().walls, clicked);
}

void TestPlanView::shiftHoldsAStretchsAngle_data() {
    QTest::addColumn<QPoint>("pointer"); // from the first corner, in pixels (down the screen)
    QTest::addColumn<double>("angle");   // the stretch held, counter-clockwise on the plan
    QTest::newRow("nearly level") << QPoint(70, -8) << 0.0;
    QTest::newRow("nearly at 45°") << QPoint(50, -42) << 45.0;
    QTest::newRow("nearly upright") << QPoint(6, -75) << 90.0;
    QTest::newRow("down and left") << QPoint(-55, 47) << -135.0;
}

// Held by Shift, a stretch runs at the angle nearest the pointer's, as far
// as the pointer reaches along it.
void TestPlanView::shiftHoldsAStretchsAngle() {
    QFETCH(QPoint, pointer);
    QFETCH(double, angle);
    PlanSite w;
    w.open();
    w.menu("MnuPlanWall");
    const QPoint first = w.at({7, 7});
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseMove(w.view->viewport(), first + pointer);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, Qt::ShiftModifier, first + pointer);
    QTest::keyClick(w.view, Qt::Key_Return);
    QCOMPARE(w.model().site().floor().walls.size(), std::size_t(1));
    const Site::Wall& wall = w.model().site().floor().walls.front();
    QCOMPARE(wall.size(), std::size_t(2));
    const Site::PointM a = wall[0], b = wall[1];
    QVERIFY(near(a, w.view->metresAt(first), 1e-12));
    const Site::PointM to = w.view->metresAt(first + pointer) - a;
    const double radians = angle * M_PI / 180;
    const double along = to.x * std::cos(radians) + to.y * std::sin(radians);
    QVERIFY2(near(b, a + Site::PointM{along * std::cos(radians), along * std::sin(radians)}, 1e-9),
             qPrintable(shown(b)));
    // Level and upright stretches are exactly so.
    if (angle == 0) QCOMPARE(b.y, a.y);
    if (angle == 90) QCOMPARE(b.x, a.x);
}

void TestPlanView::aCornerJoinsAWallsEndWithinReach_data() {
    QTest::addColumn<QPoint>("offset"); // the click, from the wall's end
    QTest::addColumn<bool>("joins");
    QTest::newRow("8 px right") << QPoint(8, 0) << true;
    QTest::newRow("8 px up") << QPoint(0, -8) << true;
    QTest::newRow("9 px right") << QPoint(9, 0) << false;
    QTest::newRow("8.5 px on the diagonal") << QPoint(6, 6) << false;
}

void TestPlanView::aCornerJoinsAWallsEndWithinReach() {
    QFETCH(QPoint, offset);
    QFETCH(bool, joins);
    PlanSite w;
    w.open();
    // The wall's end on a pixel, so the click's distance from it is exact.
    const QPoint end = w.at({10, 8});
    const Site::PointM endM = w.view->metresAt(end);
    w.site->document()->setWalls({{{3, 8}, endM}});
    w.menu("MnuPlanWall");
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, end + offset);
    QTest::mouseClick(w.view->viewport(), Qt::LeftButton, {}, w.at({16, 2}));
    QTest::keyClick(w.view, Qt::Key_Return);
    QCOMPARE(w.model().site().floor().walls.size(), std::size_t(2));
    const Site::PointM corner = w.model().site().floor().walls.back().front();
    const Site::PointM expected = joins ? endM : w.view->metresAt(end + offset);
    QVERIFY2(corner == expected, qPrintable(shown(corner)));
}

void TestPlanView::theToolsKeysReachThePlanFromTheSchedule_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mode");
    QTest::newRow("Ctrl+L draws walls") << int(Qt::Key_L) << int(ViewPlan::Mode::DrawWall);
    QTest::newRow("Ctrl+M sets the scale") << int(Qt::Key_M) << int(ViewPlan::Mode::SetScale);
}

// The schedule starts editing on any plain key; the tools' keys are not
// typed into it, and leave the plan ready for the tool.
void TestPlanView::theToolsKeysReachThePlanFromTheSchedule() {
    QFETCH(int, key);
    QFETCH(int, mode);
    PlanSite w;
    w.open();
    QVERIFY(QTest::qWaitForWindowActive(w.site));
    auto* table = in<QTableView>(w.site, "TblCameras");
    table->setFocus();
    table->setCurrentIndex(w.model().index(0, SiteModel::Name));
    QTest::keyClick(table, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(int(w.view->mode()), mode);
    QVERIFY(table->findChildren<QLineEdit*>().isEmpty()); // no cell editor opened
    QVERIFY(w.view->hasFocus());
    QCOMPARE(w.camera(0).name, QStringLiteral("North"));
}

// Where the plan looks goes into the file and comes back with it; moving
// the view asks for no save; a file without it opens fitted.
void TestPlanView::theViewIsKeptWithTheSite() {
    PlanSite w;
    w.open();
    const QString plain = w.dir.filePath(QStringLiteral("site.pellora"));
    // Opened anew, the 20 x 15 m drawing fills the view one way, centred.
    w.view->showPlace({-300, 200, 1});
    QVERIFY(w.site->openFile(plain));
    const QSizeF inside = QSizeF(w.view->viewport()->size()) - QSizeF(8, 8);
    const double fitted = std::min(inside.width() / 20, inside.height() / 15);
    QCOMPARE(w.view->place()->pxPerM, fitted);
    QVERIFY(near(Site::PointM{w.view->place()->centreXM, w.view->place()->centreYM}, {10, 7.5}, 1e-9));

    const Site::PlanView looked{6.25, 4.5, 40};
    w.view->showPlace(looked);
    QVERIFY(!w.site->isModified());
    const QString kept = w.dir.filePath(QStringLiteral("kept.pellora"));
    QVERIFY(w.site->saveTo(kept));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject view =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("view")).toObject();
    QCOMPARE(view.value(QStringLiteral("centreXM")).toDouble(), looked.centreXM);
    QCOMPARE(view.value(QStringLiteral("centreYM")).toDouble(), looked.centreYM);
    QCOMPARE(view.value(QStringLiteral("pxPerM")).toDouble(), looked.pxPerM);

    QVERIFY(w.site->openFile(plain));
    QCOMPARE(w.view->place()->pxPerM, fitted);
    QVERIFY(w.site->openFile(kept));
    QCOMPARE(w.view->place(), std::optional(looked));
}

// Over a site that had one, a new drawing shows whole, wherever the view looked.
void TestPlanView::anImportedDrawingIsShownWhole() {
    PlanSite w;
    w.open();
    w.view->showPlace({-50, 80, 300});
    QImage other(200, 100, QImage::Format_RGB32);
    other.fill(Qt::blue);
    const QString second = w.dir.filePath(QStringLiteral("second.png"));
    QVERIFY(other.save(second));
    QVERIFY(w.site->importPlan(second));
    // Imported where the old drawing was, at its scale: 10 x 5 m from the origin.
    const auto extent = w.view->planExtent();
    QVERIFY(extent);
    const QRect viewport = w.view->viewport()->rect();
    QVERIFY(viewport.contains(w.at({extent->left, extent->bottom})));
    QVERIFY(viewport.contains(w.at({extent->right, extent->top})));
    const QSizeF inside = QSizeF(viewport.size()) - QSizeF(8, 8);
    QCOMPARE(w.view->pixelsPerMetre(), std::min(inside.width() / (extent->right - extent->left),
                                                inside.height() / (extent->top - extent->bottom)));
}

PELLORA_UI_TEST_MAIN(TestPlanView)
#include "test_planview.moc"
