#include "chmbuilder.h"
#include "chmreader/chmsession.h"
#include "helpformat/chmprotocol.h"
#include "i18n/languages.h"
#include "output/chmfile.h"
#include "output/helpwindow.h"
#include "output/htmlhelp.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <sys/resource.h>
#include <sys/stat.h>

// The viewer reads without waiting; a test looks once it has settled.
#define SETTLE() QTRY_VERIFY_WITH_TIMEOUT(!HelpWindow::instance()->isLoading(), 30000)

namespace {
// Keeps the text before the first '#': "child.htm#part" gives "child.htm". A string with no '#'
// comes back whole.
QString withoutFragment(const QString& local) {
    return local.section(QLatin1Char('#'), 0, 0);
}

// One #SYSTEM record: the code as two bytes low first, the data length as two bytes low first,
// then the value with a NUL that the length counts. For example, "a.hhc" with code 0 gives length
// 6 and ten bytes in all. Values of 65535 bytes or more would not fit the length field.
QByteArray systemRecord(std::uint16_t code, const QByteArray& value) {
    QByteArray r;
    const QByteArray data = value + '\0';
    r.append(char(code & 0xff)).append(char(code >> 8));
    r.append(char(data.size() & 0xff)).append(char(data.size() >> 8));
    return r + data;
}

// Walks the tree depth first without recursion, so deep trees do not grow the call stack. Children
// are pushed last to first so they pop first to last, giving the items in the order the tree shows
// them from top to bottom.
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

// An unreadable or missing file gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opens and every byte is written.
bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Writes the low `bytes` bytes of value at `at`, least significant first. The range must already
// exist in data; nothing is appended.
void putLittle(QByteArray& data, qsizetype at, quint64 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xff);
}

// Where the English help file keeps its LZX control data and reset table,
// found by their own contents rather than through the code under test.
qsizetype controlDataAt(const QByteArray& chm) {
    // The signature sits four bytes into the control data, hence the minus four. When it is
    // absent, indexOf's -1 becomes -5, which callers reject by checking for a positive offset.
    return chm.indexOf("LZXC") - 4;
}

// Takes the first place where all three fixed patterns match, at offsets 0, 12 and 32 from it. The
// search resumes one byte past each near miss so overlapping candidates are tried. The result is
// -1 when none matches.
qsizetype resetTableAt(const QByteArray& chm) {
    const QByteArray version("\x02\x00\x00\x00", 4);
    const QByteArray offset("\x28\x00\x00\x00", 4);
    const QByteArray block("\x00\x80\x00\x00\x00\x00\x00\x00", 8);
    for (qsizetype at = chm.indexOf(version); at >= 0; at = chm.indexOf(version, at + 1))
        if (chm.mid(at + 12, 4) == offset && chm.mid(at + 32, 8) == block) return at;
    return -1;
}

// Counts parents, so a top-level item is at depth 0 and its child at 1.
int depthOf(QTreeWidgetItem* item) {
    int depth = 0;
    for (; item->parent(); item = item->parent())
        ++depth;
    return depth;
}

// A stand-in or wrapped reader for the length of a test, and a shorter wait
// for its replies; both are put back however the test ends.
struct ReaderOverride {
    // Set before the request starts, so the reader launched for it picks up both.
    ReaderOverride(const QString& program, int timeout) {
        ChmFile::setReaderProgram(program);
        ChmFile::setReplyTimeout(timeout);
    }
    // Runs even when a QVERIFY returns early, putting back an empty program and a zero timeout,
    // which every later test expects.
    ~ReaderOverride() {
        ChmFile::setReaderProgram(QString());
        ChmFile::setReplyTimeout(0);
    }
};

// Prepends the shell line and makes the file executable by its owner only. The result is false if
// either step fails.
bool writeScript(const QString& path, const QByteArray& body) {
    return writeFile(path, "#!/bin/sh\n" + body) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Requests for an object as the viewer sent them, from a copy of its side of the pipe.
int objectRequests(const QByteArray& log, const QByteArray& object) {
    // Walks the log as frames: a four-byte length, least significant first, then that many bytes
    // starting with the kind byte. A request for "/a.htm" is length 7, one kind byte plus six name
    // bytes.
    int n = 0;
    for (qsizetype at = 0; at + 5 <= log.size();) {
        quint32 length = 0;
        for (int i = 3; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(log[at + i]);
        // A zero length or a frame running past the end of the log stops the count; a cut last
        // frame is not counted.
        if (length < 1 || at + 4 + qsizetype(length) > log.size()) break;
        // Counts only AskObject frames whose remaining bytes equal the object name exactly.
        if (log[at + 4] == ChmProtocol::AskObject && log.mid(at + 5, qsizetype(length) - 1) == object) ++n;
        at += 4 + qsizetype(length);
    }
    return n;
}

// The minimal sitemap list the viewer reads, with one Name and one Local per entry. Values go in
// unescaped, so they must not contain a double quote.
QByteArray sitemap(const QList<std::pair<QByteArray, QByteArray>>& entries) {
    QByteArray html = "<html><body><ul>";
    for (const auto& [name, local] : entries)
        html += "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"" + name +
                "\"><param name=\"Local\" value=\"" + local + "\"></object>";
    return html + "</ul></body></html>";
}

// Records the links handed to the desktop, per scheme.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    // Every URL handed over, in the order it arrived.
    QList<QUrl> opened;
public slots:
    // Registered by name through QDesktopServices::setUrlHandler, so it must stay a slot taking a
    // const QUrl&.
    void open(const QUrl& url) { opened.append(url); }
};
} // namespace

// The slots run in declaration order against one shared viewer. cleanupTestCase destroys that
// viewer once at the end, not between tests.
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
    void craftedFiles_data();
    void craftedFiles();
    void readerBreaksDown_data();
    void readerBreaksDown();
    void readerIsCapped();
    void deepLists_data();
    void deepLists();
    void pageSizeIsCapped();
    void linkSchemes_data();
    void linkSchemes();
    void viewerSpeaksFileLanguage_data();
    void viewerSpeaksFileLanguage();
    void nestingIsBounded();
    void repliesDecodedDefensively_data();
    void repliesDecodedDefensively();
    void namesKeepTruncation_data();
    void namesKeepTruncation();
    void readerMarksNamesCut();
    void readerReadsFileItChecked();
    void emptyListsAreDamage_data();
    void emptyListsAreDamage();
    void directoryLookups_data();
    void directoryLookups();
    void waitsWithoutBlocking_data();
    void waitsWithoutBlocking();
    void laterRequestWins_data();
    void laterRequestWins();
    void oneClickLoadsOnce_data();
    void oneClickLoadsOnce();

private:
    // One directory for the whole run. Files written by the _data functions must outlive the
    // functions themselves, and QTemporaryDir removes its contents when destroyed.
    QTemporaryDir temp_;
};

void TestHelp::helpFilePath_data() {
    QTest::addColumn<qint16>("code");
    QTest::addColumn<QString>("name");
    // Codes 1 and 2 name the English and Italian files. Any other code, including 0 and negatives,
    // has no file and gives an empty path.
    QTest::newRow("english") << qint16(1) << "Help.chm";
    QTest::newRow("italian") << qint16(2) << "aiuto.chm";
    QTest::newRow("zero") << qint16(0) << QString();
    QTest::newRow("three") << qint16(3) << QString();
    QTest::newRow("negative") << qint16(-1) << QString();
}

void TestHelp::helpFilePath() {
    QFETCH(qint16, code);
    QFETCH(QString, name);
    // Help files are expected beside the test executable.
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
    // Opened on its own, apart from the viewer, to give the expected default topic and title.
    ChmFile reference;
    QVERIFY2(reference.open(HelpFilePath(code)), qPrintable(HelpFilePath(code)));
    QVERIFY(!reference.defaultTopic().isEmpty());
    QVERIFY(!reference.title().isEmpty());

    // Start from the other panel and the other file, so that nothing left over passes the checks.
    const qint16 other = code == HelpLanguage::English ? HelpLanguage::Italian : HelpLanguage::English;
    // The opposite panel and language first, so the checks below can only pass if the second
    // request replaced both.
    if (index)
        ShowHelpContents(other);
    else
        ShowHelpIndex(other);
    SETTLE();
    if (index)
        ShowHelpIndex(code);
    else
        ShowHelpContents(code);
    SETTLE();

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
    // The browser's URL path is the topic with a leading slash, while currentPage keeps it without
    // one.
    QCOMPARE(w->browser()->source().path(), '/' + reference.defaultTopic());
    QVERIFY(!w->browser()->toPlainText().trimmed().isEmpty());
}

