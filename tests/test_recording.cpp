// The recording model against figures worked by hand, and the disks a
// recorder needs at the edge of each array's capacity.
#include "core/recording.h"

#include <QTest>

using namespace Recording;

namespace {

constexpr double P1080 = 1920 * 1080;

// Sets only the four fields these tables vary and leaves the rest of Setup at its defaults, so
// hours, share recorded, retention and measured rate are whatever Setup starts with unless a test
// changes them.
Setup setup(double fps, Codec codec, bool smart, Scene scene) {
    Setup s;
    s.fps = fps;
    s.codec = codec;
    s.smartCodec = smart;
    s.scene = scene;
    return s;
}

// Each figure as QCOMPARE compares doubles: to about 12 digits.
bool same(const Band& a, const Band& b) {
    // All three figures of the band must agree, not just the typical one; qFuzzyCompare is
    // relative, so it suits these non-zero figures.
    return qFuzzyCompare(a.low, b.low) && qFuzzyCompare(a.typical, b.typical) &&
           qFuzzyCompare(a.high, b.high);
}

} // namespace

class TestRecording : public QObject {
    Q_OBJECT

private slots:
    void typicalBitrate_data();
    void typicalBitrate();
    void bandAndStorage();
    void measuredReplacesTheEstimate();
    void disksNeeded_data();
    void disksNeeded();
    void keysReadBack();
};

// Each row gives the picture's pixels, a setup and the typical Mb/s worked by hand from the 3 Mb/s
// reference.
void TestRecording::typicalBitrate_data() {
    QTest::addColumn<double>("pixels");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<double>("mbps");
    using C = Codec;
    using S = Scene;
    // 1080p at 25 fps is the reference: 3 Mb/s in H.264, each factor alone.
    QTest::newRow("1080p25 H.264") << P1080 << setup(25, C::H264, false, S::Typical) << 3.0;
    QTest::newRow("simple scene") << P1080 << setup(25, C::H264, false, S::Simple) << 1.5;
    QTest::newRow("complex scene") << P1080 << setup(25, C::H264, false, S::Complex) << 6.0;
    QTest::newRow("smart codec") << P1080 << setup(25, C::H264, true, S::Typical) << 1.5;
    QTest::newRow("H.265") << P1080 << setup(25, C::H265, false, S::Typical) << 2.1;
    // The factors multiply: 3 × 2 for the complex scene × 0.5 for the smart codec × 0.7 for H.265
    // gives 2.1.
    QTest::newRow("smart H.265, complex") << P1080 << setup(25, C::H265, true, S::Complex) << 2.1;
    // 3 × 0.4^0.63 and 3 × 1.2^0.63: 10 to 30 fps about doubles it.
    QTest::newRow("10 fps") << P1080 << setup(10, C::H264, false, S::Typical) << 1.68430;
    QTest::newRow("30 fps") << P1080 << setup(30, C::H264, false, S::Typical) << 3.36516;
    // 3 × (4/9)^0.8 for 720p; 3 × 4^0.8 for 4K.
    QTest::newRow("720p") << 1280.0 * 720 << setup(25, C::H264, false, S::Typical) << 1.56811;
    // 3840 × 2160 is four times 1080p's pixels, hence the 4^0.8 in the comment above.
    QTest::newRow("4K") << 3840.0 * 2160 << setup(25, C::H264, false, S::Typical) << 9.09429;
    // 0.8 bits a pixel, every frame: 0.8 × 2073600 × 15 × 0.5 / 10^6; no smart factor.
    QTest::newRow("MJPEG, simple") << P1080 << setup(15, C::Mjpeg, false, S::Simple) << 12.4416;
    // Same figure as the row above: with MJPEG the smart flag changes nothing.
    QTest::newRow("MJPEG ignores smart") << P1080 << setup(15, C::Mjpeg, true, S::Simple) << 12.4416;
}

void TestRecording::typicalBitrate() {
    QFETCH(double, pixels);
    QFETCH(Setup, setup);
    QFETCH(double, mbps);
    const double got = typicalMbps(pixels, setup);
    // A plain tolerance rather than QCOMPARE, because the expected figures are rounded to five or
    // six digits; the got value is printed in full when it fails.
    QVERIFY2(std::abs(got - mbps) < 5e-5, qPrintable(QString::number(got, 'g', 10)));
    const Estimate e = estimate(pixels, setup);
    QCOMPARE(e.mbps.typical, got);
    // The estimate's band always spans half to double the typical rate while no measured rate is
    // set.
    QCOMPARE(e.mbps.low, got / 2);
    QCOMPARE(e.mbps.high, got * 2);
    QVERIFY(!e.measured);
}

