// A random soak of the site window, in this process: seeded random user
// actions on a site of a few cameras and walls, through the window's menus,
// shortcuts, schedule, camera panel and plan (mouse drags and clicks on the
// symbols, handles and walls, walls drawn, the scale set), every dialog
// answered as a user might. After each action: undoing every step gives
// back the site as it was opened, redoing them all gives back where the run
// was, and the schedule and the plan show one row and one symbol per camera.
//
//   soak_site [--actions N] [--seed S]
//
// The seed is printed first and again on a failure; PELLORA_SOAK_SEED and
// PELLORA_SOAK_ACTIONS stand for the options. PELLORA_SOAK_TRACE=1 prints
// every action, to reduce a failure to its few steps.
#include "sitetestfixture.h"

#include "site/sitefile.h"
#include "sitewindow/pnlcamera.h"
#include "sitewindow/viewplan.h"
#include "winsys/numberfield.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QTableView>
#include <QUndoStack>
#include <unistd.h>

namespace {

// Fixed, not taken from the clock or the date: a red run in CI then points at
// the commit that made it and replays exactly on any machine. New ground is
// for runs by hand, with another seed and more actions.
constexpr quint32 DefaultSeed = 20240611;
// About 25 s in the normal build (1500 took 12 s on 2 cores), so some 2 to
// 4 min under AddressSanitizer, inside the 300 s the test is given.
constexpr int DefaultActions = 3000;

// What a crash leaves in the log: the action it came in, written by the
// signal handler without allocating.
char crashNote[256] = "soak_site: crashed before the first action\n";

void noteCrash(int sig) {
    const ssize_t ignored = ::write(STDERR_FILENO, crashNote, std::strlen(crashNote));
    (void)ignored;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

class Soak {
public:
    Soak(quint32 seed, int actions) : rng_(seed), seed_(seed), budget_(actions) {
        trace_ = qEnvironmentVariableIntValue("PELLORA_SOAK_TRACE") != 0;
        makeDrawing();
        writeStartSite();
        site_ = w_.openSite();
        site_->showWindow();
        site_->openFile(startPath_);
        baseline_ = doc();
        // A whole site coming in with the stack emptied is New, Open or the
        // window closed: what undo goes back to starts there.
        QObject::connect(site_->document(), &SiteDocument::reset, [this] {
            if (undo()->count() == 0) replaced_ = true;
        });
        QObject::connect(&dialogs_, &QTimer::timeout, [this] { answerDialog(); });
        dialogs_.start(10);
        buildTable();
    }

    bool run() {
        while (done_ < budget_ && failure_.isEmpty())
            act();
        if (held_) release();
        if (!failure_.isEmpty()) {
            std::fprintf(stderr, "soak_site failed at action %d (seed %u): %s\n", done_, seed_,
                         qPrintable(failure_));
            std::fprintf(stderr, "the last actions:\n%s\n", qPrintable(recent_.join(QLatin1Char('\n'))));
            return false;
        }
        // Nothing left for the main window to ask about on the way out.
        site_->undoStack()->setClean();
        std::printf("soak_site passed: %d actions, %d checks, seed %u\n", done_, checks_, seed_);
        for (const Action& a : table_)
            std::printf("  %-18s %4d done, %4d changed the site\n", a.name, a.used, a.changed);
        return true;
    }

private:
    struct Action {
        const char* name;
        int weight;
        std::function<void()> run;
        int cap = 0; // at most this many per run (the slow ones); 0: no cap
        int used = 0;
        int changed = 0; // times the site changed, so a run shows what its actions reached
    };

    const Site::Document& doc() const { return site_->document()->site(); }
    ViewPlan* view() const { return site_->planView(); }
    QWidget* viewport() const { return view()->viewport(); }
    QUndoStack* undo() const { return site_->undoStack(); }
    int cameras() const { return site_->document()->cameraCount(); }
    bool chance(int outOf) { return rng_.bounded(outOf) == 0; }
    double uniform(double low, double high) { return low + rng_.generateDouble() * (high - low); }
    template <typename T> T* control(const char* name) const { return in<T>(site_, name); }

    // A white 200 x 150 drawing with a dark square, at 10 cm a pixel.
    void makeDrawing() {
        QImage drawing(200, 150, QImage::Format_RGB32);
        drawing.fill(Qt::white);
        for (int x = 40; x < 60; ++x)
            for (int y = 40; y < 60; ++y)
                drawing.setPixel(x, y, qRgb(40, 40, 40));
        pngPath_ = dir_.filePath(QStringLiteral("floor.png"));
        if (!drawing.save(pngPath_)) qFatal("could not write the drawing");
    }

    void writeStartSite() {
        Site::Document site;
        site.name = QStringLiteral("Soak");
        Site::Plan plan;
        plan.image = pngPath_;
        plan.metresPerPixel = 0.1;
        plan.originYPx = 150;
        site.floor().plan = plan;
        const double places[][3] = {{3, 3, 30}, {16, 4, 120}, {10, 12, -90}, {5, 10, 0}};
        for (const auto& [x, y, pan] : places) {
            Site::Camera c;
            c.name = QStringLiteral("Cam %1").arg(site.cameras.size() + 1);
            c.xM = x;
            c.yM = y;
            c.panDeg = pan;
            c.targetGroundM = 6;
            site.cameras.push_back(c);
        }
        site.floor().walls = {{{2, 7}, {8, 7}}, {{12, 2}, {12, 9}, {18, 9}}};
        startPath_ = dir_.filePath(QStringLiteral("start.pellora"));
        if (SiteFile::saveSite(site, startPath_)) qFatal("could not write the start site");
    }

    // --- Dialogs: every modal one is answered, as a user would. ---

    void answerDialog() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != lastModal_) {
            lastModal_ = modal;
            ticks_ = 0;
            answers_ = 0;
        }
        if (!modal) return;
        // Some 30 s without closing, or answered over and over: a dialog that
        // refuses every answer, which the run cannot get past.
        if (++ticks_ > 3000 || answers_ > 30) {
            fail(QStringLiteral("a %1 (%2) takes no answer")
                     .arg(modal->metaObject()->className(), modal->objectName()));
            report();
            std::_Exit(1);
        }
        // Answered from the event loop, not from this tick: an answer that
        // opens another dialog (Save, then the file's name) leaves the
        // watchdog free to answer that one too. The answer counts answers,
        // not ticks, so that a run does not hang on the machine's speed.
        if (answering_) return;
        answering_ = true;
        QMetaObject::invokeMethod(
            qApp,
            [this, guard = QPointer<QWidget>(modal)] {
                answering_ = false;
                if (guard && guard == QApplication::activeModalWidget()) {
                    ++answers_;
                    answer(guard);
                }
            },
            Qt::QueuedConnection);
    }

