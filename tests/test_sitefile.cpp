// The site project file and the CSV schedule: what is saved reads back the
// same, every fault of a file is refused with a message that finds it, a
// killed save leaves a whole file, and the CSV carries the density window's
// figures in the shape spreadsheets and other programs read.
#include "i18n/sitemessages.h"
#include "site/sitecsv.h"
#include "site/sitefigures.h"
#include "site/sitefile.h"

#include <bit>
#include <cmath>
#include <limits>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using Kind = SiteFile::Error::Kind;

namespace {

// Builds a camera from its geometry alone: name, focal, both heights, aim, typed tilt and distance
// along the ground. Every other field keeps the default of Site::Camera, so a test that needs a
// resolution, format, lens range, required level or recording set-up sets it on the result.
Site::Camera camera(const QString& name, double focalMm, double cameraHeightM, double targetHeightM, bool aim,
                    double tiltDeg, double targetGroundM) {
    Site::Camera c;
    c.name = name;
    c.focalMm = focalMm;
    c.cameraHeightM = cameraHeightM;
    c.targetHeightM = targetHeightM;
    c.aim = aim;
    c.tiltDeg = tiltDeg;
    c.targetGroundM = targetGroundM;
    return c;
}

// Two cameras, the second with a name a message must quote whole.
Site::Document twoCameras() {
    Site::Document site;
    site.name = QStringLiteral("Warehouse");
    // The gate is aimed, so its tilt of 0 is worked out from the heights and distance rather than
    // taken as typed.
    site.cameras.push_back(camera("Gate", 2.8, 3.0, 1.6, true, 0, 9.9));
    // Not aimed, so its typed 12° tilt is what counts. The comma in its name makes the CSV writer
    // quote it, and the error messages must quote it whole as “Dock, east” (see
    // badFileIsRefusedWithItsPlace).
    site.cameras.push_back(camera("Dock, east", 8, 4.0, 1.6, false, 12, 20));
    return site;
}

// The two-camera file with keys set (null: removed) at the top level or in
// the second camera.
QByteArray patched(const QByteArray& patchJson, bool inCamera) {
    // Starts from what the writer itself makes of twoCameras. Every patch is then one change away
    // from a file that reads, so a refused read comes from the patched key alone.
    QJsonObject root = QJsonDocument::fromJson(SiteFile::siteJson(twoCameras())).object();
    QJsonArray cameras = root["cameras"].toArray();
    // QJsonObject and QJsonArray values are copies, not references into root, so the edited camera
    // and array must be written back at the end.
    QJsonObject target = inCamera ? cameras[1].toObject() : root;
    const QJsonObject patch = QJsonDocument::fromJson(patchJson).object();
    // A patch that is not a JSON object parses to an empty object and would patch nothing, letting
    // a row pass for the wrong reason. Q_ASSERT only stops debug builds.
    Q_ASSERT(!patch.isEmpty());
    // A null value removes the key, so a row can make a field missing. A file that really holds
    // null for a key has to be made by replacing text in the result afterwards, as the "revision
    // null" row does.
    for (auto it = patch.begin(); it != patch.end(); ++it)
        if (it->isNull())
            target.remove(it.key());
        else
            target[it.key()] = *it;
    // Only the second camera is patched, so the camera index in expected errors is 2 when counted
    // from 1.
    if (inCamera) {
        cameras[1] = target;
        root["cameras"] = cameras;
    } else {
        root = target;
    }
    return QJsonDocument(root).toJson();
}

QByteArray siteWith(const QByteArray& patch) {
    return patched(patch, false);
}
QByteArray cameraWith(const QByteArray& patch) {
    return patched(patch, true);
}
// Replaces the whole second element of "cameras" with any JSON value, such as a bare number.
// patched cannot do this because it only edits the keys of an object.
QByteArray secondCameraIs(const QJsonValue& value) {
    QJsonObject root = QJsonDocument::fromJson(SiteFile::siteJson(twoCameras())).object();
    QJsonArray cameras = root["cameras"].toArray();
    cameras[1] = value;
    root["cameras"] = cameras;
    return QJsonDocument(root).toJson();
}

// The 2025 edition written out in full, by hand, its 500 px/m level named
// NAME in the colour COLOUR (#d55e00 is the set's own).
QByteArray written2025(const char* name, const char* colour = "#d55e00") {
    // QByteArray::replace swaps the placeholders NAME and COLOUR; only the sixth level uses them.
    // With the default colour and the current level name, the text equals the built-in set. Rows
    // that change either one test whether the reader still takes it for the built-in set.
    return QByteArray(R"({"levelSet": {"name": "IEC 62676-4:2025", "levels": [
        {"name": "Overview", "pxPerMetre": 20, "colour": "#56b4e9"},
        {"name": "Outline", "pxPerMetre": 40, "colour": "#0072b2"},
        {"name": "Discern", "pxPerMetre": 80, "colour": "#009e73"},
        {"name": "Perceive", "pxPerMetre": 125, "colour": "#f0e442"},
        {"name": "Characterise", "pxPerMetre": 250, "colour": "#e69f00"},
        {"name": "NAME", "pxPerMetre": 500, "colour": "COLOUR"},
        {"name": "Scrutinise", "pxPerMetre": 1500, "colour": "#cc79a7"}]}})")
        .replace("NAME", name)
        .replace("COLOUR", colour);
}

// An RFC 4180 reader, as strict as the writer should be: records end in
// CRLF, quoted fields double their quotes.
std::optional<QList<QStringList>> parseCsv(const QByteArray& bytes) {
    // Reads field by field. A field that opens with a quote runs to the next lone quote, with a
    // doubled quote kept as one quote, and may hold commas, CR and LF. Any other field runs to the
    // next comma, CR or LF and may not hold a quote. For example, a,"b""c" followed by CRLF gives
    // the one record ["a", "b\"c"]. Input that is empty gives no records.
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == '"') {
            for (++i;; ++i) {
                // The text ended inside a quoted field, with no closing quote.
                if (i >= text.size()) return std::nullopt;
                if (text[i] == '"') {
                    // The bound is checked before looking ahead, so a closing quote that is the
                    // last character ends the field and does not read past the text.
                    if (i + 1 < text.size() && text[i + 1] == '"')
                        field += text[++i];
                    else
                        break;
                } else {
                    field += text[i];
                }
            }
            // Steps over the closing quote. Whatever follows it must be a comma or CRLF, or the
            // checks below refuse the text.
            ++i;
        } else {
            // A field with no quote may be empty. This is how ",," and a trailing comma before
            // CRLF give empty cells, which the CSV uses for figures that do not exist.
            while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                if (text[i] == '"') return std::nullopt;
                field += text[i++];
            }
        }
        // The field is kept even when empty, so the number of cells always equals the number of
        // commas plus one.
        record << field;
        field.clear();
        if (i < text.size() && text[i] == ',') {
            ++i;
        } else if (text.mid(i, 2) == "\r\n") {
            records << record;
            record.clear();
            i += 2;
        } else {
            return std::nullopt; // a bare LF or CR, or stray text after a quote
        }
    }
    if (!record.isEmpty()) return std::nullopt; // the last record must end in CRLF too
    return records;
}

// The kind of fault a read ended with, or -1 when it gave a site.
int kindOf(const SiteFile::ReadResult& read) {
    // get_if gives null when the read holds a Site::Document, so the tests can compare a success
    // with -1 and a failure with the int of its Kind.
    const auto* error = std::get_if<SiteFile::Error>(&read);
    return error ? int(error->kind) : -1;
}

// The fixed CSV columns in the order written. Tests compare the first Header.size() keys of the
// CSV header with this list and look up cells by key through Header.indexOf. Any columns that a
// level set adds come after these.
const QStringList Header =
    QString(
        "name,resolution,format,focal_mm,hfov_deg,vfov_deg,camera_height_m,target_height_m,tilt_deg,"
        "target_ground_m,sight_m,px_per_m,level,required_level,required_met,focal_needed_mm,blind_zone_m,"
        "far_edge_m,detect_to_m,observe_to_m,recognise_to_m,identify_to_m,identify_from_ground_m,"
        "identify_to_ground_m,stock_fixed_mm,stock_varifocal_mm,focal_outside_range,pan_deg,x_m,y_m,notes,"
        "datasheet_hfov_deg,focal_used_mm,hfov_source,fps,codec,smart_codec,scene,hours_per_day,recorded_pct,"
        "retention_days,measured_mbps,mbps_low,mbps_typical,mbps_high,gb_per_day_typical,storage_tb_low,"
        "storage_tb_typical,storage_tb_high")
        .split(',');

} // namespace

// Registers the types with Qt's meta-type system so that data rows can carry them through QTest
// columns and QFETCH.
Q_DECLARE_METATYPE(Site::Camera)
Q_DECLARE_METATYPE(LevelSets::LevelSet)

class TestSiteFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // dir_ is made once per test object and removed with it, so files written here by one slot are
    // still on disk in later slots.
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void roundTripKeepsEveryField();
    void planAndWallsRoundTrip_data();
    void planAndWallsRoundTrip();
    void detailsAtTheirDefaultsAreNotWritten();
    void recordingAtItsDefaultsIsNotWritten();
    void theViewRoundTrips();
    void planImageFollowsSaveAs();
    void wallCountsCheckedBeforeCorners();
    void exampleFileReads();
    void levelSetTravelsWithTheSite_data();
    void levelSetTravelsWithTheSite();
    void formerLevelNameReadsAsNow_data();
    void formerLevelNameReadsAsNow();
    void badFileIsRefusedWithItsPlace_data();
    void badFileIsRefusedWithItsPlace();
    void messagesInEveryLanguage();
    void oversizedFileRefusedBeforeReading();
    void tooManyCamerasRefused();
    void unwritableSaveReported();
    void killedSaveLeavesOldOrNewFile();
    void csvHeaderAndShape();
    void csvCarriesTheNotesByName();
    void dataSheetAngleRoundTrips_data();
    void dataSheetAngleRoundTrips();
    void csvSaysWhichFocalWasUsed();
    void csvQuotesNames_data();
    void csvQuotesNames();
    void csvNumbersIgnoreLocale();
    void csvKeysAreUnique_data();
    void csvKeysAreUnique();
    void csvFiguresAreTheDensityWindows_data();
    void csvFiguresAreTheDensityWindows();
    void csvRowsWorkedByHand();
};

