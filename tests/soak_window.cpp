// A long random soak of the real main window, in this process: seeded random
// user actions through the window's own input paths (mouse and keyboard
// events sent to the window, menu commands only while the window takes
// input), with the window's invariants checked after every action.
//
//   soak_window [--actions N] [--seed S]
//
// Prints its seed first and again on a failure, so that a run can be replayed
// with --seed. Ends with status 0 when every invariant held.
#include "core/lenscalc.h"
#include "output/frmabout.h"
#include "output/helpwindow.h"
#include "ui/frmmain.h"
#include "ui/toolwindows.h"
#include "winsys/application.h"
#include "winsys/inputgate.h"
#include "winsys/picturebox.h"
#include "winsys/twips.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The zoom loops test their limit before each pass, so they may cross it by
// one step of 1/4500 of the value.
constexpr float LowestShare = 30.0f * 4499.0f / 4500.0f;
constexpr float HighestShare = 3000.0f * 4501.0f / 4500.0f;
constexpr int DefaultActions = 20000;

struct Recorder : LensView {
    QMap<ResultBox, QString> texts;
    bool outOfRange = false, percentVisible = false, extended = false, man = false;
    QString percent;
    QRect picture;
    void setResultText(ResultBox box, const QString& text) override { texts[box] = text; }
    void setOutOfRangeVisible(bool v) override { outOfRange = v; }
    void setPercentVisible(bool v) override { percentVisible = v; }
    void setPercentCaption(const QString& c) override { percent = c; }
    bool extendedRangeChecked() const override { return extended; }
    bool manSelected() const override { return man; }
    void placeTargetPicture(double left, double top, int width, int height) override {
        picture = Twips::toPixels(left, top, width, height);
    }
};

class Soak {
public:
    Soak(quint32 seed, int actions) : rng_(seed), seed_(seed), budget_(actions) {
        main_ = std::make_unique<FrmMain>(state_);
        about_ = std::make_unique<FrmAbout>(main_.get());
        main_->setAboutWindow(about_.get());
        new ToolWindows(*main_); // owned by the main window
        main_->Form_Load();
        main_->show();
        if (!QTest::qWaitForWindowExposed(main_.get())) qWarning("soak: the main window was not exposed");
        main_->findChild<QWidget*>("ImgAd")->hide();
        main_->findChild<QWidget*>("LblAd")->hide();
        Application::setFatalHandler([this](const QString& message) { fail("untrapped error: " + message); });
        // Any dialog left open by a command (the print dialog) is answered
        // the way a user would: Escape, sent as a key press.
        connect(
            dialogs_, [this] { answerDialog(); }, 10);
        buildTable();
    }

    ~Soak() {
        for (QTimer* t : timers_)
            delete t;
        about_->unload();
        if (auto* help = HelpWindow::existingInstance()) help->hide();
    }

    bool run() {
        while (done_ < budget_ && failure_.isEmpty())
            act(false);
        if (!failure_.isEmpty()) {
            std::fprintf(stderr, "soak failed at action %d (seed %u): %s\n", done_, seed_,
                         qPrintable(failure_));
            return false;
        }
        std::printf("soak passed: %d actions (%d nested in waits and held buttons), seed %u\n", done_,
                    nested_, seed_);
        return true;
    }

private:
    bool report() {
        std::fprintf(stderr, "soak failed at action %d (seed %u): %s\n", done_, seed_, qPrintable(failure_));
        std::fflush(stderr);
        return false;
    }

    struct Action {
        const char* name;
        int weight;
        int cap;    // at most this many per run (the slow ones), 0 for no cap
        bool mouse; // needs the mouse, which a held picture button keeps
        std::function<void()> run;
        int used = 0;
    };

    void connect(QTimer& timer, std::function<void()> tick, int ms) {
        QObject::connect(&timer, &QTimer::timeout, tick);
        timer.start(ms);
    }

