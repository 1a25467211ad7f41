// The site library built with one camera field more than the program has:
// one row in the fields' table and its member, nothing else. The file, the
// CSV and the schedule must all carry it with no other change.
#include "site/camerafields.h"
#include "site/sitecsv.h"
#include "site/sitefile.h"
#include "site/sitemodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// Checks every place a camera's testExtra value goes: the site file's JSON and the reader's checks
// on it, the CSV export, and the schedule model's columns and edits.
class TestFieldTable : public QObject {
    Q_OBJECT

private slots:
    void theFileWritesAndReadsIt_data();
    void theFileWritesAndReadsIt();
    void theFileChecksIt();
    void theCsvWritesItByName();
    void theScheduleShowsAndEditsIt();

private:
    // Builds a site named Depot with one camera, Gate, whose testExtra is the given text. Every
    // test starts from it, so testExtra is the only field that varies and the camera is always at
    // index and row 0.
    static Site::Document siteWith(const QString& extra) {
        Site::Document site;
        site.name = QStringLiteral("Depot");
        Site::Camera c;
        c.name = QStringLiteral("Gate");
        c.testExtra = extra;
        site.cameras.push_back(c);
        return site;
    }
};

void TestFieldTable::theFileWritesAndReadsIt_data() {
    QTest::addColumn<QString>("extra");
    // The comma and the double quotes must come through JSON escaping on the way out and back in.
    QTest::newRow("text") << QStringLiteral("pole 3, \"east\"");
    // A null QString must be written and read back as an equal empty string.
    QTest::newRow("empty") << QString();
}

void TestFieldTable::theFileWritesAndReadsIt() {
    QFETCH(QString, extra);
    const Site::Document site = siteWith(extra);
    const QByteArray json = SiteFile::siteJson(site);
    // Reads the key straight from the written JSON, without the site reader, so the field's name
    // in the file is pinned to testExtra.
    const QJsonObject camera = QJsonDocument::fromJson(json).object()["cameras"].toArray()[0].toObject();
    QCOMPARE(camera.value("testExtra").toString(), extra);
    // readSite answers with a variant holding either the document or an error, so the test checks
    // which alternative it holds before taking it.
    const SiteFile::ReadResult read = SiteFile::readSite(json, QStringLiteral("depot.pellora"));
    QVERIFY(std::holds_alternative<Site::Document>(read));
    QCOMPARE(std::get<Site::Document>(read).cameras.at(0).testExtra, extra);
}

void TestFieldTable::theFileChecksIt() {
    // QJsonObject and QJsonArray hand out copies. Each edit below is therefore made on the camera
    // copy and written back through cameras[0] and root["cameras"] before the JSON is rebuilt and
    // read again.
    QJsonObject root = QJsonDocument::fromJson(SiteFile::siteJson(siteWith(QStringLiteral("x")))).object();
    QJsonArray cameras = root["cameras"].toArray();
    QJsonObject camera = cameras[0].toObject();
    camera["testExtra"] = 12; // not text
    cameras[0] = camera;
    root["cameras"] = cameras;
    SiteFile::ReadResult read = SiteFile::readSite(QJsonDocument(root).toJson(), QStringLiteral("depot.pellora"));
    QVERIFY(std::holds_alternative<SiteFile::Error>(read));
    // The error names the field it refused.
    QCOMPARE(std::get<SiteFile::Error>(read).field, QStringLiteral("testExtra"));

    // 101 characters, so this expects the reader to hold a bound of 100.
    camera["testExtra"] = QString(101, QLatin1Char('a')); // past its bound
    cameras[0] = camera;
    root["cameras"] = cameras;
    read = SiteFile::readSite(QJsonDocument(root).toJson(), QStringLiteral("depot.pellora"));
    QVERIFY(std::holds_alternative<SiteFile::Error>(read));
    QCOMPARE(std::get<SiteFile::Error>(read).field, QStringLiteral("testExtra"));

    // With the key absent, the file must still read as a document.
    camera.remove("testExtra"); // optional
    cameras[0] = camera;
    root["cameras"] = cameras;
    read = SiteFile::readSite(QJsonDocument(root).toJson(), QStringLiteral("depot.pellora"));
    QVERIFY(std::holds_alternative<Site::Document>(read));
}

void TestFieldTable::theCsvWritesItByName() {
    // Each record is one line. trimmed drops a trailing carriage return in case lines end in CRLF.
    const QList<QByteArray> records = SiteCsv::csvOf(siteWith(QStringLiteral("hood"))).split('\n');
    const QList<QByteArray> header = records.at(0).trimmed().split(',');
    // The column is looked up by its header name, so the test holds wherever the new field lands
    // among the later columns.
    const qsizetype column = header.indexOf("test_extra");
    QVERIFY(column >= 24); // after the columns other programs count on
    QCOMPARE(records.at(1).trimmed().split(',').at(column), QByteArray("hood"));
}

void TestFieldTable::theScheduleShowsAndEditsIt() {
    SiteDocument document;
    document.setSite(siteWith(QStringLiteral("hood")));
    SiteModel model(&document);
    // columnOf maps a field to its model column. The new field is last in the table, so it lands
    // in the last input column.
    const int column = SiteModel::columnOf(Site::Field::TestExtra);
    QCOMPARE(column, Site::InputCount - 1);
    // The figures follow the inputs, wherever they end.
    QCOMPARE(int(SiteModel::Hfov), Site::InputCount);
    QCOMPARE(model.headerData(SiteModel::Hfov, Qt::Horizontal).toString(),
             SiteCaptionText(SiteCaption::ColHfov, Language::English));
    QCOMPARE(model.data(model.index(0, column)).toString(), QStringLiteral("hood"));
    QVERIFY(model.flags(model.index(0, column)) & Qt::ItemIsEditable);
    // setData goes through the model to the document, and cameraAt then shows the new value.
    QVERIFY(model.setData(model.index(0, column), QStringLiteral("mast")));
    QCOMPARE(document.cameraAt(0).testExtra, QStringLiteral("mast"));
}

// A GUI-less main: the model is exercised without any view or widget.
QTEST_GUILESS_MAIN(TestFieldTable)
#include "test_fieldtable.moc"