// The seed is printed in every failure's location. A failing run can be replayed by building the
// generator from that seed instead of a fresh one.
void TestSiteFile::roundTripKeepsEveryField() {
    // Every number drawn at full precision across its range, optional keys
    // present and absent, unknown keys at both levels: the file reads back
    // equal, and writes the same bytes again.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    // generateDouble lies in [0, 1), so each draw lies in [low, high).
    const auto draw = [&rng](double low, double high) { return low + (high - low) * rng.generateDouble(); };
    Site::Document site;
    // Quotes, a line break, a tab, accented letters and CJK make the writer escape each kind of
    // character, and the reader must undo each escape.
    site.name = QStringLiteral("Entrepôt «Nord» \"B\"\n\t\u00e9\u4e2d");
    // Keys the program does not know, at the top level. They must come back unchanged, with 0.1 +
    // 0.2 (no short decimal form) and a JSON null inside an array.
    site.extra["drawing"] =
        QJsonObject{{"scale", 0.1 + 0.2}, {"layers", QJsonArray{"walls", 3, true, QJsonValue()}}};
    site.extra["surveyor"] = "R. Ng";
    // The details at their longest, with line breaks and quotes, and north
    // at full precision.
    site.details.client = QString(Site::MaxDetailChars - 1, QChar(0x00e9)) + QStringLiteral("\"");
    site.details.address = QStringLiteral("Unit 4, \"Riverside\"\nLeeds\r\nLS10 1AB");
    site.details.author = QStringLiteral("J. Smith \u4e2d");
    site.details.revision = QStringLiteral("B");
    site.details.northDeg = draw(Site::NorthBounds.low, Site::NorthBounds.high);
    // The disk size and fill are drawn across their bounds, and RAID 6 is used, which is not the
    // default RAID 5 (see recordingAtItsDefaultsIsNotWritten), so each recorder field is written.
    site.recorder = {draw(Recording::DiskBounds.low, Recording::DiskBounds.high), Recording::Raid::Raid6,
                     draw(Recording::FillBounds.low, Recording::FillBounds.high)};
    // The remainders vary the optional fields over the 200 cameras. Odd cameras get a lens range,
    // and cameras not divisible by 3 are aimed. Those not divisible by 4 get a required level, and
    // those with remainder 1 after 3 get a data sheet's angle. Every fifth camera gets unknown
    // keys. Even cameras get a full recording set-up, with a measured bitrate when the number is
    // also divisible by 3.
    for (int i = 0; i < 200; ++i) {
        Site::Camera c;
        c.name = QString("Camera %1 \u2013 \"%2\"").arg(i).arg(rng.generate());
        c.resolution = rng.bounded(static_cast<int>(Density::Resolutions.size()));
        c.format = rng.bounded(static_cast<int>(Density::Formats.size()));
        c.focalMm = draw(Density::MinFocalMm, 100);
        // The range's start is drawn below 5 and its end above 5, so the start never exceeds the
        // end, which the reader refuses (see "lens range reversed").
        if (i % 2) c.lensRangeMm = Lenses::Range{draw(0.1, 5), draw(5, 3000)};
        c.cameraHeightM = draw(0, Mounting::MaxHeight / 10);
        c.targetHeightM = draw(0, 3);
        c.aim = i % 3 != 0;
        c.tiltDeg = draw(-Mounting::MaxTilt, Mounting::MaxTilt);
        c.targetGroundM = draw(0.5, 1000);
        c.panDeg = draw(-SiteFile::MaxPanDeg, SiteFile::MaxPanDeg);
        c.xM = draw(-SiteFile::MaxPlanM, SiteFile::MaxPlanM);
        // Values within ±1e-9 of zero. Their sign and their small exponent must both come back
        // exactly.
        c.yM = draw(-1, 1) * 1e-9;
        if (i % 4) c.requiredLevel = rng.bounded(Density::LevelCount);
        if (i % 3 == 1) c.hfovDeg = draw(Site::HfovBounds.low, Site::HfovBounds.high);
        if (i % 5 == 0) c.extra["mountType"] = QJsonObject{{"pole", i}, {"note", "é"}};
        if (i % 2 == 0) {
            c.fps = draw(Recording::FpsBounds.low, Recording::FpsBounds.high);
            c.codec = rng.bounded(Recording::CodecCount);
            c.smartCodec = i % 4 == 0;
            c.scene = rng.bounded(Recording::SceneCount);
            c.hoursPerDay = draw(Recording::HoursBounds.low, Recording::HoursBounds.high);
            c.recordedPercent = draw(Recording::RecordedBounds.low, Recording::RecordedBounds.high);
            c.retentionDays = draw(Recording::RetentionBounds.low, Recording::RetentionBounds.high);
            if (i % 3 == 0)
                c.measuredMbps = draw(Recording::MeasuredBounds.low, Recording::MeasuredBounds.high);
        }
        // A key a later version may add to the set-up travels with it.
        if (i % 7 == 0) c.extra["recording"] = QJsonObject{{"audio", true}};
        site.cameras.push_back(c);
    }
    // The edges of the ranges, and numbers with no short decimal form.
    site.cameras.push_back(camera("edges", Density::MaxFocalMm, 0, Mounting::MaxHeight, false, -90, 0));
    site.cameras.back().lensRangeMm = Lenses::Range{Density::MinFocalMm, Density::MaxFocalMm};
    // Leading and trailing spaces in a name are kept, because only a name made entirely of spaces
    // is refused. 1/3, 2/3 and the next double above 1.6 need all seventeen significant digits to
    // come back equal bit for bit.
    site.cameras.push_back(camera(" spaced ", 1.0 / 3, 2.0 / 3, std::nextafter(1.6, 2.0), false, 90, 5e-3));

    const QString file = path("roundtrip.pellora");
    // saveSite gives an error only when it fails, so an empty result means the file was written.
    QVERIFY(!SiteFile::saveSite(site, file));
    const SiteFile::ReadResult read = SiteFile::loadSite(file);
    if (const auto* error = std::get_if<SiteFile::Error>(&read))
        QFAIL(qPrintable(SiteFile::errorMessage(*error, Language::English)));
    const auto& back = std::get<Site::Document>(read);
    QCOMPARE(back.cameras.size(), site.cameras.size());
    for (std::size_t i = 0; i < site.cameras.size(); ++i) {
        const Site::Camera &a = site.cameras[i], &b = back.cameras[i];
        const QString where = QString("seed %1, camera %2").arg(seed).arg(i);
        // Bit for bit, not merely ==, so a sign or a last digit lost shows.
        QVERIFY2(std::bit_cast<quint64>(a.focalMm) == std::bit_cast<quint64>(b.focalMm), qPrintable(where));
        QVERIFY2(std::bit_cast<quint64>(a.xM) == std::bit_cast<quint64>(b.xM), qPrintable(where));
        QVERIFY2(std::bit_cast<quint64>(a.yM) == std::bit_cast<quint64>(b.yM), qPrintable(where));
        // Field-by-field equality covers everything the bit checks above leave out: optional keys,
        // recording fields and unknown keys.
        QVERIFY2(a == b, qPrintable(where));
    }
    QCOMPARE(back.name, site.name);
    QCOMPARE(back.details, site.details);
    QCOMPARE(std::bit_cast<quint64>(back.details.northDeg), std::bit_cast<quint64>(site.details.northDeg));
    QCOMPARE(back.extra, site.extra);
    QVERIFY(back == site);
    // Writing what was read gives the same bytes as writing the original. Reading neither drops
    // nor reorders anything that the writer puts out.
    QCOMPARE(SiteFile::siteJson(back), SiteFile::siteJson(site));
    // An aimed camera need not carry a tilt.
    const auto noTilt = SiteFile::readSite(
        siteWith(R"({"cameras": [{"name": "x", "resolution": "1280x720", "format": "1/3", "focalMm": 4,
                    "cameraHeightM": 3, "targetHeightM": 1.6, "aim": true, "targetGroundM": 5,
                    "panDeg": 0, "xM": 0, "yM": 0}]})"),
        "t");
    QVERIFY(std::holds_alternative<Site::Document>(noTilt));
    // An aimed camera's tilt does not count, and one a reader would refuse is
    // not written, so the file still opens.
    Site::Document aimed = twoCameras();
    // NaN and 135° are both tilts that a reader would refuse (see "tilt out of range, aimed"). The
    // writer leaves them out for aimed cameras, and the second comes back as 0.
    aimed.cameras[0].tiltDeg = std::numeric_limits<double>::quiet_NaN();
    aimed.cameras[1].aim = true;
    aimed.cameras[1].tiltDeg = 135;
    const auto reread = SiteFile::readSite(SiteFile::siteJson(aimed), "aimed");
    QCOMPARE(kindOf(reread), -1);
    QCOMPARE(std::get<Site::Document>(reread).cameras[1].tiltDeg, 0.0);
}

void TestSiteFile::planAndWallsRoundTrip_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("pdf");
    // A plain PNG, and a PDF in a subfolder whose extension is upper case, so the check for a PDF
    // must ignore case.
    QTest::newRow("PNG") << "ground floor.png" << false;
    QTest::newRow("PDF, upper case") << "drawings/Site Plan.PDF" << true;
}

void TestSiteFile::planAndWallsRoundTrip() {
    // A plan with unknown keys of its own, and walls at full precision and
    // at the edges of the plan: saved, loaded and saved again, all the same.
    QFETCH(QString, image);
    QFETCH(bool, pdf);
    // A folder of its own, so the drawing sits beside the site file or below it and its path can
    // be written relative to it.
    QTemporaryDir dir;
    Site::Document site = twoCameras();
    Site::Plan plan;
    plan.image = dir.filePath(image);
    plan.metresPerPixel = 1.0 / 3;
    // The origin at the negative limit, and a y with a fraction that has an exact binary form.
    plan.originXPx = -SiteFile::MaxOriginPx;
    plan.originYPx = 2000.125;
    // For a PNG, page 1 and 150 dpi are what a plan reads back with when it gives neither (see
    // noPage below), so back == site holds even though they are not written.
    plan.pdfPage = pdf ? SiteFile::MaxPdfPage : 1;
    plan.pdfDpi = pdf ? 72.5 : 150;
    plan.extra["layer"] = QJsonObject{{"visible", false}};
    site.floor().plan = plan;
    const double edge = SiteFile::MaxPlanM;
    // Two walls. The first has corners with no short decimal form, and the second has corners at
    // opposite limits of the plan.
    site.floor().walls = {{{0, 0}, {0.1 + 0.2, -1e-9}}, {{-edge, edge}, {edge, -edge}, {1.0 / 7, 2.0 / 3}}};
    const QString file = dir.filePath("site.pellora");
    QVERIFY(!SiteFile::saveSite(site, file));

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Reads the raw file, not the parsed site, to see exactly what the writer stored for the plan.
    const QJsonObject stored = QJsonDocument::fromJson(written.readAll()).object()["plan"].toObject();
    QCOMPARE(stored["image"].toString(), image); // beside the file: relative
    // The origin is stored as one [x, y] array, not as two keys.
    QCOMPARE(stored["originPx"].toArray(), (QJsonArray{-SiteFile::MaxOriginPx, 2000.125}));
    QCOMPARE(stored.contains("page"), pdf); // a page means nothing for a PNG
    QCOMPARE(stored.contains("dpi"), pdf);
    QCOMPARE(stored["layer"].toObject()["visible"], QJsonValue(false));

    const auto read = SiteFile::loadSite(file);
    if (const auto* error = std::get_if<SiteFile::Error>(&read))
        QFAIL(qPrintable(SiteFile::errorMessage(*error, Language::English)));
    const auto& back = std::get<Site::Document>(read);
    QVERIFY(back.floor().plan);
    QCOMPARE(back.floor().plan->image, dir.filePath(image)); // absolute once loaded
    QCOMPARE(std::bit_cast<quint64>(back.floor().plan->metresPerPixel),
             std::bit_cast<quint64>(plan.metresPerPixel));
    QCOMPARE(back.floor().plan->pdfPage, plan.pdfPage);
    QCOMPARE(back.floor().plan->pdfDpi, plan.pdfDpi);
    QCOMPARE(back.floor().plan->extra, plan.extra);
    QCOMPARE(back.floor().walls, site.floor().walls);
    // -1e-9 must keep both its sign and its last bit.
    QCOMPARE(std::bit_cast<quint64>(back.floor().walls[0][1].y), std::bit_cast<quint64>(-1e-9));
    QVERIFY(back == site);
    // Written against the same site file, so both give the same relative image path and the same
    // bytes.
    QCOMPARE(SiteFile::siteJson(back, file), SiteFile::siteJson(site, file));

    // A page and resolution given with a PNG are not the drawing's; they are
    // kept as they came, and a PDF's are read.
    const QByteArray withPage = siteWith(
        R"({"plan": {"image": "a.png", "metresPerPixel": 1, "originPx": [0, 0], "page": "two", "dpi": 1}})");
    const auto png = SiteFile::readSite(withPage, "p");
    QCOMPARE(kindOf(png), -1);
    const Site::Plan& pngPlan = *std::get<Site::Document>(png).floor().plan;
    QCOMPARE(pngPlan.pdfPage, 1);
    QCOMPARE(pngPlan.extra["page"], QJsonValue("two"));
    QCOMPARE(pngPlan.image, QString("a.png")); // read from bytes: as the file holds it
    // A PDF plan without page or dpi reads with page 1 and 150 dpi.
    const auto noPage = SiteFile::readSite(
        siteWith(R"({"plan": {"image": "a.pdf", "metresPerPixel": 1, "originPx": [0, 0]}})"), "p");
    QCOMPARE(kindOf(noPage), -1);
    QCOMPARE(std::get<Site::Document>(noPage).floor().plan->pdfPage, 1);
    QCOMPARE(std::get<Site::Document>(noPage).floor().plan->pdfDpi, 150.0);
    // A site with neither writes neither.
    const QJsonObject bare = QJsonDocument::fromJson(SiteFile::siteJson(twoCameras())).object();
    QVERIFY(!bare.contains("plan") && !bare.contains("walls"));
}

void TestSiteFile::detailsAtTheirDefaultsAreNotWritten() {
    // A site without details writes what a file without the keys held, so
    // files written before they were known keep their bytes; each detail
    // given is written alone, and one given at its default reads as absent.
    const QByteArray plain = SiteFile::siteJson(twoCameras());
    const QJsonObject root = QJsonDocument::fromJson(plain).object();
    for (const char* key : {"client", "address", "author", "revision", "northDeg"})
        QVERIFY2(!root.contains(key), key);
    const auto read = SiteFile::readSite(plain, "plain");
    QCOMPARE(std::get<Site::Document>(read).details, Site::Details{});
    // Saving what was read gives the original bytes back, so an absent detail stays absent.
    QCOMPARE(SiteFile::siteJson(std::get<Site::Document>(read)), plain);

    // An empty client and a north of 90° are the defaults (see the NaN case below), so the writer
    // leaves both out and the result matches the plain file.
    const auto stated = SiteFile::readSite(siteWith(R"({"client": "", "northDeg": 90})"), "stated");
    QCOMPARE(kindOf(stated), -1);
    QCOMPARE(SiteFile::siteJson(std::get<Site::Document>(stated)), plain);

    Site::Document site = twoCameras();
    site.details.revision = QStringLiteral("C");
    site.details.northDeg = -12.5;
    const QJsonObject some = QJsonDocument::fromJson(SiteFile::siteJson(site)).object();
    QCOMPARE(some["revision"].toString(), QString("C"));
    QCOMPARE(some["northDeg"].toDouble(), -12.5);
    QVERIFY(!some.contains("client") && !some.contains("address") && !some.contains("author"));
    // A north no reader would take is left out rather than written, so the file still opens.
    site.details.northDeg = std::numeric_limits<double>::quiet_NaN();
    const auto reread = SiteFile::readSite(SiteFile::siteJson(site), "nan");
    QCOMPARE(kindOf(reread), -1);
    QCOMPARE(std::get<Site::Document>(reread).details.northDeg, 90.0);
}

