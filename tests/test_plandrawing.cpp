// The site window's drawing as the reader process reads it: the window goes
// on meanwhile (its event loop runs, a progress dialog offers Cancel), Cancel
// stops the reader, a reader that fails says why, undo shows an SVG read
// before without reading it again, and an SVG is drawn again sharp as the
// view zooms in, on the same metres.
#include "sitetestfixture.h"

#include "plan/planimage.h"
#include "site/sitefile.h"
#include "sitewindow/plandetail.h"
#include "sitewindow/viewplan.h"

#include <csignal>
#include <QMessageBox>
#include <QProgressDialog>
#include <QUndoStack>
#include <QWheelEvent>

namespace {

// 120 × 80, black up to x = 60.5: at its own size the pixel at 60 is grey,
// and scaled up it is a blur; drawn for the zoom, a sharp edge.
const QByteArray EdgeSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">)"
                           R"(<rect width="60.5" height="80" fill="black"/></svg>)";

struct DrawingSite : SiteWindow {
    QTemporaryDir dir;
    ViewPlan* view = nullptr;

    DrawingSite() {
        openSite();
        site->showWindow();
        view = site->planView();
    }
    ~DrawingSite() {
        PlanImage::setReaderProgram({});
        PlanImage::setReaderTimeout(0);
    }
    QString write(const QString& name, const QByteArray& bytes) const {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("could not write %s", qPrintable(name));
        return f.fileName();
    }
    // A stand-in reader that does `body`, having said its process id.
    void useReader(const QByteArray& body) const {
        const QString path = write(QStringLiteral("reader.sh"),
                                   "#!/bin/sh\necho $$ > '" + QFile::encodeName(dir.filePath("reader.pid")) +
                                       "'\n" + body + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        PlanImage::setReaderProgram(path);
    }
    qint64 readerPid() const {
        QFile f(dir.filePath(QStringLiteral("reader.pid")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }
    QString siteOn(const QString& drawing) const {
        Site::Document doc;
        Site::Plan plan;
        plan.image = drawing;
        plan.metresPerPixel = 0.05;
        doc.floor().plan = plan;
        const QString path = dir.filePath(QStringLiteral("site.pellora"));
        if (SiteFile::saveSite(doc, path)) qFatal("could not write the test site");
        return path;
    }
    QProgressDialog* progress() const {
        auto* dialog = site->findChild<QProgressDialog*>(QStringLiteral("DlgPlanReading"));
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    // Zooms in around the middle of the view, a notch of the wheel at a time.
    void zoomIn(int notches) const {
        const QPointF middle = QRectF(view->viewport()->rect()).center();
        for (int i = 0; i < notches; ++i) {
            QWheelEvent wheel(middle, view->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &wheel);
        }
    }
    // The pixels between black and white along the row through the
    // middle of the view: a few at a sharp edge, many at a blurred one.
    int greysAcross() const {
        const QImage shot = view->viewport()->grab().toImage();
        int greys = 0;
        for (int x = 0; x < shot.width(); ++x) {
            const int grey = qGray(shot.pixel(x, shot.height() / 2));
            if (grey > 30 && grey < 225) ++greys;
        }
        return greys;
    }
};

bool alive(qint64 pid) {
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class TestPlanDrawing : public UiTest {
    Q_OBJECT

private slots:
    void theWindowGoesOnWhileTheReaderReads_data();
    void theWindowGoesOnWhileTheReaderReads();
    void aReaderThatFailsIsTold_data();
    void aReaderThatFailsIsTold();
    void anSvgSharpensAsTheViewZooms();
};

void TestPlanDrawing::theWindowGoesOnWhileTheReaderReads_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("importing an SVG") << "svg";
    QTest::newRow("importing a PDF's page") << "pdf";
    QTest::newRow("opening a site on an SVG") << "open";
}

void TestPlanDrawing::theWindowGoesOnWhileTheReaderReads() {
    QFETCH(QString, how);
    DrawingSite w;
    // A reader that never ends, as one stuck in a hostile file would not
    // within its bounds.
    w.useReader("exec sleep 600");
    watchdog.expect(true);
    const int steps = w.site->undoStack()->count();
    if (how == QLatin1String("svg"))
        QVERIFY(w.site->importPlan(w.write("plan.svg", EdgeSvg)));
    else if (how == QLatin1String("pdf"))
        QVERIFY(w.site->importPlan(w.write("plan.pdf", "%PDF-1.4\n"), 2, 300));
    else
        QVERIFY(w.site->openFile(w.siteOn(w.write("plan.svg", EdgeSvg))));
    int ticks = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticking.start(10);
    QTRY_VERIFY(alive(w.readerPid()));
    QTRY_VERIFY(w.progress());
    const int before = ticks;
    QTRY_VERIFY(ticks >= before + 20);
    QVERIFY(alive(w.readerPid()));
    QVERIFY(w.view->planImage().isNull());

    in<QPushButton>(w.progress(), "BtnPlanReadingCancel")->click();
    QTRY_VERIFY(!alive(w.readerPid()));
    QTRY_VERIFY(!w.progress());
    watchdog.expect(false);
    QVERIFY(w.view->planImage().isNull());
    QCOMPARE(w.site->undoStack()->count(), steps);
    // An import cancelled leaves the site as it was; a site opened keeps
    // its drawing's name, as it does for a drawing gone missing.
    QCOMPARE(w.model().site().floor().plan.has_value(), how == QLatin1String("open"));
}

void TestPlanDrawing::aReaderThatFailsIsTold_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("says");
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << 0
                             << "the drawing reader stopped before it had read the SVG";
    QTest::newRow("takes too long") << QByteArray("exec sleep 600") << 600
                                    << "reading the drawing took longer than 0.6 seconds";
}

void TestPlanDrawing::aReaderThatFailsIsTold() {
    QFETCH(QByteArray, body);
    QFETCH(int, timeoutMs);
    QFETCH(QString, says);
    DrawingSite w;
    w.useReader(body);
    PlanImage::setReaderTimeout(timeoutMs);
    // The message, once it is up: the progress dialog may come first.
    QString told;
    QTimer answering;
    connect(&answering, &QTimer::timeout, this, [&told] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("MsgPlanOpen")) return;
        told = box->text();
        box->accept();
    });
    answering.start(20);
    watchdog.expect(true);
    const QString plan = w.write("plan.svg", EdgeSvg);
    QVERIFY(w.site->importPlan(plan));
    QTRY_VERIFY(!told.isEmpty());
    watchdog.expect(false);
    QVERIFY2(told.startsWith(plan + ": " + says), qPrintable(told));
    QVERIFY(!w.model().site().floor().plan);
    QCOMPARE(w.site->undoStack()->count(), 0);
}

void TestPlanDrawing::anSvgSharpensAsTheViewZooms() {
    DrawingSite w;
    watchdog.expect(true);
    QVERIFY(w.site->importPlan(w.write("plan.svg", EdgeSvg)));
    QTRY_VERIFY(!w.view->planImage().isNull());
    watchdog.expect(false);
    QCOMPARE(w.view->planImage().size(), QSize(120, 80));
    // Another drawing, then back: the SVG comes from what was read before,
    // and is still known for one.
    QImage other(30, 20, QImage::Format_RGB32);
    other.fill(Qt::blue);
    QVERIFY(other.save(w.dir.filePath("other.png")));
    QVERIFY(w.site->importPlan(w.dir.filePath("other.png")));
    QCOMPARE(w.view->planImage().size(), QSize(30, 20));
    PlanImage::setReaderProgram(w.dir.filePath("no such reader"));
    w.site->undoStack()->undo();
    QCOMPARE(w.view->planImage().size(), QSize(120, 80));
    PlanImage::setReaderProgram({});

    w.view->fitPlan();
    const auto extent = w.view->planExtent();
    QVERIFY(extent);
    w.zoomIn(8);
    // Scaled up from its own size at first, the edge a blur...
    const int blurred = w.greysAcross();
    QVERIFY2(blurred >= 6, qPrintable(QString::number(blurred)));
    // ...then drawn for the zoom, sharp.
    QTRY_VERIFY_WITH_TIMEOUT(!w.view->planDetail()->keptSteps().empty() && !w.view->planDetail()->pending(),
                             20000);
    const int sharp = w.greysAcross();
    QVERIFY2(sharp <= 2, qPrintable(QString("%1 grey pixels, %2 before").arg(sharp).arg(blurred)));
    // On the same metres: the drawing's pixels are still the plan's.
    QCOMPARE(w.view->planImage().size(), QSize(120, 80));
    const auto after = w.view->planExtent();
    QVERIFY(after);
    QCOMPARE(after->left, extent->left);
    QCOMPARE(after->right, extent->right);
    QCOMPARE(after->bottom, extent->bottom);
    QCOMPARE(after->top, extent->top);
}

PELLORA_UI_TEST_MAIN(TestPlanDrawing)
#include "test_plandrawing.moc"
