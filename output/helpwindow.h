// The program's own help viewer, since no HTML Help engine exists on this
// platform: a top-level window that shows a .chm file's table of contents and
// index beside its topics, read straight from the file. One window serves
// every request; when a file is missing or unreadable it says so in place of
// the topic.
#pragma once

#include "output/chmfile.h"

#include <QString>
#include <QWidget>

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
    void showContents(const QString& path);
    void showIndex(const QString& path);

    // Shows a topic of the open file ("inputs.htm", "troubleshooting.htm#x");
    // false, with a message in the text area, when the file has no such topic.
    bool showTopic(const QString& local);

    QString filePath() const { return filePath_; }
    bool hasFile() const { return file_.isOpen(); }
    const ChmFile& file() const { return file_; }
    // The topic shown, as in the file's contents ("welcome.htm"); empty while a message shows.
    QString currentPage() const { return currentPage_; }
    // The message shown instead of a topic; empty while a topic shows.
    QString message() const { return message_; }
    Panel currentPanel() const;

    QTextBrowser* browser() const;
    QTreeWidget* contentsTree() const { return contentsTree_; }
    QListWidget* indexList() const { return indexList_; }
    QLineEdit* indexFilter() const { return indexFilter_; }

private:
    HelpWindow();
    void openFile(const QString& path, Panel panel);
    bool loadFile(const QString& path);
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
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* contentsTree_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* home_ = nullptr;
};