// Where the plan looked comes back exactly; a site without it writes no key
// and reads none, and one a reader would refuse is not written.
void TestSiteFile::recordingAtItsDefaultsIsNotWritten() {
    // A site that never set a recording writes the file it wrote before
    // recording was known, and reads every default back.
    const QByteArray plain = SiteFile::siteJson(twoCameras());
    // Neither the recorder nor any camera's recording object is written while both hold only
    // defaults.
    const QJsonObject root = QJsonDocument::fromJson(plain).object();
    QVERIFY(!root.contains("recorder"));
    QVERIFY(!root["cameras"].toArray()[0].toObject().contains("recording"));
    const auto read = SiteFile::readSite(plain, "plain");
    const Site::Document& back = std::get<Site::Document>(read);
    // recordingOf gathers a camera's recording fields into one Recording::Setup, so a single
    // compare checks all of them against the default values listed below.
    QCOMPARE(Site::recordingOf(back.cameras[0]), Recording::Setup{});
    QCOMPARE(back.recorder, Recording::Recorder{});
    const Recording::Setup defaults = Site::recordingOf(back.cameras[0]);
    QCOMPARE(defaults.fps, 15.0);
    QCOMPARE(defaults.codec, Recording::Codec::H264);
    QCOMPARE(defaults.scene, Recording::Scene::Typical);
    QCOMPARE(defaults.hoursPerDay, 24.0);
    QCOMPARE(defaults.recordedPercent, 100.0);
    QCOMPARE(defaults.retentionDays, 30.0);
    QCOMPARE(back.recorder.diskTb, 8.0);
    QCOMPARE(back.recorder.raid, Recording::Raid::Raid5);
    QCOMPARE(back.recorder.maxFillPercent, 90.0);

    // A key given alone takes its value; the others keep their defaults.
    QJsonObject withBoth =
        QJsonDocument::fromJson(cameraWith(R"({"recording": {"codec": "MJPEG", "measuredMbps": 12.5}})"))
            .object();
    withBoth["recorder"] = QJsonObject{{"raid", "10"}};
    const auto some = SiteFile::readSite(QJsonDocument(withBoth).toJson(), "some");
    QCOMPARE(kindOf(some), -1);
    const Site::Document& given = std::get<Site::Document>(some);
    // The expected camera starts from camera 1, whose recording is all defaults, and takes the two
    // given values. Comparing the whole setup then proves that every key not given kept its
    // default.
    Site::Camera expected = given.cameras[0];
    expected.name = given.cameras[1].name;
    expected.codec = int(Recording::Codec::Mjpeg);
    expected.measuredMbps = 12.5;
    QCOMPARE(Site::recordingOf(given.cameras[1]), Site::recordingOf(expected));
    // The disk's 8 TB and the 90 % fill are defaults; only the RAID level was given.
    QCOMPARE(given.recorder, (Recording::Recorder{8, Recording::Raid::Raid10, 90}));
}

void TestSiteFile::theViewRoundTrips() {
    Site::Document site = twoCameras();
    const QJsonObject bare = QJsonDocument::fromJson(SiteFile::siteJson(site)).object();
    // A site that never stored a view writes no "view" key and reads back with none.
    QVERIFY(!bare.contains("view"));
    QVERIFY(!std::get<Site::Document>(SiteFile::readSite(SiteFile::siteJson(site), "s")).view);
    // A view centred at the plan's negative limit, at a third of a metre and at the least zoom
    // allowed.
    site.view = Site::PlanView{-SiteFile::MaxPlanM, 1.0 / 3, Site::PlanView::MinPxPerM};
    const auto read = SiteFile::readSite(SiteFile::siteJson(site), "s");
    QCOMPARE(kindOf(read), -1);
    QCOMPARE(std::get<Site::Document>(read).view, site.view);
    QVERIFY(std::get<Site::Document>(read) == site);
    // Twice the greatest zoom would be refused on reading (see "view zoomed in past the view's
    // limit"), so the writer leaves the view out entirely.
    site.view->pxPerM = Site::PlanView::MaxPxPerM * 2;
    QVERIFY(!QJsonDocument::fromJson(SiteFile::siteJson(site)).object().contains("view"));
}

void TestSiteFile::planImageFollowsSaveAs() {
    // The drawing stays found whichever folder the site is saved into.
    QTemporaryDir dir;
    // Folders above the drawing, below it, at its level and beside it, so each rule for storing
    // the path is reached.
    QVERIFY(QDir(dir.path()).mkpath("project/plans") && QDir(dir.path()).mkpath("project/sites/old") &&
            QDir(dir.path()).mkpath("elsewhere"));
    const QString drawing = dir.filePath("project/plans/ground.png");
    Site::Document site = twoCameras();
    site.floor().plan = Site::Plan{};
    site.floor().plan->image = drawing;
    // The plan image path as written in the file, before any resolving. If the file cannot be
    // opened, the result is an empty string, which fails the compare.
    const auto storedImage = [](const QString& file) {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(f.readAll()).object()["plan"].toObject()["image"].toString();
    };
    struct Step {
        const char* file;
        const char* stored; // empty: the absolute path
    };
    // In the folder or below: relative; above or aside: absolute.
    const Step steps[] = {{"project/site.pellora", "plans/ground.png"},
                          {"project/sites/old/site.pellora", ""},
                          {"project/plans/site.pellora", "ground.png"},
                          {"elsewhere/site.pellora", ""},
                          {"project/site 2.pellora", "plans/ground.png"}};
    for (const Step& step : steps) {
        // Each save from the site the last one loaded, as Save As does.
        const QString file = dir.filePath(step.file);
        QVERIFY(!SiteFile::saveSite(site, file));
        // An empty stored string in the table stands for the drawing's absolute path.
        QCOMPARE(storedImage(file), *step.stored ? QString(step.stored) : drawing);
        const auto read = SiteFile::loadSite(file);
        QCOMPARE(kindOf(read), -1);
        // Each save starts from the site just loaded. Loading turns the stored path back into an
        // absolute one, so a relative path written for one folder never reaches the next save.
        site = std::get<Site::Document>(read);
        QCOMPARE(site.floor().plan->image, drawing);
        QCOMPARE(Site::planImagePath(*site.floor().plan, file), drawing);
    }
    // A relative image resolves against its site file's folder, "../" included.
    Site::Plan relative;
    // From project/sites, "../plans/./ground.png" leads to project/plans/ground.png. The "." and
    // ".." are cleaned away, so the result equals the drawing's path string exactly.
    relative.image = "../plans/./ground.png";
    QCOMPARE(Site::planImagePath(relative, dir.filePath("project/sites/site.pellora")), drawing);
    relative.image = drawing;
    QCOMPARE(Site::planImagePath(relative, dir.filePath("elsewhere/x.pellora")), drawing);
    relative.image = "ground.png";
    // With no site file path, a relative image resolves against the current working directory.
    QCOMPARE(Site::planImagePath(relative, QString()), QDir::current().absoluteFilePath("ground.png"));
}

void TestSiteFile::wallCountsCheckedBeforeCorners() {
    // Elements that are no corners at all, so a count checked only after
    // reading them would fault on the first one instead.
    const auto list = [](int count, const QByteArray& element) {
        // A JSON array of count copies of one element, separated by commas.
        QByteArray out = "[";
        for (int i = 0; i < count; ++i)
            out += (i ? "," : "") + element;
        return out + "]";
    };
    const auto walls = [](const QByteArray& json) {
        // Writes raw JSON for the walls in place of the placeholder string "x", so arrays far too
        // long to build as QJsonArray go straight into the text.
        return siteWith(R"({"walls": "x"})").replace("\"x\"", json);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        Kind kind;
        int wall; // from 1, 0 for none
        const char* says;
    };
    // One wall of MaxWallPoints empty objects: as long as a wall may be, though none of its
    // elements is a corner.
    const QByteArray fullWall = list(SiteFile::MaxWallPoints, "{}");
    QByteArray eleven = "[";
    // The loop runs from 0 to MaxAllWallPoints / MaxWallPoints inclusive, so it makes one full
    // wall more than the total allows. With 10000 corners a wall and 100000 in all, that is 11
    // walls and 110000 corners. Each wall is within its own limit, so only the total can refuse
    // them.
    for (int i = 0; i <= SiteFile::MaxAllWallPoints / SiteFile::MaxWallPoints; ++i)
        eleven += (i ? "," : "") + fullWall;
    eleven += "]";
    // Too many walls must be reported without a wall number. Too long a wall is reported as the
    // second wall, counted from 1, after a first wall of two proper corners. Too many corners in
    // all is again reported without a wall number.
    const Case cases[] = {
        {"too many walls", walls(list(SiteFile::MaxWalls + 1, "{}")), Kind::TooManyWalls, 0,
         "10001 walls, more than the 10000 a site may hold"},
        {"too long a wall", walls("[[[0,0],[1,1]]," + list(SiteFile::MaxWallPoints + 1, "{}") + "]"),
         Kind::WallTooLong, 2, "wall 2, field “walls”: 10001 corners, more than the 10000 a wall may have"},
        {"too many corners", walls(eleven), Kind::TooManyWallPoints, 0,
         "110000 corners in all walls, more than the 100000 a site may hold"},
    };
    for (const Case& c : cases) {
        const auto read = SiteFile::readSite(c.bytes, "w.pellora");
        QVERIFY2(kindOf(read) == int(c.kind), c.name);
        const auto& error = std::get<SiteFile::Error>(read);
        // error.wall counts from 0, and the table counts from 1 with 0 for none.
        QCOMPARE(error.wall.has_value() ? *error.wall + 1 : 0, c.wall);
        const QString message = SiteFile::errorMessage(error, Language::English);
        QVERIFY2(message.contains(QString::fromUtf8(c.says)), qPrintable(message));
    }
    // At the limits, with the most cameras and numbers of no short form, it
    // reads, and the file it saves is not too large to open again.
    Site::Document site = twoCameras();
    // MaxCameras copies of the dock camera, whose name needs quoting in the CSV.
    site.cameras.resize(SiteFile::MaxCameras, site.cameras[1]);
    site.floor().plan = Site::Plan{};
    site.floor().plan->image = "p.png";
    // A fixed seed, so the size of the largest file is the same on every run.
    QRandomGenerator rng(7);
    const int perWall = SiteFile::MaxWallPoints;
    // MaxAllWallPoints / MaxWallPoints full walls, with corners drawn at full precision and
    // negative, to make each number's text as long as it can be.
    for (int w = 0; w < SiteFile::MaxAllWallPoints / perWall; ++w) {
        Site::Wall wall;
        for (int p = 0; p < perWall; ++p)
            wall.push_back(
                {-SiteFile::MaxPlanM * rng.generateDouble(), -SiteFile::MaxPlanM * rng.generateDouble()});
        site.floor().walls.push_back(wall);
    }
    const QByteArray json = SiteFile::siteJson(site);
    // Even the largest site the limits allow saves to no more than MaxFileBytes, so a site the
    // program can hold can always be opened again.
    QVERIFY2(json.size() <= SiteFile::MaxFileBytes, qPrintable(QString::number(json.size())));
    qInfo("the largest site: %lld bytes", qint64(json.size()));
    const auto read = SiteFile::readSite(json, "full.pellora");
    QCOMPARE(kindOf(read), -1);
    QVERIFY(std::get<Site::Document>(read) == site);
    Site::Document many;
    // MaxWalls two-corner walls use 20000 corners, far below the total limit, so only the wall
    // count is at its limit.
    many.floor().walls.assign(SiteFile::MaxWalls, Site::Wall{{0, 0}, {1, 1}});
    QCOMPARE(kindOf(SiteFile::readSite(SiteFile::siteJson(many), "m")), -1);
}

void TestSiteFile::levelSetTravelsWithTheSite_data() {
    QTest::addColumn<QString>("setName"); // empty: a user's own
    QTest::newRow("2015 ladder") << QString(LevelSets::En2015Name);
    QTest::newRow("2025 edition") << QString(LevelSets::Iec2025Name);
    QTest::newRow("a user's own") << QString();
}

void TestSiteFile::levelSetTravelsWithTheSite() {
    QFETCH(QString, setName);
    Site::Document site = twoCameras();
    if (setName.isEmpty())
        site.levelSet = {"Client A, gates", {{"Look", 30, 0x123456}, {"See; clearly", 90.5, 0xabcdef}}};
    else
        site.levelSet = *LevelSets::findBuiltIn(setName);
    // Camera 0 requires the set's last level and camera 1 its first, so both ends of the set are
    // written and read by name.
    const int top = int(site.levelSet.levels.size()) - 1;
    site.cameras[0].requiredLevel = top;
    site.cameras[1].requiredLevel = 0;

    // A built-in set by its name; a user's written out whole, so the file stands alone.
    const QByteArray json = SiteFile::siteJson(site);
    const QJsonValue stored = QJsonDocument::fromJson(json).object()["levelSet"];
    // A built-in set is stored as its name, which must be a string. A user's set is stored as a
    // whole object.
    QCOMPARE(stored.isString(), !setName.isEmpty());
    const auto read = SiteFile::readSite(json, "sets");
    QCOMPARE(kindOf(read), -1);
    QVERIFY(std::get<Site::Document>(read) == site);
    // A required level is stored by the level's name in the site's set, not by its index.
    const QString required = QJsonDocument::fromJson(json).object()["cameras"][0]["requiredLevel"].toString();
    QCOMPARE(required, site.levelSet.levels[std::size_t(top)].name);

    // The CSV's fixed columns keep the 2015 ladder; another set adds how far each of its levels reaches.
    const auto records = parseCsv(SiteCsv::csvOf(site));
    QVERIFY(records);
    const QStringList header = records->at(0);
    QCOMPARE(header.mid(0, Header.size()), Header);
    const QStringList added = header.mid(Header.size());
    // Only the 2015 ladder, whose reach the fixed columns already give, adds no columns. Any other
    // set adds one column per level.
    const bool ladder = setName == LevelSets::En2015Name;
    QCOMPARE(added.size(), ladder ? 0 : int(site.levelSet.levels.size())); // their keys: csvKeysAreUnique
    const QStringList first = records->at(1);
    const Site::Figures own = Site::figuresOf(site.cameras[0], site.levelSet);
    const Site::Figures onLadder = Site::figuresOf(site.cameras[0], LevelSets::en2015());
    QCOMPARE(first[header.indexOf("required_level")], required);
    QCOMPARE(first[header.indexOf("level")],
             own.level ? site.levelSet.levels[std::size_t(*own.level)].name : QString());
    // The fixed identify_to_m column keeps the 2015 ladder's reach whatever set the site uses,
    // rounded to two decimals.
    QCOMPARE(first[header.indexOf("identify_to_m")].toDouble(),
             std::round(*onLadder.ladderSightToM[int(Density::Level::Identify)] * 100) / 100);
    // Each added column gives how far along the sight its level holds. The cell is empty when the
    // level is never reached, "any" when it holds at every distance, and otherwise the distance to
    // two decimals.
    for (int i = 0; i < added.size(); ++i) {
        const auto& to = own.sightToM[std::size_t(i)];
        const QString cell = first[Header.size() + i];
        if (!to)
            QVERIFY(cell.isEmpty());
        else if (std::isinf(*to))
            QCOMPARE(cell, QString("any"));
        else
            QCOMPARE(cell.toDouble(), std::round(*to * 100) / 100);
    }
}