void TestHelp::reusesOneWindow() {
    ShowHelpContents(HelpLanguage::English);
    SETTLE();
    HelpWindow* first = HelpViewer();
    ShowHelpIndex(HelpLanguage::Italian);
    SETTLE();
    // A second request with another language and panel reuses the same window and only changes its
    // file.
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
    // Code 0 has no help file, as in helpFilePath's "zero" row.
    ShowHelpContents(HelpLanguage::English); // a real file first, so its topic must be replaced
    SETTLE();
    if (index)
        ShowHelpIndex(0);
    else
        ShowHelpContents(0);
    SETTLE();
    HelpWindow* w = HelpViewer();
    QVERIFY(w->isVisible());
    QVERIFY(!w->hasFile());
    QCOMPARE(w->message(), QStringLiteral("No help file is chosen for the current language."));
    // The message is shown as the page itself, not beside an earlier topic.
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

    // A path inside a folder that does not exist: the message differs from the rows below, which
    // all exist but cannot be read.
    QTest::newRow("missing") << dir + "/absent/Help.chm"
                             << "could not be found";

    QByteArray noise(4096, '\0');
    // A fixed seed, so the same noise is written on every run.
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

    // The temporary folder itself passed as a help file.
    QTest::newRow("folder") << dir << "could not be read";

    QFile real(HelpFilePath(HelpLanguage::English));
    QVERIFY(real.open(QIODevice::ReadOnly));
    const QByteArray whole = real.readAll();
    QVERIFY(whole.size() > 1000);
    // Each cut keeps the first `size` bytes of the real English file. The size goes into the file
    // name so the four rows never share a file.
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
    // showContents takes a path directly, bypassing the language-to-file lookup.
    w->showContents(path);
    SETTLE();
    QVERIFY(!w->hasFile());
    QCOMPARE(w->filePath(), path);
    QVERIFY2(w->message().contains(problem), qPrintable(w->message()));
    // The message quotes the path in the platform's own separators.
    QVERIFY2(w->message().contains('"' + QDir::toNativeSeparators(path) + '"'), qPrintable(w->message()));
    QCOMPARE(w->browser()->toPlainText().trimmed(), w->message());
    QCOMPARE(w->currentPage(), QString());
    QCOMPARE(w->contentsTree()->topLevelItemCount(), 0);

    // A good file afterwards replaces the message.
    ShowHelpContents(HelpLanguage::English);
    SETTLE();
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
    SETTLE();
    HelpWindow* w = HelpViewer();
    const ChmFile& file = w->file();
    QVERIFY(!file.contents().empty());
    // The help files are expected to hold at least twenty keywords, with one list row for each.
    QVERIFY(file.index().size() >= 20);
    QCOMPARE(w->indexList()->count(), int(file.index().size()));

    const auto items = allItems(w->contentsTree());
    QVERIFY(items.size() >= 8);
    int topics = 0;
    for (QTreeWidgetItem* item : items) {
        const QString local = item->data(0, Qt::UserRole).toString();
        // Entries without a Local are headings with no page of their own.
        if (local.isEmpty()) continue;
        ++topics;
        // Selecting an item loads its topic, which SETTLE waits for. The page is compared without
        // the fragment.
        w->contentsTree()->setCurrentItem(item);
        SETTLE();
        QCOMPARE(w->currentPage(), withoutFragment(local));
        const QString text = w->browser()->toPlainText();
        // Each topic's heading repeats its contents entry, accents included.
        QVERIFY2(text.contains(item->text(0)), qPrintable(item->text(0)));
        // No replacement characters, so the page text was decoded in its right encoding.
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
    }
    QVERIFY(topics >= 8);

    for (const HelpKeyword& keyword : file.index()) {
        // Every keyword needs a name and must lead to a page that exists in the file.
        QVERIFY2(!keyword.name.isEmpty(), qPrintable(keyword.local));
        QVERIFY2(file.contains(withoutFragment(keyword.local)),
                 qPrintable(keyword.name + " -> " + keyword.local));
    }
}

void TestHelp::topicLinksResolve_data() {
    // The same two languages as the contents test.
    contentsAndIndexLoadTopics_data();
}

