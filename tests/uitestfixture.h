// Shared set-up for the window tests: the program's application object and
// fonts, a private settings folder per test process, a fresh main window per
// test, and a watchdog that fails the test when a modal dialog appears that
// the test did not ask for (and closes it so the run cannot hang).
#pragma once

#include "output/frmabout.h"
#include "output/helpwindow.h"
#include "ui/frmmain.h"
#include "winsys/application.h"
#include "winsys/settings.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class ModalWatchdog : public QObject {
public:
    ModalWatchdog() {
        timer_.setInterval(50);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || expected_ > 0) return;
            unexpected_ = modal->metaObject()->className();
            modal->close();
        });
        timer_.start();
    }
    // A test that opens a dialog on purpose says so for its duration.
    void expect(bool on) { expected_ += on ? 1 : -1; }
    QString takeUnexpected() { return std::exchange(unexpected_, QString()); }

private:
    QTimer timer_;
    int expected_ = 0;
    QString unexpected_;
};

// One main window with its About box, loaded as at start-up and shown with
// the opening display already over.
struct TestWindow {
    LensState state;
    std::unique_ptr<FrmMain> main;
    std::unique_ptr<FrmAbout> about;

    explicit TestWindow(bool show = true) {
        main = std::make_unique<FrmMain>(state);
        about = std::make_unique<FrmAbout>(main.get());
        main->setAboutWindow(about.get());
        main->Form_Load();
        if (show) {
            main->show();
            finishOpeningDisplay();
        }
    }
    ~TestWindow() {
        about->unload();
        main->hide();
    }
    void finishOpeningDisplay() {
        child<QWidget>("ImgAd")->hide();
        child<QWidget>("LblAd")->hide();
    }
    template <typename T> T* child(const char* name) const {
        if (main->objectName() == QLatin1String(name)) return qobject_cast<T*>(main.get());
        auto* found = main->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control named %s", name);
        return found;
    }
};

inline QString SettingsFile() {
    return SettingsFilePath(QStringLiteral("Pellora"));
}

inline void WriteSettingsFile(const QByteArray& content) {
    QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
    QFile f(SettingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// A stored value as the program reads it, or "<absent>".
inline QString Stored(const char* key) {
    return GetSetting(QStringLiteral("Pellora"), QStringLiteral("STARTUP"), QLatin1String(key),
                      QStringLiteral("<absent>"));
}

inline QString text(const TestWindow& w, const char* name) {
    return w.child<QLineEdit>(name)->text();
}
inline QAction* action(const TestWindow& w, const char* name) {
    return w.child<QAction>(name);
}

// Base of the window test classes: each test starts with no stored settings
// and the standard error handler, and fails on a modal dialog it did not expect.
class UiTest : public QObject {
    Q_OBJECT

protected:
    ModalWatchdog watchdog;

protected slots:
    void init() {
        QFile::remove(SettingsFile());
        Application::setFatalHandler(nullptr);
    }
    void cleanup() {
        const QString unexpected = watchdog.takeUnexpected();
        QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected modal dialog: " + unexpected));
        if (auto* help = HelpWindow::existingInstance()) help->hide();
    }
};

inline std::unique_ptr<QTemporaryDir>& TestSettingsDir() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// Points the settings store at an empty private folder.
inline void UseFreshSettings() {
    TestSettingsDir() = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, TestSettingsDir()->path());
}

#define PELLORA_UI_TEST_MAIN(TestClass)                                                                      \
    int main(int argc, char** argv) {                                                                        \
        Application app(argc, argv);                                                                         \
        InstallPlatformDefaults();                                                                           \
        UseFreshSettings();                                                                                  \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
