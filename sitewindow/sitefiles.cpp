/*
 * Keeps the site's file state for the window: the current path, the recent list, the last folder
 * and a recovery file. Writing makes the undo stack clean, which stops the recovery timer and
 * removes the recovery file; the stack turning dirty starts a one-minute timer whose ticks save a
 * snapshot, under a lock, to a file beside the settings. At start takeRecovery offers back a
 * recovery file that no live run holds. The recent list comes from settings, goes back to them
 * through addSettings, and is rebuilt into the recent menu on each change, each entry emitting
 * recentChosen.
 */
#include "sitewindow/sitefiles.h"

#include "i18n/plancaptions.h"
#include "i18n/sitecaptions.h"
#include "render/planexport.h"
#include "site/sitecsv.h"
#include "site/sitefile.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

namespace {

// Unsaved changes go to the recovery file this often.
constexpr int RecoveryIntervalMs = 60 * 1000;
// The recovery file names the file it stands for under this key, taken out
// again when it is read back.
constexpr char RecoveryOfKey[] = "pelloraRecoveryOf";

} // namespace

SiteFiles::SiteFiles(QWidget* window, QUndoStack* undo, std::function<Site::Document()> snapshot,
                     Language language)
    : QObject(window), window_(window), undo_(undo), snapshot_(std::move(snapshot)), language_(language),
      recoveryTimer_(new QTimer(this)) {
    recoveryTimer_->setInterval(RecoveryIntervalMs);
    connect(recoveryTimer_, &QTimer::timeout, this, &SiteFiles::saveRecovery);
    // Fires only when the clean state flips, so each run of edits after a save starts the timer
    // once.
    connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) {
        // Back to the saved state: nothing is left to recover.
        if (clean) {
            recoveryTimer_->stop();
            removeRecovery();
        } else if (!recoveryTimer_->isActive()) {
            recoveryTimer_->start();
        }
    });
}

SiteFiles::~SiteFiles() = default;

QString SiteFiles::caption(SiteCaption c) const {
    return SiteCaptionText(c, language_);
}

void SiteFiles::tell(const char* name, const QString& text) {
    QMessageBox box(QMessageBox::Warning, caption(SiteCaption::FrmSite), text, QMessageBox::Ok, window_);
    box.setObjectName(QLatin1String(name));
    box.exec();
}

QString SiteFiles::displayName() const {
    return path_.isEmpty() ? caption(SiteCaption::Untitled) : QFileInfo(path_).fileName();
}

QString SiteFiles::choose(bool save, const QString& title, const QString& filter, const QString& suffix) {
    QFileDialog dialog(window_);
    dialog.setObjectName(QStringLiteral("DlgSiteFile"));
    dialog.setWindowTitle(title);
    dialog.setNameFilter(filter);
    // With no folder used yet, the dialog opens in the home folder.
    dialog.setDirectory(folder_.isEmpty() ? QDir::homePath() : folder_);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    // Saving proposes the current file's name with the new suffix: "/a/plan.v2.pellora" with "csv"
    // gives "plan.v2.csv", as only the last suffix is dropped.
    if (save && !path_.isEmpty())
        dialog.selectFile(QFileInfo(path_).completeBaseName() + QLatin1Char('.') + suffix);
    // Cancelled, or accepted with nothing chosen, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    // Every accepted choice, opened or saved, sets the folder the next dialog starts in.
    folder_ = QFileInfo(chosen).absolutePath();
    return chosen;
}

std::optional<Site::Document> SiteFiles::read(const QString& path) {
    auto result = SiteFile::loadSite(path);
    if (auto* error = std::get_if<SiteFile::Error>(&result)) {
        tell("MsgSiteOpen", SiteFile::errorMessage(*error, language_));
        // A file that no longer opens leaves the list.
        if (error->kind == SiteFile::Error::Kind::Unreadable) {
            recent_.removeAll(QFileInfo(path).absoluteFilePath());
            fillRecentMenu(recentMenu_);
        }
        return std::nullopt;
    }
    return std::get<Site::Document>(std::move(result));
}

bool SiteFiles::write(const Site::Document& site, const QString& path) {
    if (const auto error = SiteFile::saveSite(site, path)) {
        tell("MsgSiteSave", SiteFile::errorMessage(*error, language_));
        return false;
    }
    // Kept absolute, so the recent list and the title name it one way.
    path_ = QFileInfo(path).absoluteFilePath();
    undo_->setClean();
    // Called here as well as through cleanChanged, which does not fire when the stack was already
    // clean; without the lock it does nothing.
    removeRecovery();
    remember(path_);
    return true;
}