void TestSiteFile::exampleFileReads() {
    // The example docs/site-file.md shows, read field by field.
    const QByteArray example = R"({ "format": "pellora-site", "version": 1, "name": "Warehouse",
  "cameras": [
    { "name": "Gate", "resolution": "1920x1080", "format": "1/2.8", "focalMm": 2.8,
      "lensRangeMm": [2.8, 12], "cameraHeightM": 3.0, "targetHeightM": 1.6,
      "aim": true, "tiltDeg": 8.0, "targetGroundM": 9.9, "panDeg": 90,
      "xM": 12.5, "yM": 4.0, "requiredLevel": "Identify" } ] })";
    const auto read = SiteFile::readSite(example, "example.pellora");
    QVERIFY(std::holds_alternative<Site::Document>(read));
    const auto& site = std::get<Site::Document>(read);
    QCOMPARE(site.name, QString("Warehouse"));
    QCOMPARE(site.cameras.size(), std::size_t(1));
    const Site::Camera& c = site.cameras[0];
    QCOMPARE(c.name, QString("Gate"));
    QCOMPARE(Density::Resolutions[c.resolution].width, 1920);
    // The format "1/2.8" is looked up as a sensor with a 6.46 mm diagonal.
    QCOMPARE(Density::Formats[c.format].diagonalMm, 6.46);
    QCOMPARE(c.focalMm, 2.8);
    QVERIFY(c.lensRangeMm && c.lensRangeMm->fromMm == 2.8 && c.lensRangeMm->toMm == 12);
    QCOMPARE(c.cameraHeightM, 3.0);
    QCOMPARE(c.targetHeightM, 1.6);
    QVERIFY(c.aim);
    QCOMPARE(c.tiltDeg, 8.0);
    QCOMPARE(c.targetGroundM, 9.9);
    QCOMPARE(c.panDeg, 90.0);
    QCOMPARE(c.xM, 12.5);
    QCOMPARE(c.yM, 4.0);
    // With no "levelSet" key, the site uses the 2015 ladder, where "Identify" is
    // Density::Level::Identify.
    QCOMPARE(c.requiredLevel, std::optional(int(Density::Level::Identify)));
    // Every key in the example is known, so nothing lands in the unknown-key stores.
    QVERIFY(c.extra.isEmpty() && site.extra.isEmpty());
}

// The 2025 edition's "Verify" is now "Validate": a file naming it the old
// way reads, and is saved the new way.
void TestSiteFile::formerLevelNameReadsAsNow_data() {
    QTest::addColumn<QByteArray>("levelSet"); // the site's "levelSet", as a patch
    QTest::addColumn<QString>("required");    // the second camera's level
    const QByteArray byName = R"({"levelSet": "IEC 62676-4:2025"})";
    QTest::newRow("the set by its name, the level by its former name") << byName << "Verify";
    QTest::newRow("the set by its name, the level by its name now") << byName << "Validate";
    QTest::newRow("the set written out with the former name") << written2025("Verify") << "Verify";
    QTest::newRow("the set written out with the name now") << written2025("Validate") << "Validate";
    // The set written out under the level's former name, while the camera names the level under
    // its current name.
    QTest::newRow("the set written out the old way, the level the new")
        << written2025("Verify") << "Validate";
}

void TestSiteFile::formerLevelNameReadsAsNow() {
    QFETCH(QByteArray, levelSet);
    QFETCH(QString, required);
    // The second camera's required level is put into the patch as text, in quotes.
    QJsonObject root =
        QJsonDocument::fromJson(cameraWith(R"({"requiredLevel": ")" + required.toUtf8() + "\"}")).object();
    root["levelSet"] = QJsonDocument::fromJson(levelSet).object()["levelSet"];
    const auto read = SiteFile::readSite(QJsonDocument(root).toJson(), "old.pellora");
    if (const auto* error = std::get_if<SiteFile::Error>(&read))
        QFAIL(qPrintable(SiteFile::errorMessage(*error, Language::English)));
    const Site::Document& site = std::get<Site::Document>(read);
    // However the set was written, it reads as the built-in 2025 set. A written-out copy that
    // differs only by the former level name still counts as that set.
    QVERIFY(site.levelSet == LevelSets::iec2025());
    QCOMPARE(site.cameras[1].requiredLevel, std::optional<int>(5)); // the sixth of seven, 500 px/m
    QCOMPARE(site.levelSet.levels[5].pxPerMetre, 500.0);

    const QJsonObject saved = QJsonDocument::fromJson(SiteFile::siteJson(site)).object();
    // Saved, the set goes back to its name and the level to its current name, so the former name
    // never survives a save.
    QCOMPARE(saved["levelSet"], QJsonValue("IEC 62676-4:2025"));
    QCOMPARE(saved["cameras"][1]["requiredLevel"], QJsonValue("Validate"));
}

