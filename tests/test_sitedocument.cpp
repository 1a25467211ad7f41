// The site document, its undo commands and the schedule model over it, with
// no window: cameras named by id through inserts and removals, one undo step
// per gesture, and cells that show each camera's own values in the units
// chosen. Expected figures are worked by hand.
#include "site/sitefile.h"
#include "site/sitemodel.h"
#include "siteedit/sitecommands.h"

#include <QSortFilterProxyModel>
#include <QtTest>

namespace {

// A camera whose line of sight is its distance along the ground: camera and
// target at the same height.
Site::Camera level(const QString& name, double groundM) {
    Site::Camera c;
    c.name = name;
    c.cameraHeightM = 1.6;
    c.targetHeightM = 1.6;
    c.aim = false;
    c.tiltDeg = 0;
    c.targetGroundM = groundM;
    return c;
}

Site::Document siteOf(std::initializer_list<std::pair<const char*, double>> cameras) {
    Site::Document site;
    for (const auto& [name, ground] : cameras)
        site.cameras.push_back(level(QString::fromLatin1(name), ground));
    return site;
}

QStringList names(const SiteDocument& document) {
    QStringList list;
    for (const Site::Camera& c : document.site().cameras)
        list << c.name;
    return list;
}

struct Fixture {
    SiteDocument document;
    SiteModel model{&document};
    QUndoStack undo;
    QString cell(int row, int column) const { return model.index(row, column).data().toString(); }
    Site::Camera withFocal(int row, double focal) const {
        Site::Camera c = document.cameraAt(row);
        c.focalMm = focal;
        return c;
    }
};

} // namespace

class TestSiteDocument : public QObject {
    Q_OBJECT

private slots:
    void idsStayWithTheirCameras();
    void editsMergeOnlyWithinOneGestureOfOneCamera_data();
    void editsMergeOnlyWithinOneGestureOfOneCamera();
    void removingSeveralTakesThoseAndUndoPutsThemBack();
    void rowsShowTheirOwnCamerasAfterAnInsert();
    void cellsShowEachInputInTheUnitsChosen_data();
    void cellsShowEachInputInTheUnitsChosen();
    void lengthsTypedInFeetAreStoredInMetres();
    void undoingALevelSetBringsBackTheRequiredLevels();
    void aGroupIsOneStepHoweverItsScopeEnds();
    void notesTravelThroughTheFileAndTheModel();
    void recordingColumnsSortByTheirFigures_data();
    void recordingColumnsSortByTheirFigures();
};

void TestSiteDocument::idsStayWithTheirCameras() {
    SiteDocument document;
    document.setSite(siteOf({{"A", 10}, {"B", 20}}));
    const CameraId a = document.idAt(0), b = document.idAt(1);
    QVERIFY(a != b);
    const CameraId c = document.newId();
    document.insertCameras(0, {{c, level(QStringLiteral("C"), 30)}});
    QCOMPARE(document.rowOf(a), 1);
    QCOMPARE(document.camera(b).name, QStringLiteral("B"));
    document.removeCameras({a});
    QVERIFY(!document.contains(a));
    QCOMPARE(document.rowOf(b), 1);
    // A site opened afresh never reuses an id, so nothing held from before reaches it.
    document.setSite(siteOf({{"D", 10}, {"E", 20}, {"F", 30}}));
    for (CameraId id : {a, b, c})
        QVERIFY(!document.contains(id));
}

void TestSiteDocument::editsMergeOnlyWithinOneGestureOfOneCamera_data() {
    QTest::addColumn<int>("secondRow");
    QTest::addColumn<int>("firstGesture");
    QTest::addColumn<int>("secondGesture");
    QTest::addColumn<int>("steps");
    QTest::newRow("one box, one gesture") << 0 << 7 << 7 << 1;
    QTest::newRow("two table edits of one cell") << 0 << 0 << 0 << 2;
    QTest::newRow("the same box, typed into again") << 0 << 7 << 8 << 2;
    QTest::newRow("the same column of two cameras") << 1 << 7 << 7 << 2;
}

