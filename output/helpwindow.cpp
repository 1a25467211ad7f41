#include "output/helpwindow.h"

#include <functional>
#include <optional>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

namespace {
const QString TopicScheme = QStringLiteral("chm");
// Links that leave the help: web pages and e-mail, opened by the desktop.
const QStringList OutsideSchemes = {QStringLiteral("http"), QStringLiteral("https"),
                                    QStringLiteral("mailto")};
constexpr int LocalRole = Qt::UserRole;

QPointer<HelpWindow>& sharedWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

QUrl topicUrl(const QString& local) {
    QUrl url;
    url.setScheme(TopicScheme);
    QString path = local;
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        url.setFragment(path.mid(hash + 1));
        path.truncate(hash);
    }
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
    url.setPath(path);
    return url;
}

// Topics come from the help file rather than from disk or the network. The
// document asks for a page and its pictures and style sheets as it lays the
// page out and cannot wait for them, so what it asks for that has not come
// yet is fetched from the reader in the background, one object at a time,
// and the page is laid out again once all are in. What one page loads in all
// is capped.
class ChmBrowser : public QTextBrowser {
public:
    ChmBrowser(ChmFile& file, QWidget* parent) : QTextBrowser(parent), file_(file) {}

    std::function<void()> onReaderFailed;
    std::function<void()> onPageCut;
    std::function<void()> onLoadingChanged;

    // A new page whose own text is already here.
    void startPage(const QString& path, const QByteArray& html) {
        stopPage();
        page_ = path;
        objects_.insert(path, html);
        loaded_ = html.size();
    }
    // Drops the page's objects and whatever is still awaited for it.
    void stopPage() {
        ++ticket_;
        page_.clear();
        objects_.clear();
        queue_.clear();
        fetching_ = false;
        loaded_ = 0;
        overBudget_ = false;
    }
    bool loading() const { return fetching_ || !queue_.isEmpty(); }

    QVariant loadResource(int type, const QUrl& name) override {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (url.scheme() != TopicScheme || !file_.isOpen()) return {};
        const QString path = url.path();
        // Back and Forward come here for a page not asked for through the viewer.
        if (type == QTextDocument::HtmlResource && path != page_) {
            stopPage();
            page_ = path;
        }
        const auto found = objects_.constFind(path);
        if (found != objects_.cend()) {
            if (!found->has_value()) return {};
            // A style sheet is taken as text; HTML stays bytes so that its own
            // charset declaration decides how it is decoded.
            if (type == QTextDocument::StyleSheetResource) return DecodeHelpText(**found);
            return **found;
        }
        if (!overBudget_ && !queue_.contains(path)) {
            queue_.append(path);
            if (!fetching_)
                QMetaObject::invokeMethod(
                    this,
                    [this, t = ticket_] {
                        if (t == ticket_) fetchNext();
                    },
                    Qt::QueuedConnection);
            changed();
        }
        // A page still on its way shows blank meanwhile.
        if (type == QTextDocument::HtmlResource) return QStringLiteral("<html></html>");
        return {};
    }

private:
    void fetchNext() {
        if (fetching_) return;
        if (queue_.isEmpty()) {
            // All in: lay the page out again with them.
            if (!page_.isEmpty()) reload();
            changed();
            return;
        }
        if (loaded_ >= HelpLimits::MaxPageBytes) {
            cut();
            queue_.clear();
            return fetchNext();
        }
        fetching_ = true;
        const QString path = queue_.takeFirst();
        file_.fetch(path, [this, path, t = ticket_](ChmFile::Fetch result, const QByteArray& data) {
            if (t != ticket_) return;
            fetching_ = false;
            if (result == ChmFile::Fetch::BrokeDown) {
                stopPage();
                changed();
                if (onReaderFailed) onReaderFailed();
                return;
            }
            if (result != ChmFile::Fetch::Done) {
                objects_.insert(path, std::nullopt);
            } else if (loaded_ + data.size() > HelpLimits::MaxPageBytes) {
                objects_.insert(path, std::nullopt);
                loaded_ = HelpLimits::MaxPageBytes;
                cut();
            } else {
                objects_.insert(path, data);
                loaded_ += data.size();
            }
            fetchNext();
        });
    }

    // Pictures may load after the page itself, so the note is given here.
    void cut() {
        if (!overBudget_ && onPageCut) onPageCut();
        overBudget_ = true;
    }

    void changed() {
        if (onLoadingChanged) onLoadingChanged();
    }

    ChmFile& file_;
    QString page_;
    // What the page has loaded; nullopt for what the file could not give.
    QHash<QString, std::optional<QByteArray>> objects_;
    QStringList queue_;
    bool fetching_ = false;
    quint64 ticket_ = 0;
    qint64 loaded_ = 0;
    bool overBudget_ = false;
};

