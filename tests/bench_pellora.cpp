// Benchmarks of the whole program, each printed beside a floor measured in
// the same run. Not run by the tests; scripts/bench.sh runs them all.
//   bench_pellora startup [runs]  launch to the first painted main window, and
//                                 peak resident memory, against bench_floor: a
//                                 bare main window of the same size with a menu bar
//   bench_pellora run [runs]      peak resident memory over a whole run: start,
//                                 the opening display, the window as its user
//                                 first finds it, close; against the same bare
//                                 window started, painted and closed
//   bench_pellora pace [seconds]  both magnifiers and two arrows, each held by
//                                 a real pointer (xdotool, X only): passes a
//                                 second and the share of one core, against
//                                 the idle window
//   bench_pellora calc            one CalculateLens with PlaceTarget on the
//                                 real window, unpainted, against a plain record
#include "bench_firstpaint.h"

#include "core/lenscalc.h"
#include "ui/frmmain.h"
#include "ui/startup.h"
#include "winsys/application.h"
#include "winsys/pacer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QVector>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
}

double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    const auto n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int childPellora(int argc, char** argv) {
    // As RunPellora, up to the first paint inside the opening display.
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pellora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pellora"));
    InstallPlatformDefaults();
    Program program;
    FirstPaint watch("FrmMain");
    Main(program);
    return 1; // not reached: the first paint ends the process
}

int childPelloraRun(int argc, char** argv) {
    // As RunPellora; the user closes the window as soon as it has been
    // painted after the opening display (the target uncovered).
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pellora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pellora"));
    InstallPlatformDefaults();
    int status = 0;
    {
        Program program;
        Main(program);
        CloseAfterPaint closer(program.MainWindow.get());
        status = app.exec();
    }
    PrintRunPeak();
    return status;
}

// Starts a program in the given role and reads back the milliseconds to its
// first paint and its peak memory in MB.
bool launch(const char* program, const char* role, double& ms, double& mb) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray stamp = QByteArray(LaunchVariable) + '=' + QByteArray::number(MonotonicNs());
    QVector<char*> env;
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith(LaunchVariable)) env << *e;
    env << const_cast<char*>(stamp.constData()) << nullptr;
    char* args[] = {const_cast<char*>(program), const_cast<char*>(role), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program, &actions, nullptr, args, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed) return false;
    char buffer[128] = {};
    const ssize_t n = read(out[0], buffer, sizeof buffer - 1);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return n > 0 && std::sscanf(buffer, "%lf %lf", &ms, &mb) == 2;
}

// Start-up to the first paint, or (whole) a whole run from start to close.
int startup(int runs, bool whole) {
    QVector<double> ms[2], mb[2];
    const QByteArray self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toLocal8Bit();
    const QByteArray floor =
        QFileInfo(QString::fromLocal8Bit(self)).dir().filePath("bench_floor").toLocal8Bit();
    const char* programs[2] = {floor.constData(), self.constData()};
    const char* roles[2] = {whole ? "run" : "floor", whole ? "child-pellora-run" : "child-pellora"};
    double unused = 0;
    for (int role = 0; role < 2; ++role) // warms the file cache; not counted
        launch(programs[role], roles[role], unused, unused);
    for (int i = 0; i < runs; ++i) {
        for (int r = 0; r < 2; ++r) {
            const int role = (i + r) % 2; // alternate which goes first
            double t = 0, m = 0;
            if (!launch(programs[role], roles[role], t, m)) {
                std::fprintf(stderr, "run of %s failed\n", programs[role]);
                return 1;
            }
            ms[role] << t;
            mb[role] << m;
        }
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (whole) {
        std::printf("whole run, start to close (%s, median of %d alternating runs)\n", platform.constData(),
                    runs);
        std::printf("  floor   peak RSS %6.1f MB   (%.0f ms)\n", median(mb[0]), median(ms[0]));
        std::printf("  pellora peak RSS %6.1f MB   (%.0f ms)\n", median(mb[1]), median(ms[1]));
        std::printf("  ratio            %6.2fx\n", median(mb[1]) / median(mb[0]));
        return 0;
    }
    std::printf("start-up to first paint (%s, median of %d alternating runs)\n", platform.constData(), runs);
    std::printf("  floor   %7.1f ms   peak RSS %6.1f MB\n", median(ms[0]), median(mb[0]));
    std::printf("  pellora %7.1f ms   peak RSS %6.1f MB\n", median(ms[1]), median(mb[1]));
    std::printf("  ratio   %7.2fx              %6.2fx\n", median(ms[1]) / median(ms[0]),
                median(mb[1]) / median(mb[0]));
    return 0;
}

// Counts the passes of the program's own clock.
class CountingClock : public EventLoopClock {
public:
    int passes = 0;
    void yield() override {
        ++passes;
        EventLoopClock::yield();
    }
};

// Serves events for a while, sleeping when there are none.
void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Held {
    int passes;
    double seconds, cpu;
};

Held holdWithPointer(FrmMain& window, CountingClock& clock, const char* name, double seconds) {
    auto* button = window.findChild<QWidget*>(QLatin1String(name));
    const QPoint at = button->mapToGlobal(button->rect().center());
    clock.passes = 0;
    QProcess xdotool;
    QElapsedTimer wall;
    double cpu = 0;
    bool started = false;
    // Measured from the press, which the loop runs inside, to the end of the loop.
    struct Watch : QObject {
        QWidget* button;
        std::function<void()> onPress;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == button && e->type() == QEvent::MouseButtonPress) onPress();
            return false;
        }
    } watch;
    watch.button = button;
    watch.onPress = [&] {
        started = true;
        wall.start();
        cpu = cpuSeconds();
    };
    button->installEventFilter(&watch);
    xdotool.start("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", "1",
                              "sleep", QString::number(seconds), "mouseup", "1", "mousemove", "0", "0"});
    xdotool.waitForStarted();
    while (xdotool.state() != QProcess::NotRunning || window.state().ButtonHeld)
        runEventsFor(20);
    button->removeEventFilter(&watch);
    if (!started) return {0, 0, 0};
    const double elapsed = wall.nsecsElapsed() / 1e9;
    return {clock.passes, elapsed, (cpuSeconds() - cpu) / elapsed};
}

