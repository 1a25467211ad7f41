#include "i18n/languages.h"
#include "output/chmfile.h"
#include "output/helpwindow.h"
#include "output/htmlhelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

namespace {
QString withoutFragment(const QString& local) {
    return local.section(QLatin1Char('#'), 0, 0);
}

QByteArray systemRecord(std::uint16_t code, const QByteArray& value) {
    QByteArray r;
    const QByteArray data = value + '\0';
    r.append(char(code & 0xff)).append(char(code >> 8));
    r.append(char(data.size() & 0xff)).append(char(data.size() >> 8));
    return r + data;
}

std::vector<QTreeWidgetItem*> allItems(QTreeWidget* tree) {
    std::vector<QTreeWidgetItem*> items;
    std::vector<QTreeWidgetItem*> pending;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        pending.push_back(tree->topLevelItem(i));
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        items.push_back(item);
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.push_back(item->child(i));
    }
    return items;
}
} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { HelpWindow::destroyInstance(); }

    void helpFilePath_data();
    void helpFilePath();
    void opensFileAtPage_data();
    void opensFileAtPage();
    void reusesOneWindow();
    void noFileChosen_data();
    void noFileChosen();
    void unreadableFile_data();
    void unreadableFile();
    void contentsAndIndexLoadTopics_data();
    void contentsAndIndexLoadTopics();
    void topicLinksResolve_data();
    void topicLinksResolve();
    void indexFilterFindsKeyword_data();
    void indexFilterFindsKeyword();
    void namesControlsAsWindowShows_data();
    void namesControlsAsWindowShows();
    void linkAndMissingTopic();
    void systemRecords_data();
    void systemRecords();
    void sitemapTree();
    void sitemapIndex();

private:
    QTemporaryDir temp_;
};

void TestHelp::helpFilePath_data() {
    QTest::addColumn<qint16>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("english") << qint16(1) << "Help.chm";
    QTest::newRow("italian") << qint16(2) << "aiuto.chm";
    QTest::newRow("zero") << qint16(0) << QString();
    QTest::newRow("three") << qint16(3) << QString();
    QTest::newRow("negative") << qint16(-1) << QString();
}

void TestHelp::helpFilePath() {
    QFETCH(qint16, code);
    QFETCH(QString, name);
    const QString expected = name.isEmpty() ? QString() : QCoreApplication::applicationDirPath() + '/' + name;
    QCOMPARE(HelpFilePath(code), expected);
}

void TestHelp::opensFileAtPage_data() {
    QTest::addColumn<qint16>("code");
    QTest::addColumn<bool>("index");
    QTest::newRow("english contents") << HelpLanguage::English << false;
    QTest::newRow("english index") << HelpLanguage::English << true;
    QTest::newRow("italian contents") << HelpLanguage::Italian << false;
    QTest::newRow("italian index") << HelpLanguage::Italian << true;
}

void TestHelp::opensFileAtPage() {
    QFETCH(qint16, code);
    QFETCH(bool, index);
    ChmFile reference;
    QVERIFY2(reference.open(HelpFilePath(code)), qPrintable(HelpFilePath(code)));
    QVERIFY(!reference.defaultTopic().isEmpty());
    QVERIFY(!reference.title().isEmpty());

    // Start from the other panel and the other file, so that nothing left over passes the checks.
    const qint16 other = code == HelpLanguage::English ? HelpLanguage::Italian : HelpLanguage::English;
    if (index)
        ShowHelpContents(other);
    else
        ShowHelpIndex(other);
    if (index)
        ShowHelpIndex(code);
    else
        ShowHelpContents(code);

    HelpWindow* w = HelpViewer();
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), nullptr);
    QVERIFY(w->isVisible());
    QCOMPARE(w->filePath(), HelpFilePath(code));
    QVERIFY(w->hasFile());
    QCOMPARE(w->message(), QString());
    QCOMPARE(w->currentPanel(), index ? HelpWindow::Panel::Index : HelpWindow::Panel::Contents);
    QCOMPARE(w->currentPage(), reference.defaultTopic());
    QCOMPARE(w->windowTitle(), reference.title());
    QCOMPARE(w->browser()->source().path(), '/' + reference.defaultTopic());
    QVERIFY(!w->browser()->toPlainText().trimmed().isEmpty());
}