ChmBrowser* chmBrowser(QTextBrowser* browser) {
    return static_cast<ChmBrowser*>(browser);
}
} // namespace

HelpWindow* HelpWindow::instance() {
    auto& window = sharedWindow();
    if (!window) {
        window = new HelpWindow;
        // An ownerless widget outliving the event loop would be destroyed after
        // the application object, which Qt does not allow. A window made again
        // after destroyInstance() must not stack a second connection, and
        // Qt::UniqueConnection only works with member functions, so the
        // application already hooked is remembered instead.
        static QPointer<QCoreApplication> hooked;
        if (auto* app = QCoreApplication::instance(); app && hooked != app) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &HelpWindow::destroyInstance);
            hooked = app;
        }
    }
    return window;
}

HelpWindow* HelpWindow::existingInstance() {
    return sharedWindow();
}

void HelpWindow::destroyInstance() {
    delete sharedWindow().data();
}

HelpWindow::HelpWindow() : QWidget(nullptr) {
    // Help left open must not keep the program running after its main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(900, 620);

    tabs_ = new QTabWidget;
    contentsTree_ = new QTreeWidget;
    contentsTree_->setHeaderHidden(true);
    tabs_->addTab(contentsTree_, QString());

    auto* indexPage = new QWidget;
    indexFilter_ = new QLineEdit;
    indexFilter_->setClearButtonEnabled(true);
    indexList_ = new QListWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(indexFilter_);
    indexLayout->addWidget(indexList_);
    tabs_->addTab(indexPage, QString());

    auto* browser = new ChmBrowser(file_, this);
    browser->onReaderFailed = [this] { showMessage(unreadable()); };
    browser->onPageCut = [this] { setStatus(caption(HelpText::PageTooLarge)); };
    browser->onLoadingChanged = [this] { updateLoading(); };
    browser_ = browser;
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);

    back_ = new QPushButton;
    forward_ = new QPushButton;
    home_ = new QPushButton;
    back_->setEnabled(false);
    forward_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(home_);
    buttons->addStretch();
    loading_ = new QLabel;
    loading_->setObjectName(QStringLiteral("HelpLoading"));
    loading_->setVisible(false);
    buttons->addWidget(loading_);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("HelpStatus"));
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);
    layout->addWidget(status_);
    applyCaptions();

    connect(contentsTree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { onContentsItem(item); });
    connect(contentsTree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { onContentsItem(item); });
    connect(indexFilter_, &QLineEdit::textChanged, this, &HelpWindow::filterIndex);
    connect(indexFilter_, &QLineEdit::returnPressed, this, &HelpWindow::openIndexItem);
    connect(indexList_, &QListWidget::itemActivated, this, &HelpWindow::openIndexItem);
    connect(indexList_, &QListWidget::itemClicked, this, &HelpWindow::openIndexItem);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::onAnchor);
    connect(browser_, &QTextBrowser::sourceChanged, this, &HelpWindow::onSourceChanged);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(home_, &QPushButton::clicked, this, [this] {
        if (file_.isOpen()) showTopic(file_.defaultTopic());
    });
}

// The file goes before the widgets, so no reply still awaited reaches them.
HelpWindow::~HelpWindow() = default;

bool HelpWindow::isLoading() const {
    return opening_ || topicPending_ || chmBrowser(browser_)->loading();
}

void HelpWindow::updateLoading() {
    loading_->setVisible(isLoading());
}

void HelpWindow::cancelLoading() {
    ++topicTicket_;
    topicPending_ = false;
    pendingTopic_.clear();
    if (opening_) file_.close();
    opening_ = false;
    chmBrowser(browser_)->stopPage();
    updateLoading();
}

// Closed while waiting, the window forgets the request: a late reply must
// not show when it is next opened, which reads the file afresh.
void HelpWindow::closeEvent(QCloseEvent* event) {
    if (isLoading()) {
        cancelLoading();
        file_.close();
        fillContents();
        fillIndex();
        pageStale_ = true;
        browser_->clear();
    }
    QWidget::closeEvent(event);
}

QTextBrowser* HelpWindow::browser() const {
    return browser_;
}

HelpWindow::Panel HelpWindow::currentPanel() const {
    return tabs_->currentIndex() == 1 ? Panel::Index : Panel::Contents;
}

QString HelpWindow::status() const {
    return status_->text();
}

void HelpWindow::setStatus(const QString& text) {
    status_->setText(text);
    status_->setVisible(!text.isEmpty());
}

void HelpWindow::showContents(const QString& path, std::int16_t helpLanguage) {
    openFile(path, Panel::Contents, helpLanguage);
}

void HelpWindow::showIndex(const QString& path, std::int16_t helpLanguage) {
    openFile(path, Panel::Index, helpLanguage);
}

void HelpWindow::showFileTopic(const QString& path, std::int16_t helpLanguage, const QString& local) {
    openFile(path, Panel::Contents, helpLanguage, local);
}

