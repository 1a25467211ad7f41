#include "output/helpwindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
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

namespace {
const QString TopicScheme = QStringLiteral("chm");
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

// Topics come from the help file rather than from disk or the network.
class ChmBrowser : public QTextBrowser {
public:
    ChmBrowser(const ChmFile& file, QWidget* parent) : QTextBrowser(parent), file_(file) {}

    QVariant loadResource(int type, const QUrl& name) override {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (url.scheme() != TopicScheme) return {};
        const auto data = file_.read(url.path());
        if (!data) return {};
        // A style sheet is taken as text; HTML stays bytes so that its own
        // charset declaration decides how it is decoded.
        if (type == QTextDocument::StyleSheetResource) return DecodeHelpText(*data);
        return *data;
    }

private:
    const ChmFile& file_;
};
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
    setWindowTitle(tr("Help"));
    resize(900, 620);

    tabs_ = new QTabWidget;
    contentsTree_ = new QTreeWidget;
    contentsTree_->setHeaderHidden(true);
    tabs_->addTab(contentsTree_, tr("Contents"));

    auto* indexPage = new QWidget;
    indexFilter_ = new QLineEdit;
    indexFilter_->setPlaceholderText(tr("Type a keyword to find"));
    indexFilter_->setClearButtonEnabled(true);
    indexList_ = new QListWidget;
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    indexLayout->addWidget(indexFilter_);
    indexLayout->addWidget(indexList_);
    tabs_->addTab(indexPage, tr("Index"));

    browser_ = new ChmBrowser(file_, this);
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);

    back_ = new QPushButton(tr("Back"));
    forward_ = new QPushButton(tr("Forward"));
    home_ = new QPushButton(tr("Home"));
    back_->setEnabled(false);
    forward_->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(home_);
    buttons->addStretch();

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter);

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

HelpWindow::~HelpWindow() = default;

QTextBrowser* HelpWindow::browser() const {
    return browser_;
}

HelpWindow::Panel HelpWindow::currentPanel() const {
    return tabs_->currentIndex() == 1 ? Panel::Index : Panel::Contents;
}

void HelpWindow::showContents(const QString& path) {
    openFile(path, Panel::Contents);
}

void HelpWindow::showIndex(const QString& path) {
    openFile(path, Panel::Index);
}

void HelpWindow::openFile(const QString& path, Panel panel) {
    if (loadFile(path)) {
        QString start = file_.defaultTopic();
        if (start.isEmpty() && !file_.contents().empty()) start = file_.contents().front().local;
        if (start.isEmpty() && !file_.index().empty()) start = file_.index().front().local;
        // A file whose directory survives but whose topics do not is damaged too.
        if (start.isEmpty() || !file_.read(start)) {
            file_.close();
            fillContents();
            fillIndex();
            setWindowTitle(tr("Help"));
            showMessage(tr("The help file \"%1\" could not be read. It may be damaged; installing the "
                           "program again should restore it.")
                            .arg(QDir::toNativeSeparators(path)));
        } else {
            showTopic(start);
        }
    }
    tabs_->setCurrentIndex(panel == Panel::Index ? 1 : 0);
    bringToFront();
    if (panel == Panel::Index) indexFilter_->setFocus();
}

bool HelpWindow::loadFile(const QString& path) {
    filePath_ = path;
    file_.close();
    pageStale_ = true;
    browser_->clearHistory();
    bool ok = false;
    QString problem;
    if (path.isEmpty()) {
        problem = tr("No help file is chosen for the current language.");
    } else if (!QFileInfo::exists(path)) {
        problem = tr("The help file \"%1\" could not be found.").arg(QDir::toNativeSeparators(path));
    } else if (!file_.open(path)) {
        problem = tr("The help file \"%1\" could not be read. It may be damaged; installing the program "
                     "again should restore it.")
                      .arg(QDir::toNativeSeparators(path));
    } else {
        ok = true;
    }
    fillContents();
    fillIndex();
    const QString title = file_.title();
    setWindowTitle(ok && !title.isEmpty() ? title : tr("Help"));
    if (!ok) showMessage(problem);
    return ok;
}

bool HelpWindow::showTopic(const QString& local) {
    if (!file_.isOpen()) return false;
    const QString object = local.section(QLatin1Char('#'), 0, 0);
    if (object.isEmpty() || !file_.contains(object)) {
        showMessage(tr("The topic \"%1\" is not in the help file \"%2\".")
                        .arg(local, QDir::toNativeSeparators(filePath_)));
        return false;
    }
    const QUrl url = topicUrl(local);
    // QTextBrowser skips loading a page whose address it already shows, yet
    // after a message or a change of file that address shows something else.
    const bool samePage =
        browser_->source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    const bool stale = !message_.isEmpty() || pageStale_;
    message_.clear();
    pageStale_ = false;
    browser_->setSource(url, QTextDocument::HtmlResource);
    if (samePage && stale) browser_->reload();
    // setSource stays quiet when the page is already shown, so record it here too.
    onSourceChanged(browser_->source());
    return true;
}

void HelpWindow::showMessage(const QString& text) {
    message_ = text;
    currentPage_.clear();
    browser_->setHtml(QStringLiteral("<p style=\"margin: 16px;\">%1</p>").arg(text.toHtmlEscaped()));
}

void HelpWindow::fillContents() {
    contentsTree_->blockSignals(true);
    contentsTree_->clear();
    auto add = [](auto& self, const std::vector<HelpTopic>& topics, QTreeWidgetItem* parent,
                  QTreeWidget* tree) -> void {
        for (const HelpTopic& topic : topics) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            item->setText(0, topic.name);
            item->setData(0, LocalRole, topic.local);
            self(self, topic.children, item, tree);
        }
    };
    add(add, file_.contents(), nullptr, contentsTree_);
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
    if (item && !item->isHidden()) showTopic(item->data(LocalRole).toString());
}

void HelpWindow::onContentsItem(QTreeWidgetItem* item) {
    if (!item) return;
    const QString local = item->data(0, LocalRole).toString();
    // A heading without a topic of its own only opens and closes.
    if (local.isEmpty()) return;
    showTopic(local);
}

void HelpWindow::onAnchor(const QUrl& url) {
    if (url.scheme() == TopicScheme) {
        QString local = url.path();
        if (url.hasFragment()) local += QLatin1Char('#') + url.fragment();
        showTopic(local);
    } else if (!url.scheme().isEmpty()) {
        QDesktopServices::openUrl(url);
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