void TestHelp::topicLinksResolve() {
    QFETCH(qint16, code);
    ChmFile file;
    QVERIFY(file.open(HelpFilePath(code)));
    // Only double-quoted href and src values are captured; single-quoted or bare ones go
    // unchecked.
    static const QRegularExpression link(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    int pages = 0;
    for (const QString& path : file.objectPaths()) {
        if (!path.endsWith(".htm")) continue;
        ++pages;
        const auto html = file.read(path);
        QVERIFY2(html, qPrintable(path));
        const QString text = DecodeHelpText(*html);
        // Each page must declare UTF-8, quoted or not.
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
    SETTLE();
    HelpWindow* w = HelpViewer();
    const auto& index = w->file().index();
    QVERIFY(index.size() > 2);
    // The middle keyword, typed as its first four letters in lower case.
    const HelpKeyword& wanted = index[index.size() / 2];
    const QString typed = wanted.name.left(4).toLower();

    w->indexFilter()->setText(typed);
    int shown = 0;
    for (int i = 0; i < w->indexList()->count(); ++i) {
        const QListWidgetItem* item = w->indexList()->item(i);
        // A row shows exactly when its text contains the typed letters anywhere, in any case, so
        // the filter matches substrings, not prefixes.
        QCOMPARE(!item->isHidden(), item->text().contains(typed, Qt::CaseInsensitive));
        shown += item->isHidden() ? 0 : 1;
    }
    QVERIFY(shown >= 1);
    // At least one row must be hidden, or the filter would not have narrowed anything.
    QVERIFY(shown < w->indexList()->count());
    QListWidgetItem* current = w->indexList()->currentItem();
    QVERIFY(current);
    // The filter also moves the selection to a row that begins with the typed letters.
    QVERIFY(current->text().startsWith(typed, Qt::CaseInsensitive));

    // Return in the filter box opens the selected keyword's topic.
    QTest::keyClick(w->indexFilter(), Qt::Key_Return);
    SETTLE();
    QCOMPARE(w->currentPage(), withoutFragment(current->data(Qt::UserRole).toString()));
    QCOMPARE(w->message(), QString());
}

void TestHelp::namesControlsAsWindowShows_data() {
    QTest::addColumn<qint16>("code");
    QTest::addColumn<int>("languageIndex");
    // Pairs each help file's code with the interface language it serves.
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
    // HelpLanguageOf maps the language back to the same help code.
    QCOMPARE(HelpLanguageOf(language), code);

    ShowHelpContents(code);
    SETTLE();
    HelpWindow* w = HelpViewer();
    QVERIFY(w->hasFile());
    QHash<QString, QString> topics;
    // Shows every .htm page through the viewer and keeps its text, keyed by the path without its
    // leading slash, as showTopic takes it.
    for (const QString& path : w->file().objectPaths()) {
        if (!path.endsWith(".htm")) continue;
        const QString local = path.mid(1);
        w->showTopic(local);
        SETTLE();
        QVERIFY2(w->currentPage() == local && w->message().isEmpty(), qPrintable(local));
        topics.insert(local, w->browser()->toPlainText());
    }
    QVERIFY(topics.size() >= 8);

    // Captions that are the same in every language.
    QStringList captions = {"CCD Format", "1/4\"",    "1/3\"",   "1/2\"",    "x1",      "x5",
                            "x10",        "H°",       "V°",      "Language", "PSDB",    "HOSDB",
                            "English",    "Français", "Español", "Italiano", "Deutsch", "Portuguese"};
    // Adds each caption of the language except the advert line; captions that are blank after
    // trimming are left out.
    for (int i = 0; i < CaptionCount; ++i) {
        const auto caption = static_cast<Caption>(i);
        if (caption == Caption::LblAd) continue; // an advert line, not a control
        const QString text = CaptionText(caption, language).trimmed();
        if (!text.isEmpty()) captions << text;
    }
    // A caption is named when any page contains it verbatim.
    for (const QString& caption : captions) {
        bool named = false;
        for (const QString& text : std::as_const(topics))
            named = named || text.contains(caption);
        QVERIFY2(named, qPrintable(caption));
    }

    // Only keywords that are themselves captions are checked: the page they lead to must contain
    // the keyword.
    for (const HelpKeyword& keyword : w->file().index()) {
        if (!captions.contains(keyword.name)) continue;
        const QString local = withoutFragment(keyword.local);
        QVERIFY2(topics.value(local).contains(keyword.name), qPrintable(keyword.name + " -> " + local));
    }
}

void TestHelp::linkAndMissingTopic() {
    ShowHelpContents(HelpLanguage::English);
    SETTLE();
    HelpWindow* w = HelpViewer();
    const auto& contents = w->file().contents();
    QVERIFY(contents.size() >= 2);
    // The last contents entry, which must not be the page already shown or the click would change
    // nothing.
    const QString target = contents.back().local;
    QVERIFY(!target.isEmpty());
    QVERIFY(target != w->currentPage());
    // Emits the browser's click signal directly with the link resolved against the current page,
    // as a real click would deliver it.
    emit w->browser()->anchorClicked(w->browser()->source().resolved(QUrl(target)));
    SETTLE();
    QCOMPARE(w->currentPage(), target);

    w->showTopic("no-such-topic.htm");
    SETTLE();
    // The message names both the missing topic and the file it was sought in.
    QVERIFY(w->message().contains("no-such-topic.htm"));
    QVERIFY(w->message().contains(HelpFilePath(HelpLanguage::English)));
    QCOMPARE(w->currentPage(), QString());

    // The same page again must replace the message, not be skipped as already shown.
    w->showTopic(target);
    SETTLE();
    QCOMPARE(w->currentPage(), target);
    QCOMPARE(w->message(), QString());
    QVERIFY(!w->browser()->toPlainText().contains("no-such-topic.htm"));
    const QString targetText = w->browser()->toPlainText();

    // Back fetches the page before from the reader as well.
    w->browser()->backward();
    SETTLE();
    QCOMPARE(w->currentPage(), w->file().defaultTopic());
    const QString backText = w->browser()->toPlainText();
    QVERIFY(!backText.trimmed().isEmpty());
    QVERIFY(backText != targetText);
}

void TestHelp::systemRecords_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("title");
    // Four bytes come before the first record.
    const QByteArray version("\x03\x00\x00\x00", 4);
    // Code 9 is not one the parser takes; the records after it must still be read. The topic's
    // leading slash is dropped, giving "start.htm".
    const QByteArray all = version + systemRecord(0, "a.hhc") + systemRecord(1, "b.hhk") +
                           systemRecord(9, "other") + systemRecord(2, "/start.htm") +
                           systemRecord(3, "Tïtle");
    QTest::newRow("complete") << all << "a.hhc"
                              << "b.hhk"
                              << "start.htm" << QStringLiteral("Tïtle");
    // Dropping three bytes cuts the title record short, so only the title is lost.
    QTest::newRow("last record cut") << all.left(all.size() - 3) << "a.hhc"
                                     << "b.hhk"
                                     << "start.htm" << QString();
    QByteArray overlong = version + systemRecord(0, "a.hhc");
    // A record whose length runs far past the end: reading stops there, keeping only the record
    // before it.
    overlong += QByteArray("\x01\x00\xff\xff", 4) + "b.hhk";
    QTest::newRow("length past end") << overlong << "a.hhc" << QString() << QString() << QString();
    // Two bytes after the version cannot hold a record header, so nothing is found.
    QTest::newRow("header cut") << (version + QByteArray("\x02\x00", 2)) << QString() << QString()
                                << QString() << QString();
    QTest::newRow("empty") << QByteArray() << QString() << QString() << QString() << QString();
}

void TestHelp::systemRecords() {
    QFETCH(QByteArray, data);
    const ChmSystemInfo info = ParseChmSystem(data);
    // QTEST compares with the current row's column of the given name.
    QTEST(info.contentsFile, "contents");
    QTEST(info.indexFile, "index");
    QTEST(info.defaultTopic, "topic");
    QTEST(info.title, "title");
}

void TestHelp::sitemapTree() {
    // Mixes upper and lower case tags, single, double and missing quotes, and entities. The
    // site-properties object is not an entry. A Local's leading slash is dropped but its fragment
    // is kept.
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
    // A nested keyword is named "parent, child". An object with two Name and Local pairs gives one
    // entry from its first pair, which is why three entries come out. A Local that names another
    // file keeps only the path after "::/".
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

void TestHelp::craftedFiles_data() {
    QTest::addColumn<QString>("path");
    QVERIFY(temp_.isValid());
    // The real English file, into which each row below writes one wrong field.
    const QByteArray good = readAll(HelpFilePath(HelpLanguage::English));
    const qsizetype control = controlDataAt(good);
    const qsizetype table = resetTableAt(good);
    QVERIFY(control > 0);
    QVERIFY(table > 0);
    // The file as built: version 2, reset interval and window of 2 units of 32 KiB, one window per reset.
    QCOMPARE(good.mid(control + 8, 16), QByteArray("\x02\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\0\0", 16));

    // Writes `value` over `bytes` bytes at `at`, least significant first, through putLittle.
    struct Patch {
        const char* name;
        qsizetype at;
        quint64 value;
        int bytes;
    };
    // Each patch breaks one field, placed from the starts found by controlDataAt and resetTableAt.
    // Every other byte of the file stays as built.
    const Patch patches[] = {
        {"no windows per reset", control + 20, 0, 4},
        {"reset interval zero", control + 12, 0, 4},
        {"reset interval below half a window", control + 16, 8, 4},
        {"window above 2^21", control + 16, 0x80, 4},
        {"window below 2^15", control + 16, 0, 4},
        {"window not a power of two", control + 16, 3, 4},
        {"control data version 1", control + 8, 1, 4},
        {"control data version 3", control + 8, 3, 4},
        {"reset table block length zero", table + 32, 0, 8},
        {"reset table block length 100000000", table + 32, 100000000, 8},
        {"reset table version 1", table, 1, 4},
        {"reset table entries past its end", table + 4, 0x10000, 4},
    };
    for (const Patch& p : patches) {
        QByteArray bad = good;
        putLittle(bad, p.at, p.value, p.bytes);
        // Spaces in the row name become dashes in the file name, so each row has its own file.
        const QString path =
            temp_.filePath(QStringLiteral("crafted-%1.chm").arg(QString(p.name).replace(' ', '-')));
        QVERIFY(writeFile(path, bad));
        QTest::newRow(p.name) << path;
    }

    // chmlib finds names whatever their case, so a check that compares
    // case-sensitively would skip this record while chmlib divides by it.
    QByteArray capitals = good;
    const QByteArray name("::DataSpace/Storage/MSCompressed/ControlData");
    const qsizetype at = capitals.indexOf(name);
    QVERIFY(at > 0);
    // Puts the whole name in capitals and then restores the folder part, so only the last part is
    // in capitals. The same field is then zeroed as in the "no windows per reset" row.
    capitals.replace(
        at, name.size(),
        name.toUpper().replace("::DATASPACE/STORAGE/MSCOMPRESSED", "::DataSpace/Storage/MSCompressed"));
    putLittle(capitals, control + 20, 0, 4);
    const QString upper = temp_.filePath("crafted-capital-name.chm");
    QVERIFY(writeFile(upper, capitals));
    QTest::newRow("control data named in capitals") << upper;

    // A directory whose index page leads back to itself would hang chmlib.
    ChmBuilder loop;
    loop.setSystem("", "", "a.htm", "Loop");
    loop.add("/a.htm", "<p>a</p>");
    QByteArray looped = loop.build();
    const qsizetype secondChunk = 0x60 + 0x54 + 0x10000;
    // The chunk's header, one entry, and zeros padding it to the full chunk size.
    QByteArray index = "PMGI" + QByteArray("\xf5\xff\x00\x00", 4) + QByteArray("\x01!\x01", 3);
    index.append(QByteArray(0x10000 - index.size(), '\0')); // one entry: "!" -> page 1, itself
    looped.insert(secondChunk, index);
    putLittle(looped, 0x50, 0x54 + 2 * 0x10000, 8);    // the directory's length
    putLittle(looped, 0x58, secondChunk + 0x10000, 8); // where the data starts
    putLittle(looped, 0x60 + 0x1c, 1, 4);              // the index root
    const QString cyclic = temp_.filePath("crafted-index-loop.chm");
    QVERIFY(writeFile(cyclic, looped));
    QTest::newRow("index page leading to itself") << cyclic;

    // An index page that names a page one past the last: no walk from the
    // root reaches it, so only the bound on every index entry rejects it.
    ChmBuilder paged;
    paged.setSystem("", "", "a.htm", "Paged");
    for (const char* page : {"/a.htm", "/b.htm", "/c.htm"})
        paged.add(page, "<p>page</p>");
    QByteArray pastEnd = paged.build(2); // leaves 0 and 1, the index root 2
    const qsizetype extra = 0x60 + 0x54 + 3 * 0x10000;
    QByteArray stray = "PMGI" + QByteArray("\xf5\xff\x00\x00", 4) + QByteArray("\x01!\x04", 3);
    stray.append(QByteArray(0x10000 - stray.size(), '\0')); // one entry: "!" -> page 4, of pages 0 to 3
    pastEnd.insert(extra, stray);
    putLittle(pastEnd, 0x50, 0x54 + 4 * 0x10000, 8);
    putLittle(pastEnd, 0x58, extra + 0x10000, 8);
    const QString beyond = temp_.filePath("crafted-index-past-end.chm");
    QVERIFY(writeFile(beyond, pastEnd));
    QTest::newRow("index entry one past the last page") << beyond;
}

// Each file is rejected by the checks before chmlib sees it, the viewer
// says the file is damaged, and the program goes on to open the next file.
void TestHelp::craftedFiles() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The layout check alone must already refuse the file.
    QVERIFY(!CheckChmLayout(file));

    HelpWindow* w = HelpWindow::instance();
    w->showContents(path);
    SETTLE();
    QVERIFY(!w->hasFile());
    QVERIFY2(w->message().contains("could not be read"), qPrintable(w->message()));
    QVERIFY(w->message().contains('"' + QDir::toNativeSeparators(path) + '"'));
    QCOMPARE(w->browser()->toPlainText().trimmed(), w->message());

    // A sound file afterwards opens in the same window, so a refusal leaves nothing behind.
    ShowHelpContents(HelpLanguage::English);
    SETTLE();
    QVERIFY(w->hasFile());
    QCOMPARE(w->message(), QString());
    QVERIFY(!w->browser()->toPlainText().trimmed().isEmpty());
}

void TestHelp::readerBreaksDown_data() {
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("opens");
    QVERIFY(temp_.isValid());
    // Replies a working reader would give for a one-page file, so that a
    // stand-in can open the file and then fail at the first topic.
    using namespace ChmProtocol;
    ChmSystemInfo info;
    info.defaultTopic = "a.htm";
    info.title = "Stand-in";
    TopicList topics;
    topics.topics.push_back(FlatTopic{0, "A", "a.htm"});
    const QString dir = temp_.path();
    // Each reply is written as a complete frame, so a shell script can replay it with cat.
    QVERIFY(writeFile(dir + "/hello.bin", EncodeFrame(Done, EncodeSystem(info))));
    QVERIFY(writeFile(dir + "/contents.bin", EncodeFrame(Done, EncodeTopics(topics))));
    QVERIFY(writeFile(dir + "/index.bin", EncodeFrame(Done, EncodeKeywords({}))));
    // Replays the three opening replies. Each head -c 5 reads five bytes of what the viewer sends
    // before the script goes on, so each reply follows a request rather than all arriving at once.
    const QByteArray opened = "cat " + dir.toUtf8() + "/hello.bin; head -c 5 >/dev/null; cat " +
                              dir.toUtf8() + "/contents.bin; head -c 5 >/dev/null; cat " + dir.toUtf8() +
                              "/index.bin; head -c 5 >/dev/null\n";

    QTest::newRow("crashes at once") << QByteArray("kill -SEGV $$\n") << false;
    QTest::newRow("ends without a word") << QByteArray("exit 0\n") << false;
    QTest::newRow("answers nonsense") << QByteArray("printf 'Lorem ipsum dolor sit amet'\n") << false;
    // A frame length far past any bound.
    QTest::newRow("oversized reply") << QByteArray("printf '\\377\\377\\377\\177O'; sleep 30\n") << false;
    QTest::newRow("reply of no known kind")
        << QByteArray("printf '\\001\\000\\000\\000Z'; sleep 30\n") << false;
    QTest::newRow("two replies for one request")
        << QByteArray("cat " + dir.toUtf8() + "/hello.bin " + dir.toUtf8() + "/hello.bin; sleep 30\n")
        << false;
    QTest::newRow("stalls") << QByteArray("sleep 30\n") << false;
    // Only these two rows let the file open; their failure comes at the first topic.
    QTest::newRow("crashes at the first topic") << QByteArray(opened + "kill -SEGV $$\n") << true;
    QTest::newRow("stalls at the first topic") << QByteArray(opened + "sleep 30\n") << true;
    // An opening reply that is sound, followed by a contents reply whose payload is not.
    QTest::newRow("garbled contents")
        << QByteArray("cat " + dir.toUtf8() +
                      "/hello.bin; head -c 5 >/dev/null; printf "
                      "'\\006\\000\\000\\000O\\000\\377\\377\\377\\377'; sleep 30\n")
        << false;
}

// Whatever goes wrong in the reader, the viewer says the file is damaged,
// and the next request starts a fresh reader that works.
void TestHelp::readerBreaksDown() {
    QFETCH(QByteArray, script);
    QFETCH(bool, opens);
    const QString program = temp_.filePath("reader.sh");
    QVERIFY(writeFile(program, "#!/bin/sh\n" + script));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Healthy readers answer within milliseconds; a short wait keeps the stalling rows quick.
    ChmFile::setReplyTimeout(1500);
    ChmFile::setReaderProgram(program);
    const QString path = HelpFilePath(HelpLanguage::English);

    ChmFile file;
    // Opening through a ChmFile directly must succeed exactly for the rows that replay the opening
    // replies.
    QCOMPARE(file.open(path), opens);
    if (opens) {
        // The failed read must also mark the file failed and closed.
        QVERIFY(!file.read("a.htm"));
        QVERIFY(file.failed());
        QVERIFY(!file.isOpen());
    }

    HelpWindow* w = HelpWindow::instance();
    w->showContents(path);
    SETTLE();
    ChmFile::setReaderProgram(QString());
    ChmFile::setReplyTimeout(0);
    QVERIFY(!w->hasFile());
    QVERIFY2(w->message().contains("could not be read"), qPrintable(w->message()));
    QVERIFY(w->message().contains('"' + QDir::toNativeSeparators(path) + '"'));
    QCOMPARE(w->browser()->toPlainText().trimmed(), w->message());

    ShowHelpContents(HelpLanguage::English);
    SETTLE();
    QVERIFY(w->hasFile());
    QCOMPARE(w->message(), QString());
    QCOMPARE(w->currentPage(), w->file().defaultTopic());
}

// The reader runs with its memory, processor time and core files capped.
void TestHelp::readerIsCapped() {
    // Allow core files here, so that only the reader's own cap can forbid them.
    rlimit core{};
    QCOMPARE(getrlimit(RLIMIT_CORE, &core), 0);
    // A soft limit of 1 MiB, with the hard limit at least that. Raising the hard limit can be
    // refused, hence the skip.
    const rlimit allowed{1 << 20, std::max<rlim_t>(core.rlim_max, 1 << 20)};
    if (setrlimit(RLIMIT_CORE, &allowed) != 0) QSKIP("core files cannot be allowed here");
    ShowHelpContents(HelpLanguage::English);
    SETTLE();
    // The reader has already started and inherited the raised limit, so a zero it shows must be
    // its own cap; the test's own limit is restored at once.
    setrlimit(RLIMIT_CORE, &core);
    HelpWindow* w = HelpViewer();
    const qint64 pid = w->file().readerProcessId();
    QVERIFY(pid > 0);
    QVERIFY(pid != QCoreApplication::applicationPid());
    // The kernel's /proc table of the reader's limits.
    const QString limits = QString::fromLatin1(readAll(QStringLiteral("/proc/%1/limits").arg(pid)));
    // The first field after the limit's name, which is the soft value; the result is empty when no
    // line starts with the name.
    auto soft = [&limits](const QString& name) {
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        for (const QString& line : limits.split('\n'))
            if (line.startsWith(name)) return line.mid(name.size()).trimmed().split(spaces).value(0);
        return QString();
    };
    QCOMPARE(soft("Max core file size"), QString("0"));
    bool finite = false;
    // "unlimited" does not parse as a number, so finite stays false and the check fails.
    const qint64 seconds = soft("Max cpu time").toLongLong(&finite);
    QVERIFY2(finite && seconds > 0 && seconds < 60, qPrintable(limits));
#if !defined(__SANITIZE_ADDRESS__)
    // 512 MiB, written as bytes. Builds with AddressSanitizer skip this check.
    QCOMPARE(soft("Max address space"), QString::number(512ll * 1024 * 1024));
#endif

    // The next request starts a fresh reader.
    ShowHelpIndex(HelpLanguage::English);
    SETTLE();
    QVERIFY(w->file().readerProcessId() > 0);
    QVERIFY(w->file().readerProcessId() != pid);
}

void TestHelp::deepLists_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("deepest"); // contents level
    QTest::addColumn<int>("entries"); // contents entries kept
    QVERIFY(temp_.isValid());
    const QByteArray entry = "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Level\">"
                             "<param name=\"Local\" value=\"a.htm\"></object>";
    // A million nested lists, the first hundred with an entry each.
    QByteArray deep;
    // A million "<ul>" tags take 4 MB, plus the hundred entries.
    deep.reserve(5 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i)
        deep += i < 100 ? "<ul>" + entry : QByteArray("<ul>");
    // Two entries at the very bottom, far past any depth that can be kept.
    deep += entry + entry;
    QByteArray many = "<ul>";
    for (int i = 0; i < HelpLimits::MaxEntries + 10; ++i)
        many += entry;
    // Each row: name, contents file, index file, the deepest contents level expected, and the
    // contents entries expected. A million-deep contents keeps MaxDepth entries, one on each of
    // levels 0 to MaxDepth - 1. A long flat list keeps MaxEntries.
    const std::tuple<const char*, QByteArray, QByteArray, int, int> rows[] = {
        {"contents a million levels deep", deep, "<ul>" + entry + "</ul>", HelpLimits::MaxDepth - 1,
         HelpLimits::MaxDepth},
        {"index a million levels deep", "<ul>" + entry + "</ul>", deep, 0, 1},
        {"contents with too many entries", many, "<ul>" + entry + "</ul>", 0, HelpLimits::MaxEntries},
    };
    int n = 0;
    for (const auto& [name, hhc, hhk, deepest, entries] : rows) {
        ChmBuilder chm;
        chm.setSystem("toc.hhc", "idx.hhk", "a.htm", "Deep");
        chm.add("/toc.hhc", hhc);
        chm.add("/idx.hhk", hhk);
        chm.add("/a.htm", "<html><body><h1>Page A</h1></body></html>");
        // ++n gives files deep-1 to deep-3.
        const QString path = temp_.filePath(QStringLiteral("deep-%1.chm").arg(++n));
        QVERIFY(writeFile(path, chm.build()));
        QTest::newRow(name) << path << deepest << entries;
    }
}