void HelpWindow::applyCaptions() {
    tabs_->setTabText(0, caption(HelpText::ContentsTab));
    tabs_->setTabText(1, caption(HelpText::IndexTab));
    indexFilter_->setPlaceholderText(caption(HelpText::FilterPlaceholder));
    back_->setText(caption(HelpText::Back));
    forward_->setText(caption(HelpText::Forward));
    home_->setText(caption(HelpText::Home));
    contentsTree_->setAccessibleName(caption(HelpText::ContentsName));
    indexList_->setAccessibleName(caption(HelpText::IndexName));
    indexFilter_->setAccessibleName(caption(HelpText::FilterName));
    browser_->setAccessibleName(caption(HelpText::PageName));
    loading_->setText(caption(HelpText::Loading));
    if (!file_.isOpen() || file_.title().isEmpty()) setWindowTitle(caption(HelpText::WindowTitle));
}

QString HelpWindow::unreadable() const {
    return caption(HelpText::FileUnreadable).arg(QDir::toNativeSeparators(filePath_));
}

void HelpWindow::openFile(const QString& path, Panel panel, std::int16_t helpLanguage, const QString& topic) {
    language_ = helpLanguage;
    startTopic_ = topic;
    applyCaptions();
    setStatus(QString());
    loadFile(path);
    tabs_->setCurrentIndex(panel == Panel::Index ? 1 : 0);
    bringToFront();
    if (panel == Panel::Index) indexFilter_->setFocus();
}

void HelpWindow::loadFile(const QString& path) {
    cancelLoading();
    filePath_ = path;
    file_.close();
    pageStale_ = true;
    browser_->clearHistory();
    fillContents();
    fillIndex();
    setWindowTitle(caption(HelpText::WindowTitle));
    if (path.isEmpty()) return showMessage(caption(HelpText::NoFileChosen));
    if (!QFileInfo::exists(path))
        return showMessage(caption(HelpText::FileMissing).arg(QDir::toNativeSeparators(path)));
    // Nothing of the file before shows while this one is read.
    message_.clear();
    currentPage_.clear();
    browser_->clear();
    opening_ = true;
    updateLoading();
    file_.openLater(path, [this](bool ok) { onOpened(ok); });
}

void HelpWindow::onOpened(bool ok) {
    opening_ = false;
    if (!ok) {
        showMessage(unreadable());
        return;
    }
    fillContents();
    fillIndex();
    const QString title = file_.title();
    setWindowTitle(!title.isEmpty() ? title : caption(HelpText::WindowTitle));
    if (!startTopic_.isEmpty()) {
        // A topic asked for by name that the file lacks is a missing topic, not a damaged file.
        if (file_.listsTruncated()) setStatus(caption(HelpText::ListsTruncated).arg(HelpLimits::MaxDepth));
        fetchTopic(std::exchange(startTopic_, QString()), false);
        return;
    }
    QString start = file_.defaultTopic();
    if (start.isEmpty() && !file_.contents().empty()) start = file_.contents().front().local;
    if (start.isEmpty() && !file_.index().empty()) start = file_.index().front().local;
    if (start.isEmpty()) return showDamaged();
    fetchTopic(start, true);
}

// A file whose directory survives but whose topics do not is damaged too.
void HelpWindow::showDamaged() {
    file_.close();
    fillContents();
    fillIndex();
    setWindowTitle(caption(HelpText::WindowTitle));
    showMessage(unreadable());
}

void HelpWindow::showTopic(const QString& local) {
    if (!file_.isOpen()) {
        if (file_.failed()) showMessage(unreadable());
        return;
    }
    fetchTopic(local, false);
}

void HelpWindow::fetchTopic(const QString& local, bool first) {
    const QString object = local.section(QLatin1Char('#'), 0, 0);
    if (object.isEmpty()) {
        showMessage(caption(HelpText::TopicMissing).arg(local, QDir::toNativeSeparators(filePath_)));
        return;
    }
    const quint64 ticket = ++topicTicket_;
    topicPending_ = true;
    pendingTopic_ = local;
    updateLoading();
    file_.fetch(object, [this, ticket, local, first](ChmFile::Fetch result, const QByteArray& html) {
        if (ticket == topicTicket_) onTopic(local, first, result, html);
    });
}

void HelpWindow::onTopic(const QString& local, bool first, ChmFile::Fetch result, const QByteArray& html) {
    topicPending_ = false;
    pendingTopic_.clear();
    if (result == ChmFile::Fetch::Done) {
        if (first && file_.listsTruncated())
            setStatus(caption(HelpText::ListsTruncated).arg(HelpLimits::MaxDepth));
        displayTopic(local, html);
    } else if (first) {
        showDamaged();
    } else if (result == ChmFile::Fetch::Missing) {
        showMessage(caption(HelpText::TopicMissing).arg(local, QDir::toNativeSeparators(filePath_)));
    } else {
        showMessage(unreadable());
    }
    updateLoading();
}