void TestSiteDocument::editsMergeOnlyWithinOneGestureOfOneCamera() {
    QFETCH(int, secondRow);
    QFETCH(int, firstGesture);
    QFETCH(int, secondGesture);
    QFETCH(int, steps);
    Fixture f;
    f.document.setSite(siteOf({{"A", 10}, {"B", 20}}));
    const Site::Document opened = f.document.site();
    f.undo.push(new SetCameraCommand(f.document, f.document.idAt(0), f.withFocal(0, 4), Site::Field::Focal,
                                     QStringLiteral("focal"), firstGesture));
    f.undo.push(new SetCameraCommand(f.document, f.document.idAt(secondRow), f.withFocal(secondRow, 6),
                                     Site::Field::Focal, QStringLiteral("focal"), secondGesture));
    QCOMPARE(f.undo.count(), steps);
    f.undo.undo();
    // One step back leaves the first edit, unless both were one gesture.
    if (steps == 2) {
        QCOMPARE(f.document.cameraAt(0).focalMm, 4.0);
        QCOMPARE(f.document.cameraAt(1).focalMm, 2.8);
        f.undo.undo();
    }
    QCOMPARE(f.document.site(), opened);
    while (f.undo.canRedo())
        f.undo.redo();
    QCOMPARE(f.document.cameraAt(secondRow).focalMm, 6.0);
    QCOMPARE(f.document.cameraAt(secondRow == 0 ? 1 : 0).focalMm, secondRow == 0 ? 2.8 : 4.0);
}

void TestSiteDocument::removingSeveralTakesThoseAndUndoPutsThemBack() {
    Fixture f;
    f.document.setSite(siteOf({{"A", 10}, {"B", 20}, {"C", 30}, {"D", 40}, {"E", 50}}));
    const Site::Document opened = f.document.site();
    const CameraId b = f.document.idAt(1), d = f.document.idAt(3), e = f.document.idAt(4);
    f.undo.push(new RemoveCamerasCommand(f.document, {e, b, d}, QStringLiteral("delete")));
    QCOMPARE(names(f.document), (QStringList{"A", "C"}));
    QCOMPARE(f.model.rowCount(), 2);
    QCOMPARE(f.cell(1, SiteModel::Name), QStringLiteral("C"));
    f.undo.undo();
    QCOMPARE(f.document.site(), opened);
    QCOMPARE(f.document.rowOf(d), 3); // back with its id, where it stood
    f.undo.redo();
    QCOMPARE(names(f.document), (QStringList{"A", "C"}));
}

void TestSiteDocument::rowsShowTheirOwnCamerasAfterAnInsert() {
    Fixture f;
    f.document.setSite(siteOf({{"A", 10}, {"B", 20}, {"C", 30}}));
    f.undo.push(
        new InsertCamerasCommand(f.document, 1, {level(QStringLiteral("N"), 15)}, QStringLiteral("add")));
    // Level cameras: the line of sight is the distance along the ground.
    const QStringList sights{"10.00", "15.00", "20.00", "30.00"};
    for (int row = 0; row < 4; ++row)
        QCOMPARE(f.cell(row, SiteModel::Sight), sights[row]);
    // An edit of the camera after the new one reaches it, not its neighbour.
    Site::Camera b = f.document.cameraAt(2);
    b.targetGroundM = 25;
    f.undo.push(new SetCameraCommand(f.document, f.document.idAt(2), b, Site::Field::TargetGround,
                                     QStringLiteral("ground")));
    QCOMPARE(f.cell(2, SiteModel::Sight), QStringLiteral("25.00"));
    QCOMPARE(f.cell(1, SiteModel::Sight), QStringLiteral("15.00"));
    f.undo.undo();
    f.undo.undo();
    QCOMPARE(f.cell(1, SiteModel::Sight), QStringLiteral("20.00"));
}

void TestSiteDocument::cellsShowEachInputInTheUnitsChosen_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // x 1.5 m, y 3.048 m (10 ft), camera 6.096 m (20 ft) up, target 1.6 m;
    // inputs are shown without trailing zeros.
    QTest::newRow("x") << true << int(SiteModel::PosX) << "1.5";
    QTest::newRow("y") << true << int(SiteModel::PosY) << "3.05";
    QTest::newRow("y in feet") << false << int(SiteModel::PosY) << "10";
    QTest::newRow("camera height in feet") << false << int(SiteModel::CameraHeight) << "20";
    QTest::newRow("target height") << true << int(SiteModel::TargetHeight) << "1.6";
    QTest::newRow("pan, in degrees either way") << false << int(SiteModel::Pan) << "33.3";
    QTest::newRow("notes") << true << int(SiteModel::Notes) << "by the gate";
}