    template <typename T = QWidget> T* child(const char* name) const {
        auto* found = main_->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no control named %s", name);
        return found;
    }

    // Mouse events go to the window, as the window system sends them, so the
    // input gate and the mouse grab take part.
    void clickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QWindow* window = widget->window()->windowHandle();
        if (!window) return;
        QTest::mouseClick(window, button, {}, widget->mapTo(widget->window(), at));
    }
    void click(const char* name) {
        QWidget* w = child(name);
        // An option or check box answers only on its mark and caption: aim
        // at the mark.
        const bool mark = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
        clickAt(w, mark ? QPoint(6, w->height() / 2) : w->rect().center());
    }

    // What a user can reach: nothing of the main window while it is disabled
    // or a modal dialog is up.
    bool mainTakesInput() const {
        return IsWindowInputEnabled(main_.get()) && !QApplication::activeModalWidget();
    }

    void menu(const char* name) {
        // A menu item is reachable only while the window takes input and the
        // item is shown and enabled in its menu.
        auto* item = child<QAction>(name);
        if (!mainTakesInput() || !item->isVisible() || !item->isEnabled() || !menuEnabled(item)) return;
        item->trigger();
    }
    bool menuEnabled(QAction* item) const {
        for (QMenu* m : main_->findChildren<QMenu*>())
            if (m->actions().contains(item))
                return m->menuAction()->isEnabled() && m->menuAction()->isVisible();
        return true;
    }

    // A press on a picture button starts a loop that ends only on the
    // release, so the release (after a few other actions, now and then) is
    // delivered from a timer while the loop runs, however fast it is paced.
    void hold(const char* name) {
        if (!mainTakesInput() || holding_) return;
        auto* button = child<PictureBox>(name);
        const Qt::MouseButton mouse = rng_.bounded(4) == 0 ? Qt::RightButton : Qt::LeftButton;
        QWindow* window = main_->windowHandle();
        const QPoint at = button->mapTo(main_.get(), button->rect().center());
        // Sometimes the pointer has left the button by the release.
        const QPoint releaseAt =
            rng_.bounded(3) == 0 ? child("imgMonFrame")->mapTo(main_.get(), QPoint(5, 5)) : at;
        const int between = rng_.bounded(4);
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        timers_ << timer;
        QObject::connect(timer, &QTimer::timeout, [=, this] {
            for (int i = 0; i < between && failure_.isEmpty(); ++i)
                act(true);
            QTest::mouseRelease(window, mouse, {}, releaseAt);
            holding_ = false;
        });
        timer->start(rng_.bounded(4));
        holding_ = true;
        QTest::mousePress(window, mouse, {}, at);
        // A loop that stopped at its limit returns before the release came.
        while (timer->isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        holding_ = false;
        timers_.removeOne(timer);
        delete timer;
    }

    void scroll() {
        auto* bar = child<QScrollBar>("HsbDistance");
        if (rng_.bounded(2) == 0) {
            // Anywhere along the bar: an arrow or the trough beside the thumb.
            clickAt(bar, QPoint(rng_.bounded(bar->width()), bar->height() / 2));
        } else if (mainTakesInput()) {
            // A drag of the thumb ends in one change at the release.
            bar->setSliderDown(true);
            bar->setSliderPosition(bar->minimum() + rng_.bounded(bar->maximum() - bar->minimum() + 1));
            bar->setSliderDown(false);
        }
    }

    void scrollKeys() {
        if (!mainTakesInput()) return;
        auto* bar = child<QScrollBar>("HsbDistance");
        bar->setFocus();
        const Qt::Key keys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
        QTest::keyClick(bar, keys[rng_.bounded(6)]);
    }

    void capture(const char* item) {
        // Other actions go on during the pauses, the About box among them.
        QTimer during;
        connect(
            during,
            [this] {
                if (failure_.isEmpty() && rng_.bounded(3) == 0) act(true);
            },
            20);
        menu(item);
    }

    void answerDialog() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            stuck_ = 0;
            return;
        }
        QTest::keyClick(modal, Qt::Key_Escape);
        if (QApplication::activeModalWidget() != modal) return;
        // The dialog ignored its Escape: after a few tries, a window that
        // refuses all input is the fault. The run cannot go on past it.
        if (++stuck_ > 5) {
            fail(QStringLiteral("a %1 takes no input").arg(modal->metaObject()->className()));
            report();
            std::_Exit(1);
        }
    }

    void aboutBox() {
        if (QApplication::activeModalWidget()) return;
        if (!about_->isVisible()) return menu("MnuAbout");
        switch (rng_.bounded(3)) {
        case 0:
            QTest::mouseClick(about_->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(about_.get(), Qt::Key_Escape);
            break;
        default:
            about_->close();
            break;
        }
        if (about_->isVisible()) fail("the About box did not close");
    }

    void buildTable() {
        auto add = [this](const char* name, int weight, std::function<void()> run, int cap = 0,
                          bool mouse = false) {
            table_.push_back(Action{name, weight, cap, mouse, std::move(run)});
        };
        for (const char* option : {"Opt25", "Opt33", "Opt50", "OptMan", "OptCar", "OptBuild", "Optx1",
                                   "Optx2", "Optx5", "ChkXRange", "CmdReset"})
            add(
                option, 3, [this, option] { click(option); }, 0, true);
        add(
            "HsbDistance", 6, [this] { scroll(); }, 0, true);
        add("HsbDistance keys", 6, [this] { scrollKeys(); });
        for (const char* button : {"ImgUp", "ImgDown", "ImgLeft", "ImgRight", "ImgZoomIn", "ImgZoomOut"})
            add(
                button, 4, [this, button] { hold(button); }, 0, true);
        // Every menu command; a new item is one more row here.
        for (const char* item :
             {"MnuEnglish", "MnuFrancais", "MnuEspanol", "MnuItaliano", "MnuDeutsch", "MnuPortuguese",
              "MnuMetric", "MnuImperial", "MnuPSDB", "MnuHOSDB", "MnuMonitoring", "MnuDetection",
              "MnuObserve", "MnuRecognition", "MnuIdentification"})
            add(item, 1, [this, item] { menu(item); });
        add(
            "MnuDensity", 1, [this] { menu("MnuDensity"); }, 5);
        add("About box", 3, [this] { aboutBox(); });
        add(
            "MnuContents", 1, [this] { menu("MnuContents"); }, 5);
        add(
            "MnuIndex", 1, [this] { menu("MnuIndex"); }, 5);
        // Each takes 2.4 s of pauses: a few per run.
        add(
            "MnuCopyToClipboard", 1, [this] { capture("MnuCopyToClipboard"); }, 2);
        add(
            "MnuPrinter", 1, [this] { capture("MnuPrinter"); }, 2);
        for (const Action& a : table_)
            totalWeight_ += a.weight;
    }

    void act(bool nested) {
        if (done_ >= budget_ && !nested) return;
        Action* chosen = nullptr;
        do {
            int pick = rng_.bounded(totalWeight_);
            for (Action& a : table_)
                if ((pick -= a.weight) < 0) {
                    chosen = &a;
                    break;
                }
            // No capture inside a capture, and the capped ones only so often.
        } while ((chosen->cap && chosen->used >= chosen->cap) || (nested && chosen->cap) ||
                 (holding_ && chosen->mouse));
        ++chosen->used;
        ++done_;
        if (nested) ++nested_;
        last_ = chosen->name;
        chosen->run();
        check();
    }

    void check() {
        if (!failure_.isEmpty()) return;
        const LensState& s = state_;
        if (!(s.TargetScreenHeight >= LowestShare && s.TargetScreenHeight <= HighestShare))
            return fail(
                QStringLiteral("share of the screen %1 outside the zoom limits").arg(s.TargetScreenHeight));

        // Exactly one language item is checked, the one in force.
        int checked = 0;
        bool known = false;
        for (int i = 0; i < LanguageCount; ++i) {
            const auto language = static_cast<Language>(i);
            const QString name = LanguageName(language);
            auto* item = child<QAction>(qPrintable("Mnu" + name));
            checked += item->isChecked();
            if (name == s.CurrentLanguage) {
                known = true;
                if (!item->isChecked()) return fail("the language in force is not checked: " + name);
            }
        }
        if (known && checked != 1) return fail(QStringLiteral("%1 language items checked").arg(checked));

        const bool man = child<QRadioButton>("OptMan")->isChecked();
        if (child<QMenu>("MnuPresets")->menuAction()->isEnabled() != man)
            return fail("the Presets menu does not follow the person option");

        if (!child("LblOOR")->isHidden()) return;
        // Every result shown is what a fresh calculation from the inputs gives.
        LensState fresh = s;
        Recorder r;
        r.man = man;
        r.extended = child<QCheckBox>("ChkXRange")->isChecked();
        try {
            CalculateLens(fresh, r);
        } catch (const std::exception& e) {
            return fail(QStringLiteral("the inputs shown cannot be calculated: %1").arg(e.what()));
        }
        if (r.outOfRange) return fail("results shown for inputs that are out of range");
        const std::pair<ResultBox, const char*> boxes[] = {
            {ResultBox::TxtFl, "TxtFl"},   {ResultBox::TxtVav, "TxtVav"},
            {ResultBox::TxtHav, "TxtHav"}, {ResultBox::TxtObH, "TxtObH"},
            {ResultBox::TxtObW, "TxtObW"}, {ResultBox::TxtDistance, "TxtDistance"}};
        for (const auto& [box, name] : boxes) {
            const QString shown = child<QLineEdit>(name)->text();
            if (shown != r.texts.value(box))
                return fail(
                    QStringLiteral("%1 shows %2, the inputs give %3").arg(name, shown, r.texts.value(box)));
        }
        auto* percent = child<QLabel>("LblPercent");
        if (percent->isHidden() == r.percentVisible || (r.percentVisible && percent->text() != r.percent))
            return fail("the percentage does not follow the inputs");
        // The picture sits where its 16-bit anchors put it, unless an arrow
        // has just been pulled back from the end of their range (that path
        // leaves the picture for the next placement).
        const bool recoiled =
            s.TargetX == 32667 || s.TargetX == -32668 || s.TargetY == 32667 || s.TargetY == -32668;
        if (!recoiled && child("ImgObject")->geometry() != r.picture)
            return fail(QStringLiteral("the picture is not where anchors %1, %2 put it")
                            .arg(s.TargetX)
                            .arg(s.TargetY));
    }

    void fail(const QString& what) {
        if (failure_.isEmpty()) failure_ = what + " (after " + last_ + ")";
    }

    LensState state_;
    std::unique_ptr<FrmMain> main_;
    std::unique_ptr<FrmAbout> about_;
    QRandomGenerator rng_;
    quint32 seed_;
    int budget_;
    int done_ = 0;
    int nested_ = 0;
    int stuck_ = 0;
    bool holding_ = false;
    int totalWeight_ = 0;
    QString last_;
    QString failure_;
    std::vector<Action> table_;
    QTimer dialogs_;
    QList<QTimer*> timers_;
};

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform says so each time a window is raised.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, message);
    });
    Application app(argc, argv);
    InstallPlatformDefaults();
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    int actions = DefaultActions;
    auto seed = static_cast<quint32>(QDateTime::currentMSecsSinceEpoch());
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--actions")
            actions = args[i + 1].toInt();
        else if (args[i] == "--seed")
            seed = args[i + 1].toUInt();
    }
    std::printf("soak: %d actions, seed %u\n", actions, seed);
    std::fflush(stdout);
    Soak soak(seed, actions);
    return soak.run() ? 0 : 1;
}