// Lists nested too deep or too long are cut, the viewer says so, and the
// file is still shown.
void TestHelp::deepLists() {
    QFETCH(QString, path);
    QFETCH(int, deepest);
    QFETCH(int, entries);
    HelpWindow* w = HelpWindow::instance();
    w->showContents(path);
    SETTLE();
    QVERIFY2(w->hasFile(), qPrintable(w->message()));
    QCOMPARE(w->currentPage(), QString("a.htm"));
    QVERIFY(w->browser()->toPlainText().contains("Page A"));
    // Every row, the entry-count row included, expects the note to state the depth limit.
    QVERIFY2(w->status().contains("were left out"), qPrintable(w->status()));
    QVERIFY(w->status().contains(QString::number(HelpLimits::MaxDepth)));
    // The note is shown in the window's HelpStatus label, not only kept in status().
    QVERIFY(w->findChild<QLabel*>("HelpStatus")->isVisibleTo(w));

    const auto items = allItems(w->contentsTree());
    QCOMPARE(int(items.size()), entries);
    int level = 0;
    for (QTreeWidgetItem* item : items)
        level = std::max(level, depthOf(item));
    QCOMPARE(level, deepest);
    QVERIFY(w->indexList()->count() >= 1);
    // The index, deep or not, must show at least one entry and no more than the entry limit.
    QVERIFY(w->indexList()->count() <= HelpLimits::MaxEntries);

    // A sound file afterwards clears the note.
    ShowHelpContents(HelpLanguage::English);
    SETTLE();
    // The next sound file clears the note.
    QCOMPARE(w->status(), QString());
}

