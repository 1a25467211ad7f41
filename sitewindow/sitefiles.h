// The life of the site's file, apart from the window that shows the site:
// which file it is, reading and writing it with the messages a user needs,
// choosing files, the recent files and the folder last used, and the
// recovery file written every minute while there are unsaved changes, which
// the next start offers back after a crash.
#pragma once

#include "i18n/languages.h"
#include "i18n/sitecaptions.h"
#include "site/sitecamera.h"
#include "winsys/settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <QObject>
#include <QStringList>

class QLockFile;
class QImage;
class QMenu;
class QTimer;
class QUndoStack;
class QWidget;

class SiteFiles : public QObject {
    Q_OBJECT

public:
    // `window` parents the dialogs; `undo`'s clean state is the saved file;
    // `snapshot` gives the site as it stands, for the recovery file.
    SiteFiles(QWidget* window, QUndoStack* undo, std::function<Site::Document()> snapshot, Language language);
    ~SiteFiles() override;

    void setLanguage(Language language) { language_ = language; }

    // The file the site is, absolute; empty for a site never saved.
    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }
    // Its name as a title shows it.
    QString displayName() const;

    // A file chosen in the file dialog, titled `title`, in the folder last
    // used; empty when cancelled.
    QString choose(bool save, const QString& title, const QString& filter, const QString& suffix);
    // The site in a file, or none (and the user told why).
    std::optional<Site::Document> read(const QString& path);
    // Writes the site, which then is that file, saved; false (and the user
    // told why) when it cannot be written.
    bool write(const Site::Document& site, const QString& path);

    void remember(const QString& path);
    void fillRecentMenu(QMenu* menu);

    void saveRecovery();
    void removeRecovery();
    static QString recoveryPath();
    // A recovery file that no running Pellora is writing.
    static bool recoveryPending();
    struct Recovered {
        Site::Document site;
        QString of; // the file it stands for; empty for a site never saved
    };
    // Asks whether to take a pending recovery back. One that cannot be read
    // is kept aside, and the user told where; one declined is removed.
    std::optional<Recovered> takeRecovery();

    void loadSettings();
    void addSettings(SettingsSection& section) const;

    // The schedule as CSV, the plan as PNG or SVG, the report as PDF, each
    // to a file chosen here; a file that cannot be written is told.
    void exportCsv(const Site::Document& site);
    void exportPlan(const Site::Document& site, const QImage& planImage);
    void exportReport(const Site::Document& site, const QImage& planImage, bool metric);

signals:
    void recentChosen(const QString& path);

private:
    QString caption(SiteCaption c) const;
    void tell(const char* name, const QString& text);
    void tellExportFailed(const QString& path, const QString& reason);

    QWidget* window_;
    QUndoStack* undo_;
    std::function<Site::Document()> snapshot_;
    Language language_;
    QString path_;
    QStringList recent_;
    QString folder_;
    QMenu* recentMenu_ = nullptr;
    QTimer* recoveryTimer_;
    std::unique_ptr<QLockFile> recoveryLock_;
    bool recoveryFailTold_ = false;
};