void TestSiteFile::badFileIsRefusedWithItsPlace_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("camera"); // from 1, 0 for the file as a whole
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("says");
    QTest::addColumn<int>("wall");  // from 1, 0 for none
    QTest::addColumn<int>("point"); // likewise
    // A fault with no wall or corner: the last two columns are 0. camera counts from 1, with 0 for
    // a fault of the file as a whole.
    const auto row = [](const char* name, const QByteArray& bytes, Kind kind, int camera, const char* field,
                        const char* says) {
        QTest::newRow(name) << bytes << int(kind) << camera << QString(field) << QString::fromUtf8(says) << 0
                            << 0;
    };
    // A fault in the walls. The field is always "walls", no camera is named, and the wall and
    // corner count from 1, with 0 for none.
    const auto wallRow = [](const char* name, const QByteArray& bytes, Kind kind, int wall, int point,
                            const char* says) {
        QTest::newRow(name) << bytes << int(kind) << 0 << QString("walls") << QString::fromUtf8(says) << wall
                            << point;
    };
    // The file as a whole.
    row("not JSON", "{\"format\": \"pellora-site\",\n\"version\": 1,\n", Kind::NotJson, 0, "", "line 3");
    // The byte 0xff cannot appear in UTF-8, so the text is refused as not JSON.
    row("not UTF-8", "{\"format\": \"pellora-site\", \"name\": \"\xff\"}", Kind::NotJson, 0, "", "JSON");
    // The JSON writer cannot produce 1e999, so the text is swapped in afterwards. 1e999 is past
    // the largest double, and the parser refuses it.
    row("number too large for a double",
        cameraWith(R"({"focalMm": 12345.678})").replace("12345.678", "1e999"), Kind::NotJson, 0, "", "JSON");
    // Valid JSON, but a list rather than an object, so it is refused as not a site file.
    row("a list", "[1, 2]", Kind::NotSite, 0, "", "pellora-site");
    row("other format", siteWith(R"({"format": "pellora-sites"})"), Kind::NotSite, 0, "", "not a site file");
    row("no format", siteWith(R"({"format": null})"), Kind::NotSite, 0, "", "not a site file");
    // "cameras" is deliberately wrong too. The version is judged first, so the only fault reported
    // is the newer version.
    row("newer version", siteWith(R"({"version": 2, "cameras": "changed"})"), Kind::NewerVersion, 0,
        "version", "file version 2; this one reads up to 1");
    // The level set is read apart from the other fields; a newer file's is not ours to judge.
    row("newer version, level set not an object", siteWith(R"({"version": 99, "levelSet": 5})"),
        Kind::NewerVersion, 0, "version", "file version 99; this one reads up to 1");
    row("version as text", siteWith(R"({"version": "1"})"), Kind::WrongType, 0, "version", "a whole number");
    row("fractional version", siteWith(R"({"version": 1.5})"), Kind::WrongType, 0, "version",
        "a whole number");
    row("version 0", siteWith(R"({"version": 0})"), Kind::OutOfRange, 0, "version", "0 lies outside 1 to 1");
    row("no version", siteWith(R"({"version": null})"), Kind::MissingField, 0, "version", "missing");
    row("no site name", siteWith(R"({"name": null})"), Kind::MissingField, 0, "name", "missing");
    // 201 characters, one past the 200 a site name may have.
    row("site name too long", siteWith(QByteArray(R"({"name": ")") + QByteArray(201, 'n') + "\"}"),
        Kind::OutOfRange, 0, "name", "201 characters long, more than 200");
    // The site's details: optional, text of at most 500 characters, north within a turn either way.
    row("client a number", siteWith(R"({"client": 7})"), Kind::WrongType, 0, "client", "text in quotes");
    row("address a list", siteWith(R"({"address": ["Unit 4", "Leeds"]})"), Kind::WrongType, 0, "address",
        "text in quotes");
    row("author too long", siteWith(QByteArray(R"({"author": ")") + QByteArray(501, 'a') + "\"}"),
        Kind::OutOfRange, 0, "author", "501 characters long, more than 500");
    // patched removes a key whose value is null, so a literal null is made by replacing the text
    // of a number after patching.
    row("revision null", siteWith(R"({"revision": 1})").replace("\"revision\": 1", "\"revision\": null"),
        Kind::WrongType, 0, "revision", "text in quotes");
    row("north as text", siteWith(R"({"northDeg": "90"})"), Kind::WrongType, 0, "northDeg",
        "must be a number");
    row("north past a turn", siteWith(R"({"northDeg": -360.5})"), Kind::OutOfRange, 0, "northDeg",
        "-360.5 lies outside -360 to 360");
    // A data sheet's angle: optional, a number from 1 to 179 degrees.
    row("data-sheet angle 0", cameraWith(R"({"hfovDeg": 0})"), Kind::OutOfRange, 2, "hfovDeg",
        "0 lies outside 1 to 179");
    row("data-sheet angle 180", cameraWith(R"({"hfovDeg": 180})"), Kind::OutOfRange, 2, "hfovDeg",
        "180 lies outside 1 to 179");
    row("data-sheet angle as text", cameraWith(R"({"hfovDeg": "90"})"), Kind::WrongType, 2, "hfovDeg",
        "must be a number");
    // The recording set-up: an object whose every key is optional and checked.
    row("recording not an object", cameraWith(R"({"recording": 25})"), Kind::WrongType, 2, "recording",
        "must be an object");
    // Each recording key is named with its parent, as "recording.fps", so the message finds it
    // inside the camera.
    row("frame rate 0", cameraWith(R"({"recording": {"fps": 0}})"), Kind::OutOfRange, 2, "recording.fps",
        "0 lies outside 1 to 60");
    row("frame rate 61", cameraWith(R"({"recording": {"fps": 61}})"), Kind::OutOfRange, 2, "recording.fps",
        "61 lies outside 1 to 60");
    // Codec names must match exactly, "H.264" with its dot and capital, and the message lists
    // every accepted name.
    row("codec unknown", cameraWith(R"({"recording": {"codec": "h264"}})"), Kind::UnknownChoice, 2,
        "recording.codec", "unknown value “h264”; one of \"H.264\", \"H.265\", \"MJPEG\"");
    row("smart codec as text", cameraWith(R"({"recording": {"smartCodec": "on"}})"), Kind::WrongType, 2,
        "recording.smartCodec", "true or false");
    row("scene unknown", cameraWith(R"({"recording": {"scene": "busy"}})"), Kind::UnknownChoice, 2,
        "recording.scene", "unknown value “busy”; one of \"simple\", \"typical\", \"complex\"");
    row("hours past a day", cameraWith(R"({"recording": {"hoursPerDay": 24.5}})"), Kind::OutOfRange, 2,
        "recording.hoursPerDay", "24.5 lies outside 0 to 24");
    row("recorded 0 %", cameraWith(R"({"recording": {"recordedPercent": 0}})"), Kind::OutOfRange, 2,
        "recording.recordedPercent", "0 lies outside 1 to 100");
    row("retention of ten years and a day", cameraWith(R"({"recording": {"retentionDays": 3651}})"),
        Kind::OutOfRange, 2, "recording.retentionDays", "3651 lies outside 1 to 3650");
    row("measured bitrate 0", cameraWith(R"({"recording": {"measuredMbps": 0}})"), Kind::OutOfRange, 2,
        "recording.measuredMbps", "0 lies outside 0.01 to 1000");
    row("measured bitrate as text", cameraWith(R"({"recording": {"measuredMbps": "4"}})"), Kind::WrongType, 2,
        "recording.measuredMbps", "must be a number");
    // The recorder: likewise.
    row("recorder not an object", siteWith(R"({"recorder": [8]})"), Kind::WrongType, 0, "recorder",
        "must be an object");
    row("disk too small", siteWith(R"({"recorder": {"diskTb": 0.05}})"), Kind::OutOfRange, 0,
        "recorder.diskTb", "0.05 lies outside 0.1 to 100");
    // RAID levels are written without the "RAID" prefix, and as text even when they are a number
    // (next row).
    row("RAID unknown", siteWith(R"({"recorder": {"raid": "RAID5"}})"), Kind::UnknownChoice, 0,
        "recorder.raid", "unknown value “RAID5”; one of \"none\", \"1\", \"5\", \"6\", \"10\"");
    row("RAID as a number", siteWith(R"({"recorder": {"raid": 5}})"), Kind::WrongType, 0, "recorder.raid",
        "text in quotes");
    row("disks filled past 100 %", siteWith(R"({"recorder": {"maxFillPercent": 101}})"), Kind::OutOfRange, 0,
        "recorder.maxFillPercent", "101 lies outside 50 to 100");
    row("no cameras", siteWith(R"({"cameras": null})"), Kind::MissingField, 0, "cameras", "missing");
    row("cameras not a list", siteWith(R"({"cameras": {}})"), Kind::WrongType, 0, "cameras", "a list");
    // One camera, the second; its name is known once read.
    row("camera not an object", secondCameraIs(5), Kind::WrongType, 2, "", "must be an object");
    row("no camera name", cameraWith(R"({"name": null})"), Kind::MissingField, 2, "name", "missing");
    row("camera name a number", cameraWith(R"({"name": 7})"), Kind::WrongType, 2, "name", "text in quotes");
    row("camera name too long", cameraWith(QByteArray(R"({"name": ")") + QByteArray(300, 'c') + "\"}"),
        Kind::OutOfRange, 2, "name", "300 characters long");
    // A name made only of spaces and a tab counts as empty. A name with spaces around text is kept
    // (see " spaced " in the round trip).
    row("blank camera name", cameraWith(R"({"name": " \t "})"), Kind::OutOfRange, 2, "name",
        "empty; every camera needs a name");
    row("unknown resolution", cameraWith(R"({"resolution": "1920x1081"})"), Kind::UnknownResolution, 2,
        "resolution", "unknown resolution “1920x1081”");
    // The format is written without the inch sign, as in "1/3". A value with one is unknown.
    row("format with inch sign", cameraWith(R"({"format": "1/3\""})"), Kind::UnknownFormat, 2, "format",
        "unknown sensor format “1/3\"”");
    row("focal as text", cameraWith(R"({"focalMm": "2.8"})"), Kind::WrongType, 2, "focalMm",
        "must be a number");
    row("no focal", cameraWith(R"({"focalMm": null})"), Kind::MissingField, 2, "focalMm", "missing");
    row("focal too short", cameraWith(R"({"focalMm": 0.09})"), Kind::OutOfRange, 2, "focalMm",
        "0.09 lies outside 0.1 to 3000");
    row("focal too long", cameraWith(R"({"focalMm": 3000.5})"), Kind::OutOfRange, 2, "focalMm",
        "3000.5 lies outside 0.1 to 3000");
    // Each bound depends on the other end of the range. For [12, 2.8] the start must lie between
    // 0.1 and the end, 2.8, so 12 is reported outside "0.1 to 2.8".
    row("lens range reversed", cameraWith(R"({"lensRangeMm": [12, 2.8]})"), Kind::OutOfRange, 2,
        "lensRangeMm", "12 lies outside 0.1 to 2.8");
    row("lens range of one", cameraWith(R"({"lensRangeMm": [2.8]})"), Kind::WrongType, 2, "lensRangeMm",
        "two numbers");
    row("lens range of text", cameraWith(R"({"lensRangeMm": ["2.8", 12]})"), Kind::WrongType, 2,
        "lensRangeMm", "two numbers");
    row("lens range too long", cameraWith(R"({"lensRangeMm": [2.8, 3001]})"), Kind::OutOfRange, 2,
        "lensRangeMm", "3001 lies outside 0.1 to 3000");
    row("camera below ground", cameraWith(R"({"cameraHeightM": -0.1})"), Kind::OutOfRange, 2, "cameraHeightM",
        "-0.1 lies outside 0 to 1000");
    row("camera too high", cameraWith(R"({"cameraHeightM": 1000.5})"), Kind::OutOfRange, 2, "cameraHeightM",
        "1000.5 lies outside 0 to 1000");
    row("target below ground", cameraWith(R"({"targetHeightM": -1})"), Kind::OutOfRange, 2, "targetHeightM",
        "-1 lies outside 0 to 1000");
    row("aim as text", cameraWith(R"({"aim": "yes"})"), Kind::WrongType, 2, "aim", "true or false");
    // A missing tilt is refused only for a camera that is not aimed. An aimed camera may leave it
    // out (see noTilt in the round trip).
    row("no tilt, not aimed", cameraWith(R"({"aim": false, "tiltDeg": null})"), Kind::MissingField, 2,
        "tiltDeg", "missing");
    row("tilt past straight down", cameraWith(R"({"aim": false, "tiltDeg": 90.5})"), Kind::OutOfRange, 2,
        "tiltDeg", "90.5 lies outside -90 to 90");
    // Aimed or not, a tilt that is written must still lie within ±90°.
    row("tilt out of range, aimed", cameraWith(R"({"aim": true, "tiltDeg": -91})"), Kind::OutOfRange, 2,
        "tiltDeg", "-91 lies outside -90 to 90");
    row("target behind the pole", cameraWith(R"({"targetGroundM": -1})"), Kind::OutOfRange, 2,
        "targetGroundM", "-1 lies outside 0 to 100000");
    // The camera and target are both 1.6 m up, so the line of sight is just the 0.005 m along the
    // ground, below the 0.01 m least.
    row("sight too short", cameraWith(R"({"cameraHeightM": 1.6, "targetGroundM": 0.005})"), Kind::OutOfRange,
        2, "targetGroundM", "line of sight to the target, 0.005 m, lies outside 0.01 to 100000 m");
    // Each field is within its own limit, but the sight is √(1000² + 100000²) ≈ 100004.9999 m,
    // past 100000. The message begins "100004.99".
    row("sight too long",
        cameraWith(R"({"cameraHeightM": 1000, "targetHeightM": 0, "targetGroundM": 100000})"),
        Kind::OutOfRange, 2, "targetGroundM", "line of sight to the target, 100004.99");
    row("pan past a turn", cameraWith(R"({"panDeg": 360.5})"), Kind::OutOfRange, 2, "panDeg",
        "360.5 lies outside -360 to 360");
    // 1e7 appears in the message as 10000000, without an exponent.
    row("x off the plan", cameraWith(R"({"xM": 1e7})"), Kind::OutOfRange, 2, "xM",
        "10000000 lies outside -1000000 to 1000000");
    row("no y", cameraWith(R"({"yM": null})"), Kind::MissingField, 2, "yM", "missing");
    // Level names must match exactly, case included.
    row("level in lower case", cameraWith(R"({"requiredLevel": "identify"})"), Kind::UnknownLevel, 2,
        "requiredLevel", "unknown level “identify”");
    // The site's level set, and a camera's level that is not one of its.
    const QByteArray custom = R"({"levelSet": {"name": "Client A", "levels": [
        {"name": "Look", "pxPerMetre": 30, "colour": "#123456"}, LEVEL]}})";
    const auto withLevel = [&custom](const char* level) {
        return siteWith(QByteArray(custom).replace("LEVEL", level));
    };
    row("unknown level set", siteWith(R"({"levelSet": "EN 62676-4:2016"})"), Kind::UnknownLevelSet, 0,
        "levelSet", "unknown level set “EN 62676-4:2016”");
    row("level set as a number", siteWith(R"({"levelSet": 2015})"), Kind::WrongType, 0, "levelSet", "object");
    // The name of a built-in set, with levels that are not that set's, so the set is refused and
    // told to take a name of its own.
    row("own set with a built-in's name",
        siteWith(
            R"({"levelSet": {"name": "IEC 62676-4:2025", "levels": [{"name": "A", "pxPerMetre": 10, "colour": "#000000"}]}})"),
        Kind::BadLevelSet, 0, "levelSet", "a name of its own");
    row("own set without levels", siteWith(R"({"levelSet": {"name": "Client A", "levels": []}})"),
        Kind::BadLevelSet, 0, "levelSet", "from 1 to 10 levels");
    // A second level at the same 30 px/m as the first, and one at 0 px/m, are both reported with
    // the same message text.
    row("two levels of one density", withLevel(R"({"name": "See", "pxPerMetre": 30, "colour": "#654321"})"),
        Kind::BadLevelSet, 0, "levelSet", "level 2 needs a density above zero");
    row("a level of no density", withLevel(R"({"name": "See", "pxPerMetre": 0, "colour": "#654321"})"),
        Kind::BadLevelSet, 0, "levelSet", "level 2 needs a density above zero");
    row("two levels of one name", withLevel(R"({"name": "Look", "pxPerMetre": 60, "colour": "#654321"})"),
        Kind::BadLevelSet, 0, "levelSet", "level 2 needs a name");
    row("a colour that is none", withLevel(R"({"name": "See", "pxPerMetre": 60, "colour": "red"})"),
        Kind::WrongType, 0, "levelSet", "object");
    // The set is chosen by inserting text before the version key, which the writer puts out as
    // "version": 1. "Identify" is a level of the 2015 ladder but not of the 2025 set.
    row("a 2015 level in the 2025 set",
        cameraWith(R"({"requiredLevel": "Identify"})")
            .replace(R"("version": 1)", R"("levelSet": "IEC 62676-4:2025", "version": 1)"),
        Kind::UnknownLevel, 2, "requiredLevel", "unknown level “Identify”");
    // The former name "Verify" is accepted only within the 2025 set, not on the 2015 ladder.
    row("the 2025 edition's former name in the 2015 set", cameraWith(R"({"requiredLevel": "Verify"})"),
        Kind::UnknownLevel, 2, "requiredLevel", "unknown level “Verify”");
    // One colour or one level name changed, and the written set is no longer the built-in one.
    // Since it still has the built-in's name, it is refused.
    row("the 2025 edition written out, a colour changed", siteWith(written2025("Verify", "#d55e01")),
        Kind::BadLevelSet, 0, "levelSet", "a name of its own");
    row("the 2025 edition written out, a level renamed", siteWith(written2025("Check")), Kind::BadLevelSet, 0,
        "levelSet", "a name of its own");
    row("level as a number", cameraWith(R"({"requiredLevel": 4})"), Kind::WrongType, 2, "requiredLevel",
        "must be text in quotes");
    // The plan: a PDF drawing, so its page and resolution are checked too.
    const auto plan = [](const char* patch) {
        // A PDF plan, so its page and dpi are checked. A patch value of null removes the key, and
        // any other value replaces it.
        QJsonObject p{{"image", "plans/ground.pdf"},
                      {"metresPerPixel", 0.05},
                      {"originPx", QJsonArray{0, 2000}},
                      {"page", 2},
                      {"dpi", 150}};
        const QJsonObject changes = QJsonDocument::fromJson(patch).object();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            if (it->isNull())
                p.remove(it.key());
            else
                p[it.key()] = *it;
        return siteWith(QJsonDocument(QJsonObject{{"plan", p}}).toJson());
    };
    row("plan as a list", siteWith(R"({"plan": ["ground.png"]})"), Kind::WrongType, 0, "plan",
        "must be an object");
    row("plan without image", plan(R"({"image": null})"), Kind::MissingField, 0, "plan.image", "missing");
    row("image a number", plan(R"({"image": 3})"), Kind::WrongType, 0, "plan.image", "text in quotes");
    row("image empty", plan(R"({"image": ""})"), Kind::OutOfRange, 0, "plan.image",
        "the plan needs the name of its drawing's file");
    // 4097 characters, one past the 4096 an image path may have.
    row("image path too long", plan(QByteArray(R"({"image": ")") + QByteArray(4097, 'p') + "\"}"),
        Kind::OutOfRange, 0, "plan.image", "4097 characters long, more than 4096");
    row("no scale", plan(R"({"metresPerPixel": null})"), Kind::MissingField, 0, "plan.metresPerPixel",
        "missing");
    // The least scale shows in full decimal form as 0.000001 in the message.
    row("scale of zero", plan(R"({"metresPerPixel": 0})"), Kind::OutOfRange, 0, "plan.metresPerPixel",
        "0 lies outside 0.000001 to 10000");
    row("scale negative", plan(R"({"metresPerPixel": -0.05})"), Kind::OutOfRange, 0, "plan.metresPerPixel",
        "-0.05 lies outside");
    row("scale too coarse", plan(R"({"metresPerPixel": 10001})"), Kind::OutOfRange, 0, "plan.metresPerPixel",
        "10001 lies outside 0.000001 to 10000");
    row("scale as text", plan(R"({"metresPerPixel": "0.05"})"), Kind::WrongType, 0, "plan.metresPerPixel",
        "must be a number");
    row("no origin", plan(R"({"originPx": null})"), Kind::MissingField, 0, "plan.originPx", "missing");
    row("origin of one number", plan(R"({"originPx": [5]})"), Kind::WrongType, 0, "plan.originPx",
        "a point of two numbers [x, y]");
    row("origin of text", plan(R"({"originPx": ["0", 0]})"), Kind::WrongType, 0, "plan.originPx",
        "a point of two numbers");
    // -1.5e7 appears as -15000000.
    row("origin far off", plan(R"({"originPx": [0, -1.5e7]})"), Kind::OutOfRange, 0, "plan.originPx",
        "-15000000 lies outside -10000000 to 10000000");
    row("page 0", plan(R"({"page": 0})"), Kind::OutOfRange, 0, "plan.page", "0 lies outside 1 to 10000");
    row("page past the last allowed", plan(R"({"page": 10001})"), Kind::OutOfRange, 0, "plan.page",
        "10001 lies outside 1 to 10000");
    row("page a fraction", plan(R"({"page": 1.5})"), Kind::WrongType, 0, "plan.page", "a whole number");
    row("page as text", plan(R"({"page": "1"})"), Kind::WrongType, 0, "plan.page", "a whole number");
    row("dpi too low", plan(R"({"dpi": 29.9})"), Kind::OutOfRange, 0, "plan.dpi",
        "29.9 lies outside 30 to 600");
    row("dpi too high", plan(R"({"dpi": 601})"), Kind::OutOfRange, 0, "plan.dpi",
        "601 lies outside 30 to 600");
    // The walls.
    wallRow("walls an object", siteWith(R"({"walls": {}})"), Kind::WrongType, 0, 0, "must be a list");
    wallRow("wall a number", siteWith(R"({"walls": [[[0, 0], [1, 1]], 7]})"), Kind::WrongType, 2, 0,
            "must be a list");
    // The first wall is fine and the second has one corner, so wall 2 is named with no corner.
    wallRow("wall of one corner", siteWith(R"({"walls": [[[0, 0], [1, 1]], [[2, 2]]]})"), Kind::WallTooShort,
            2, 0, "a wall needs at least 2 corners; this one has 1");
    wallRow("wall of none", siteWith(R"({"walls": [[]]})"), Kind::WallTooShort, 1, 0, "this one has 0");
    wallRow("corner of three numbers", siteWith(R"({"walls": [[[0, 0], [1, 1, 1]]]})"), Kind::WrongType, 1, 2,
            "a point of two numbers");
    wallRow("corner of text", siteWith(R"({"walls": [[[0, 0], [1, "1"]]]})"), Kind::WrongType, 1, 2,
            "a point of two numbers");
    // The third corner of the second wall has an x just past the plan's limit. Walls and corners
    // are both counted from 1.
    wallRow("corner off the plan",
            siteWith(R"({"walls": [[[0, 0], [1, 1]], [[0, 0], [3, 4], [1000000.5, 0]]]})"), Kind::OutOfRange,
            2, 3, "1000000.5 lies outside -1000000 to 1000000");
    // Where the window's plan looked.
    row("view a list", siteWith(R"({"view": [1, 2, 30]})"), Kind::WrongType, 0, "view", "must be an object");
    row("view without its zoom", siteWith(R"({"view": {"centreXM": 1, "centreYM": 2}})"), Kind::MissingField,
        0, "view.pxPerM", "missing");
    // 2001 px/m, one past the greatest zoom of 2000.
    row("view zoomed in past the view's limit",
        siteWith(R"({"view": {"centreXM": 1, "centreYM": 2, "pxPerM": 2001}})"), Kind::OutOfRange, 0,
        "view.pxPerM", "2001 lies outside 0.02 to 2000");
    row("view zoomed out to nothing", siteWith(R"({"view": {"centreXM": 1, "centreYM": 2, "pxPerM": 0}})"),
        Kind::OutOfRange, 0, "view.pxPerM", "0 lies outside 0.02 to 2000");
    row("view's centre off the plan",
        siteWith(R"({"view": {"centreXM": -1000000.5, "centreYM": 2, "pxPerM": 20}})"), Kind::OutOfRange, 0,
        "view.centreXM", "-1000000.5 lies outside -1000000 to 1000000");
    row("view's centre as text", siteWith(R"({"view": {"centreXM": 1, "centreYM": "2", "pxPerM": 20}})"),
        Kind::WrongType, 0, "view.centreYM", "must be a number");
}

void TestSiteFile::badFileIsRefusedWithItsPlace() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(int, camera);
    QFETCH(QString, field);
    QFETCH(QString, says);
    QFETCH(int, wall);
    QFETCH(int, point);
    // A path with folders and a space, so the message must begin with the file exactly as given.
    const QString file = QStringLiteral("/plans/north site.pellora");
    const auto read = SiteFile::readSite(bytes, file);
    QVERIFY2(std::holds_alternative<SiteFile::Error>(read), bytes.constData());
    const auto& error = std::get<SiteFile::Error>(read);
    const QString message = SiteFile::errorMessage(error, Language::English);
    QCOMPARE(int(error.kind), kind);
    QCOMPARE(error.camera.has_value(), camera > 0);
    // error.camera counts from 0, and the table counts from 1.
    if (camera) QCOMPARE(*error.camera + 1, camera);
    QCOMPARE(error.field, field);
    QCOMPARE(error.wall.has_value() ? *error.wall + 1 : 0, wall);
    QCOMPARE(error.point.has_value() ? *error.point + 1 : 0, point);
    if (wall) {
        const QString place =
            point ? QString("wall %1, corner %2, ").arg(wall).arg(point) : QString("wall %1, ").arg(wall);
        QVERIFY2(message.contains(place), qPrintable(message));
    } else {
        QVERIFY2(!message.contains("wall "), qPrintable(message));
    }
    // The file is followed by ", " when a camera or field is named after it, and by ": " when the
    // fault is the file's as a whole.
    QVERIFY2(message.startsWith(file + (camera || !field.isEmpty() ? ", " : ": ")), qPrintable(message));
    QVERIFY2(message.contains(says), qPrintable(message));
    QVERIFY2(message.endsWith('.'), qPrintable(message));
    // Once a camera's name has been read, the message quotes it in curly quotes after the number.
    // When the name itself is the fault, or the camera is not an object, only the number is given.
    if (camera == 2 && !field.isEmpty() && field != "name")
        QVERIFY2(message.contains(QString::fromUtf8("camera 2 “Dock, east”")), qPrintable(message));
    else if (camera)
        QVERIFY2(message.contains(QString("camera %1, ").arg(camera)) ||
                     message.contains(QString("camera %1:").arg(camera)),
                 qPrintable(message));
    else
        QVERIFY2(!message.contains("camera "), qPrintable(message));
    if (!field.isEmpty())
        QVERIFY2(message.contains(QString::fromUtf8("field “") + field + QString::fromUtf8("”")),
                 qPrintable(message));
}

void TestSiteFile::messagesInEveryLanguage() {
    // Each fault in each language: a whole sentence with the file, camera,
    // name, field and figures put in, and no pattern left unfilled. Two
    // languages giving the same text means one was never translated.
    SiteFile::Error e;
    e.file = "f.pellora";
    // Counted from 0, so the messages must show 42.
    e.camera = 41;
    e.cameraName = "Gate %1"; // a name that looks like a pattern stays as typed
    e.field = "focalMm";
    e.detail = "number";
    e.value = 5000;
    e.low = 0.1;
    e.high = 3000;
    // Every kind from 0 up to Unwritable, in every language, with the same filled-in error.
    for (int k = 0; k <= int(Kind::Unwritable); ++k) {
        e.kind = Kind(k);
        QStringList seen;
        for (int l = 0; l < LanguageCount; ++l) {
            const QString message = SiteFile::errorMessage(e, Language(l));
            const QString where = QString("kind %1, language %2: %3").arg(k).arg(l).arg(message);
            QVERIFY2(message.startsWith("f.pellora"), qPrintable(where));
            QVERIFY2(message.contains("42") && message.contains("Gate %1"), qPrintable(where));
            // Once the camera's own name is taken out, no "%" followed by a digit may remain, so
            // every pattern was filled in.
            QVERIFY2(!QString(message).remove("Gate %1").contains(QRegularExpression("%\\d")),
                     qPrintable(where));
            if (e.kind == Kind::OutOfRange)
                QVERIFY2(message.contains("5000") && message.contains("3000"), qPrintable(where));
            // Two languages giving the same text would mean one was never translated.
            QVERIFY2(!seen.contains(message), qPrintable(where));
            seen << message;
        }
    }
    // Every table entry filled, with the same patterns as the English.
    for (int m = 0; m < SiteMessageCount; ++m) {
        const QString english = SiteMessageText(SiteMessage(m), Language::English);
        QRegularExpression pattern("%\\d");
        QStringList want;
        for (const auto& match : pattern.globalMatch(english))
            want << match.captured();
        want.sort();
        for (int l = 0; l < LanguageCount; ++l) {
            const QString text = SiteMessageText(SiteMessage(m), Language(l));
            QStringList got;
            for (const auto& match : pattern.globalMatch(text))
                got << match.captured();
            got.sort();
            QVERIFY2(!text.isEmpty() && got == want,
                     qPrintable(QString("message %1, language %2").arg(m).arg(l)));
        }
    }
}

void TestSiteFile::oversizedFileRefusedBeforeReading() {
    // A sparse file one byte over the limit, which cannot even be opened:
    // refused as too large, from its size alone.
    const QString big = path("big.pellora");
    {
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize makes the file the given length without writing each byte, so a file over 16 MB
        // costs little.
        QVERIFY(file.resize(SiteFile::MaxFileBytes + 1));
    }
    // With every permission taken away, the file cannot be opened. TooLarge can then only come
    // from a check of the size made before opening.
    QFile::setPermissions(big, QFile::Permissions());
    auto read = SiteFile::loadSite(big);
    QVERIFY(std::holds_alternative<SiteFile::Error>(read));
    auto error = std::get<SiteFile::Error>(read);
    QCOMPARE(error.kind, Kind::TooLarge);
    QCOMPARE(SiteFile::errorMessage(error, Language::English),
             big + ": the file is larger than 16 MB, the most a site file may hold.");
    // At the limit it is read, and refused for what it holds.
    QFile::setPermissions(big, QFile::ReadOwner | QFile::WriteOwner);
    // At exactly the limit the file is read. It holds only zero bytes, so it is refused as not
    // JSON rather than as too large.
    QVERIFY(QFile(big).resize(SiteFile::MaxFileBytes));
    read = SiteFile::loadSite(big);
    QCOMPARE(kindOf(read), int(Kind::NotJson));
    // Bytes handed over directly meet the same limit.
    const QByteArray bytes =
        siteWith(R"({"pad": "x"})").replace("\"x\"", '"' + QByteArray(SiteFile::MaxFileBytes, 'x') + '"');
    QCOMPARE(kindOf(SiteFile::readSite(bytes, "b")), int(Kind::TooLarge));
    // A file that cannot be opened says so.
    read = SiteFile::loadSite(path("absent.pellora"));
    QCOMPARE(kindOf(read), int(Kind::Unreadable));
    // A folder cannot be read as a file, and is refused in the same way as a missing file.
    read = SiteFile::loadSite(dir_.path());
    QCOMPARE(kindOf(read), int(Kind::Unreadable));
}

void TestSiteFile::tooManyCamerasRefused() {
    // Empty camera objects, so a count checked only after reading them would
    // fault on the first camera instead.
    const auto cameras = [](int count) {
        QByteArray list = "[";
        for (int i = 0; i < count; ++i)
            list += i ? ",{}" : "{}";
        return list + "]";
    };
    // MaxCameras + 1 empty objects, none a valid camera, so only a count checked before reading
    // any camera gives TooManyCameras.
    QByteArray bytes = siteWith(R"({"cameras": "x"})").replace("\"x\"", cameras(SiteFile::MaxCameras + 1));
    const auto tooMany = SiteFile::readSite(bytes, "many.pellora");
    QCOMPARE(kindOf(tooMany), int(Kind::TooManyCameras));
    const auto error = std::get<SiteFile::Error>(tooMany);
    QCOMPARE(SiteFile::errorMessage(error, Language::English),
             QString::fromUtf8(
                 "many.pellora, field “cameras”: 10001 cameras, more than the 10000 a site may hold."));
    // Exactly the limit, of real cameras, is read.
    Site::Document site = twoCameras();
    // MaxCameras copies of a real camera are at the limit, not past it.
    site.cameras.resize(SiteFile::MaxCameras, site.cameras[1]);
    const auto read = SiteFile::readSite(SiteFile::siteJson(site), "full.pellora");
    QVERIFY(std::holds_alternative<Site::Document>(read));
    QCOMPARE(std::get<Site::Document>(read).cameras.size(), std::size_t(SiteFile::MaxCameras));
}

void TestSiteFile::unwritableSaveReported() {
    // The folder does not exist, so the save cannot make its file.
    const QString file = path("no such folder/site.pellora");
    const auto error = SiteFile::saveSite(twoCameras(), file);
    QVERIFY(error);
    QCOMPARE(error->kind, Kind::Unwritable);
    const QString message = SiteFile::errorMessage(*error, Language::English);
    QVERIFY2(message.startsWith(file + ": cannot be written ("), qPrintable(message));
    // A failed save leaves nothing at the path.
    QVERIFY(!QFile::exists(file));
}

void TestSiteFile::killedSaveLeavesOldOrNewFile() {
    // A child saves two sites by turns until killed at a random moment; the
    // file must then hold one of them whole.
    const QString writer = QCoreApplication::applicationDirPath() + "/site_writer";
    QVERIFY2(QFile::exists(writer), qPrintable(writer));
    QTemporaryDir folder;
    const QString file = folder.filePath("site.pellora");
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    int firstSeen = 0, secondSeen = 0;
    for (int round = 0; round < 40; ++round) {
        const QString where = QString("seed %1, round %2").arg(seed).arg(round);
        QProcess child;
        child.start(writer, {file});
        // The child writes to its output after its first save, so the file exists before any kill.
        QVERIFY2(child.waitForReadyRead(30000), qPrintable(where)); // its first save is done
        // A random wait of 0 to 29 ms, so the kill lands at a different point of the save in each
        // round.
        QTest::qSleep(rng.bounded(30));
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QFile saved(file);
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(where));
        const QByteArray bytes = saved.readAll();
        const auto read = SiteFile::readSite(bytes, file);
        QVERIFY2(std::holds_alternative<Site::Document>(read), qPrintable(where));
        const QString name = std::get<Site::Document>(read).name;
        QVERIFY2(name == "first" || name == "second", qPrintable(where));
        // Whole: every camera of the site it says it is.
        QCOMPARE(std::get<Site::Document>(read).cameras.size(), std::size_t(name == "first" ? 3000 : 2000));
        (name == "first" ? firstSeen : secondSeen)++;
    }
    qInfo("40 kills: %d left the first site, %d the second", firstSeen, secondSeen);
}

void TestSiteFile::csvHeaderAndShape() {
    const QByteArray csv = SiteCsv::csvOf(twoCameras());
    // The header is the fixed keys joined by commas and ended with CRLF, with no quoting and no
    // byte order mark before it.
    QVERIFY(csv.startsWith(Header.join(',').toUtf8() + "\r\n"));
    const auto records = parseCsv(csv);
    QVERIFY(records);
    QCOMPARE(records->size(), 3);
    for (const QStringList& r : *records)
        QCOMPARE(r.size(), Header.size());
    QCOMPARE(records->at(0), Header);
    // A site with no cameras gives the header alone.
    QCOMPARE(SiteCsv::csvOf(Site::Document{}), Header.join(',').toUtf8() + "\r\n");
}

void TestSiteFile::csvCarriesTheNotesByName() {
    Site::Document site = twoCameras();
    // A set of its own, so columns follow the fixed ones, and cells must be found by key, not by
    // place.
    site.levelSet = LevelSets::iec2025(); // levels of its own after the fixed columns
    site.cameras[1].notes = QStringLiteral("Pole 3, \"east\"\nhood");
    site.cameras[1].xM = -12.345;
    site.cameras[1].yM = 0.004;
    site.cameras[1].panDeg = 271.5;
    const auto records = parseCsv(SiteCsv::csvOf(site));
    QVERIFY(records);
    const auto cell = [&](int record, const char* key) {
        // A key not in the header gives "<no column>", so a missing column fails the compare
        // visibly instead of indexing out of range.
        const qsizetype column = records->at(0).indexOf(QLatin1String(key));
        return column >= 0 ? records->at(record).at(column) : QStringLiteral("<no column>");
    };
    QCOMPARE(cell(1, "notes"), QString());
    // A comma, quotes and a line break in the notes all come back through the CSV's quoting
    // unchanged.
    QCOMPARE(cell(2, "notes"), site.cameras[1].notes);
    // Positions for the installer, to 0.01, in metres and degrees.
    QCOMPARE(cell(2, "x_m"), QStringLiteral("-12.35"));
    QCOMPARE(cell(2, "y_m"), QStringLiteral("0.00"));
    QCOMPARE(cell(2, "pan_deg"), QStringLiteral("271.50"));
}

void TestSiteFile::dataSheetAngleRoundTrips_data() {
    QTest::addColumn<double>("degrees"); // NaN: none given
    QTest::newRow("none") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("90") << 90.0;
    QTest::newRow("the least") << 1.0;
    QTest::newRow("the most") << 179.0;
    QTest::newRow("no short decimal form") << 100.0 / 3;
}

// Given, the angle reads back bit for bit; not given, the file has no key for
// it and is the file written before the key was known.
void TestSiteFile::dataSheetAngleRoundTrips() {
    QFETCH(double, degrees);
    Site::Document site = twoCameras();
    // The bytes before any angle is given, for comparing a file that gives none.
    const QByteArray without = SiteFile::siteJson(site);
    if (!std::isnan(degrees)) site.cameras[1].hfovDeg = degrees;
    const QByteArray json = SiteFile::siteJson(site);
    const QJsonObject written = QJsonDocument::fromJson(json).object()["cameras"][1].toObject();
    QCOMPARE(written.contains("hfovDeg"), !std::isnan(degrees));
    // With no angle, the file is the same bytes as before, with no key for it.
    if (std::isnan(degrees)) QCOMPARE(json, without);
    const auto read = SiteFile::readSite(json, "angle");
    QCOMPARE(kindOf(read), -1);
    const Site::Camera& back = std::get<Site::Document>(read).cameras[1];
    QCOMPARE(back.hfovDeg.has_value(), !std::isnan(degrees));
    if (back.hfovDeg) QCOMPARE(std::bit_cast<quint64>(*back.hfovDeg), std::bit_cast<quint64>(degrees));
    QVERIFY(!std::get<Site::Document>(read).cameras[0].hfovDeg);
}

void TestSiteFile::csvSaysWhichFocalWasUsed() {
    // The dock's 8 mm lens on 1/2.8" at 16:9 (6.46 mm across, so
    // 6.46·16/√337 = 5.6304 mm wide), held to its data sheet's 90°: the
    // figures take 5.6304 / (2 tan 45°) = 2.8152 mm, and 2·atan(9/16) =
    // 58.72° up. The gate keeps its own 2.8 mm.
    Site::Document site = twoCameras();
    // Format 5 is the 1/2.8" sensor, so the dock's 8 mm lens gives way to the data sheet's 90°.
    site.cameras[1].format = 5;
    site.cameras[1].hfovDeg = 90;
    const auto records = parseCsv(SiteCsv::csvOf(site));
    QVERIFY(records);
    const auto cell = [&](int record, const char* key) {
        const qsizetype column = records->at(0).indexOf(QLatin1String(key));
        return column >= 0 ? records->at(record).at(column) : QStringLiteral("<no column>");
    };
    QCOMPARE(cell(1, "datasheet_hfov_deg"), QString());
    // A camera with no data sheet's angle uses its own lens, 2.80 mm, and names "lens" as the
    // source.
    QCOMPARE(cell(1, "focal_used_mm"), QStringLiteral("2.80"));
    QCOMPARE(cell(1, "hfov_source"), QStringLiteral("lens"));
    QCOMPARE(cell(2, "focal_mm"), QStringLiteral("8.00"));
    QCOMPARE(cell(2, "datasheet_hfov_deg"), QStringLiteral("90.00"));
    // The worked 2.8152 mm, to two decimals.
    QCOMPARE(cell(2, "focal_used_mm"), QStringLiteral("2.82"));
    QCOMPARE(cell(2, "hfov_source"), QStringLiteral("data sheet"));
    QCOMPARE(cell(2, "hfov_deg"), QStringLiteral("90.00"));
    QCOMPARE(cell(2, "vfov_deg"), QStringLiteral("58.72"));
}

void TestSiteFile::csvQuotesNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("written");
    // The tag, the camera's name, and the exact bytes the CSV must write for that name.
    const auto row = [](const char* tag, const char* name, const char* written) {
        QTest::newRow(tag) << QString::fromUtf8(name) << QByteArray(written);
    };
    row("plain", "Gate", "Gate");
    // A comma, a quote, a CR or an LF makes the field quoted. A quote inside is doubled.
    row("comma", "Dock, east", "\"Dock, east\"");
    row("quotes", "The \"old\" gate", "\"The \"\"old\"\" gate\"");
    row("quote first", "\"A\"", "\"\"\"A\"\"\"");
    row("line feed", "Gate\nnorth", "\"Gate\nnorth\"");
    row("CR LF", "Gate\r\nnorth", "\"Gate\r\nnorth\"");
    row("lone CR", "Gate\rnorth", "\"Gate\rnorth\"");
    row("letters and a comma", "Café Ñandú, Größe 北門", "\"Café Ñandú, Größe 北門\"");
    // Letters beyond ASCII are not a reason to quote on their own.
    row("letters", "Entrée Øst", "Entrée Øst");
    // A leading "=" is written as typed, with no prefix and no quoting.
    row("formula kept as typed", "=1+2", "=1+2");
    row("empty", "", "");
}