void TestHelp::reusesOneWindow() {
    ShowHelpContents(HelpLanguage::English);
    HelpWindow* first = HelpViewer();
    ShowHelpIndex(HelpLanguage::Italian);
    QCOMPARE(HelpViewer(), first);
    QCOMPARE(HelpWindow::existingInstance(), first);
    QCOMPARE(first->filePath(), HelpFilePath(HelpLanguage::Italian));
}

void TestHelp::noFileChosen_data() {
    QTest::addColumn<bool>("index");
    QTest::newRow("contents") << false;
    QTest::newRow("index") << true;
}

void TestHelp::noFileChosen() {
    QFETCH(bool, index);
    ShowHelpContents(HelpLanguage::English); // a real file first, so its topic must be replaced
    if (index)
        ShowHelpIndex(0);
    else
        ShowHelpContents(0);
    HelpWindow* w = HelpViewer();
    QVERIFY(w->isVisible());
    QVERIFY(!w->hasFile());
    QCOMPARE(w->message(), QStringLiteral("No help file is chosen for the current language."));
    QCOMPARE(w->browser()->toPlainText().trimmed(), w->message());
    QCOMPARE(w->currentPage(), QString());
    QCOMPARE(w->contentsTree()->topLevelItemCount(), 0);
    QCOMPARE(w->indexList()->count(), 0);
}

void TestHelp::unreadableFile_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("problem");
    QVERIFY(temp_.isValid());
    const QString dir = temp_.path();

    QTest::newRow("missing") << dir + "/absent/Help.chm"
                             << "could not be found";

    QByteArray noise(4096, '\0');
    QRandomGenerator random(20240611);
    for (char& c : noise)
        c = char(random.bounded(256));
    const QString noisy = dir + "/noise.chm";
    QFile f(noisy);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(noise);
    f.close();
    QTest::newRow("random bytes") << noisy << "could not be read";

    const QString empty = dir + "/empty.chm";
    QFile e(empty);
    QVERIFY(e.open(QIODevice::WriteOnly));
    e.close();
    QTest::newRow("empty") << empty << "could not be read";

    QTest::newRow("folder") << dir << "could not be read";

    QFile real(HelpFilePath(HelpLanguage::English));
    QVERIFY(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    QVERIFY(whole.size() > 1000);
    const std::pair<const char*, qsizetype> cuts[] = {{"truncated to its header", 0x60},
                                                      {"truncated to a quarter", whole.size() / 4},
                                                      {"truncated to a half", whole.size() / 2},
                                                      {"truncated to three quarters", whole.size() * 3 / 4}};
    for (const auto& [name, size] : cuts) {
        const QString cut = dir + "/cut-" + QString::number(size) + ".chm";
        QFile c(cut);
        QVERIFY(c.open(QIODevice::WriteOnly));
        c.write(whole.left(size));
        c.close();
        QTest::newRow(name) << cut << "could not be read";
    }

    // A window size of one LZX unit once made chmlib divide by zero while opening.
    const qsizetype lzxc = whole.indexOf("LZXC");
    QVERIFY(lzxc > 0);
    QByteArray badWindow = whole;
    badWindow.replace(lzxc + 12, 4, QByteArray("\x01\x00\x00\x00", 4));
    const QString windowed = dir + "/bad-window.chm";
    QFile b(windowed);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.write(badWindow);
    b.close();
    QTest::newRow("bad compression window") << windowed << "could not be read";
}