// No one object past its limit is read, nor more for one page than the page
// limit; the page shows what fits and the viewer says the rest was left out.
void TestHelp::pageSizeIsCapped() {
    QVERIFY(temp_.isValid());
    // Each picture is 1024 bytes under the object limit. There are floor(MaxPageBytes / picture
    // size) + 1 of them, so together they pass the page limit by at most one picture.
    const int pictures = int(HelpLimits::MaxPageBytes / (HelpLimits::MaxObjectSize - 1024)) + 1;
    ChmBuilder chm;
    chm.setSystem("", "", "a.htm", "Large");
    QByteArray page = "<html><body><p>Pictures</p>";
    for (int i = 0; i < pictures; ++i) {
        const QByteArray name = "p" + QByteArray::number(i) + ".png";
        chm.add("/" + name, QByteArray(HelpLimits::MaxObjectSize - 1024, 'x'));
        page += "<img src=\"" + name + "\">";
    }
    chm.add("/a.htm", page + "</body></html>");
    // One byte over the object limit.
    chm.add("/huge.htm", QByteArray(HelpLimits::MaxObjectSize + 1, ' '));
    const QString path = temp_.filePath("large.chm");
    QVERIFY(writeFile(path, chm.build()));

    ChmFile file;
    QVERIFY(file.open(path));
    QVERIFY(file.contains("huge.htm"));
    // The oversized object is refused without marking the file failed, so the reader goes on
    // serving the rest.
    QVERIFY(!file.read("huge.htm"));
    QVERIFY(!file.failed());
    QCOMPARE(file.read("p0.png")->size(), HelpLimits::MaxObjectSize - 1024);

    HelpWindow* w = HelpWindow::instance();
    w->showContents(path);
    SETTLE();
    QVERIFY2(w->hasFile(), qPrintable(w->message()));
    QCOMPARE(w->currentPage(), QString("a.htm"));
    QVERIFY(w->browser()->toPlainText().contains("Pictures"));
    QVERIFY2(w->status().contains("left out"), qPrintable(w->status()));
    ShowHelpContents(HelpLanguage::English);
    SETTLE();
    QCOMPARE(w->status(), QString());
}

void TestHelp::linkSchemes_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("followed");
    QTest::newRow("file") << "file:///bin/sh" << false;
    // The scheme in capitals must be refused like its lower-case form.
    QTest::newRow("file in capitals") << "FILE:///usr/bin/xterm" << false;
    QTest::newRow("custom handler") << "x-launch:calculator" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.org/x" << false;
    QTest::newRow("http") << "http://example.org/" << true;
    QTest::newRow("https") << "https://example.org/page" << true;
    QTest::newRow("mailto") << "mailto:someone@example.org" << true;
}

// Only web and e-mail links leave the help; any other scheme is refused in
// the status line, and nothing is handed to the desktop.
void TestHelp::linkSchemes() {
    QFETCH(QString, link);
    QFETCH(bool, followed);
    QVERIFY(temp_.isValid());
    ChmBuilder chm;
    chm.setSystem("", "", "a.htm", "Links");
    chm.add("/a.htm",
            "<html><body><p>Start</p><p><a href=\"" + link.toUtf8() + "\">the link</a></p></body></html>");
    const QString path = temp_.filePath("links.chm");
    QVERIFY(writeFile(path, chm.build()));

    LinkRecorder recorder;
    const QString scheme = QUrl(link).scheme().toLower();
    // The row's own scheme and every scheme that could be followed go to the recorder, so whatever
    // is handed to the desktop lands there and no real program is launched.
    for (const QString& s : {scheme, QString("file"), QString("http"), QString("https"), QString("mailto")})
        QDesktopServices::setUrlHandler(s, &recorder, "open");

    HelpWindow* w = HelpWindow::instance();
    w->showContents(path);
    SETTLE();
    QVERIFY2(w->hasFile(), qPrintable(w->message()));
    // Activate the link from the keyboard, as a reader of the page would.
    w->activateWindow();
    w->browser()->setFocus();
    QSignalSpy clicked(w->browser(), &QTextBrowser::anchorClicked);
    QTest::keyClick(w->browser(), Qt::Key_Tab);
    QTest::keyClick(w->browser(), Qt::Key_Return);
    SETTLE();
    // Handlers are removed before any check can end the test early.
    for (const QString& s : {scheme, QString("file"), QString("http"), QString("https"), QString("mailto")})
        QDesktopServices::unsetUrlHandler(s);
    // The browser signals the click exactly once, with the link exactly as written.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toUrl(), QUrl(link));

    if (followed) {
        QCOMPARE(recorder.opened, QList<QUrl>{QUrl(link)});
        QCOMPARE(w->status(), QString());
    } else {
        QVERIFY(recorder.opened.isEmpty());
        QVERIFY2(w->status().contains("was not followed"), qPrintable(w->status()));
        // The status line quotes the refused link; the case is ignored in the comparison.
        QVERIFY(w->status().contains(link, Qt::CaseInsensitive));
    }
    // The page stays, and the viewer goes on.
    QCOMPARE(w->currentPage(), QString("a.htm"));
    QVERIFY(w->browser()->toPlainText().contains("Start"));
}

void TestHelp::viewerSpeaksFileLanguage_data() {
    QTest::addColumn<qint16>("code");
    // In order: the two tab texts, the three button texts and the filter's placeholder.
    QTest::addColumn<QStringList>("captions"); // tabs, buttons, placeholder
    QTest::addColumn<QString>("missingTopic");
    QTest::addColumn<QStringList>(
        "spoken"); // what a screen reader calls the tree, list, keyword box and page
    QTest::newRow("english") << HelpLanguage::English
                             << QStringList{"Contents", "Index", "Back",
                                            "Forward",  "Home",  "Type a keyword to find"}
                             << "is not in the help file"
                             << QStringList{"Help contents", "Help index", "Index keyword", "Help page"};
    QTest::newRow("italian") << HelpLanguage::Italian
                             << QStringList{"Sommario",        "Indice",
                                            "Indietro",        "Avanti",
                                            "Pagina iniziale", "Digitare una parola chiave da cercare"}
                             << "non è presente nel file della guida"
                             << QStringList{"Sommario della guida", "Indice della guida",
                                            "Parola chiave dell'indice", "Pagina della guida"};
}