void TestSiteFile::csvQuotesNames() {
    QFETCH(QString, name);
    QFETCH(QByteArray, written);
    Site::Document site = twoCameras();
    site.cameras[0].name = name;
    const QByteArray csv = SiteCsv::csvOf(site);
    // The bytes after the header's CRLF, which begin with the first camera's row.
    const QByteArray row = csv.mid(csv.indexOf("\r\n") + 2);
    // The name must be followed directly by the resolution column, which for the default camera is
    // 1920x1080.
    QVERIFY2(row.startsWith(written + ",1920x1080,"), row.constData());
    const auto records = parseCsv(csv);
    QVERIFY(records);
    QCOMPARE(records->size(), 3);
    QCOMPARE(records->at(1).size(), Header.size());
    QCOMPARE(records->at(1)[0], name);
    QCOMPARE(records->at(2)[0], QString("Dock, east"));
}

void TestSiteFile::csvNumbersIgnoreLocale() {
    // German writes a decimal comma and groups thousands; the CSV never does.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Site::Document site;
    Site::Camera c = camera("n", 12.3456, 3, 1.6, false, -0.001, 1234.5678);
    c.requiredLevel = int(Density::Level::Inspect);
    site.cameras.push_back(c);
    const auto records = parseCsv(SiteCsv::csvOf(site));
    // Put back before any check. A failed QVERIFY returns at once, so putting it back after the
    // checks could be skipped, and the German locale would then leak into later slots.
    QLocale::setDefault(before);
    QVERIFY(records);
    const QStringList& r = records->at(1);
    const auto cell = [&r](const char* key) { return r[Header.indexOf(key)]; };
    // 12.3456 to two decimals, with a point rather than a comma.
    QCOMPARE(cell("focal_mm"), QString("12.35"));
    QCOMPARE(cell("camera_height_m"), QString("3.00"));
    // 1234.5678 to two decimals, with no thousands separator.
    QCOMPARE(cell("target_ground_m"), QString("1234.57"));
    QCOMPARE(cell("tilt_deg"), QString("0.00")); // -0.001, without a sign once rounded
    // px/m are written to one decimal and focal lengths to two, with digits only before the point.
    QVERIFY2(QRegularExpression("^\\d+\\.\\d$").match(cell("px_per_m")).hasMatch(),
             qPrintable(cell("px_per_m")));
    QVERIFY2(QRegularExpression("^\\d+\\.\\d\\d$").match(cell("focal_needed_mm")).hasMatch(),
             qPrintable(cell("focal_needed_mm")));
    QCOMPARE(cell("required_level"), QString("Inspect"));
    QCOMPARE(cell("required_met"), QString("no"));
}

