#include "ui/toolwindows.h"

#include "tools/frmdensity.h"
#include "ui/frmmain.h"
#include "winsys/repaintlimiter.h"

#include <QEvent>

ToolWindows::ToolWindows(FrmMain& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("ToolWindows"));
    connect(&main, &FrmMain::densityRequested, this, &ToolWindows::openDensity);
    connect(&main, &FrmMain::lensCalculated, this, &ToolWindows::mainCalculated);
    connect(&main, &FrmMain::captionsApplied, this, [this] {
        if (density_) density_->applyLanguage();
    });
    main.addSettingsSource([this]() -> std::optional<SettingsSection> {
        if (!density_) return std::nullopt;
        // A format followed while hidden is stored as the window would show it.
        if (densityBehind_) densityFollow();
        return density_->settingsSection();
    });
}

FrmDensity* ToolWindows::density() const {
    return density_;
}

FrmDensity* ToolWindows::openDensity() {
    if (!density_) {
        density_ = new FrmDensity(main_.state(), &main_);
        densityMetric_ = main_.state().MetricUnits;
        density_->installEventFilter(this);
        // Its side view changes with every pass of a held button while it follows.
        new RepaintLimiter(density_);
    }
    density_->showWindow();
    return density_;
}

void ToolWindows::mainCalculated() {
    if (!density_) return;
    if (!density_->isVisible()) {
        densityBehind_ = true;
        return;
    }
    // Not following, it keeps its own figures: only a change of units is news.
    if (density_->following() || main_.state().MetricUnits != densityMetric_) densityFollow();
}

void ToolWindows::densityFollow() {
    densityBehind_ = false;
    densityMetric_ = main_.state().MetricUnits;
    density_->followMain();
}

bool ToolWindows::eventFilter(QObject* watched, QEvent* event) {
    // Brought up to date before it is painted again.
    if (watched == density_ && event->type() == QEvent::Show && densityBehind_) densityFollow();
    return false;
}