void TestHelp::unreadableFile() {
    QFETCH(QString, path);
    QFETCH(QString, problem);
    HelpWindow* w = HelpWindow::instance();
    w->showContents(path);
    QVERIFY(!w->hasFile());
    QCOMPARE(w->filePath(), path);
    QVERIFY2(w->message().contains(problem), qPrintable(w->message()));
    QVERIFY2(w->message().contains('"' + QDir::toNativeSeparators(path) + '"'), qPrintable(w->message()));
    QCOMPARE(w->browser()->toPlainText().trimmed(), w->message());
    QCOMPARE(w->currentPage(), QString());
    QCOMPARE(w->contentsTree()->topLevelItemCount(), 0);

    // A good file afterwards replaces the message.
    ShowHelpContents(HelpLanguage::English);
    QCOMPARE(w->message(), QString());
    QVERIFY(!w->currentPage().isEmpty());
    QVERIFY(!w->browser()->toPlainText().contains(QDir::toNativeSeparators(path)));
}

void TestHelp::contentsAndIndexLoadTopics_data() {
    QTest::addColumn<qint16>("code");
    QTest::newRow("english") << HelpLanguage::English;
    QTest::newRow("italian") << HelpLanguage::Italian;
}

void TestHelp::contentsAndIndexLoadTopics() {
    QFETCH(qint16, code);
    ShowHelpContents(code);
    HelpWindow* w = HelpViewer();
    const ChmFile& file = w->file();
    QVERIFY(!file.contents().empty());
    QVERIFY(file.index().size() >= 20);
    QCOMPARE(w->indexList()->count(), int(file.index().size()));

    const auto items = allItems(w->contentsTree());
    QVERIFY(items.size() >= 8);
    int topics = 0;
    for (QTreeWidgetItem* item : items) {
        const QString local = item->data(0, Qt::UserRole).toString();
        if (local.isEmpty()) continue;
        ++topics;
        w->contentsTree()->setCurrentItem(item);
        QCOMPARE(w->currentPage(), withoutFragment(local));
        const QString text = w->browser()->toPlainText();
        // Each topic's heading repeats its contents entry, accents included.
        QVERIFY2(text.contains(item->text(0)), qPrintable(item->text(0)));
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
    }
    QVERIFY(topics >= 8);

    for (const HelpKeyword& keyword : file.index()) {
        QVERIFY2(!keyword.name.isEmpty(), qPrintable(keyword.local));
        QVERIFY2(file.contains(withoutFragment(keyword.local)),
                 qPrintable(keyword.name + " -> " + keyword.local));
    }
}

void TestHelp::topicLinksResolve_data() {
    contentsAndIndexLoadTopics_data();
}