// A site's own set adds a column per level after the fixed ones. Whatever
// its levels are named, no two keys of the header match, case aside, since a
// program reading by key would find one column and miss the other.
void TestSiteFile::csvKeysAreUnique_data() {
    QTest::addColumn<LevelSets::LevelSet>("set");
    QTest::addColumn<QStringList>("added"); // the keys after the fixed ones; empty: only held unique
    // Each level's density doubles that of the one before, starting at 20 px/m, so the densities
    // always rise as a set needs. The colour is the same for every level.
    const auto set = [](std::initializer_list<const char*> names) {
        LevelSets::LevelSet s{"Client A", {}};
        double density = 10;
        for (const char* name : names)
            s.levels.push_back({QString::fromUtf8(name), density *= 2, 0x123456});
        return s;
    };
    // The 2015 ladder under another name counts as a set of its own, so it adds columns. Names
    // that fall on a fixed column, such as detect_to_m, take the suffix _2, while Monitor and
    // Inspect have no fixed column and keep their plain keys.
    LevelSets::LevelSet renamed = LevelSets::en2015();
    renamed.name = "2015, our copy";
    QTest::newRow("the 2015 ladder renamed")
        << renamed << QStringList{"monitor_to_m",     "detect_to_m_2",   "observe_to_m_2",
                                  "recognise_to_m_2", "identify_to_m_2", "inspect_to_m"};
    QTest::newRow("the 2025 edition")
        << LevelSets::iec2025()
        << QStringList{"overview_to_m",     "outline_to_m",  "discern_to_m",   "perceive_to_m",
                       "characterise_to_m", "validate_to_m", "scrutinise_to_m"};
    // A key is the name in lower case with spaces as underscores, followed by _to_m. The semicolon
    // is kept.
    QTest::newRow("names unlike any other")
        << set({"Look", "See; clearly"}) << QStringList{"look_to_m", "see;_clearly_to_m"};
    // Names that differ only in case give the same key. The second and third are numbered _2 and
    // _3.
    QTest::newRow("names that differ in case only")
        << set({"Look", "LOOK", "look"}) << QStringList{"look_to_m", "look_to_m_2", "look_to_m_3"};
    QTest::newRow("letters beyond ASCII, in two cases")
        << set({"Ärger", "ÄRGER"}) << QStringList{"ärger_to_m", "ärger_to_m_2"};
    // A run of spaces, a tab and an underscore all come out as one underscore, so the three names
    // collide and are numbered.
    QTest::newRow("spaces, tabs and underscores alike")
        << set({"Far  off", "far_off", "FAR\toff"})
        << QStringList{"far_off_to_m", "far_off_to_m_2", "far_off_to_m_3"};
    // "Detect" collides with the fixed detect_to_m and becomes detect_to_m_2. "detect_to_m 2" then
    // becomes detect_to_m_2_to_m, so it does not clash with the numbered key just made.
    QTest::newRow("a fixed column's level and its numbered neighbour")
        << set({"Detect", "Detect 2", "detect_to_m 2"})
        << QStringList{"detect_to_m_2", "detect_2_to_m", "detect_to_m_2_to_m"};
    // A comma is kept in the key, so the header quotes it, and the two names collide once the
    // space becomes an underscore.
    QTest::newRow("a comma, quoted") << set({"A, B", "a,_b"}) << QStringList{"a,_b_to_m", "a,_b_to_m_2"};
    // Ten levels, the most a set may have (see "own set without levels"). Only the keys'
    // uniqueness is checked here.
    QTest::newRow("ten levels of one name in ten cases")
        << set({"identify", "Identify", "IDENTIFY", "iDENTIFY", "IDentify", "idENTIFY", "IdEnTiFy",
                "iDeNtIfY", "identifY", "IdentifY"})
        << QStringList{};
}