void SiteFiles::remember(const QString& path) {
    // A path already listed moves to the front instead of appearing twice; the list is then cut to
    // RecentCount.
    recent_.removeAll(path);
    recent_.prepend(path);
    while (recent_.size() > SiteKeys::RecentCount)
        recent_.removeLast();
    fillRecentMenu(recentMenu_);
}

void SiteFiles::fillRecentMenu(QMenu* menu) {
    // Kept so later changes to the list refill this menu; a null menu is only stored.
    recentMenu_ = menu;
    if (!menu) return;
    menu->clear();
    for (int i = 0; i < recent_.size(); ++i) {
        const QString path = recent_[i];
        // "&1", "&2"... give each entry its number as mnemonic.
        auto* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
        action->setObjectName(QStringLiteral("MnuSiteRecent%1").arg(i + 1));
        action->setToolTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] { emit recentChosen(path); });
    }
    // An empty list shows one disabled item.
    if (recent_.isEmpty()) menu->addAction(caption(SiteCaption::RecentNone))->setEnabled(false);
}

QString SiteFiles::recoveryPath() {
    // The recovery file lies in the settings file's folder.
    return QFileInfo(SettingsFilePath(QLatin1String(SettingsKeys::Application))).absolutePath() +
           QStringLiteral("/site-recovery.pellora");
}

void SiteFiles::saveRecovery() {
    // A tick that arrives once the site is clean again writes nothing.
    if (undo_->isClean()) return;
    // Held while this run has something to recover, so another Pellora
    // started meanwhile does not offer it as a crash's.
    if (!recoveryLock_) {
        // The folder must exist before the lock file can be made in it.
        QDir().mkpath(QFileInfo(recoveryPath()).absolutePath());
        recoveryLock_ = std::make_unique<QLockFile>(recoveryPath() + QStringLiteral(".lock"));
        // No age makes the lock stale, so only its owner being gone frees it.
        recoveryLock_->setStaleLockTime(0);
        // Another live run holds it: nothing is written this tick, and the lock is tried again on
        // the next.
        if (!recoveryLock_->tryLock(0)) {
            recoveryLock_.reset();
            return;
        }
    }
    Site::Document site = snapshot_();
    // The saved file's path rides along in the recovery file; empty for a site never saved.
    site.extra.insert(QLatin1String(RecoveryOfKey), path_);
    const auto error = SiteFile::saveSite(site, recoveryPath());
    if (!error) {
        // A success resets the flag, so a later failure is told again.
        recoveryFailTold_ = false;
        return;
    }
    // Told once, not every minute, until a write succeeds again.
    if (recoveryFailTold_) return;
    recoveryFailTold_ = true;
    tell("MsgSiteRecoveryFailed", caption(SiteCaption::MsgRecoveryUnwritable)
                                      .arg(QDir::toNativeSeparators(recoveryPath()), error->detail));
}

void SiteFiles::removeRecovery() {
    // Without the lock this run never wrote the file, so one belonging to another run is left
    // alone.
    if (!recoveryLock_) return;
    QFile::remove(recoveryPath());
    recoveryLock_.reset(); // unlocks and removes the lock file
}

