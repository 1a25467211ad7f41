#include "ui/toolwindows.h"

#include "tools/frmdensity.h"
#include "ui/frmmain.h"

ToolWindows::ToolWindows(FrmMain& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("ToolWindows"));
    connect(&main, &FrmMain::densityRequested, this, &ToolWindows::openDensity);
    connect(&main, &FrmMain::lensCalculated, this, [this] {
        if (density_) density_->followMain();
    });
    connect(&main, &FrmMain::captionsApplied, this, [this] {
        if (density_) density_->applyLanguage();
    });
    main.addSettingsSource([this]() -> std::optional<SettingsSection> {
        if (!density_) return std::nullopt;
        return density_->settingsSection();
    });
}

FrmDensity* ToolWindows::density() const {
    return density_;
}

FrmDensity* ToolWindows::openDensity() {
    if (!density_) density_ = new FrmDensity(main_.state(), &main_);
    density_->showWindow();
    return density_;
}
