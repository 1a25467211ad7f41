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
#include <QKeyEvent>
#include <QLabel>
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
};

void TestPlanView::theDrawingLiesInTheSitesMetres() {
    PlanSite w;
    w.open();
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
    QVERIFY(w.site->findChild<QLabel*>(QStringLiteral("LblPlanPrompt"))->isVisible());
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

    // The handle, dragged: the pan points at the pointer, the target stands there.
    const double padBefore = *w.model().figures(0).pxPerMetre;
    const Site::Camera placed = w.camera(0);
    const double pan = placed.panDeg * M_PI / 180;
    from = w.at(
        {placed.xM + placed.targetGroundM * std::cos(pan), placed.yM + placed.targetGroundM * std::sin(pan)});
    to = w.at({placed.xM + 3, placed.yM - 4});
    w.drag(from, to);
    const Site::PointM aimed = w.view->metresAt(to);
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

PELLORA_UI_TEST_MAIN(TestPlanView)
#include "test_planview.moc"
