// Start-up and shutdown: the opening display, stored settings, defaults and
// Reset, and the six interface languages.
#include "uitestfixture.h"

#include "core/lenserror.h"
#include "output/frmabout.h"
#include "output/helpwindow.h"
#include "ui/osversion.h"
#include "ui/startup.h"
#include "winsys/captionfit.h"
#include "winsys/inputgate.h"
#include "winsys/maker.h"
#include "winsys/picturebox.h"
#include "winsys/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSessionManager>
#include <QSignalSpy>
#include <QStyle>

namespace {
// Thirty blanks that the main window's title puts between the program's name and the bracketed
// mode tag; the title checks compare whole titles, or their endings, against this.
const QString Spaces30(30, QLatin1Char(' '));
} // namespace

// Each private slot is one Qt Test case, and a slot named X_data supplies rows for X, which QTest
// runs once per row; the row's columns are read back with QFETCH. Q_OBJECT is needed so moc can
// list the slots.
class TestStartup : public UiTest {
    Q_OBJECT

private slots:
    void firstStartDefaults();
    void storedChoicesRoundTrip();
    void storedValues_data();
    void storedValues();
    void unknownLanguageReadsAsDefault_data();
    void unknownLanguageReadsAsDefault();
    void foreignContentKeptWithinBounds_data();
    void foreignContentKeptWithinBounds();
    void storedTextsRoundTrip_data();
    void storedTextsRoundTrip();
    void unwritableStoreStillEnds();
    void leftoverLockIsCleared_data();
    void leftoverLockIsCleared();
    void killedSaveLeavesOldOrNewValues();
    void terminatedRunStoresChoices_data();
    void terminatedRunStoresChoices();
    void sessionSaveRequestStoresChoices();
    void choicesAreStoredAsTheyChange_data();
    void choicesAreStoredAsTheyChange();
    void resetRestoresDefaults();
    void resetAfterOutOfRange();
    void openingDisplayPhases();
    void kernelVersion_data();
    void kernelVersion();
    void languageCaptions_data();
    void languageCaptions();
    void unmatchedLanguageNamesChangeNothing_data();
    void unmatchedLanguageNamesChangeNothing();
    void languageChangeKeepsResults();
};