    void answer(QWidget* modal) {
        const QString name = modal->objectName();
        if (auto* files = qobject_cast<QFileDialog*>(modal)) return answerFiles(files);
        if (name == QLatin1String("DlgPlanScale")) return answerScale(modal);
        if (name == QLatin1String("MsgSiteUnsaved")) {
            // Mostly Discard, so that the run moves on; Save goes through
            // Save As and its own dialog when the site has no file.
            const int pick = rng_.bounded(10);
            const char* button = pick < 6 ? "BtnSiteDiscard" : pick < 8 ? "BtnSiteCancel" : "BtnSiteSave";
            note(QStringLiteral("  answered %1 with %2").arg(name, QLatin1String(button)));
            if (auto* b = modal->findChild<QPushButton*>(QLatin1String(button))) return b->click();
        }
        note(QStringLiteral("  answered %1 (%2) with Escape").arg(name, modal->metaObject()->className()));
        QTest::keyClick(modal, Qt::Key_Escape);
        if (answers_ > 10 && QApplication::activeModalWidget() == modal) modal->close();
    }

    void answerFiles(QFileDialog* files) {
        if (chance(3)) {
            note(QStringLiteral("  file dialog cancelled"));
            return files->reject();
        }
        QString chosen;
        if (files->acceptMode() == QFileDialog::AcceptSave) {
            const QString suffix =
                files->defaultSuffix().isEmpty() ? QStringLiteral("pellora") : files->defaultSuffix();
            chosen = dir_.filePath(QStringLiteral("saved%1.%2").arg(++saves_).arg(suffix));
            if (suffix == QLatin1String("pellora")) saved_.append(chosen);
        } else if (files->defaultSuffix() == QLatin1String("pellora")) {
            chosen = saved_.isEmpty() ? startPath_ : saved_[rng_.bounded(saved_.size())];
        } else {
            chosen = pngPath_;
        }
        note(QStringLiteral("  file dialog chose %1").arg(QFileInfo(chosen).fileName()));
        files->selectFile(chosen);
        static_cast<QDialog*>(files)->accept(); // its own check of the name, as the Save button has
        // Refused (a file that vanished): given up.
        if (files->isVisible()) files->reject();
    }