void TestSiteDocument::cellsShowEachInputInTheUnitsChosen() {
    QFETCH(bool, metric);
    QFETCH(int, column);
    QFETCH(QString, text);
    Fixture f;
    Site::Document site;
    Site::Camera c;
    c.name = QStringLiteral("A");
    c.xM = 1.5;
    c.yM = 3.048;
    c.cameraHeightM = 6.096;
    c.panDeg = 33.3;
    c.notes = QStringLiteral("by the gate");
    site.cameras.push_back(c);
    f.document.setSite(site);
    f.model.setMetric(metric);
    QCOMPARE(f.cell(0, column), text);
}

void TestSiteDocument::lengthsTypedInFeetAreStoredInMetres() {
    Fixture f;
    f.document.setSite(siteOf({{"A", 10}}));
    f.model.setMetric(false);
    // 10 ft is 3.048 m, and 20 ft 6.096 m.
    QVERIFY(f.model.setData(f.model.index(0, SiteModel::PosX), 10.0));
    QVERIFY(f.model.setData(f.model.index(0, SiteModel::CameraHeight), 20.0));
    QVERIFY(qAbs(f.document.cameraAt(0).xM - 3.048) < 1e-9);
    QVERIFY(qAbs(f.document.cameraAt(0).cameraHeightM - 6.096) < 1e-9);
    QCOMPARE(f.model.index(0, SiteModel::PosX).data(Qt::EditRole).toDouble(), 10.0);
    // An aimed camera's tilt is not its to take: saved, it would be lost.
    QVERIFY(f.model.setData(f.model.index(0, SiteModel::Aim), true));
    QVERIFY(!f.model.setData(f.model.index(0, SiteModel::Tilt), -20.0));
    QCOMPARE(f.document.cameraAt(0).tiltDeg, 0.0);
}

void TestSiteDocument::undoingALevelSetBringsBackTheRequiredLevels() {
    Fixture f;
    Site::Document site = siteOf({{"A", 10}, {"B", 20}});
    site.cameras[0].requiredLevel = 4; // Identify, 250 px/m
    site.cameras[1].requiredLevel = 5; // Inspect, 1000 px/m
    f.document.setSite(site);
    const Site::Document opened = f.document.site();
    f.undo.push(new SetLevelSetCommand(f.document, LevelSets::iec2025(), QStringLiteral("set")));
    // To the least demanding 2025 level asking at least as much: 250 px/m and 1500 px/m.
    const auto& set = f.document.site().levelSet;
    QCOMPARE(set.levels[std::size_t(*f.document.cameraAt(0).requiredLevel)].pxPerMetre, 250.0);
    QCOMPARE(set.levels[std::size_t(*f.document.cameraAt(1).requiredLevel)].pxPerMetre, 1500.0);
    f.undo.undo();
    QCOMPARE(f.document.site(), opened);
    QCOMPARE(f.cell(0, SiteModel::RequiredLevel), QStringLiteral("Identify"));
}

void TestSiteDocument::aGroupIsOneStepHoweverItsScopeEnds() {
    Fixture f;
    f.document.setSite(siteOf({{"A", 10}, {"B", 20}}));
    const Site::Document opened = f.document.site();
    auto deleteBoth = [&f](bool leaveEarly) {
        const UndoGroup group(f.undo, QStringLiteral("delete"));
        f.undo.push(new SetWallsCommand(f.document, {{{0, 0}, {1, 1}}}, QStringLiteral("walls")));
        if (leaveEarly) return;
        f.undo.push(new RemoveCamerasCommand(f.document, {f.document.idAt(0)}, QStringLiteral("delete")));
    };
    deleteBoth(true);
    deleteBoth(false);
    QCOMPARE(f.undo.count(), 2);
    f.undo.undo();
    f.undo.undo();
    QCOMPARE(f.document.site(), opened);
}