void TestRecording::bandAndStorage() {
    // 3 Mb/s for 24 hours is 3 × 0.45 × 24 = 32.4 GB; half of 12 hours a
    // quarter of that, 8.1 GB, kept 30 days: 243 GB, from 121.5 to 486.
    Setup s = setup(25, Codec::H264, false, Scene::Typical);
    QCOMPARE(estimate(P1080, s).gbPerDay.typical, 32.4);
    // Half the hours and half the share recorded quarter the day's 32.4 GB to 8.1.
    s.hoursPerDay = 12;
    s.recordedPercent = 50;
    const Estimate e = estimate(P1080, s);
    QVERIFY(same(e.gbPerDay, {4.05, 8.1, 16.2}));
    QVERIFY(same(e.storageGb, {121.5, 243, 486}));
    s.hoursPerDay = 0;
    // No hours recorded leaves every storage figure at zero, the same as a default Band.
    QCOMPARE(estimate(P1080, s).storageGb, Band{});
}

void TestRecording::measuredReplacesTheEstimate() {
    Setup s = setup(25, Codec::Mjpeg, false, Scene::Complex);
    // A measured rate replaces the whole model: MJPEG and the complex scene no longer matter, and
    // the band collapses to the one figure.
    s.measuredMbps = 4.2;
    s.retentionDays = 10;
    const Estimate e = estimate(P1080, s);
    QVERIFY(e.measured);
    QCOMPARE(e.mbps, (Band{4.2, 4.2, 4.2}));
    // 1 Mb/s for an hour is 3600 Mb, 450 MB, 0.45 GB; so 4.2 × 0.45 × 24 × 10 = 453.6 GB, with
    // high equal to typical.
    QCOMPARE(e.storageGb.high, 4.2 * 0.45 * 24 * 10);
}

void TestRecording::disksNeeded_data() {
    QTest::addColumn<Raid>("raid");
    QTest::addColumn<double>("storageGb");
    QTest::addColumn<qint64>("disks");
    // 8 TB disks run to 90 %: 7.2 TB each. A byte over spills onto another
    // disk's worth, which RAID 1 and 10 mirror.
    const double byte = 1e-9;
    QTest::newRow("none, nothing") << Raid::None << 0.0 << qint64(1);
    // Exactly one disk's 7200 GB still fits on one disk; only more than that needs another.
    QTest::newRow("none, one disk full") << Raid::None << 7200.0 << qint64(1);
    QTest::newRow("none, a byte over") << Raid::None << 7200.0 + byte << qint64(2);
    QTest::newRow("RAID 1, nothing") << Raid::Raid1 << 0.0 << qint64(2);
    QTest::newRow("RAID 1, one pair full") << Raid::Raid1 << 7200.0 << qint64(2);
    QTest::newRow("RAID 1, a byte over") << Raid::Raid1 << 7200.0 + byte << qint64(4);
    QTest::newRow("RAID 10, three pairs full") << Raid::Raid10 << 21600.0 << qint64(6);
    QTest::newRow("RAID 10, a byte over") << Raid::Raid10 << 21600.0 + byte << qint64(8);
    // RAID 5 starts at three disks and holds all but one disk's worth: 14400 GB is two disks of
    // data.
    QTest::newRow("RAID 5, nothing") << Raid::Raid5 << 0.0 << qint64(3);
    QTest::newRow("RAID 5, two disks full") << Raid::Raid5 << 14400.0 << qint64(3);
    QTest::newRow("RAID 5, a byte over") << Raid::Raid5 << 14400.0 + byte << qint64(4);
    QTest::newRow("RAID 6, nothing") << Raid::Raid6 << 0.0 << qint64(4);
    QTest::newRow("RAID 6, two disks full") << Raid::Raid6 << 14400.0 << qint64(4);
    QTest::newRow("RAID 6, a byte over") << Raid::Raid6 << 14400.0 + byte << qint64(5);
    // 720000 / 7200 = 100 disks of data, plus RAID 6's two = 102.
    QTest::newRow("RAID 6, a large site") << Raid::Raid6 << 720000.0 << qint64(102);
}

void TestRecording::disksNeeded() {
    QFETCH(Raid, raid);
    QFETCH(double, storageGb);
    QFETCH(qint64, disks);
    Recorder r;
    r.raid = raid;
    // Only the array type is set; every other Recorder field stays at its default.
    QCOMPARE(Recording::disksNeeded(storageGb, r), std::optional<std::int64_t>(disks));
}

void TestRecording::keysReadBack() {
    // Every enum value must survive a trip through its key and back.
    for (int i = 0; i < CodecCount; ++i)
        QCOMPARE(codecOfKey(codecKey(Codec(i))), Codec(i));
    for (int i = 0; i < SceneCount; ++i)
        QCOMPARE(sceneOfKey(sceneKey(Scene(i))), Scene(i));
    for (int i = 0; i < RaidCount; ++i)
        QCOMPARE(raidOfKey(raidKey(Raid(i))), Raid(i));
    QCOMPARE(codecKey(Codec::H265), QStringLiteral("H.265"));
    QCOMPARE(raidKey(Raid::Raid10), QStringLiteral("10"));
    // An unknown key, even one differing only in case or with a prefix, reads back as nothing.
    QVERIFY(!codecOfKey(QStringLiteral("h.264")));
    QVERIFY(!raidOfKey(QStringLiteral("RAID5")));
}

// No QApplication is made: the model needs no GUI.
QTEST_APPLESS_MAIN(TestRecording)
#include "test_recording.moc"