void TestHelp::topicLinksResolve() {
    QFETCH(qint16, code);
    ChmFile file;
    QVERIFY(file.open(HelpFilePath(code)));
    static const QRegularExpression link(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    int pages = 0;
    for (const QString& path : file.objectPaths()) {
        if (!path.endsWith(".htm")) continue;
        ++pages;
        const auto html = file.read(path);
        QVERIFY2(html, qPrintable(path));
        const QString text = DecodeHelpText(*html);
        QVERIFY2(text.contains("charset=\"utf-8\"") || text.contains("charset=utf-8"), qPrintable(path));
        // The rich-text engine only loads a style sheet whose link names its type.
        QVERIFY2(text.contains(QRegularExpression("<link[^>]*type=\"text/css\"")), qPrintable(path));
        auto it = link.globalMatch(text);
        while (it.hasNext()) {
            const QUrl target(it.next().captured(1));
            if (!target.scheme().isEmpty()) continue; // web and e-mail links leave the file
            const QString resolved = QUrl("chm://" + path).resolved(target).path();
            QVERIFY2(file.contains(resolved), qPrintable(path + " -> " + target.toString()));
        }
    }
    QVERIFY(pages >= 8);
}

void TestHelp::indexFilterFindsKeyword_data() {
    contentsAndIndexLoadTopics_data();
}

void TestHelp::indexFilterFindsKeyword() {
    QFETCH(qint16, code);
    ShowHelpIndex(code);
    HelpWindow* w = HelpViewer();
    const auto& index = w->file().index();
    QVERIFY(index.size() > 2);
    const HelpKeyword& wanted = index[index.size() / 2];
    const QString typed = wanted.name.left(4).toLower();

    w->indexFilter()->setText(typed);
    int shown = 0;
    for (int i = 0; i < w->indexList()->count(); ++i) {
        const QListWidgetItem* item = w->indexList()->item(i);
        QCOMPARE(!item->isHidden(), item->text().contains(typed, Qt::CaseInsensitive));
        shown += item->isHidden() ? 0 : 1;
    }
    QVERIFY(shown >= 1);
    QVERIFY(shown < w->indexList()->count());
    QListWidgetItem* current = w->indexList()->currentItem();
    QVERIFY(current);
    QVERIFY(current->text().startsWith(typed, Qt::CaseInsensitive));

    QTest::keyClick(w->indexFilter(), Qt::Key_Return);
    QCOMPARE(w->currentPage(), withoutFragment(current->data(Qt::UserRole).toString()));
    QCOMPARE(w->message(), QString());
}

void TestHelp::namesControlsAsWindowShows_data() {
    QTest::addColumn<qint16>("code");
    QTest::addColumn<int>("languageIndex");
    QTest::newRow("english") << HelpLanguage::English << int(Language::English);
    QTest::newRow("italian") << HelpLanguage::Italian << int(Language::Italiano);
}

// A reader looks for the words the window shows, so every caption of the
// help's language must be named somewhere, and an index keyword that is a
// caption must lead to a topic that names it.
void TestHelp::namesControlsAsWindowShows() {
    QFETCH(qint16, code);
    QFETCH(int, languageIndex);
    const auto language = static_cast<Language>(languageIndex);
    QCOMPARE(HelpLanguageOf(language), code);

    ShowHelpContents(code);
    HelpWindow* w = HelpViewer();
    QVERIFY(w->hasFile());
    QHash<QString, QString> topics;
    for (const QString& path : w->file().objectPaths()) {
        if (!path.endsWith(".htm")) continue;
        const QString local = path.mid(1);
        QVERIFY2(w->showTopic(local), qPrintable(local));
        topics.insert(local, w->browser()->toPlainText());
    }
    QVERIFY(topics.size() >= 8);

    // Captions that are the same in every language.
    QStringList captions = {"CCD Format", "1/4\"",    "1/3\"",   "1/2\"",    "x1",      "x5",
                            "x10",        "H°",       "V°",      "Language", "PSDB",    "HOSDB",
                            "English",    "Français", "Español", "Italiano", "Deutsch", "Portuguese"};
    for (int i = 0; i < CaptionCount; ++i) {
        const auto caption = static_cast<Caption>(i);
        if (caption == Caption::LblAd) continue; // an advert line, not a control
        const QString text = CaptionText(caption, language).trimmed();
        if (!text.isEmpty()) captions << text;
    }
    for (const QString& caption : captions) {
        bool named = false;
        for (const QString& text : std::as_const(topics))
            named = named || text.contains(caption);
        QVERIFY2(named, qPrintable(caption));
    }

    for (const HelpKeyword& keyword : w->file().index()) {
        if (!captions.contains(keyword.name)) continue;
        const QString local = withoutFragment(keyword.local);
        QVERIFY2(topics.value(local).contains(keyword.name), qPrintable(keyword.name + " -> " + local));
    }
}

void TestHelp::linkAndMissingTopic() {
    ShowHelpContents(HelpLanguage::English);
    HelpWindow* w = HelpViewer();
    const auto& contents = w->file().contents();
    QVERIFY(contents.size() >= 2);
    const QString target = contents.back().local;
    QVERIFY(!target.isEmpty());
    QVERIFY(target != w->currentPage());
    emit w->browser()->anchorClicked(w->browser()->source().resolved(QUrl(target)));
    QCOMPARE(w->currentPage(), target);

    QVERIFY(!w->showTopic("no-such-topic.htm"));
    QVERIFY(w->message().contains("no-such-topic.htm"));
    QVERIFY(w->message().contains(HelpFilePath(HelpLanguage::English)));
    QCOMPARE(w->currentPage(), QString());

    // The same page again must replace the message, not be skipped as already shown.
    QVERIFY(w->showTopic(target));
    QCOMPARE(w->message(), QString());
    QVERIFY(!w->browser()->toPlainText().contains("no-such-topic.htm"));
}

void TestHelp::systemRecords_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("title");
    const QByteArray version("\x03\x00\x00\x00", 4);
    const QByteArray all = version + systemRecord(0, "a.hhc") + systemRecord(1, "b.hhk") +
                           systemRecord(9, "other") + systemRecord(2, "/start.htm") +
                           systemRecord(3, "Tïtle");
    QTest::newRow("complete") << all << "a.hhc"
                              << "b.hhk"
                              << "start.htm" << QStringLiteral("Tïtle");
    QTest::newRow("last record cut") << all.left(all.size() - 3) << "a.hhc"
                                     << "b.hhk"
                                     << "start.htm" << QString();
    QByteArray overlong = version + systemRecord(0, "a.hhc");
    overlong += QByteArray("\x01\x00\xff\xff", 4) + "b.hhk";
    QTest::newRow("length past end") << overlong << "a.hhc" << QString() << QString() << QString();
    QTest::newRow("header cut") << (version + QByteArray("\x02\x00", 2)) << QString() << QString()
                                << QString() << QString();
    QTest::newRow("empty") << QByteArray() << QString() << QString() << QString() << QString();
}