int pace(double seconds) {
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") {
        std::fprintf(stderr, "pace needs a real X server: QT_QPA_PLATFORM=xcb\n");
        return 1;
    }
    Program program;
    program.MainWindow = std::make_unique<FrmMain>(program.state);
    FrmMain& window = *program.MainWindow;
    CountingClock clock;
    window.setPassClock(&clock);
    window.Form_Load();
    window.findChild<QWidget*>("ImgAd")->hide();
    window.move(100, 100);
    window.show();
    runEventsFor(500);

    // Floor: the same window, idle, for the same time.
    const double idleCpu = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    runEventsFor(int(seconds * 1000));
    const double idleShare = (cpuSeconds() - idleCpu) / (idle.nsecsElapsed() / 1e9);

    std::printf("held %.0f s by a real pointer under X\n", seconds);
    std::printf("  floor, idle window          %5.1f %% of a core\n", idleShare * 100);
    for (const char* name : {"ImgZoomIn", "ImgZoomOut", "ImgUp", "ImgRight"}) {
        const Held h = holdWithPointer(window, clock, name, seconds);
        if (h.seconds <= 0) {
            std::fprintf(stderr, "%s: the press never arrived\n", name);
            return 1;
        }
        std::printf("  %-10s %7.0f passes/s   %5.1f %% of a core\n", name, h.passes / h.seconds, h.cpu * 100);
    }
    return 0;
}

struct NullView : LensView {
    QString last;
    void setResultText(ResultBox, const QString& text) override { last = text; }
    void setOutOfRangeVisible(bool) override {}
    void setPercentVisible(bool) override {}
    void setPercentCaption(const QString& c) override { last = c; }
    bool extendedRangeChecked() const override { return false; }
    bool manSelected() const override { return true; }
    void placeTargetPicture(double, double, int, int) override {}
};

template <typename F> double microsecondsPerCall(F call) {
    const int rounds = 20000;
    QVector<double> per;
    for (int repeat = 0; repeat < 7; ++repeat) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < rounds; ++i)
            call(i);
        per << t.nsecsElapsed() / 1e3 / rounds;
    }
    return median(per);
}

int calc() {
    Program program;
    program.MainWindow = std::make_unique<FrmMain>(program.state);
    FrmMain& window = *program.MainWindow;
    window.Form_Load(); // loaded, never shown: nothing is painted
    LensState& s = window.state();
    auto step = [&s](int i) { s.TargetScreenHeight = 900.0f + float(i % 1000); };
    NullView view;
    LensState plain = s;
    const double floor = microsecondsPerCall([&](int i) {
        plain.TargetScreenHeight = 900.0f + float(i % 1000);
        CalculateLens(plain, view);
    });
    const double real = microsecondsPerCall([&](int i) {
        step(i);
        CalculateLens(s, window);
    });
    std::printf("one CalculateLens with PlaceTarget (median of 7 x 20000)\n");
    std::printf("  floor, plain record   %7.2f us\n", floor);
    std::printf("  main window, unshown  %7.2f us   (%.1fx)\n", real, real / floor);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray what = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (what == "child-pellora") return childPellora(argc, argv);
    if (what == "child-pellora-run") return childPelloraRun(argc, argv);
    if (what == "startup" || what == "run") return startup(argc > 2 ? std::atoi(argv[2]) : 9, what == "run");
    if (what != "pace" && what != "calc") {
        std::fprintf(stderr, "usage: bench_pellora startup [runs] | run [runs] | pace [seconds] | calc\n");
        return 2;
    }
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pellora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pellora"));
    InstallPlatformDefaults();
    return what == "pace" ? pace(argc > 2 ? std::atof(argv[2]) : 3.0) : calc();
}