void TestHelp::viewerSpeaksFileLanguage() {
    QFETCH(qint16, code);
    QFETCH(QStringList, captions);
    QFETCH(QString, missingTopic);
    QFETCH(QStringList, spoken);
    // Start from the other language, so that nothing left over passes.
    ShowHelpContents(code == HelpLanguage::English ? HelpLanguage::Italian : HelpLanguage::English);
    SETTLE();
    ShowHelpIndex(code);
    SETTLE();
    HelpWindow* w = HelpViewer();
    QCOMPARE(w->language(), code);
    QCOMPARE(w->tabs()->tabText(0), captions[0]);
    QCOMPARE(w->tabs()->tabText(1), captions[1]);
    QStringList buttons;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        buttons << b->text();
    // findChildren lists the buttons in creation order, which must be Back, Forward, Home.
    QCOMPARE(buttons, captions.mid(2, 3));
    QCOMPARE(w->indexFilter()->placeholderText(), captions[5]);
    // Accessible names of the contents tree, index list, filter box and page, in that order.
    const QStringList names{w->contentsTree()->accessibleName(), w->indexList()->accessibleName(),
                            w->indexFilter()->accessibleName(), w->browser()->accessibleName()};
    QCOMPARE(names, spoken);

    w->showTopic("no-such-topic.htm");
    SETTLE();
    QVERIFY2(w->message().contains(missingTopic), qPrintable(w->message()));

    // A damaged file is reported in the language of the help that was asked for.
    QVERIFY(temp_.isValid());
    // Named like the real help file of this language, but holding bytes that cannot be a whole
    // help file.
    const QString damaged = temp_.filePath(code == HelpLanguage::Italian ? "aiuto.chm" : "Help.chm");
    QVERIFY(writeFile(damaged, "ITSF but nothing more"));
    // The code is given alongside the path, so the message follows the language asked for, not the
    // one shown before.
    w->showContents(damaged, code);
    SETTLE();
    const QString unreadable =
        code == HelpLanguage::Italian ? "Impossibile leggere il file della guida" : "could not be read";
    QVERIFY2(w->message().contains(unreadable), qPrintable(w->message()));
    // With no readable title the window falls back to the word for help in that language.
    QCOMPARE(w->windowTitle(), code == HelpLanguage::Italian ? QString("Aiuto") : QString("Help"));
}

// Lists deeper than the limit lose their deepest entries, without recursion.
void TestHelp::nestingIsBounded() {
    QByteArray html;
    // Two hundred nested lists that never close, each holding one entry named L0, L1 and so on.
    for (int i = 0; i < 200; ++i)
        html += "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"L" +
                QByteArray::number(i) + "\"></object>";
    bool truncated = false;
    const auto tree = ParseSitemapTree(html, &truncated);
    QVERIFY(truncated);
    // Flattening lists entries depth first with their levels: exactly MaxDepth survive, entry i at
    // level i.
    const auto flat = FlattenTopics(tree);
    QCOMPARE(int(flat.size()), HelpLimits::MaxDepth);
    for (int i = 0; i < int(flat.size()); ++i) {
        QCOMPARE(flat[i].depth, i);
        QCOMPARE(flat[i].name, "L" + QString::number(i));
    }
    // The index parser holds the same limit and sets the same flag.
    const auto index = ParseSitemapIndex(html, &truncated);
    QVERIFY(truncated);
    QCOMPARE(int(index.size()), HelpLimits::MaxDepth);

    // Starts true, so the check shows a shallow parse clears the flag rather than leaving it
    // unchanged.
    bool shallowCut = true;
    ParseSitemapTree("<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"x\"></object></ul>",
                     &shallowCut);
    QVERIFY(!shallowCut);

    // Rebuilding keeps the shape and skips an entry that jumps a level.
    auto rebuilt = FlattenTopics(BuildTopicTree(flat));
    // Building a tree from the flat list and flattening it again keeps the count and the deepest
    // level.
    QCOMPARE(rebuilt.size(), flat.size());
    QCOMPARE(rebuilt.back().depth, flat.back().depth);
    // "skipped" sits two levels below "a" with no level-1 entry between them. "b" becomes a's only
    // direct child, which is all the checks look at.
    std::vector<FlatTopic> jumpy = {
        {0, "a", {}}, {2, "skipped", {}}, {1, "b", {}}, {HelpLimits::MaxDepth, "c", {}}};
    const auto built = BuildTopicTree(jumpy);
    QCOMPARE(built.size(), std::size_t(1));
    QCOMPARE(built[0].children.size(), std::size_t(1));
    QCOMPARE(built[0].children[0].name, QString("b"));
}

void TestHelp::repliesDecodedDefensively_data() {
    using namespace ChmProtocol;
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("sound");
    TopicList list;
    // Two top-level entries with one child between them; the last has no page.
    list.topics = {{0, "One", "one.htm"}, {1, "Two", "two.htm"}, {0, "Three", {}}};
    const QByteArray good = EncodeTopics(list);
    QTest::newRow("sound") << good << true;
    QTest::newRow("cut short") << good.left(good.size() - 1) << false;
    QTest::newRow("trailing byte") << good + 'x' << false;
    QByteArray jump = good;
    // One flag byte, a four-byte count, the first entry's depth byte, then its name and page each
    // as a four-byte length and 3 and 7 bytes: offset 24, the second entry's depth.
    jump[1 + 4 + 1 + 4 + 3 + 4 + 7] = char(2); // the second entry two levels down
    QTest::newRow("skips a level") << jump << false;
    QByteArray count = good;
    // The count becomes far larger than the payload could hold.
    count[1] = char(0xff);
    count[2] = char(0xff);
    QTest::newRow("count beyond the payload") << count << false;
    QByteArray text = good;
    // One byte of the first name's length field, making the declared length far past what is
    // allowed.
    text[1 + 4 + 1 + 3] = char(0x7f); // the first name's length
    QTest::newRow("text longer than allowed") << text << false;
    QByteArray flags = good;
    // A flags byte with bits the decoder does not know.
    flags[0] = char(7);
    QTest::newRow("unknown flags") << flags << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestHelp::repliesDecodedDefensively() {
    QFETCH(QByteArray, payload);
    QFETCH(bool, sound);
    const auto decoded = ChmProtocol::DecodeTopics(payload);
    // Decoding must succeed exactly for the sound row.
    QCOMPARE(bool(decoded), sound);
    if (sound) {
        QCOMPARE(decoded->topics.size(), std::size_t(3));
        QCOMPARE(decoded->topics[1].depth, 1);
        QCOMPARE(decoded->topics[1].local, QString("two.htm"));
    }

    // A frame whose length is out of bounds breaks the stream for good.
    ChmProtocol::FrameReader frames(100);
    frames.append(ChmProtocol::EncodeFrame(ChmProtocol::Done, QByteArray(100, 'x')));
    QVERIFY(!frames.take());
    QVERIFY(frames.broken());
    // Once broken, even a small sound frame gives nothing back.
    frames.append(ChmProtocol::EncodeFrame(ChmProtocol::Done, "ok"));
    QVERIFY(!frames.take());
}

void TestHelp::namesKeepTruncation_data() {
    QTest::addColumn<int>("names");
    QTest::addColumn<bool>("cut");       // as the reader found the list
    QTest::addColumn<int>("kept");       // names that arrive
    QTest::addColumn<bool>("arriveCut"); // the flag that arrives
    QTest::newRow("whole") << 3 << false << 3 << false;
    QTest::newRow("cut by the reader") << 3 << true << 3 << true;
    // The encoder itself keeps only MaxEntries names and sets the flag.
    QTest::newRow("cut by the encoder")
        << HelpLimits::MaxEntries + 1 << false << HelpLimits::MaxEntries << true;
    // The flag must survive with no names at all.
    QTest::newRow("empty and cut") << 0 << true << 0 << true;
}

// The object list says when names were left out, like the contents and index.
void TestHelp::namesKeepTruncation() {
    QFETCH(int, names);
    QFETCH(bool, cut);
    QFETCH(int, kept);
    QFETCH(bool, arriveCut);
    ChmProtocol::NameList list;
    for (int i = 0; i < names; ++i)
        list.names << QStringLiteral("/p%1.htm").arg(i);
    list.truncated = cut;
    const QByteArray payload = ChmProtocol::EncodeNames(list);
    const auto decoded = ChmProtocol::DecodeNames(payload);
    QVERIFY(decoded);
    QCOMPARE(decoded->truncated, arriveCut);
    // The first `kept` names arrive, in the order they were given.
    QCOMPARE(decoded->names, list.names.mid(0, kept));
    QByteArray flags = payload;
    // A flags value the decoder does not know makes the payload refused.
    flags[0] = char(2);
    QVERIFY(!ChmProtocol::DecodeNames(flags));
}

// A file with more objects than are listed: the reader says so.
void TestHelp::readerMarksNamesCut() {
    QVERIFY(temp_.isValid());
    ChmBuilder chm;
    chm.setSystem("", "", "p0.htm", "Many");
    for (int i = 0; i <= HelpLimits::MaxEntries; ++i)
        chm.add(QStringLiteral("/p%1.htm").arg(i, 5, 10, QLatin1Char('0')).toUtf8(), "p");
    const QString path = temp_.filePath("many.chm");
    QVERIFY(writeFile(path, chm.build(1000)));
    // The reader's session run in this process, driven with requests directly.
    ChmSession session;
    QCOMPARE(session.open(path).kind, ChmProtocol::Done);
    // AskNames takes an empty payload.
    const auto reply = session.handle({ChmProtocol::AskNames, {}});
    const auto names = ChmProtocol::DecodeNames(reply.payload);
    QVERIFY(names);
    QVERIFY(names->truncated);
    QCOMPARE(names->names.size(), HelpLimits::MaxEntries);

    ChmBuilder few;
    few.setSystem("", "", "a.htm", "Few");
    few.add("/a.htm", "a");
    // The same path, rewritten with a file of one page.
    QVERIFY(writeFile(path, few.build()));
    ChmSession small;
    QCOMPARE(small.open(path).kind, ChmProtocol::Done);
    const auto all = ChmProtocol::DecodeNames(small.handle({ChmProtocol::AskNames, {}}).payload);
    QVERIFY(all);
    QVERIFY(!all->truncated);
    QCOMPARE(all->names, QStringList{"/a.htm"}); // #SYSTEM is not listed
}

// chmlib reads the file the checks passed, even when another is put at its
// path between the two; and a pipe at the path does not hold the reader.
void TestHelp::readerReadsFileItChecked() {
    QVERIFY(temp_.isValid());
    ChmBuilder checked;
    checked.setSystem("", "", "a.htm", "Checked");
    checked.add("/a.htm", "<p>The page checked</p>");
    ChmBuilder swapped;
    swapped.setSystem("", "", "a.htm", "Swapped");
    swapped.add("/a.htm", "<p>A page put in its place, never checked</p>");
    const QString path = temp_.filePath("checked.chm");
    const QString other = temp_.filePath("swapped.chm");
    QVERIFY(writeFile(path, checked.build()));
    QVERIFY(writeFile(other, swapped.build()));

    ChmSession session;
    bool swappedIn = false;
    // Runs between the check and the open: the checked file is removed and the other renamed into
    // its path. swappedIn confirms the hook ran.
    session.afterCheck = [&] { swappedIn = QFile::remove(path) && QFile::rename(other, path); };
    const auto hello = session.open(path);
    QVERIFY(swappedIn);
    QCOMPARE(hello.kind, ChmProtocol::Done);
    // The title and the page come from the checked file, so the session reads what it checked and
    // not what now sits at the path.
    QCOMPARE(ChmProtocol::DecodeSystem(hello.payload)->title, QString("Checked"));
    const auto page = session.handle({ChmProtocol::AskObject, "/a.htm"});
    QCOMPARE(page.kind, ChmProtocol::Done);
    QCOMPARE(page.payload, QByteArray("<p>The page checked</p>"));

    const QString pipe = temp_.filePath("pipe.chm");
    // No writer ever opens this FIFO. Opening it must answer Failed at once; the test would hang
    // if the session waited for data.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QCOMPARE(ChmSession().open(pipe).kind, ChmProtocol::Failed);
}

void TestHelp::emptyListsAreDamage_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("contents"); // entries shown; -1 when the file is reported damaged
    QVERIFY(temp_.isValid());
    const QByteArray good = sitemap({{"A", "a.htm"}});
    const QByteArray noEntry = "<html><body><ul></ul></body></html>";
    // 512 zero bytes.
    QByteArray zeroed(512, '\0');
    QByteArray flipped = good;
    // Flips one bit in the first letter of the first "object", so no sitemap object is found.
    flipped[flipped.indexOf("object")] = char('o' ^ 0x10); // "object" no longer
    struct Row {
        const char* name;
        QByteArray hhc, hhk;           // named in #SYSTEM
        QByteArray strayHhc, strayHhk; // present but not named
        int contents;
    };
    // Bodies pair with rows by position. Rows with a non-negative count ignore their body and get
    // a sound list instead.
    const Row rows[] = {
        {"contents empty", "toc.hhc", "", "", "", -1},
        {"contents without an entry", "toc.hhc", "", "", "", -1},
        {"contents zeroed", "toc.hhc", "", "", "", -1},
        {"contents with a bit flipped", "toc.hhc", "", "", "", -1},
        {"index empty", "", "idx.hhk", "", "", -1},
        {"index without an entry", "", "idx.hhk", "", "", -1},
        {"contents not named, found empty", "", "", "toc.hhc", "", -1},
        {"index not named, found without an entry", "", "", "", "idx.hhk", -1},
        {"contents not named, found sound", "", "", "toc.hhc", "", 1},
        {"sound contents and index", "toc.hhc", "idx.hhk", "", "", 1},
        {"neither contents nor index", "", "", "", "", 0},
    };
    // Must stay in the same order as rows above.
    const QByteArray bodies[] = {"", noEntry, zeroed, flipped, "", noEntry, "", noEntry, good, good, ""};
    int i = 0;
    for (const Row& row : rows) {
        const QByteArray& body = bodies[i++];
        ChmBuilder chm;
        chm.setSystem(row.hhc, row.hhk, "a.htm", "Lists");
        chm.add("/a.htm", "<html><body><p>Page A</p></body></html>");
        // Adds each named and each stray list. Stray lists are in the file but not named in
        // #SYSTEM.
        for (const QByteArray& name : {row.hhc, row.hhk, row.strayHhc, row.strayHhk}) {
            if (name.isEmpty()) continue;
            const bool index = name.endsWith(".hhk");
            const bool sound = row.contents >= 0;
            chm.add("/" + name, sound ? (index ? sitemap({{"A", "a.htm"}}) : good) : body);
        }
        // i has already been advanced, so the files are lists-1 to lists-11.
        const QString path = temp_.filePath(QStringLiteral("lists-%1.chm").arg(i));
        QVERIFY(writeFile(path, chm.build()));
        QTest::newRow(row.name) << path << row.contents;
    }
}