bool SiteFiles::recoveryPending() {
    if (!QFileInfo::exists(recoveryPath())) return false;
    // This lock is released again when it goes out of scope at the return.
    QLockFile lock(recoveryPath() + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // A lock whose process is gone is stale and taken over; a live one is another run's.
    return lock.tryLock(0);
}

std::optional<SiteFiles::Recovered> SiteFiles::takeRecovery() {
    if (!recoveryPending()) return std::nullopt;
    auto result = SiteFile::loadSite(recoveryPath());
    auto* site = std::get_if<Site::Document>(&result);
    if (!site) {
        // Someone's work all the same: kept aside, never thrown away.
        const QString kept = recoveryPath().chopped(QStringLiteral(".pellora").size()) +
                             QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss")) +
                             QStringLiteral(".pellora");
        const QString reason = SiteFile::errorMessage(std::get<SiteFile::Error>(result), language_);
        // When the rename fails nothing is told and the file stays, to be offered again at the
        // next start.
        if (!QFile::rename(recoveryPath(), kept)) return std::nullopt;
        tell("MsgSiteRecoveryKept",
             caption(SiteCaption::MsgRecoveryUnreadable).arg(reason, QDir::toNativeSeparators(kept)));
        return std::nullopt;
    }
    // Taken out, so the key does not stay in the recovered site's extra data.
    const QString of = site->extra.take(QLatin1String(RecoveryOfKey)).toString();
    QMessageBox box(QMessageBox::Question, caption(SiteCaption::FrmSite),
                    caption(SiteCaption::AskRecover)
                        .arg(of.isEmpty() ? caption(SiteCaption::Untitled) : QFileInfo(of).fileName()),
                    QMessageBox::NoButton, window_);
    box.setObjectName(QStringLiteral("MsgSiteRecover"));
    auto* recover = box.addButton(caption(SiteCaption::BtnRecover), QMessageBox::AcceptRole);
    recover->setObjectName(QStringLiteral("BtnSiteRecover"));
    auto* discard = box.addButton(caption(SiteCaption::BtnDiscard), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("BtnSiteDiscard"));
    box.setDefaultButton(recover);
    box.exec();
    // Any answer other than Recover removes the file.
    if (box.clickedButton() != recover) {
        QFile::remove(recoveryPath());
        return std::nullopt;
    }
    return Recovered{std::move(*site), of};
}

void SiteFiles::loadSettings() {
    auto stored = [](const QString& key) {
        return GetSetting(QLatin1String(SettingsKeys::Application), QLatin1String(SiteKeys::Section), key,
                          QString());
    };
    recent_.clear();
    // Keys are numbered from 1; blank, relative and repeated paths are dropped.
    for (int i = 1; i <= SiteKeys::RecentCount; ++i) {
        const QString path = stored(QLatin1String(SiteKeys::Recent) + QString::number(i)).trimmed();
        if (!path.isEmpty() && QFileInfo(path).isAbsolute() && !recent_.contains(path)) recent_.append(path);
    }
    folder_ = stored(QLatin1String(SiteKeys::Folder)).trimmed();
    fillRecentMenu(recentMenu_);
}

void SiteFiles::addSettings(SettingsSection& section) const {
    // Written numbered from 1, as loadSettings reads them.
    for (int i = 0; i < recent_.size(); ++i)
        section.values.append({QLatin1String(SiteKeys::Recent) + QString::number(i + 1), recent_[i]});
    // No folder yet writes no key, and loadSettings then reads it as empty.
    if (!folder_.isEmpty()) section.values.append({QLatin1String(SiteKeys::Folder), folder_});
}

void SiteFiles::tellExportFailed(const QString& path, const QString& reason) {
    tell("MsgSiteExport", caption(SiteCaption::MsgCsvFailed).arg(QDir::toNativeSeparators(path), reason));
}

void SiteFiles::exportCsv(const Site::Document& site) {
    const QString path = choose(true, caption(SiteCaption::DlgExportCsv), caption(SiteCaption::FilterCsv),
                                QStringLiteral("csv"));
    if (path.isEmpty()) return;
    if (const auto error = SiteFile::saveBytes(SiteCsv::csvOf(site), path))
        tellExportFailed(path, error->detail);
}

void SiteFiles::exportPlan(const Site::Document& site, const QImage& planImage) {
    const QString path =
        choose(true, caption(SiteCaption::DlgExportPlan),
               PlanCaptionText(PlanCaption::FilterPlanExport, language_), QStringLiteral("png"));
    if (path.isEmpty()) return;
    QString error;
    // The wait cursor is restored before any failure is told.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Only an ".svg" ending, in any case, writes SVG; any other name writes PNG.
    const bool svg = path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
    const bool written = svg ? PlanExport::exportPlanSvg(site, planImage, path, &error)
                             : PlanExport::exportPlanPng(site, planImage, path, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!written) tellExportFailed(path, error);
}

void SiteFiles::exportReport(const Site::Document& site, const QImage& planImage, bool metric) {
    const QString path = choose(true, caption(SiteCaption::DlgExportReport),
                                PlanCaptionText(PlanCaption::FilterReport, language_), QStringLiteral("pdf"));
    if (path.isEmpty()) return;
    QString error;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The site's own file path goes in besides the output path.
    const bool written = PlanExport::exportReportPdf(site, planImage, path_, language_, metric, path, &error);
    QGuiApplication::restoreOverrideCursor();
    if (!written) tellExportFailed(path, error);
}