void TestHelp::systemRecords() {
    QFETCH(QByteArray, data);
    const ChmSystemInfo info = ParseChmSystem(data);
    QTEST(info.contentsFile, "contents");
    QTEST(info.indexFile, "index");
    QTEST(info.defaultTopic, "topic");
    QTEST(info.title, "title");
}

void TestHelp::sitemapTree() {
    const QByteArray hhc = R"(<html><body>
<OBJECT type="text/site properties"><param name="Name" value="ignored"></OBJECT>
<UL>
 <LI><OBJECT type="text/sitemap"><param name="Name" value="One &amp; only"><param name="Local" value="one.htm"></OBJECT>
 <UL>
  <LI><object type="text/sitemap"><param name='Name' value='Child'><param name=Local value=/child.htm#part></object>
 </UL>
 <LI><OBJECT type="text/sitemap"><param name="Name" value="Caf&#233;"></OBJECT>
</UL></body></html>)";
    const auto tree = ParseSitemapTree(hhc);
    QCOMPARE(tree.size(), std::size_t(2));
    QCOMPARE(tree[0].name, QStringLiteral("One & only"));
    QCOMPARE(tree[0].local, QStringLiteral("one.htm"));
    QCOMPARE(tree[0].children.size(), std::size_t(1));
    QCOMPARE(tree[0].children[0].name, QStringLiteral("Child"));
    QCOMPARE(tree[0].children[0].local, QStringLiteral("child.htm#part"));
    QCOMPARE(tree[1].name, QStringLiteral("Café"));
    QCOMPARE(tree[1].local, QString());
    QVERIFY(tree[1].children.empty());

    // Unbalanced lists must not lose or misplace entries.
    const auto odd =
        ParseSitemapTree("</UL></UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"X\">"
                         "</OBJECT><UL><UL>");
    QCOMPARE(odd.size(), std::size_t(1));
    QCOMPARE(odd[0].name, QStringLiteral("X"));
}

void TestHelp::sitemapIndex() {
    const QByteArray hhk = R"(<UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="Lens"><param name="Local" value="a.htm"></OBJECT>
<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="focal length"><param name="Local" value="b.htm">
<param name="Name" value="second"><param name="Local" value="c.htm"></OBJECT></UL>
<LI><OBJECT type="text/sitemap"><param name="Name" value="Zoom"><param name="Local" value="ms-its:x.chm::/z.htm"></OBJECT>
</UL>)";
    const auto index = ParseSitemapIndex(hhk);
    QCOMPARE(index.size(), std::size_t(3));
    QCOMPARE(index[0].name, QStringLiteral("Lens"));
    QCOMPARE(index[1].name, QStringLiteral("Lens, focal length"));
    QCOMPARE(index[1].local, QStringLiteral("b.htm"));
    QCOMPARE(index[2].name, QStringLiteral("Zoom"));
    QCOMPARE(index[2].local, QStringLiteral("z.htm"));
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