void TestSiteDocument::notesTravelThroughTheFileAndTheModel() {
    Site::Document site = siteOf({{"A", 10}, {"B", 20}});
    site.cameras[0].notes = QStringLiteral("Pole by the gate,\nlens hood \"long\"");
    const QByteArray json = SiteFile::siteJson(site);
    // Optional: a camera with none is written without the key.
    QCOMPARE(json.count("\"notes\""), 1);
    const auto back = SiteFile::readSite(json, QStringLiteral("a.pellora"));
    QVERIFY(std::holds_alternative<Site::Document>(back));
    QCOMPARE(std::get<Site::Document>(back).cameras[0].notes, site.cameras[0].notes);
    // Held to its length like a name, and named in the message.
    Site::Document tooLong = site;
    tooLong.cameras[1].notes = QString(Site::MaxNotesChars + 1, QLatin1Char('x'));
    const auto refused = SiteFile::readSite(SiteFile::siteJson(tooLong), QStringLiteral("a.pellora"));
    QVERIFY(std::holds_alternative<SiteFile::Error>(refused));
    const auto& error = std::get<SiteFile::Error>(refused);
    QCOMPARE(error.field, QStringLiteral("notes"));
    QCOMPARE(error.camera, 1);
    QVERIFY(SiteFile::errorMessage(error, Language::English).contains(QStringLiteral("2001")));
    // Typed into the schedule, it is kept as typed, spaces and all.
    Fixture f;
    f.document.setSite(site);
    QVERIFY(f.model.setData(f.model.index(1, SiteModel::Notes), QStringLiteral(" spare ")));
    QCOMPARE(f.document.cameraAt(1).notes, QStringLiteral(" spare "));
    QCOMPARE(f.cell(0, SiteModel::Notes), QStringLiteral("Pole by the gate, lens hood \"long\""));
}

QTEST_MAIN(TestSiteDocument)
void TestSiteDocument::recordingColumnsSortByTheirFigures_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    // A: 1080p H.264 at 15 fps, 2.17 Mb/s, 23.5 GB a day, 0.70 TB for 30 days.
    // B: MJPEG at 16 fps, 26.5 Mb/s (13.3 low), 287 GB, 8.6 TB (4.3 low).
    // C: smart H.265 at 30 fps, 1.18 Mb/s, 12.7 GB, kept ten years: 46 TB
    // (23 low). D: measured 5 Mb/s for two hours a day: 4.5 GB, 0.135 TB.
    // Sorted as the cells' text, each would come out in another order.
    QTest::newRow("bitrate") << int(SiteModel::Mbps) << QStringList{"C", "A", "D", "B"};
    QTest::newRow("GB a day") << int(SiteModel::GbPerDay) << QStringList{"D", "C", "A", "B"};
    QTest::newRow("storage kept") << int(SiteModel::StorageKept) << QStringList{"D", "A", "B", "C"};
    QTest::newRow("frame rate") << int(SiteModel::Fps) << QStringList{"A", "B", "D", "C"};
}

void TestSiteDocument::recordingColumnsSortByTheirFigures() {
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    Site::Document site = siteOf({{"A", 10}, {"B", 10}, {"C", 10}, {"D", 10}});
    Site::Camera& b = site.cameras[1];
    b.codec = int(Recording::Codec::Mjpeg);
    b.fps = 16;
    Site::Camera& c = site.cameras[2];
    c.codec = int(Recording::Codec::H265);
    c.smartCodec = true;
    c.fps = 30;
    c.retentionDays = 3650;
    Site::Camera& d = site.cameras[3];
    d.measuredMbps = 5;
    d.hoursPerDay = 2;
    d.fps = 25;
    Fixture f;
    f.document.setSite(site);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&f.model);
    proxy.setSortRole(SiteModel::SortRole);
    proxy.sort(column, Qt::AscendingOrder);
    QStringList order;
    for (int row = 0; row < proxy.rowCount(); ++row)
        order << proxy.index(row, SiteModel::Name).data().toString();
    QCOMPARE(order, ascending);
}

#include "test_sitedocument.moc"
