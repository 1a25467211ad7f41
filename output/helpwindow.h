// The program's own help viewer, since no HTML Help engine exists on this
// platform: a top-level window that shows a .chm file's table of contents and
// index beside its topics, read through the help reader process. One window
// serves every request; when a file is missing or unreadable it says so in
// place of the topic. It speaks the language of the help file it shows.
// Only its own topics, web pages and e-mail links are followed.
#pragma once

#include "i18n/helpcaptions.h"
#include "output/chmfile.h"

#include <cstdint>
#include <QString>
#include <QWidget>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    enum class Panel { Contents, Index };

    // The shared window, created on first use without an owner.
    static HelpWindow* instance();
    // The shared window if it exists, without creating it.
    static HelpWindow* existingInstance();
    // Deletes the shared window; done by itself when the event loop ends.
    static void destroyInstance();

    ~HelpWindow() override;

    // Open a help file (re-read each time, so a replaced file is picked up) at
    // its default topic, with the Contents or the Index panel in front, and
    // bring the window to the front. An empty path means no file was chosen.
    // helpLanguage is the file's code, which sets the viewer's language.
    void showContents(const QString& path, std::int16_t helpLanguage = HelpLanguage::English);
    void showIndex(const QString& path, std::int16_t helpLanguage = HelpLanguage::English);
    // The same with the Contents panel, at the topic given instead of the
    // file's default one ("site.htm"); a topic the file lacks is told.
    void showFileTopic(const QString& path, std::int16_t helpLanguage, const QString& local);

    // Shows a topic of the open file ("inputs.htm", "troubleshooting.htm#x"),
    // once the reader has sent it; a message in the text area instead when
    // the file has no such topic. A later request replaces one still awaited.
    void showTopic(const QString& local);
    // Whether the file, a topic or a page's pictures are still awaited;
    // "Loading…" shows meanwhile.
    bool isLoading() const;

    QString filePath() const { return filePath_; }
    bool hasFile() const { return file_.isOpen(); }
    const ChmFile& file() const { return file_; }
    // The topic shown, as in the file's contents ("welcome.htm"); empty while a message shows.
    QString currentPage() const { return currentPage_; }
    // The message shown instead of a topic; empty while a topic shows.
    QString message() const { return message_; }
    // The note below the topic: a refused link, entries left out.
    QString status() const;
    std::int16_t language() const { return language_; }
    Panel currentPanel() const;

    QTextBrowser* browser() const;
    QTreeWidget* contentsTree() const { return contentsTree_; }
    QListWidget* indexList() const { return indexList_; }
    QLineEdit* indexFilter() const { return indexFilter_; }
    QTabWidget* tabs() const { return tabs_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    HelpWindow();
    void openFile(const QString& path, Panel panel, std::int16_t helpLanguage, const QString& topic = {});
    void applyCaptions();
    QString caption(HelpText text) const { return HelpCaption(text, language_); }
    QString unreadable() const;
    void setStatus(const QString& text);
    void loadFile(const QString& path);
    void onOpened(bool ok);
    void fetchTopic(const QString& local, bool first);
    void onTopic(const QString& local, bool first, ChmFile::Fetch result, const QByteArray& html);
    void displayTopic(const QString& local, const QByteArray& html);
    void showDamaged();
    // Drops whatever is awaited, so that no late reply shows.
    void cancelLoading();
    void updateLoading();
    void openFromList(const QString& local);
    void showMessage(const QString& text);
    void fillContents();
    void fillIndex();
    void filterIndex(const QString& text);
    void openIndexItem();
    void onContentsItem(QTreeWidgetItem* item);
    void onAnchor(const QUrl& url);
    void onSourceChanged(const QUrl& url);
    void bringToFront();

    ChmFile file_;
    QString filePath_;
    QString currentPage_;
    QString message_;
    bool pageStale_ = false;
    bool opening_ = false;
    bool topicPending_ = false;
    QString pendingTopic_;
    QString startTopic_; // shown once the file is open, in place of its default topic
    quint64 topicTicket_ = 0;
    std::int16_t language_ = HelpLanguage::English;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* contentsTree_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* home_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* loading_ = nullptr;
};