void TestSiteFile::csvKeysAreUnique() {
    QFETCH(LevelSets::LevelSet, set);
    QFETCH(QStringList, added);
    // check gives an error only for a set that is refused, so an empty result means the program
    // may hold it.
    QVERIFY(!LevelSets::check(set)); // a set the program may hold
    Site::Document site = twoCameras();
    site.levelSet = set;
    const auto records = parseCsv(SiteCsv::csvOf(site));
    QVERIFY(records);
    const QStringList header = records->at(0);
    QCOMPARE(header.mid(0, Header.size()), Header);
    QCOMPARE(header.size(), Header.size() + int(set.levels.size()));
    QCOMPARE(records->at(1).size(), header.size());
    if (!added.isEmpty()) QCOMPARE(header.mid(Header.size()), added);
    QSet<QString> seen;
    for (const QString& key : header) {
        // Compared after case folding, so a program that reads keys without regard to case still
        // finds each column once.
        QVERIFY2(!seen.contains(key.toCaseFolded()), qPrintable(key));
        seen.insert(key.toCaseFolded());
    }
}

// Two cameras' records, every cell worked out by hand from the formulas
// (px/m = N·f/(s·z), angle = 2·atan(s/2f), focal needed = D·s·z/N): a
// 4000 × 3000 camera on 1/3.6", whose 5 mm diagonal makes a 4 × 3 mm sensor,
// aimed at a face 1.6 m up.
void TestSiteFile::csvRowsWorkedByHand() {
    Site::Document site;
    // Aimed from the target's own height at 10 m along the ground, with the 2.8-12 mm lens range
    // fitted.
    Site::Camera level = camera("Level", 2, 1.6, 1.6, true, 0, 10);
    level.resolution = 9;
    level.format = 1;
    level.requiredLevel = int(Density::Level::Identify);
    level.lensRangeMm = Lenses::Range{2.8, 12};
    // 3 m above the target and 4 m out, with the same lens range, and a recording set-up that
    // changes every default.
    Site::Camera pole = camera("Pole", 4, 4.6, 1.6, true, 0, 4);
    pole.resolution = 9;
    pole.format = 1;
    pole.requiredLevel = int(Density::Level::Inspect);
    pole.lensRangeMm = Lenses::Range{2.8, 12};
    pole.fps = 25;
    pole.codec = int(Recording::Codec::H265);
    pole.smartCodec = true;
    pole.scene = int(Recording::Scene::Complex);
    pole.hoursPerDay = 12;
    pole.recordedPercent = 50;
    pole.retentionDays = 14;
    site.cameras = {level, pole};
    const auto records = parseCsv(SiteCsv::csvOf(site));
    QVERIFY(records);
    QCOMPARE(records->size(), 3);
    // Level with the plane, 10 m off: z = 10, tilt 0. Across 2·atan(4/4) = 90°,
    // up 2·atan(3/4) = 73.74°. 4000·2/(4·10) = 200 px/m: Recognise, short of
    // Identify, which needs 250·4·10/4000 = 2.5 mm (stock 2.8; no varifocal
    // starts that low; 2 mm lies outside the 2.8-12 fitted). Seen from the
    // pole to the horizon. Aimed, a level of D px/m reaches 4000·2/(4·D) =
    // 2000/D m: 80, 32, 16 and 8 m, and Identify holds on the ground from 0 to 8 m.
    const QString levelRow =
        "Level,4000x3000,1/3.6,2.00,90.00,73.74,1.60,1.60,0.00,10.00,10.00,200.0,Recognise,"
        "Identify,no,2.50,0.00,horizon,80.00,32.00,16.00,8.00,0.00,8.00,2.80,,yes,0.00,0.00,0.00,,,2.00,lens,"
        "15.00,H.264,no,typical,24.00,100.00,30.00,,4.43,8.86,17.72,95.7,1.43,2.87,5.74";
    // 3 m above the plane, 4 m out: a 5 m line of sight, z = 5, tilt
    // atan(3/4) = 36.87°. Across 2·atan(4/8) = 53.13°, up 2·atan(3/8) =
    // 41.11°. 4000·4/(4·5) = 800 px/m: Identify; Inspect needs
    // 1000·4·5/4000 = 5 mm (stock 6, or 2.8-12, in which 4 mm lies). The
    // view's edges fall at tan(36.87° ± 20.56°) = 36/23 and 12/41: the ground
    // from 3·23/36 = 1.92 m to 3·41/12 = 10.25 m. Reaches 4000/D m: 160, 64,
    // 32 and 16; Identify, up to 16 m along the sight, is cut by the far edge.
    const QString poleRow =
        "Pole,4000x3000,1/3.6,4.00,53.13,41.11,4.60,1.60,36.87,4.00,5.00,800.0,Identify,"
        "Inspect,no,5.00,1.92,10.25,160.00,64.00,32.00,16.00,1.92,10.25,6.00,2.8-12,no,0.00,0.00,0.00,,,4.00,"
        "lens,25.00,H.265,yes,complex,12.00,50.00,14.00,,4.28,8.55,17.11,23.1,0.16,0.32,0.65";
    // Both stand at the origin, panned 0, with no notes and no data sheet's
    // angle: their figures take their lenses.
    // Recorded, 12 Mpx is (12e6 / 2073600)^0.8 = 4.0735 times 1080p's 3 Mb/s.
    // The level at its defaults (H.264, 15 fps: (15/25)^0.63 = 0.7248) sends
    // 8.86 Mb/s, 8.86 × 0.45 × 24 = 95.7 GB a day, 2.87 TB for 30 days. The
    // pole's smart H.265 at 25 fps in a complex scene sends 3 × 4.0735 × 2 ×
    // 0.5 × 0.7 = 8.55 Mb/s, half of 12 hours: 23.1 GB a day, 0.32 TB for 14.
    QCOMPARE(records->at(1), levelRow.split(','));
    QCOMPARE(records->at(2), poleRow.split(','));
}

void TestSiteFile::csvFiguresAreTheDensityWindows_data() {
    QTest::addColumn<Site::Camera>("camera");
    QTest::addColumn<QString>("shows"); // what the case is there for, checked on figuresOf
    // Aimed, short of Identify, with a focal needed to reach it.
    Site::Camera aimed = camera("aimed", 2.8, 3, 1.6, true, 0, 9.9);
    aimed.requiredLevel = int(Density::Level::Identify);
    aimed.lensRangeMm = Lenses::Range{2.8, 12};
    QTest::newRow("aimed, Identify wanted") << aimed << "aimed";
    // A typed tilt of 20° with 12 mm on a 2.8-8 range, so the far edge is on the ground, the level
    // is met and the focal lies outside the fitted range.
    Site::Camera typed = camera("typed", 12, 6, 1.6, false, 20, 15);
    typed.requiredLevel = int(Density::Level::Detect);
    typed.lensRangeMm = Lenses::Range{2.8, 8};
    QTest::newRow("typed tilt, far edge") << typed << "far edge";
    QTest::newRow("horizon in view") << camera("level", 4, 3, 1.6, false, 0, 20) << "horizon";
    // Tilted 80° up, so px/m and the focal needed do not exist and their cells must be empty.
    Site::Camera behind = camera("behind", 4, 5, 1.6, false, -80, 10);
    behind.requiredLevel = int(Density::Level::Observe);
    QTest::newRow("target behind the camera") << behind << "behind";
    // Looking straight down, Detect holds at any distance, so its cell reads "any".
    QTest::newRow("straight down") << camera("down", 2.8, 3, 1.6, false, 90, 0.5) << "any";
    // 5000 m away, px/m exists but is below every level, so the level cell is empty.
    QTest::newRow("below Monitor") << camera("far", 2.8, 3, 1.6, true, 0, 5000) << "below";
}

void TestSiteFile::csvFiguresAreTheDensityWindows() {
    // Every computed cell read back as a number matches figuresOf to the
    // cell's last decimal; a cell is empty exactly where the figure is.
    QFETCH(Site::Camera, camera);
    QFETCH(QString, shows);
    const Site::Figures f = Site::figuresOf(camera, LevelSets::en2015());
    QCOMPARE(f.problem, Mounting::Problem::None);
    // Each case first proves that figuresOf still gives it the condition it is named for, so it
    // keeps testing that condition.
    if (shows == "aimed") QVERIFY(camera.aim && f.requiredMet == false && f.focalNeededMm);
    if (shows == "far edge") QVERIFY(f.farEdgeM && f.requiredMet == true && f.focalOutsideRange);
    if (shows == "horizon") QVERIFY(f.planeInView && !f.farEdgeM);
    if (shows == "behind") QVERIFY(!f.pxPerMetre && !f.focalNeededMm);
    if (shows == "any") QVERIFY(std::isinf(*f.ladderSightToM[int(Density::Level::Detect)]));
    if (shows == "below") QVERIFY(f.pxPerMetre && !f.level);

    Site::Document site;
    site.cameras.push_back(camera);
    const auto records = parseCsv(SiteCsv::csvOf(site));
    QVERIFY(records);
    const QStringList& r = records->at(1);
    // With no figure the cell is empty, and with an infinite one it reads "any". Otherwise the
    // value is within half a step of the figure, with a small margin for binary rounding. It has
    // one decimal when the step is 0.1 and two otherwise, so a cell of 800.0 has its point second
    // from the end.
    const auto check = [&r](const char* key, std::optional<double> figure, double step) {
        const QString cell = r[Header.indexOf(key)];
        const QString where = QString("%1 = \"%2\"").arg(key, cell);
        if (!figure) {
            QVERIFY2(cell.isEmpty(), qPrintable(where));
            return;
        }
        if (std::isinf(*figure)) {
            QVERIFY2(cell == "any", qPrintable(where));
            return;
        }
        bool ok = false;
        const double value = cell.toDouble(&ok);
        QVERIFY2(ok && std::fabs(value - *figure) <= step / 2 * (1 + 1e-9), qPrintable(where));
        QVERIFY2(cell.indexOf('.') == cell.size() - (step == 0.1 ? 2 : 3), qPrintable(where));
    };
    const auto text = [&r](const char* key) { return r[Header.indexOf(key)]; };
    check("hfov_deg", f.hfovDeg, 0.01);
    check("vfov_deg", f.vfovDeg, 0.01);
    check("tilt_deg", f.tiltDeg, 0.01);
    check("sight_m", f.sightM, 0.01);
    check("px_per_m", f.pxPerMetre, 0.1);
    QCOMPARE(text("level"), f.level ? LevelSets::en2015().levels[std::size_t(*f.level)].name : QString());
    QCOMPARE(text("required_level"), camera.requiredLevel
                                         ? LevelSets::en2015().levels[std::size_t(*camera.requiredLevel)].name
                                         : QString());
    QCOMPARE(text("required_met"), f.requiredMet ? QString(*f.requiredMet ? "yes" : "no") : QString());
    check("focal_needed_mm", f.focalNeededMm, 0.01);
    check("blind_zone_m", f.blindZoneM, 0.01);
    // A plane in view with no far edge means the ground runs to the horizon, and the cell reads
    // "horizon".
    if (f.planeInView && !f.farEdgeM)
        QCOMPARE(text("far_edge_m"), QString("horizon"));
    else
        check("far_edge_m", f.farEdgeM, 0.01);
    check("detect_to_m", f.ladderSightToM[int(Density::Level::Detect)], 0.01);
    check("observe_to_m", f.ladderSightToM[int(Density::Level::Observe)], 0.01);
    check("recognise_to_m", f.ladderSightToM[int(Density::Level::Recognise)], 0.01);
    check("identify_to_m", f.ladderSightToM[int(Density::Level::Identify)], 0.01);
    // The ground window for Identify exists only when Identify is met anywhere.
    check("identify_from_ground_m", f.identify.met ? std::optional(f.identify.from) : std::nullopt, 0.01);
    check("identify_to_ground_m", f.identify.met ? std::optional(f.identify.to) : std::nullopt, 0.01);
    check("stock_fixed_mm", f.stockFixedMm, 0.01);
    QCOMPARE(text("stock_varifocal_mm"),
             f.stockVarifocalMm
                 ? QString("%1-%2").arg(f.stockVarifocalMm->fromMm).arg(f.stockVarifocalMm->toMm)
                 : QString());
    // The cell is empty when the camera has no lens range fitted, and "yes" or "no" otherwise.
    QCOMPARE(text("focal_outside_range"),
             camera.lensRangeMm ? QString(f.focalOutsideRange ? "yes" : "no") : QString());
}

// A test main with no GUI. The application object it makes is needed by applicationDirPath to find
// the writer program.
QTEST_GUILESS_MAIN(TestSiteFile)
#include "test_sitefile.moc"