// A contents or index file that is there but gives no entry was damaged on
// its way: the viewer says so rather than show a bare file.
void TestHelp::emptyListsAreDamage() {
    QFETCH(QString, path);
    QFETCH(int, contents);
    HelpWindow* w = HelpWindow::instance();
    w->showContents(path);
    SETTLE();
    if (contents < 0) {
        QVERIFY(!w->hasFile());
        QVERIFY2(w->message().contains("could not be read"), qPrintable(w->message()));
        QCOMPARE(w->contentsTree()->topLevelItemCount(), 0);
        QCOMPARE(w->indexList()->count(), 0);
    } else {
        QVERIFY2(w->hasFile(), qPrintable(w->message()));
        QCOMPARE(w->currentPage(), QString("a.htm"));
        // A sound file shows the expected number of top-level entries: one, or none when it has no
        // lists at all.
        QCOMPARE(w->contentsTree()->topLevelItemCount(), contents);
    }
}

void TestHelp::directoryLookups_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("length"); // -1 when not there
    // Leaves: [#SYSTEM a] [b c] [d e]; the index names #SYSTEM, b and d.
    // Each page's first name is one above the name before it, where a
    // lookup that goes on past an equal-or-greater name lands one page late.
    QTest::newRow("first of all") << QByteArray("/#SYSTEM") << -2;
    // Object i holds i + 1 bytes, so /a.htm has length 1 and /e.htm length 5. -2 marks a name that
    // is present with a length left unchecked, since only positive lengths are compared.
    QTest::newRow("last of the first page") << QByteArray("/a.htm") << 1;
    QTest::newRow("first of a middle page") << QByteArray("/b.htm") << 2;
    QTest::newRow("last of a middle page") << QByteArray("/c.htm") << 3;
    QTest::newRow("first of the last page") << QByteArray("/d.htm") << 4;
    QTest::newRow("last of all") << QByteArray("/e.htm") << 5;
    // Names are matched regardless of case.
    QTest::newRow("other case") << QByteArray("/C.HTM") << 3;
    QTest::newRow("between two names") << QByteArray("/ab.htm") << -1;
    QTest::newRow("after the last") << QByteArray("/f.htm") << -1;
    QTest::newRow("before the first") << QByteArray("/") << -1;
}