// With no stored settings the window starts in imperial units, HOSDB mode and Spanish. 131ft is
// the 40 m distance that Reset also restores (40 × 3.28 ≈ 131), and the 1530 here is the same
// value Reset gives TargetUnits.
void TestStartup::firstStartDefaults() {
    TestWindow w;
    QVERIFY(!w.state.MetricUnits);
    QCOMPARE(w.state.CurrentLanguage, QString("Espanol"));
    QVERIFY(!w.state.PsdbMode);
    QCOMPARE(w.state.ModePersonUnits, std::int16_t(1530));
    QCOMPARE(w.state.RefHeightCm, std::int16_t(170));
    QCOMPARE(w.main->windowTitle(), "Corvanta Pellora" + Spaces30 + "[HOSDB Mode]");
    QVERIFY(action(w, "MnuImperial")->isChecked() && !action(w, "MnuMetric")->isChecked());
    QVERIFY(action(w, "MnuHOSDB")->isChecked() && !action(w, "MnuPSDB")->isChecked());
    QVERIFY(action(w, "MnuObserve")->isVisible());
    QVERIFY(action(w, "MnuEspanol")->isChecked());
    QCOMPARE(w.child<QGroupBox>("FraObject")->title(), QString("Objeto Designado"));
    QCOMPARE(text(w, "TxtFl"), QString("85mm"));
    QCOMPARE(text(w, "TxtVav"), QString("2.4"));
    QCOMPARE(text(w, "TxtHav"), QString("3.2"));
    QCOMPARE(text(w, "TxtObH"), QString("5.6ft"));
    QCOMPARE(text(w, "TxtObW"), QString("7.4ft"));
    QCOMPARE(text(w, "TxtDistance"), QString("131ft"));
    QCOMPARE(w.child<QLabel>("LblPercent")->text(), QString("100%"));
    QVERIFY(w.child<QWidget>("LblOOR")->isHidden());
    QVERIFY(w.state.WindowsNtOrLater); // any kernel this runs on is past version 4
}
// The inner block destroys the first window before the second is built, so the second window can
// learn the choices only from the settings file written on close.
void TestStartup::storedChoicesRoundTrip() {
    {
        TestWindow w;
        w.main->MnuMetric_Click();
        w.main->MnuLanguage_Click(Language::Italiano);
        w.main->MnuPSDB_Click();
        w.main->close();
    }
    // Booleans are written as the words True and False, whatever spelling was read.
    QCOMPARE(Stored("Metric"), QString("True"));
    QCOMPARE(Stored("Language"), QString("Italiano"));
    QCOMPARE(Stored("PSDB"), QString("True"));

    TestWindow next;
    QVERIFY(next.state.MetricUnits && next.state.PsdbMode);
    QVERIFY(next.main->windowTitle().endsWith(Spaces30 + "[PSDB Mode]"));
    // PSDB mode hides the Observe menu item, and Italian brings the Anteprima caption and help
    // language 2.
    QVERIFY(!action(next, "MnuObserve")->isVisible());
    QCOMPARE(next.child<QLabel>("LblPreview")->text(), QString("Anteprima"));
    QCOMPARE(text(next, "TxtObH"), QString("1.6M"));
    QCOMPARE(text(next, "TxtDistance"), QString("40.0M"));
    QCOMPARE(next.state.HelpLanguage, std::int16_t(2));
}
// Each row holds the bytes of a settings file and the values the window must read from it. 0 reads
// as false; 1 and -1 read as true; True reads as true in any letter case. Any other text, nan and
// inf included, falls back to false, and an unknown language falls back to Espanol.
void TestStartup::storedValues_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<bool>("psdb");
    QTest::addColumn<QString>("language");
    // Builds a STARTUP section with the three keys in a fixed order. For example, ini("True",
    // "Deutsch", "False") gives "[STARTUP]\nMetric=True\nLanguage=Deutsch\nPSDB=False\n".
    auto ini = [](const char* metric, const char* language, const char* psdb) {
        return QByteArray("[STARTUP]\nMetric=") + metric + "\nLanguage=" + language + "\nPSDB=" + psdb + "\n";
    };
    QTest::newRow("words") << ini("True", "Deutsch", "False") << true << false << "Deutsch";
    QTest::newRow("unknown language") << ini("False", "Svenska", "False") << false << false << "Espanol";
    QTest::newRow("zero is false") << ini("0", "English", "0") << false << false << "English";
    QTest::newRow("minus one is true") << ini("-1", "English", "1") << true << true << "English";
    QTest::newRow("nonsense falls back") << ini("banana", "English", "maybe") << false << false << "English";
    QTest::newRow("words in any case") << ini("true", "English", "TRUE") << true << true << "English";
    QTest::newRow("nan and inf fall back") << ini("nan", "English", "inf") << false << false << "English";
    QTest::newRow("signed nan and inf fall back")
        << ini("-nan", "English", "-inf") << false << false << "English";
    QTest::newRow("empty file") << QByteArray() << false << false << "Espanol";
    // 512 bytes from the global generator, so this row's content changes on every run; only the
    // fall-back to all defaults is checked.
    QByteArray noise(512, '\0');
    for (auto& byte : noise)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    QTest::newRow("random bytes") << noise << false << false << "Espanol";
}
void TestStartup::storedValues() {
    QFETCH(QByteArray, file);
    QFETCH(bool, metric);
    QFETCH(bool, psdb);
    QFETCH(QString, language);
    WriteSettingsFile(file);
    {
        TestWindow w;
        QCOMPARE(w.state.MetricUnits, metric);
        QCOMPARE(w.state.PsdbMode, psdb);
        QCOMPARE(w.state.CurrentLanguage, language);
        w.main->close();
    }
    // After a close the file holds the canonical form: one of the six names and True or False. A
    // row that read "-1" or "banana" therefore finds True or False here.
    QCOMPARE(Stored("Language"), language);
    QCOMPARE(Stored("Metric"), metric ? QString("True") : QString("False"));
    QCOMPARE(Stored("PSDB"), psdb ? QString("True") : QString("False"));
}
void TestStartup::unknownLanguageReadsAsDefault_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::newRow("Klingon") << QByteArray("Klingon");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("undecodable bytes") << QByteArray("\xff\xfe\x80\xc3");
    // A correct name in the wrong letter case counts as unknown, so the match is case sensitive.
    QTest::newRow("another case") << QByteArray("italiano");
    // One character more than SettingsBounds::MaxValueChars, so the value limit is crossed by
    // exactly one.
    QTest::newRow("longer than a value may be") << QByteArray(SettingsBounds::MaxValueChars + 1, 'x');
}
void TestStartup::unknownLanguageReadsAsDefault() {
    // Any stored name that is none of the six reads as the default language,
    // checked in the menu, and the default is what the next close stores.
    QFETCH(QByteArray, language);
    WriteSettingsFile("[STARTUP]\nMetric=True\nLanguage=" + language + "\nPSDB=False\n");
    {
        TestWindow w;
        QCOMPARE(w.state.CurrentLanguage, QString("Espanol"));
        QVERIFY(w.state.MetricUnits); // the rest of the section still counts
        QVERIFY(action(w, "MnuEspanol")->isChecked());
        QCOMPARE(w.child<QGroupBox>("FraObject")->title(), QString("Objeto Designado"));
        w.main->close();
    }
    QCOMPARE(Stored("Language"), QString("Espanol"));
}
void TestStartup::foreignContentKeptWithinBounds_data() {
    // What the file holds besides the program's own keys, and one foreign
    // key to look up after a close: its expected value, or "<absent>".
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("metric"); // whether the file's Metric=True was read
    // The program's own keys, without PSDB. Metric=True lets the metric column tell whether the
    // file was read at all.
    const QByteArray own = "[STARTUP]\nMetric=True\nLanguage=Deutsch\n";
    QTest::newRow("foreign section kept") << own + "[OTHER]\nKey=Value\n"
                                          << "OTHER"
                                          << "Key"
                                          << "Value" << true;
    QTest::newRow("foreign key in our section kept") << own + "Extra=1/2.8\n"
                                                     << "STARTUP"
                                                     << "Extra"
                                                     << "1/2.8" << true;
    // Sections J0 to J1999. J0 survives and J1999 does not, so fewer than 2,000 sections are kept
    // and the earliest ones are preferred.
    QByteArray manySections = own;
    for (int i = 0; i < 2000; ++i)
        manySections += "[J" + QByteArray::number(i) + "]\nk=v\n";
    QTest::newRow("2,000 sections, a few kept") << manySections << "J0"
                                                << "k"
                                                << "v" << true;
    QTest::newRow("sections past the bound dropped") << manySections << "J1999"
                                                     << "k"
                                                     << "<absent>" << true;
    // Keys k0 to k499 in one section. k499 is expected to be missing, so a section keeps fewer
    // than 500 keys.
    QByteArray manyKeys = own + "[MANY]\n";
    for (int i = 0; i < 500; ++i)
        manyKeys += "k" + QByteArray::number(i) + "=v\n";
    QTest::newRow("keys past the bound dropped") << manyKeys << "MANY"
                                                 << "k499"
                                                 << "<absent>" << true;
    // Only the key with the 200 KB name is dropped; the next key in the same section, small=2,
    // must still be there after the write.
    QTest::newRow("200 KB key dropped") << own + "[BIG]\n" + QByteArray(200 * 1024, 'K') + "=1\nsmall=2\n"
                                        << "BIG"
                                        << "small"
                                        << "2" << true;
    QTest::newRow("long value dropped")
        << own + "[BIG]\nlong=" + QByteArray(SettingsBounds::MaxValueChars + 1, 'v') + "\n"
        << "BIG"
        << "long"
        << "<absent>" << true;
    // Inside the quotes, \a is the INI escape for the bell control character. A value holding it
    // is expected to be dropped, not written back.
    QTest::newRow("control characters dropped") << own + "[OTHER]\nbell=\"a\\ab\"\n"
                                                << "OTHER"
                                                << "bell"
                                                << "<absent>" << true;
    // 100,000 sections make the file too large to parse at all. Metric=True is then ignored, and
    // the metric column expects false.
    QByteArray junkSections;
    for (int i = 0; i < 100000; ++i)
        junkSections += "[junk" + QByteArray::number(i) + "]\nk=v\n";
    QTest::newRow("100,000 sections: not parsed") << own + junkSections << "junk0"
                                                  << "k"
                                                  << "<absent>" << false;
    // 10 << 20 is 10,485,760 characters on one line. The whole file is refused, so even its
    // Metric=True is lost, and Language is written back as the default.
    QTest::newRow("10 MB language line: not parsed")
        << "[STARTUP]\nMetric=True\nLanguage=" + QByteArray(10 << 20, 'x') + "\n"
        << "STARTUP"
        << "Language"
        << "Espanol" << false;
    // Each of the 10 MiB is chosen from the 11-character string by i × 7919 mod 11. Because 7919
    // and 11 share no factor, every character of the string is used. Although the program's own
    // keys come first, the expected Metric is False: an oversized file is refused as a whole and
    // is not read up to the garbage.
    QByteArray garbage(10 << 20, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char("[]=\n;,\"\\ab\xff"[i * 7919 % 11]);
    QTest::newRow("10 MB of garbage: not parsed") << own + garbage << "STARTUP"
                                                  << "Metric"
                                                  << "False" << false;
}
void TestStartup::foreignContentKeptWithinBounds() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, kept);
    QFETCH(bool, metric);
    WriteSettingsFile(file);
    {
        TestWindow w;
        QCOMPARE(w.state.MetricUnits, metric);
        w.main->close();
    }
    // Written back small and parseable, within every bound, the program's
    // own values in it.
    QVERIFY(QFileInfo(SettingsFile()).size() <= SettingsBounds::MaxFileBytes);
    // Reopening the written file with Qt's own INI reader checks that it parses without error,
    // independently of the program's reader.
    QSettings written(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(written.status(), QSettings::NoError);
    const QStringList groups = written.childGroups();
    QVERIFY(groups.size() <= SettingsBounds::MaxSections);
    for (const QString& group : groups) {
        written.beginGroup(group);
        QVERIFY(written.childKeys().size() <= SettingsBounds::MaxKeysPerSection);
        for (const QString& k : written.childKeys()) {
            QVERIFY(k.size() <= SettingsBounds::MaxNameChars);
            QVERIFY(written.value(k).toString().size() <= SettingsBounds::MaxValueChars);
        }
        written.endGroup();
    }
    QCOMPARE(Stored("Metric"), metric ? QString("True") : QString("False"));
    // The default "<absent>" separates a dropped key from one that was kept with some other value.
    QCOMPARE(GetSetting("Pellora", section, key, "<absent>"), kept);
    // The close must remove the lock that guarded its write.
    QVERIFY(!QFile::exists(SettingsLockPath(QStringLiteral("Pellora"))));
}
void TestStartup::storedTextsRoundTrip_data() {
    // Texts the writer must quote or escape to be read back as they were.
    QTest::addColumn<QString>("value");
    // The rows cover INI separators (; , =), leading and trailing blanks, the @ prefix that
    // QSettings reserves for variants, backslashes, quotes, a leading # and non-Latin text.
    for (const char* v : {"plain", "1/2.8", "a;b", "a,b", "x=y", " lead", "trail ", "@Variant(1)", "@@",
                          "back\\slash", "quo\"te", "#hash", "\"", "\\", "Português ñ € 漢"})
        QTest::newRow(v) << QString::fromUtf8(v);
}
void TestStartup::storedTextsRoundTrip() {
    QFETCH(QString, value);
    // The save takes the program name and a map from section to keys and values; its result is
    // true when the write succeeded.
    QVERIFY(SaveSettingSections("Pellora", {{"OTHER", {{"Text", value}}}}));
    QCOMPARE(GetSetting("Pellora", "OTHER", "Text", "<absent>"), value);
    // And again, kept from the file by a save of another section.
    QVERIFY(SaveSettingSections("Pellora", {{"STARTUP", {{"Metric", "True"}}}}));
    QCOMPARE(GetSetting("Pellora", "OTHER", "Text", "<absent>"), value);
}
void TestStartup::unwritableStoreStillEnds() {
    // A plain file where the settings folder should be: nothing can be written.
    const QString folder = QFileInfo(SettingsFile()).absolutePath();
    // The folder is replaced by a plain file of the same path, so no settings folder can be
    // created and no save can succeed.
    QDir(folder).removeRecursively();
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    {
        TestWindow w;
        w.main->MnuMetric_Click();
        // close() must still return true: a failed save does not keep the window open.
        QVERIFY(w.main->close());
    }
    // The blocking file is removed before the read, so "<absent>" shows that no settings file was
    // written in any other place.
    QFile::remove(folder);
    QCOMPARE(Stored("Metric"), QString("<absent>"));
}
// Two lock file bodies: an empty one and non-text bytes. Neither holds the process details that
// QLockFile writes.
void TestStartup::leftoverLockIsCleared_data() {
    QTest::addColumn<QByteArray>("lock");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("unreadable") << QByteArray("\xff\xfe garbage");
}
void TestStartup::leftoverLockIsCleared() {
    // What a run killed while it saved can leave beside the file.
    QFETCH(QByteArray, lock);
    WriteSettingsFile("[STARTUP]\nMetric=True\nLanguage=Deutsch\nPSDB=False\n");
    // The lock file that guards the settings file of the named program.
    const QString lockPath = SettingsLockPath(QStringLiteral("Pellora"));
    {
        QFile f(lockPath);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lock);
    }
    // Startup must read the settings despite the leftover lock, and must not leave that lock in
    // place.
    TestWindow w;
    QVERIFY(w.state.MetricUnits);
    // Nothing is left that a close would have to wait for.
    QLockFile probe(lockPath);
    // tryLock(0) returns at once and succeeds only if no other holder has the lock, so startup
    // must have cleared the stale lock. unlock() then frees it again for the close.
    QVERIFY(probe.tryLock(0));
    probe.unlock();
    w.main->MnuImperial_Click();
    w.main->close();
    QCOMPARE(Stored("Metric"), QString("False"));
    // The close's own lock is gone after its save.
    QVERIFY(!QFile::exists(lockPath));
}
void TestStartup::killedSaveLeavesOldOrNewValues() {
    // A child saves two sets of choices by turns until it is killed at a
    // random moment; the file must hold one whole set, and the next run must
    // start and close as usual.
    const QString writer = QCoreApplication::applicationDirPath() + "/settings_writer";
    QVERIFY2(QFile::exists(writer), qPrintable(writer));
    const QString folder = TestSettingsDir()->path();
    const QStringList first{"False", "English", "False"};
    const QStringList second{"True", "Italiano", "True"};
    // The seed is drawn once and appears in every failure message, so the sequence of sleep
    // lengths can be recreated.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator rng(seed);
    const QString lockPath = SettingsLockPath(QStringLiteral("Pellora"));
    // These counts are only reported at the end. A lock left by a kill is counted, not failed,
    // because the next window must cope with it.
    int lockLeft = 0, firstSeen = 0, secondSeen = 0;
    for (int round = 0; round < 100; ++round) {
        const QString where = QString("seed %1, round %2").arg(seed).arg(round);
        // Every round restarts from the first set, so a found second set can only come from the
        // child's save.
        WriteSettingsFile("[STARTUP]\nMetric=False\nLanguage=English\nPSDB=False\n");
        QProcess child;
        child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        child.start(writer, {folder});
        // The child's first output is awaited before the random delay starts, so the kill falls
        // while it is saving.
        QVERIFY2(child.waitForReadyRead(30000), qPrintable(where));
        // bounded(25) gives a pause of 0 to 24 ms.
        QTest::qSleep(rng.bounded(25));
        // On Unix kill() sends SIGKILL, so no handler in the child can finish or undo the save.
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        if (QFile::exists(lockPath)) ++lockLeft;

        const QStringList found{Stored("Metric"), Stored("Language"), Stored("PSDB")};
        // The three values must come from one set: mixing old and new values fails the round.
        QVERIFY2(found == first || found == second, qPrintable(where + ": " + found.join(',')));
        (found == first ? firstSeen : secondSeen)++;
        TestWindow w;
        // The next run must start from exactly the set that was found, even when the kill left a
        // lock behind.
        QCOMPARE(w.state.CurrentLanguage, found[1]);
        QLockFile probe(lockPath);
        QVERIFY2(probe.tryLock(0), qPrintable(where));
        probe.unlock();
        w.main->MnuLanguage_Click(Language::Deutsch);
        w.main->close();
        // That run's close must still store its own choice.
        QCOMPARE(Stored("Language"), QString("Deutsch"));
    }
    qInfo("100 kills: %d left the old set, %d the new one, %d left a lock file", firstSeen, secondSeen,
          lockLeft);
}
// Each row gives how many SIGTERMs to send and the mode argument passed to the helper.
void TestStartup::terminatedRunStoresChoices_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("mode");
    QTest::newRow("one SIGTERM") << 1 << "--run";
    QTest::newRow("three in a row") << 3 << "--run";
    // As during the opening display, when the window refuses a close.
    QTest::newRow("input shut") << 1 << "--run-shut";
}
void TestStartup::terminatedRunStoresChoices() {
    // A logout or `kill` ends the program with SIGTERM: the choices made in
    // the run are stored as on a normal close, and the run ends normally.
    QFETCH(int, count);
    QFETCH(QString, mode);
    const QString writer = QCoreApplication::applicationDirPath() + "/settings_writer";
    WriteSettingsFile("[STARTUP]\nMetric=False\nLanguage=English\nPSDB=False\n");
    QProcess child;
    child.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // The helper gets the settings folder and the mode.
    child.start(writer, {TestSettingsDir()->path(), mode});
    QVERIFY(child.waitForReadyRead(30000));
    QCOMPARE(Stored("Language"), QString("English")); // nothing stored before the signal
    // On Unix terminate() sends SIGTERM. With count 3 the signals arrive back to back, and the run
    // must still end normally with the choices stored.
    for (int i = 0; i < count; ++i)
        child.terminate();
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // These are the choices the child's run made. The file started with False, English and False,
    // so they can only come from the child's save at SIGTERM.
    QCOMPARE(Stored("Metric"), QString("True"));
    QCOMPARE(Stored("Language"), QString("Italiano"));
    QCOMPARE(Stored("PSDB"), QString("True"));
    // No lock is left by the save done at the signal.
    QVERIFY(!QFile::exists(SettingsLockPath(QStringLiteral("Pellora"))));
}
void TestStartup::sessionSaveRequestStoresChoices() {
    // At logout the session manager asks every client to save; the program
    // may be killed any time after, so the choices go to the file now.
    TestWindow w;
    EndWithSession(*w.main);
    // Held by the run and not yet stored (a choice made in a menu is stored at once).
    w.state.MetricUnits = true;
    w.state.CurrentLanguage = LanguageName(Language::Deutsch);
    QCOMPARE(Stored("Metric"), QString("<absent>"));
    // A session manager object cannot be made outside a session; the handler
    // never touches it, so the signal is sent with a stand-in.
    alignas(QSessionManager) unsigned char standIn[sizeof(QSessionManager)] = {};
    // invoke() with a direct connection runs the commitDataRequest handler before it returns, so
    // the file can be read straight after.
    QVERIFY(QMetaMethod::fromSignal(&QGuiApplication::commitDataRequest)
                .invoke(qApp, Qt::DirectConnection, QGenericArgument("QSessionManager&", standIn)));
    QCOMPARE(Stored("Metric"), QString("True"));
    QCOMPARE(Stored("Language"), QString("Deutsch"));
    // Saving is not ending: the window stays and a later close stores again.
    QVERIFY(w.main->isVisible() && !w.main->isEnding());
    w.main->MnuImperial_Click();
    w.main->close();
    // The close writes again and overrides what the session save stored.
    QCOMPARE(Stored("Metric"), QString("False"));
}
// Each row gives a menu item, the key it writes and the value it writes.
void TestStartup::choicesAreStoredAsTheyChange_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("language") << "MnuFrancais"
                              << "Language" << LanguageName(Language::Francais);
    QTest::newRow("metric") << "MnuMetric"
                            << "Metric"
                            << "True";
    QTest::newRow("imperial") << "MnuImperial"
                              << "Metric"
                              << "False";
    QTest::newRow("PSDB") << "MnuPSDB"
                          << "PSDB"
                          << "True";
    QTest::newRow("HOSDB") << "MnuHOSDB"
                           << "PSDB"
                           << "False";
}
void TestStartup::choicesAreStoredAsTheyChange() {
    // A crash after a change must not lose it: the file holds it while the
    // window is still open, and the other windows' sections are kept.
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QString, value);
    // A DENSITY section belonging to another window sits beside STARTUP, so the test can see that
    // a save made on a change keeps it.
    WriteSettingsFile("[STARTUP]\nMetric=True\nLanguage=Deutsch\nPSDB=True\n[DENSITY]\nFollow=False\n");
    TestWindow w;
    if (value == "True") {
        // From the other value, so the file cannot hold it already.
        w.main->MnuImperial_Click();
        w.main->MnuHOSDB_Click();
    }
    // trigger() fires the action's triggered signal, as a click on the menu item would.
    action(w, qPrintable(item))->trigger();
    QVERIFY(w.main->isVisible() && !w.main->isEnding());
    // The value is in the file while the window is still open, with no close.
    QCOMPARE(Stored(qPrintable(key)), value);
    QCOMPARE(
        GetSetting(QStringLiteral("Pellora"), QStringLiteral("DENSITY"), QStringLiteral("Follow"), QString()),
        QString("False"));
}
// Non-default choices are set first: the car object, Opt50, scroll value 700, the x2 zoom and
// three target numbers. Reset is then clicked with the mouse.
void TestStartup::resetRestoresDefaults() {
    TestWindow w;
    w.child<QRadioButton>("OptCar")->setChecked(true);
    w.child<QRadioButton>("Opt50")->setChecked(true);
    w.child<QScrollBar>("HsbDistance")->setValue(700);
    w.child<QRadioButton>("Optx2")->setChecked(true);
    w.state.TargetScreenHeight = 1234.0f;
    w.state.TargetX = 20;
    w.state.TargetY = -300;
    QTest::mouseClick(w.child<QPushButton>("CmdReset"), Qt::LeftButton);
    QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
    QVERIFY(w.child<QRadioButton>("Opt33")->isChecked());
    QVERIFY(w.child<QRadioButton>("Optx1")->isChecked());
    // The scroll value 400 goes with a Distance of 40.0.
    QCOMPARE(w.child<QScrollBar>("HsbDistance")->value(), 400);
    QCOMPARE(w.state.Distance, 40.0f);
    QCOMPARE(w.state.TargetScreenHeight, 900.0f);
    QCOMPARE(w.state.TargetX, std::int16_t(1600));
    QCOMPARE(w.state.TargetY, std::int16_t(1100));
    QCOMPARE(w.state.TargetUnits, std::int16_t(1530));
    QCOMPARE(text(w, "TxtFl"), QString("85mm"));
    // Reset also returns the object picture to its starting position and size.
    QCOMPARE(w.child<QWidget>("ImgObject")->geometry(), QRect(-13, -11, 240, 180));
}
void TestStartup::resetAfterOutOfRange() {
    TestWindow w;
    w.child<QCheckBox>("ChkXRange")->setChecked(true); // 5000 m: far beyond 3000 mm
    QVERIFY(!w.child<QWidget>("LblOOR")->isHidden());
    QCOMPARE(text(w, "TxtFl"), QString("85mm")); // kept from before
    QTest::mouseClick(w.child<QPushButton>("CmdReset"), Qt::LeftButton);
    QVERIFY(w.child<QWidget>("LblOOR")->isHidden());
    QVERIFY(!w.child<QCheckBox>("ChkXRange")->isChecked());
    // All three zoom options must be enabled after Reset.
    for (const char* option : {"Optx1", "Optx2", "Optx5"})
        QVERIFY(w.child<QWidget>(option)->isEnabled());
    // The distance shown returns to the default 131ft.
    QCOMPARE(text(w, "TxtDistance"), QString("131ft"));
}
// Main runs the whole opening display, and two single-shot timers sample the window while it runs.
// The look taken after Main returns sees the end state.
void TestStartup::openingDisplayPhases() {
    Program program;
    // One sample: whether input reaches the window, and whether the banner image and the advert
    // line are visible.
    struct Seen {
        bool enabled, banner, advert;
    };
    QList<Seen> seen;
    auto look = [&] {
        auto* main = program.MainWindow.get();
        seen << Seen{IsWindowInputEnabled(main), main->findChild<QWidget*>("ImgAd")->isVisible(),
                     main->findChild<QWidget*>("LblAd")->isVisible()};
    };
    QObject guard;                          // drops the looks should Main fail before they are due
    QTimer::singleShot(400, &guard, look);  // banner alone
    QTimer::singleShot(2000, &guard, look); // banner with the advert line
    // The timers can fire only if Main processes events during the opening display. Three samples
    // show that both fired before Main returned.
    Main(program);
    look(); // both gone, window live
    QCOMPARE(seen.size(), 3);
    // First the banner shows alone; then the advert line joins it; at the end both are hidden and
    // input is enabled. Input stays shut during both display phases.
    QVERIFY(!seen[0].enabled && seen[0].banner && !seen[0].advert);
    QVERIFY(!seen[1].enabled && seen[1].banner && seen[1].advert);
    QVERIFY(seen[2].enabled && !seen[2].banner && !seen[2].advert);
    QCOMPARE(program.MainWindow->findChild<QLabel*>("LblAd")->text(), QString("en asociación con Maradex"));
    program.AboutWindow->unload();
}
// Each row gives a kernel release string and the numbers parsed from it. The leading digits of
// each dot-separated part are used, and a missing or non-numeric part reads as 0. For example,
// "5.10.103+rpt1" gives 5, 10, 103; "6.-rc1" gives 6, 0, 0; "unknown" gives all zeros.
void TestStartup::kernelVersion_data() {
    QTest::addColumn<QString>("release");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("build");
    QTest::newRow("debian") << "6.1.0-18-amd64" << 6 << 1 << 0;
    QTest::newRow("short") << "4.19" << 4 << 19 << 0;
    QTest::newRow("garbage") << "unknown" << 0 << 0 << 0;
    QTest::newRow("three and more") << "5.10.103+rpt1" << 5 << 10 << 103;
    QTest::newRow("dot without a number") << "6.-rc1" << 6 << 0 << 0;
    QTest::newRow("one number") << "7-custom" << 7 << 0 << 0;
}
void TestStartup::kernelVersion() {
    QFETCH(QString, release);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, build);
    OsVersionInfo info;
    // ParseKernelRelease fills info in place.
    ParseKernelRelease(release, info);
    QCOMPARE(info.major, major);
    QCOMPARE(info.minor, minor);
    QCOMPARE(info.build, build);
}
void TestStartup::languageCaptions_data() {
    QTest::addColumn<int>("language");
    // One row per language, named by its own LanguageName. This relies on the Language values
    // running from 0 to LanguageCount - 1.
    for (int i = 0; i < LanguageCount; ++i)
        QTest::newRow(qPrintable(LanguageName(static_cast<Language>(i)))) << i;
}
void TestStartup::languageCaptions() {
    QFETCH(int, language);
    const auto lang = static_cast<Language>(language);
    TestWindow w;
    w.main->MnuLanguage_Click(lang);
    QCOMPARE(w.state.CurrentLanguage, LanguageName(lang));
    // Italian is the only language with help language 2; every other language uses 1.
    QCOMPARE(w.state.HelpLanguage, std::int16_t(lang == Language::Italiano ? 2 : 1));

    // Every caption of the table, read back from the control that shows it.
    auto shown = [&](Caption c) -> QString {
        const char* names[CaptionCount] = {
            "MnuSettings", "MnuPresets",         "MnuHelp",           "MnuPrintScreen",
            "MnuMetric",   "MnuImperial",        "MnuMonitoring",     "MnuDetection",
            "MnuObserve",  "MnuRecognition",     "MnuIdentification", "MnuContents",
            "MnuIndex",    "MnuAbout",           "FraObject",         "OptMan",
            "OptCar",      "OptBuild",           "LblLenFocal",       "FraLens",
            "LblDistance", "LblHeight",          "LblWidth",          "LblZoom",
            "FraAOV",      "CmdReset",           "ChkXRange",         "LblOOR",
            "LblPreview",  "MnuCopyToClipboard", "MnuPrinter",        "LblAd"};
        const QString name = QLatin1String(names[static_cast<int>(c)]);
        if (auto* a = w.main->findChild<QAction*>(name)) return a->text();
        if (auto* g = w.main->findChild<QGroupBox*>(name)) return g->title();
        if (auto* b = w.main->findChild<QAbstractButton*>(name)) return b->text();
        return w.main->findChild<QLabel*>(name)->text();
    };
    // Every caption in the table is compared with what its control shows.
    for (int c = 0; c < CaptionCount; ++c)
        QCOMPARE(shown(static_cast<Caption>(c)), CaptionText(static_cast<Caption>(c), lang));

    // A few cells checked by hand, blanks and accents included.
    const QMap<Language, QStringList> spot = {
        {Language::English, {"Settings", "PrintScreen", "", "Object Distance"}},
        {Language::Francais, {"Réglages", "Impression d'écran", "", "Distance à l'objet"}},
        {Language::Espanol, {"Menu", "Imprimir Pantalla", "", "Distancia al Objeto"}},
        {Language::Italiano, {"Impostazioni", "Stampa Schermo", "Anteprima", "Distanza Oggetto"}},
        {Language::Deutsch, {"Einstellungen", "Druckbildschirm", "", "Objekt-Entfernung"}},
        {Language::Portuguese, {"Menu", "Impressao de Monitor", "", "Distancia do Objecto"}},
    };
    QCOMPARE(shown(Caption::MnuSettings), spot[lang][0]);
    QCOMPARE(shown(Caption::MnuPrintScreen), spot[lang][1]);
    QCOMPARE(shown(Caption::LblPreview), spot[lang][2]);
    QCOMPARE(shown(Caption::LblDistance), spot[lang][3]);
    if (lang == Language::Portuguese)
        QCOMPARE(shown(Caption::MnuPrinter), QString("Enviar para a Impressora "));
    if (lang == Language::Deutsch) QCOMPARE(shown(Caption::MnuAbout), QString("über"));

    // Exactly one language checked; the items the table leaves alone keep their access keys.
    int checked = 0;
    for (const char* item :
         {"MnuEnglish", "MnuFrancais", "MnuEspanol", "MnuItaliano", "MnuDeutsch", "MnuPortuguese"})
        checked += action(w, item)->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    // Items that the table does not cover keep their original captions, access keys and trailing
    // blank included.
    QCOMPARE(action(w, "MnuLanguage")->text(), QString("&Language"));
    QCOMPARE(action(w, "MnuPSDB")->text(), QString("&PSDB "));
    QCOMPARE(action(w, "MnuHOSDB")->text(), QString("&HOSDB"));
    QCOMPARE(w.child<QGroupBox>("FraCCD")->title(), QString("CCD Format"));
}
// Each name differs from a valid one only by letter case, a trailing blank, an accent, or by being
// empty.
void TestStartup::unmatchedLanguageNamesChangeNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("lower case") << "english";
    QTest::newRow("trailing blank") << "English ";
    QTest::newRow("accented") << "Français";
    QTest::newRow("empty") << "";
}
void TestStartup::unmatchedLanguageNamesChangeNothing() {
    QFETCH(QString, name);
    TestWindow w;
    w.main->MnuLanguage_Click(Language::Deutsch);
    // HelpLanguage is set to 7, a value no language uses, so any write by ApplyLanguage would
    // show.
    w.state.CurrentLanguage = name;
    w.state.HelpLanguage = 7;
    // With a name that matches none of the six, ApplyLanguage changes nothing: help language,
    // German captions and the checked Deutsch item all stay.
    ApplyLanguage(w.state, *w.main);
    QCOMPARE(w.state.HelpLanguage, std::int16_t(7));
    QCOMPARE(w.child<QGroupBox>("FraObject")->title(), QString("Zielobjekt"));
    QVERIFY(action(w, "MnuDeutsch")->isChecked());
}
// Metric units and the recognition choice set the results first. A switch to Italian and back to
// English must then leave the title, the picture and the focal length untouched.
void TestStartup::languageChangeKeepsResults() {
    TestWindow w;
    w.main->MnuMetric_Click();
    w.main->MnuRecognition_Click();
    const QString title = w.main->windowTitle();
    const QRect picture = w.child<QWidget>("ImgObject")->geometry();
    const QString focal = text(w, "TxtFl");
    w.main->MnuLanguage_Click(Language::Italiano);
    w.main->MnuLanguage_Click(Language::English);
    // English leaves these captions blank, so nothing set by Italian, such as Anteprima, may
    // remain.
    QCOMPARE(w.child<QLabel>("LblPreview")->text(), QString());
    QCOMPARE(w.child<QLabel>("LblLenFocal")->text(), QString());
    QCOMPARE(w.state.HelpLanguage, std::int16_t(1));
    QCOMPARE(w.main->windowTitle(), title);
    QCOMPARE(w.child<QWidget>("ImgObject")->geometry(), picture);
    QCOMPARE(text(w, "TxtFl"), focal);
}

// Builds the test program's main for TestStartup. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp file.
PELLORA_UI_TEST_MAIN(TestStartup)
#include "test_startup.moc"