    void answerScale(QWidget* dialog) {
        auto* length = dialog->findChild<NumberField*>(QStringLiteral("TxtScaleLength"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!length || !buttons) return fail("the scale dialog has no length or no buttons");
        const int pick = rng_.bounded(8);
        if (pick == 0 || answers_ > 3) {
            note(QStringLiteral("  scale dialog cancelled"));
            return buttons->button(QDialogButtonBox::Cancel)->click();
        }
        static const char* const edge[] = {"0", "-3", "abc", "", "100000", "99999.99"};
        const QString typed =
            pick <= 2 ? QLatin1String(edge[rng_.bounded(6)]) : QString::number(uniform(0.2, 200), 'f', 2);
        note(QStringLiteral("  scale dialog given %1").arg(typed));
        length->setText(typed);
        buttons->button(QDialogButtonBox::Ok)->click();
    }

    // --- Input, as the user gives it. ---

    void menu(const char* name) {
        auto* item = site_->findChild<QAction*>(QLatin1String(name));
        if (!item) qFatal("no site menu item %s", name);
        if (!site_->isVisible() || !item->isEnabled()) return;
        item->trigger();
    }

    // A shortcut, pressed on the widget that has the focus in the site window.
    void shortcut(QKeySequence keys, QWidget* on = nullptr) {
        if (!site_->isVisible()) return;
        // A window's shortcuts answer only while it is the active one.
        if (QApplication::activeWindow() != site_) {
            site_->activateWindow();
            if (!QTest::qWaitForWindowActive(site_, 200)) return;
        }
        QWidget* target = on ? on : (site_->focusWidget() ? site_->focusWidget() : site_);
        if (on) on->setFocus();
        const QKeyCombination combo = keys[0];
        QTest::keyClick(target, combo.key(), combo.keyboardModifiers());
    }

    QPoint randomViewportPoint() {
        const QRect r = viewport()->rect();
        return {rng_.bounded(r.width()), rng_.bounded(r.height())};
    }
    QPoint cameraPoint(int row) const {
        const Site::Camera& c = doc().cameras[static_cast<std::size_t>(row)];
        return view()->viewportPointOf({c.xM, c.yM});
    }
    QPoint targetPoint(int row) const {
        return view()->viewportPointOf(Site::targetOf(doc().cameras[static_cast<std::size_t>(row)]));
    }
    // A point on a wall: the middle of one of its stretches.
    std::optional<QPoint> wallPoint() {
        const auto& walls = doc().floor().walls;
        if (walls.empty()) return std::nullopt;
        const Site::Wall& wall = walls[rng_.bounded(static_cast<quint32>(walls.size()))];
        if (wall.size() < 2) return std::nullopt;
        const auto i = rng_.bounded(static_cast<quint32>(wall.size() - 1));
        const Site::PointM a = wall[i], b = wall[i + 1];
        return view()->viewportPointOf({(a.x + b.x) / 2, (a.y + b.y) / 2});
    }
    // Where a press lands: a camera, a target, a wall or anywhere, on the
    // plan as it is shown now where it can be.
    QPoint pressPoint() {
        const QRect shown = viewport()->rect();
        std::vector<QPoint> candidates;
        const int kind = rng_.bounded(4);
        for (int row = 0; row < cameras() && kind < 2; ++row)
            candidates.push_back(kind == 0 ? cameraPoint(row) : targetPoint(row));
        if (kind == 2)
            if (auto p = wallPoint()) candidates.push_back(*p);
        std::vector<QPoint> inside;
        for (QPoint p : candidates)
            if (shown.contains(p)) inside.push_back(p);
        if (!inside.empty()) return inside[rng_.bounded(static_cast<quint32>(inside.size()))];
        if (!candidates.empty() && chance(3))
            return candidates[rng_.bounded(static_cast<quint32>(candidates.size()))];
        return randomViewportPoint();
    }

    // A drag may stay held over other actions: the button goes up later.
    void press() {
        if (held_ || !site_->isVisible()) return;
        heldAt_ = pressPoint();
        const Qt::KeyboardModifiers mods = chance(6) ? Qt::ControlModifier : Qt::NoModifier;
        QTest::mousePress(viewport(), Qt::LeftButton, mods, heldAt_);
        note(QStringLiteral("  pressed at %1,%2").arg(heldAt_.x()).arg(heldAt_.y()));
        held_ = true;
    }
    void moveHeld() {
        if (!held_) return;
        heldAt_ += QPoint(rng_.bounded(-60, 61), rng_.bounded(-60, 61));
        QTest::mouseMove(viewport(), heldAt_);
    }
    void release() {
        if (!held_) return;
        held_ = false;
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, heldAt_);
    }
    void drag() {
        if (held_) return;
        press();
        if (!held_) return;
        for (int steps = 1 + rng_.bounded(5); steps > 0 && held_; --steps)
            moveHeld();
        release();
    }
    void click() {
        if (held_ || !site_->isVisible()) return;
        const QPoint at = pressPoint();
        const Qt::KeyboardModifiers mods = chance(5) ? Qt::ControlModifier : Qt::NoModifier;
        QTest::mouseClick(viewport(), Qt::LeftButton, mods, at);
    }