// Names are found across directory pages as chmlib finds them.
void TestHelp::directoryLookups() {
    QFETCH(QByteArray, name);
    QFETCH(int, length);
    QVERIFY(temp_.isValid());
    ChmBuilder chm;
    chm.setSystem("", "", "a.htm", "Pages");
    const char* names[] = {"/a.htm", "/b.htm", "/c.htm", "/d.htm", "/e.htm"};
    for (int i = 0; i < 5; ++i)
        chm.add(names[i], QByteArray(i + 1, 'x'));
    const QString path = temp_.filePath("pages.chm");
    // build(2) gives the three leaf pages named above.
    QVERIFY(writeFile(path, chm.build(2)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(CheckChmLayout(file));
    // The checker's own directory lookup, separate from chmlib.
    const auto entry = FindChmEntry(file, name);
    QCOMPARE(bool(entry), length != -1);
    if (length > 0) QCOMPARE(entry->length, quint64(length));

    // chmlib agrees.
    ChmFile reader;
    QVERIFY(reader.open(path));
    // Through chmlib the same name is found, or not found, alike.
    QCOMPARE(reader.contains(QString::fromUtf8(name)), length != -1);
}

void TestHelp::waitsWithoutBlocking_data() {
    QTest::addColumn<qint16>("code");
    QTest::addColumn<bool>("atTopic"); // the reader opens the file, then stalls at its first topic
    QTest::addColumn<QString>("loading");
    QTest::addColumn<QString>("damaged");
    QTest::newRow("english") << HelpLanguage::English << false << QStringLiteral("Loading…")
                             << "could not be read";
    QTest::newRow("italian") << HelpLanguage::Italian << false << QStringLiteral("Caricamento…")
                             << "Impossibile leggere";
    QTest::newRow("english, at the first topic")
        << HelpLanguage::English << true << QStringLiteral("Loading…") << "could not be read";
}

// A reader that does not answer leaves the window working: it says it is
// loading, the event loop runs on, and after the stall bound the file is
// reported damaged.
void TestHelp::waitsWithoutBlocking() {
    QFETCH(qint16, code);
    QFETCH(bool, atTopic);
    QFETCH(QString, loading);
    QFETCH(QString, damaged);
    QVERIFY(temp_.isValid());
    QByteArray script = "sleep 30\n";
    if (atTopic) {
        using namespace ChmProtocol;
        ChmSystemInfo info;
        info.defaultTopic = "a.htm";
        TopicList topics;
        topics.topics.push_back(FlatTopic{0, "A", "a.htm"});
        const QByteArray dir = temp_.path().toUtf8();
        QVERIFY(writeFile(temp_.filePath("hello.bin"), EncodeFrame(Done, EncodeSystem(info))));
        QVERIFY(writeFile(temp_.filePath("contents.bin"), EncodeFrame(Done, EncodeTopics(topics))));
        QVERIFY(writeFile(temp_.filePath("index.bin"), EncodeFrame(Done, EncodeKeywords({}))));
        script = "cat " + dir + "/hello.bin; head -c 5 >/dev/null; cat " + dir +
                 "/contents.bin; head -c 5 >/dev/null; cat " + dir + "/index.bin; head -c 5 >/dev/null; " +
                 script;
    }
    const QString program = temp_.filePath("stalls.sh");
    QVERIFY(writeScript(program, script));
    // A 1.5 s stall bound, put back when the test ends.
    ReaderOverride stand(program, 1500);
    HelpWindow* w = HelpWindow::instance();
    auto* label = w->findChild<QLabel*>("HelpLoading");
    QVERIFY(label);

    bool ticked = false;
    bool loadingWhileTicked = false;
    // A 10 ms timer can only fire while the event loop runs, so it shows that the window keeps
    // working while loading.
    QTimer::singleShot(10, w, [&] {
        ticked = true;
        loadingWhileTicked = w->isLoading() && label->isVisibleTo(w);
    });
    // Returns at once with the window loading, the label shown and no message yet.
    w->showContents(HelpFilePath(code), code);
    QVERIFY(w->isLoading());
    QVERIFY(label->isVisibleTo(w));
    QCOMPARE(label->text(), loading);
    QCOMPARE(w->message(), QString());
    QTRY_VERIFY(ticked);
    QVERIFY(loadingWhileTicked);

    // Well before the reader would end by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!w->isLoading(), 15000);
    QVERIFY(!label->isVisibleTo(w));
    QVERIFY2(w->message().contains(damaged), qPrintable(w->message()));
    QVERIFY(!w->hasFile());
}

void TestHelp::laterRequestWins_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("another file while one opens") << "open";
    QTest::newRow("window closed while a file opens") << "close";
    QTest::newRow("window deleted while a file opens") << "delete";
    QTest::newRow("another topic while one loads") << "topic";
    QTest::newRow("window closed while a topic loads") << "close topic";
}

// A request still awaited when the window is closed, deleted or asked for
// something else shows nothing when its reply comes.
void TestHelp::laterRequestWins() {
    QFETCH(QString, action);
    QVERIFY(temp_.isValid());
    const QString program = temp_.filePath("stalls.sh");
    QVERIFY(writeScript(program, "sleep 30\n"));
    const int bound = 1000;
    HelpWindow* w = HelpWindow::instance();
    const QString english = HelpFilePath(HelpLanguage::English);

    if (action == "open" || action == "close" || action == "delete") {
        {
            ReaderOverride stand(program, bound);
            w->showContents(english);
            QVERIFY(w->isLoading());
        }
        if (action == "open") {
            ShowHelpContents(HelpLanguage::Italian);
            SETTLE();
            QVERIFY2(w->hasFile(), qPrintable(w->message()));
            QCOMPARE(w->filePath(), HelpFilePath(HelpLanguage::Italian));
        } else if (action == "close") {
            w->close();
            // Closing drops the pending request, so nothing is loading any more.
            QVERIFY(!w->isLoading());
        } else {
            HelpWindow::destroyInstance();
            QVERIFY(!HelpWindow::existingInstance());
        }
        // The page shown before the wait, to compare after it.
        const QString page = action == "delete" ? QString() : w->currentPage();
        // Past the stall bound nothing changes.
        QTest::qWait(bound * 2);
        if (action == "delete") {
            ShowHelpContents(HelpLanguage::English);
            SETTLE();
            // After deletion, a new window must open a sound file.
            QVERIFY(HelpViewer()->hasFile());
            return;
        }
        QCOMPARE(w->message(), QString());
        QCOMPARE(w->currentPage(), page);
        if (action == "close") QCOMPARE(w->browser()->toPlainText(), QString());
        return;
    }

    ShowHelpContents(HelpLanguage::English);
    SETTLE();
    QStringList topics;
    // Distinct pages other than the one shown, in contents order.
    for (const FlatTopic& t : FlattenTopics(w->file().contents())) {
        const QString page = withoutFragment(t.local);
        if (!page.isEmpty() && page != w->currentPage() && !topics.contains(page)) topics << page;
    }
    QVERIFY(topics.size() >= 2);
    const QString first = topics[0];
    const QString second = topics[1];
    // Records every page the browser actually shows from here on.
    QSignalSpy shown(w->browser(), &QTextBrowser::sourceChanged);
    w->showTopic(first);
    if (action == "topic") {
        w->showTopic(second);
        SETTLE();
        QCOMPARE(w->currentPage(), withoutFragment(second));
    } else {
        w->close();
        QVERIFY(!w->isLoading());
        // A short wait for any reply that might still arrive.
        QTest::qWait(200);
    }
    // The first topic must never be shown, whichever later request or close came in between.
    for (const auto& signal : shown)
        QVERIFY2(signal.at(0).toUrl().path() != '/' + withoutFragment(first),
                 qPrintable(signal.at(0).toUrl().toString()));
}

void TestHelp::oneClickLoadsOnce_data() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<bool>("twice"); // a double click
    QTest::newRow("contents") << 0 << false;
    QTest::newRow("index") << 1 << false;
    QTest::newRow("contents double click") << 0 << true;
    QTest::newRow("index double click") << 1 << true;
}

// A click on a contents or index entry asks the reader for its topic once,
// however many of the list's signals it sets off.
void TestHelp::oneClickLoadsOnce() {
    QFETCH(int, panel);
    QFETCH(bool, twice);
    QVERIFY(temp_.isValid());
    ChmBuilder chm;
    chm.setSystem("toc.hhc", "idx.hhk", "a.htm", "Clicks");
    chm.add("/toc.hhc", sitemap({{"A", "a.htm"}, {"B", "b.htm"}}));
    chm.add("/idx.hhk", sitemap({{"A", "a.htm"}, {"B", "b.htm"}}));
    chm.add("/a.htm", "<html><body><p>Page A</p></body></html>");
    chm.add("/b.htm", "<html><body><p>Page B</p></body></html>");
    const QString path = temp_.filePath("clicks.chm");
    QVERIFY(writeFile(path, chm.build()));
    // The real reader behind a copy of what the viewer asks it.
    const QString log = temp_.filePath("requests.log");
    QFile::remove(log);
    const QString program = temp_.filePath("logged.sh");
    // tee copies all the viewer sends into the log, then exec hands the stream and the arguments
    // to the real reader.
    QVERIFY(writeScript(program, "tee -a '" + log.toUtf8() + "' | exec '" +
                                     ChmFile::readerProgram().toUtf8() + "' \"$@\"\n"));
    // A zero timeout here, as ReaderOverride restores.
    ReaderOverride wrapped(program, 0);

    HelpWindow* w = HelpWindow::instance();
    w->showContents(path);
    SETTLE();
    QCOMPARE(w->currentPage(), QString("a.htm"));
    w->tabs()->setCurrentIndex(panel);
    // The window must be on screen before visualRect and the clicks can land on the entry.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QAbstractItemView* view = panel == 0 ? static_cast<QAbstractItemView*>(w->contentsTree())
                                         : static_cast<QAbstractItemView*>(w->indexList());
    const QModelIndex b = view->model()->index(1, 0);
    QCOMPARE(b.data().toString(), QString("B"));
    const QPoint at = view->visualRect(b).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    SETTLE();
    QCOMPARE(w->currentPage(), QString("b.htm"));
    QVERIFY(w->browser()->toPlainText().contains("Page B"));
    // /a.htm is requested once when the file opens; /b.htm once, however many signals the click or
    // double click set off.
    QCOMPARE(objectRequests(readAll(log), "/a.htm"), 1);
    QCOMPARE(objectRequests(readAll(log), "/b.htm"), 1);
}

// A full application main, since these tests show the viewer's window and click in it.
QTEST_MAIN(TestHelp)
#include "test_help.moc"
