#include "ui/toolwindows.h"

#include "i18n/toolcaptions.h"
#include "output/htmlhelp.h"
#include "sitewindow/frmsite.h"
#include "tools/dlglevelsets.h"
#include "tools/frmdensity.h"
#include "ui/frmmain.h"
#include "winsys/levelsetlibrary.h"
#include "winsys/repaintlimiter.h"

#include <QEvent>
#include <QMessageBox>
#include <utility>

ToolWindows::ToolWindows(FrmMain& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("ToolWindows"));
    connect(&main, &FrmMain::densityRequested, this, &ToolWindows::openDensity);
    connect(&main, &FrmMain::siteRequested, this, &ToolWindows::openSite);
    // Closing the main window settles the site's unsaved changes first.
    main.installEventFilter(this);
    connect(&main, &FrmMain::lensCalculated, this, &ToolWindows::mainCalculated);
    connect(&main, &FrmMain::captionsApplied, this, [this] {
        if (density_) density_->applyLanguage();
        if (site_) site_->setLanguage(ToolLanguage(main_.state().CurrentLanguage));
    });
    main.addSettingsSource([this]() -> std::optional<SettingsSection> {
        if (!density_) return std::nullopt;
        // A format followed while hidden is stored as the window would show it.
        if (densityBehind_) densityFollow();
        return density_->settingsSection();
    });
    main.addSettingsSource([this]() -> std::optional<SettingsSection> {
        if (!site_) return std::nullopt;
        // Ended without the question (logout, SIGTERM): what is unsaved goes to the recovery file.
        site_->saveRecovery();
        return site_->settingsSection();
    });
    main.addSettingsSource([]() -> std::optional<SettingsSection> {
        // The user's level sets, if any window read them and the user changed them.
        const LevelSetLibrary* library = LevelSetLibrary::existingInstance();
        return library ? library->settingsSection() : std::nullopt;
    });
}

FrmSite* ToolWindows::site() const {
    return site_;
}

FrmSite* ToolWindows::openSite() {
    if (!site_) {
        site_ = new FrmSite(ToolLanguage(main_.state().CurrentLanguage), main_.state().MetricUnits, &main_);
        site_->setCameraSource([this]() -> std::optional<Site::Camera> {
            if (!density_) return std::nullopt;
            return density_->siteCamera();
        });
        connect(site_, &FrmSite::levelSetsRequested, this, [this] { editLevelSets(site_); });
        // In the help file of the main window's language, as its Help menu opens it.
        connect(site_, &FrmSite::helpRequested, this,
                [this](const QString& topic) { ShowHelpTopic(main_.state().HelpLanguage, topic); });
    }
    site_->showWindow();
    tellSkippedLevelSets(site_);
    return site_;
}

void ToolWindows::startSite(const QString& path) {
    if (FrmSite::recoveryPending()) {
        openSite()->offerRecovery();
        // Declined, the window that asked has nothing to show.
        if (!site_->isModified() && path.isEmpty()) site_->close();
    }
    if (path.isEmpty()) return;
    if (!openSite()->isModified() || site_->settleChanges()) site_->openFile(path);
}

FrmDensity* ToolWindows::density() const {
    return density_;
}

FrmDensity* ToolWindows::openDensity() {
    if (!density_) {
        density_ = new FrmDensity(main_.state(), &main_);
        densityMetric_ = main_.state().MetricUnits;
        density_->installEventFilter(this);
        connect(density_, &FrmDensity::addToSiteRequested, this,
                [this](const Site::Camera& camera) { openSite()->addCamera(camera); });
        connect(density_, &FrmDensity::levelSetsRequested, this, [this] { editLevelSets(density_); });
        // Its side view changes with every pass of a held button while it follows.
        new RepaintLimiter(density_);
    }
    density_->showWindow();
    tellSkippedLevelSets(density_);
    return density_;
}

void ToolWindows::tellSkippedLevelSets(QWidget* over) {
    // Once a run: the sets stay in the file untouched until the user saves their own.
    if (std::exchange(levelSetsTold_, true)) return;
    const QStringList problems = DlgLevelSets::loadProblemTexts(ToolLanguage(main_.state().CurrentLanguage));
    if (problems.isEmpty()) return;
    QMessageBox box(QMessageBox::Warning, over->windowTitle(), problems.join(QLatin1Char('\n')),
                    QMessageBox::Ok, over);
    box.setObjectName(QStringLiteral("MsgLevelSetsSkipped"));
    box.exec();
}

void ToolWindows::editLevelSets(QWidget* over) {
    DlgLevelSets::edit(ToolLanguage(main_.state().CurrentLanguage), over);
}

void ToolWindows::mainCalculated() {
    if (site_) site_->setUnits(main_.state().MetricUnits);
    if (!density_) return;
    if (!density_->isVisible()) {
        densityBehind_ = true;
        return;
    }
    // Not following, it keeps its own figures: only a change of units is news.
    if (density_->following() || main_.state().MetricUnits != densityMetric_) densityFollow();
}

void ToolWindows::densityFollow() {
    densityBehind_ = false;
    densityMetric_ = main_.state().MetricUnits;
    density_->followMain();
}

bool ToolWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &main_ && event->type() == QEvent::Close && site_ && site_->isModified() &&
        !site_->settleChanges()) {
        event->ignore();
        return true;
    }
    // Brought up to date before it is painted again.
    if (watched == density_ && event->type() == QEvent::Show && densityBehind_) densityFollow();
    return false;
}