void HelpWindow::displayTopic(const QString& local, const QByteArray& html) {
    const QUrl url = topicUrl(local);
    // QTextBrowser skips loading a page whose address it already shows, yet
    // after a message or a change of file that address shows something else.
    const bool samePage =
        browser_->source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    const bool stale = !message_.isEmpty() || pageStale_;
    message_.clear();
    pageStale_ = false;
    chmBrowser(browser_)->startPage(url.path(), html);
    browser_->setSource(url, QTextDocument::HtmlResource);
    if (samePage && stale) browser_->reload();
    // setSource stays quiet when the page is already shown, so record it here too.
    onSourceChanged(browser_->source());
}

void HelpWindow::showMessage(const QString& text) {
    cancelLoading();
    message_ = text;
    currentPage_.clear();
    browser_->setHtml(QStringLiteral("<p style=\"margin: 16px;\">%1</p>").arg(text.toHtmlEscaped()));
}

void HelpWindow::fillContents() {
    contentsTree_->blockSignals(true);
    contentsTree_->clear();
    // Depth-first with a stack of its own, in the file's order.
    std::vector<std::pair<const HelpTopic*, QTreeWidgetItem*>> pending;
    const auto& top = file_.contents();
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        pending.emplace_back(&*it, nullptr);
    while (!pending.empty()) {
        const auto [topic, parent] = pending.back();
        pending.pop_back();
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(contentsTree_);
        item->setText(0, topic->name);
        item->setData(0, LocalRole, topic->local);
        for (auto it = topic->children.rbegin(); it != topic->children.rend(); ++it)
            pending.emplace_back(&*it, item);
    }
    contentsTree_->expandAll();
    contentsTree_->blockSignals(false);
}

void HelpWindow::fillIndex() {
    indexList_->clear();
    for (const HelpKeyword& keyword : file_.index()) {
        auto* item = new QListWidgetItem(keyword.name, indexList_);
        item->setData(LocalRole, keyword.local);
    }
    indexFilter_->blockSignals(true);
    indexFilter_->clear();
    indexFilter_->blockSignals(false);
}

void HelpWindow::filterIndex(const QString& text) {
    const QString wanted = text.trimmed();
    QListWidgetItem* best = nullptr;
    for (int i = 0; i < indexList_->count(); ++i) {
        QListWidgetItem* item = indexList_->item(i);
        const bool match = item->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!match);
        // A keyword that starts with the typed text beats one that merely contains it.
        if (match && (!best || (!best->text().startsWith(wanted, Qt::CaseInsensitive) &&
                                item->text().startsWith(wanted, Qt::CaseInsensitive))))
            best = item;
    }
    indexList_->setCurrentItem(best);
    if (best) indexList_->scrollToItem(best);
}

void HelpWindow::openIndexItem() {
    QListWidgetItem* item = indexList_->currentItem();
    if (item && !item->isHidden()) openFromList(item->data(LocalRole).toString());
}

// One click reaches here more than once (the current item changes, the item
// is clicked, a style may activate it too); the topic loads once.
void HelpWindow::openFromList(const QString& local) {
    const bool shown =
        !topicPending_ && message_.isEmpty() && !pageStale_ && browser_->source() == topicUrl(local);
    if ((topicPending_ && local == pendingTopic_) || shown) return;
    showTopic(local);
}

void HelpWindow::onContentsItem(QTreeWidgetItem* item) {
    if (!item) return;
    const QString local = item->data(0, LocalRole).toString();
    // A heading without a topic of its own only opens and closes.
    if (local.isEmpty()) return;
    openFromList(local);
}

void HelpWindow::onAnchor(const QUrl& link) {
    // A link within the page's own file is written without a scheme.
    const QUrl url = link.isRelative() ? browser_->source().resolved(link) : link;
    const QString scheme = url.scheme().toLower();
    if (scheme == TopicScheme) {
        setStatus(QString());
        QString local = url.path();
        if (url.hasFragment()) local += QLatin1Char('#') + url.fragment();
        showTopic(local);
    } else if (OutsideSchemes.contains(scheme)) {
        setStatus(QString());
        QDesktopServices::openUrl(url);
    } else {
        // file:, a custom handler or anything else could start a local program.
        setStatus(caption(HelpText::LinkRefused).arg(link.toString()));
    }
}

void HelpWindow::onSourceChanged(const QUrl& url) {
    if (url.scheme() != TopicScheme) return;
    QString page = url.path();
    while (page.startsWith(QLatin1Char('/')))
        page.remove(0, 1);
    currentPage_ = page;
    message_.clear();
}

void HelpWindow::bringToFront() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}