    void drawWall() {
        if (held_ || !site_->isVisible()) return;
        if (view()->mode() != ViewPlan::Mode::DrawWall) menu("MnuPlanWall");
        for (int clicks = rng_.bounded(5); clicks > 0; --clicks)
            QTest::mouseClick(viewport(), Qt::LeftButton, {}, randomViewportPoint());
        switch (rng_.bounded(5)) {
        case 0:
            QTest::mouseDClick(viewport(), Qt::LeftButton, {}, randomViewportPoint());
            break;
        case 1:
            QTest::keyClick(view(), Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(view(), Qt::Key_Escape);
            break;
        default:
            break; // left drawing, under whatever comes next
        }
    }

    void setScale() {
        if (held_ || !site_->isVisible()) return;
        menu("MnuPlanScale");
        if (view()->mode() != ViewPlan::Mode::SetScale) return;
        const QPoint from = randomViewportPoint();
        // Now and then the two clicks a pixel apart.
        const QPoint to = chance(3) ? from + QPoint(1, 0) : randomViewportPoint();
        QTest::mouseClick(viewport(), Qt::LeftButton, {}, from);
        if (!chance(6)) QTest::mouseClick(viewport(), Qt::LeftButton, {}, to);
    }

    void nudge() {
        if (!site_->isVisible()) return;
        static const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        view()->setFocus();
        const Qt::Key key = keys[rng_.bounded(4)];
        if (chance(3)) {
            // Held down: repeats that make one step.
            for (int i = 0, n = 2 + rng_.bounded(4); i < n; ++i) {
                QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
                QApplication::sendEvent(view(), &ev);
            }
        } else {
            QTest::keyClick(view(), key);
        }
    }

    void wheel() {
        if (!site_->isVisible()) return;
        const QPoint at = randomViewportPoint();
        QWheelEvent ev(at, viewport()->mapToGlobal(at), {}, QPoint(0, chance(2) ? 120 : -120), Qt::NoButton,
                       {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &ev);
    }

    void selectRows() {
        auto* table = control<QTableView>("TblCameras");
        const int n = table->model()->rowCount();
        if (n == 0) return;
        if (chance(3)) {
            const QRect cell = table->visualRect(table->model()->index(rng_.bounded(n), 0));
            if (cell.isValid()) {
                QTest::mouseClick(table->viewport(), Qt::LeftButton,
                                  chance(3) ? Qt::ControlModifier : Qt::NoModifier, cell.center());
                return;
            }
        }
        table->selectRow(rng_.bounded(n));
    }

    void deleteKey() {
        if (!site_->isVisible()) return;
        QWidget* on = chance(2) ? static_cast<QWidget*>(view()) : control<QTableView>("TblCameras");
        shortcut(QKeySequence(Qt::Key_Delete), on);
    }

    // A wall picked on the plan, then Delete.
    void deleteWall() {
        if (held_ || !site_->isVisible()) return;
        if (const auto at = wallPoint()) QTest::mouseClick(viewport(), Qt::LeftButton, {}, *at);
        if (view()->hasSelectedWalls()) deleteKey();
    }

    void cellEdit() {
        SiteModel* model = site_->model();
        if (model->rowCount() == 0) return;
        const int row = rng_.bounded(model->rowCount());
        const int column = rng_.bounded(SiteModel::FirstFigure);
        QVariant value;
        switch (column) {
        case SiteModel::Name:
        case SiteModel::Notes:
            value = chance(4) ? QString() : QStringLiteral("Soak %1").arg(rng_.bounded(100));
            break;
        case SiteModel::Resolution:
        case SiteModel::Format:
        case SiteModel::RequiredLevel:
        case SiteModel::LensRange:
            value = rng_.bounded(-1, 12);
            break;
        case SiteModel::Aim:
            value = chance(2);
            break;
        default:
            value = chance(8) ? QVariant(QStringLiteral("x")) : QVariant(uniform(-400, 400));
            break;
        }
        // As the schedule's editors do: only a cell the model offers for editing.
        const QModelIndex cell = model->index(row, column);
        if (model->flags(cell) & Qt::ItemIsEditable) model->setData(cell, value);
    }

    void panelEdit() {
        if (!site_->isVisible()) return;
        auto* panel = site_->findChild<PnlCamera*>();
        if (!panel || !panel->isEnabled()) return;
        QList<QWidget*> editable;
        for (QWidget* w : panel->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w)) &&
                w->isVisible() && w->isEnabled() && !qobject_cast<QLineEdit*>(w->parentWidget()) &&
                !qobject_cast<QComboBox*>(w->parentWidget()))
                editable.append(w);
        if (editable.isEmpty()) return;
        QWidget* w = editable[rng_.bounded(editable.size())];
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            if (box->count()) box->setCurrentIndex(rng_.bounded(box->count()));
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        } else {
            static const char* const typed[] = {"0", "2.8", "12", "45", "-30", "400", "x", "", "1e6", "3.5"};
            auto* edit = static_cast<QLineEdit*>(w);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, QLatin1String(typed[rng_.bounded(10)]));
            if (chance(2)) QTest::keyClick(edit, Qt::Key_Tab);
        }
    }

    void levelSet() {
        auto* sets = control<QComboBox>("CboSiteLevelSet");
        if (sets->count()) sets->setCurrentIndex(rng_.bounded(sets->count()));
    }

    void closeWindow() {
        if (held_) release();
        if (chance(2))
            menu("MnuSiteClose");
        else
            shortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    }
    void reopen() {
        if (site_->isVisible()) return;
        w_.openSite();
        site_->showWindow();
    }

    // --- The run. ---

    void buildTable() {
        auto add = [this](const char* name, int weight, std::function<void()> run, int cap = 0) {
            table_.push_back(Action{name, weight, std::move(run), cap});
        };
        add("Add camera", 4, [this] { menu("MnuSiteAddCamera"); });
        add("Add camera key", 2, [this] { shortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert)); });
        add("Duplicate", 3, [this] { menu("MnuSiteDuplicate"); });
        add("Duplicate key", 1, [this] { shortcut(QKeySequence(Qt::CTRL | Qt::Key_D)); });
        add("Delete", 3, [this] { menu("MnuSiteDelete"); });
        add("Delete key", 3, [this] { deleteKey(); });
        add("Undo", 6, [this] { menu("MnuSiteUndo"); });
        add("Undo key", 3, [this] { shortcut(QKeySequence::Undo); });
        add("Redo", 4, [this] { menu("MnuSiteRedo"); });
        add("Redo key", 2, [this] { shortcut(QKeySequence::Redo); });
        add("Save", 1, [this] { menu("MnuSiteSave"); });
        add("Save As", 1, [this] { menu("MnuSiteSaveAs"); });
        add("Open", 1, [this] { menu("MnuSiteOpen"); });
        add("Open recent", 1, [this] { menu("MnuSiteRecent1"); });
        add("New", 1, [this] { menu("MnuSiteNew"); });
        add("New key", 1, [this] { shortcut(QKeySequence::New); });
        add(
            "Export CSV", 1, [this] { menu("MnuSiteExportCsv"); }, 10);
        add(
            "Export plan", 1, [this] { menu("MnuSiteExportPlan"); }, 4);
        add(
            "Export report", 1, [this] { menu("MnuSiteExportReport"); }, 2);
        add(
            "Print", 1, [this] { menu("MnuSitePrint"); }, 2);
        add(
            "Level sets", 1, [this] { menu("MnuLevelSets"); }, 3);
        add("Level set list", 2, [this] { levelSet(); });
        add("Fit plan", 2, [this] { menu("MnuPlanFit"); });
        add("Fit plan key", 1, [this] { shortcut(QKeySequence(Qt::CTRL | Qt::Key_0)); });
        add("Remove plan", 1, [this] { menu("MnuPlanRemove"); });
        add("Import plan", 1, [this] { site_->importPlan(pngPath_); });
        add("Import plan menu", 1, [this] { menu("MnuPlanImport"); });
        add("Set scale", 2, [this] { setScale(); });
        add("Draw wall", 4, [this] { drawWall(); });
        add("Delete wall", 3, [this] { deleteWall(); });
        add("Cell edit", 6, [this] { cellEdit(); });
        add("Panel edit", 6, [this] { panelEdit(); });
        add("Drag", 10, [this] { drag(); });
        add("Press", 3, [this] { press(); });
        add("Move held", 4, [this] { moveHeld(); });
        add("Release", 3, [this] { release(); });
        add("Click plan", 5, [this] { click(); });
        add("Select rows", 5, [this] { selectRows(); });
        add("Nudge", 5, [this] { nudge(); });
        add("Wheel", 2, [this] { wheel(); });
        add("Escape", 1, [this] {
            if (site_->isVisible()) QTest::keyClick(view(), Qt::Key_Escape);
        });
        add("Units", 1, [this] { action(w_, chance(2) ? "MnuMetric" : "MnuImperial")->trigger(); });
        add("Close", 2, [this] { closeWindow(); });
        add("Reopen", 4, [this] { reopen(); });
        for (const Action& a : table_)
            totalWeight_ += a.weight;
    }

    void act() {
        Action* chosen = nullptr;
        do {
            int pick = rng_.bounded(totalWeight_);
            for (Action& a : table_)
                if ((pick -= a.weight) < 0) {
                    chosen = &a;
                    break;
                }
        } while (chosen->cap && chosen->used >= chosen->cap);
        ++chosen->used;
        ++done_;
        last_ = chosen->name;
        std::snprintf(crashNote, sizeof crashNote, "soak_site crashed in action %d (%s), seed %u\n", done_,
                      chosen->name, seed_);
        note(QStringLiteral("%1 %2").arg(done_).arg(QLatin1String(chosen->name)));
        replaced_ = false;
        const Site::Document before = doc();
        chosen->run();
        if (!(doc() == before)) ++chosen->changed;
        if (replaced_ && undo()->count() == 0) baseline_ = doc();
        // Saving names an unnamed site after its file, which is no step of its own.
        if (baseline_.name.isEmpty() && undo()->isClean()) baseline_.name = doc().name;
        check();
    }

    void check() {
        if (!failure_.isEmpty()) return;
        ++checks_;
        SiteModel* model = site_->model();
        if (model->rowCount() != cameras())
            return fail(QStringLiteral("the schedule has %1 rows for %2 cameras")
                            .arg(model->rowCount())
                            .arg(cameras()));
        checkSymbols();
        if (!failure_.isEmpty()) return;
        for (CameraId id : view()->selectedCameras())
            if (!site_->document()->contains(id)) return fail("the plan has a camera selected that is gone");

        // Every change is a step: all undone, the site is as opened; all
        // redone, it is where the run was. Not under a held drag: undoing
        // scrolls the view, the view replays the pointer's last move to the
        // item being dragged, and that move is a new step of its own.
        if (held_) return;
        const Site::Document now = doc();
        const int index = undo()->index();
        const int count = undo()->count();
        QStringList steps;
        for (int i = 0; i < count; ++i)
            steps << undo()->text(i);
        if (undo()->index() > 0 && !undo()->canUndo())
            return fail("a step is left open (a macro never ended): nothing can be undone");
        while (undo()->canUndo()) {
            undo()->undo();
            // An undo is no edit: it must leave the steps after it to redo.
            if (undo()->count() != count)
                return fail(
                    QStringLiteral("an undo made a new step: %1 steps, now %2 (top: %3; the steps were: %4)")
                        .arg(count)
                        .arg(undo()->count())
                        .arg(undo()->text(undo()->count() - 1), steps.join(QStringLiteral(" | "))));
        }
        if (!(doc() == baseline_))
            return fail(QStringLiteral("undoing every step does not give back the site as opened (%1)")
                            .arg(difference(doc(), baseline_)));
        while (undo()->index() < index && undo()->canRedo())
            undo()->redo();
        if (undo()->index() != index || undo()->count() != count)
            return fail(QStringLiteral("redoing every step ends at %1 of %2 steps, not %3 of %4")
                            .arg(undo()->index())
                            .arg(undo()->count())
                            .arg(index)
                            .arg(count));
        if (!(doc() == now))
            return fail(QStringLiteral("redoing every step does not give back the site (%1)")
                            .arg(difference(doc(), now)));
        if (model->rowCount() != cameras()) return fail("the schedule lost count over undo and redo");
        checkSymbols();
        checkFile();
    }

    // Whatever the window lets the site become, its file holds it.
    void checkFile() {
        const QString path = dir_.filePath(QStringLiteral("check.pellora"));
        if (const auto error = SiteFile::saveSite(doc(), path))
            return fail("the site cannot be saved: " + SiteFile::errorMessage(*error, Language::English));
        const auto back = SiteFile::loadSite(path);
        if (const auto* error = std::get_if<SiteFile::Error>(&back))
            return fail("the site saved cannot be read back: " +
                        SiteFile::errorMessage(*error, Language::English));
        if (!(std::get<Site::Document>(back) == doc()))
            return fail(QStringLiteral("the site read back is not the site saved (%1)")
                            .arg(difference(std::get<Site::Document>(back), doc())));
    }

    // One camera symbol on the plan for each camera, where it stands, and one item per wall.
    void checkSymbols() {
        std::vector<QPointF> symbols;
        int walls = 0;
        for (QGraphicsItem* item : view()->scene()->items()) {
            const auto flags = item->flags();
            if (!(flags & QGraphicsItem::ItemIsSelectable)) continue;
            if (flags & QGraphicsItem::ItemIgnoresTransformations)
                symbols.push_back(item->pos());
            else
                ++walls;
        }
        if (static_cast<int>(symbols.size()) != cameras())
            return fail(QStringLiteral("the plan shows %1 camera symbols for %2 cameras")
                            .arg(symbols.size())
                            .arg(cameras()));
        if (walls != static_cast<int>(doc().floor().walls.size()))
            return fail(
                QStringLiteral("the plan shows %1 walls of %2").arg(walls).arg(doc().floor().walls.size()));
        for (const Site::Camera& c : doc().cameras) {
            const QPointF at(c.xM, -c.yM);
            const auto it = std::find(symbols.begin(), symbols.end(), at);
            if (it == symbols.end()) return fail(QStringLiteral("no symbol where %1 stands").arg(c.name));
            symbols.erase(it);
        }
    }

    static QString cameraDifference(const Site::Camera& a, const Site::Camera& b) {
        QStringList parts;
        auto number = [&](const char* name, double x, double y) {
            if (x != y)
                parts << QStringLiteral("%1 %2 / %3")
                             .arg(QLatin1String(name))
                             .arg(x, 0, 'g', 17)
                             .arg(y, 0, 'g', 17);
        };
        if (a.name != b.name) parts << QStringLiteral("name %1 / %2").arg(a.name, b.name);
        number("resolution", a.resolution, b.resolution);
        number("format", a.format, b.format);
        number("focal", a.focalMm, b.focalMm);
        if (a.lensRangeMm.has_value() != b.lensRangeMm.has_value()) parts << QStringLiteral("lens range");
        number("camera height", a.cameraHeightM, b.cameraHeightM);
        number("target height", a.targetHeightM, b.targetHeightM);
        number("aim", a.aim, b.aim);
        number("tilt", a.tiltDeg, b.tiltDeg);
        number("ground", a.targetGroundM, b.targetGroundM);
        number("pan", a.panDeg, b.panDeg);
        number("x", a.xM, b.xM);
        number("y", a.yM, b.yM);
        number("required", a.requiredLevel.value_or(-1), b.requiredLevel.value_or(-1));
        if (a.notes != b.notes) parts << QStringLiteral("notes %1 / %2").arg(a.notes, b.notes);
        if (a.extra != b.extra) parts << QStringLiteral("extra keys");
        return parts.join(QStringLiteral(", "));
    }

    static QString difference(const Site::Document& a, const Site::Document& b) {
        QStringList parts;
        if (a.name != b.name) parts << QStringLiteral("name %1 / %2").arg(a.name, b.name);
        if (!(a.levelSet == b.levelSet))
            parts << QStringLiteral("level set %1 / %2").arg(a.levelSet.name, b.levelSet.name);
        if (a.cameras.size() != b.cameras.size())
            parts << QStringLiteral("%1 / %2 cameras").arg(a.cameras.size()).arg(b.cameras.size());
        else
            for (std::size_t i = 0; i < a.cameras.size(); ++i)
                if (!(a.cameras[i] == b.cameras[i]))
                    parts << QStringLiteral("camera %1: %2")
                                 .arg(i)
                                 .arg(cameraDifference(a.cameras[i], b.cameras[i]));
        if (!(a.floor().plan == b.floor().plan)) parts << QStringLiteral("plan");
        if (!(a.floor().walls == b.floor().walls)) parts << QStringLiteral("walls");
        if (a.extra != b.extra) parts << QStringLiteral("extra keys");
        return parts.join(QStringLiteral("; "));
    }

    void note(const QString& line) {
        if (trace_) std::fprintf(stderr, "%s\n", qPrintable(line));
        recent_.append(line);
        while (recent_.size() > 40)
            recent_.removeFirst();
    }
    void fail(const QString& what) {
        if (failure_.isEmpty()) failure_ = what + QStringLiteral(" (after ") + QLatin1String(last_) + ')';
    }
    void report() {
        std::fprintf(stderr, "soak_site failed at action %d (seed %u): %s\n", done_, seed_,
                     qPrintable(failure_));
        std::fflush(stderr);
    }

    QTemporaryDir dir_;
    QString pngPath_;
    QString startPath_;
    QStringList saved_;
    int saves_ = 0;
    SiteWindow w_;
    FrmSite* site_ = nullptr;
    Site::Document baseline_;
    QRandomGenerator rng_;
    quint32 seed_;
    int budget_;
    int done_ = 0;
    int checks_ = 0;
    int ticks_ = 0;
    int answers_ = 0;
    QWidget* lastModal_ = nullptr;
    bool answering_ = false;
    int totalWeight_ = 0;
    bool held_ = false;
    bool replaced_ = false;
    bool trace_ = false;
    QPoint heldAt_;
    const char* last_ = "";
    QString failure_;
    QStringList recent_;
    std::vector<Action> table_;
    QTimer dialogs_;
};

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform says so each time a window is raised.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.startsWith(QLatin1String("This plugin does not support")))
            previous(type, context, message);
    });
    quint32 seed = DefaultSeed;
    int actions = DefaultActions;
    if (qEnvironmentVariableIsSet("PELLORA_SOAK_SEED"))
        seed = qEnvironmentVariable("PELLORA_SOAK_SEED").toUInt();
    if (qEnvironmentVariableIsSet("PELLORA_SOAK_ACTIONS"))
        actions = qEnvironmentVariableIntValue("PELLORA_SOAK_ACTIONS");
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--actions") == 0)
            actions = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = static_cast<quint32>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    // First in the log, before anything the start may print.
    std::printf("soak_site seed %u\n", seed);
    std::printf("soak_site: %d actions\n", actions);
    std::fflush(stdout);
    Application app(argc, argv);
    InstallPlatformDefaults();
    UseFreshSettings();
    // Qt's own file dialogs, which a modal answer can reach, even where a
    // platform offers its own.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);

    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, noteCrash);
    Soak soak(seed, actions);
    return soak.run() ? 0 : 1;
}
