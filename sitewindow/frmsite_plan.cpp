// The site window's plan: the drawing imported, read back for undo and
// redo (by the reader, as the window goes on), and scaled; the plan's tools;
// the coverage legend.
#include "sitewindow/frmsite.h"

#include "i18n/plancaptions.h"
#include "i18n/toolcaptions.h"
#include "plan/planimage.h"
#include "site/sitefile.h"
#include "site/sitemodel.h"
#include "siteedit/sitecommands.h"
#include "sitewindow/coveragelegend.h"
#include "sitewindow/plandialogs.h"
#include "sitewindow/planreading.h"
#include "sitewindow/sitefiles.h"
#include "sitewindow/viewplan.h"

#include <cmath>
#include <memory>
#include <optional>
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QUndoStack>

namespace {

// An SVG is drawn again by the reader as the view zooms in.
void showDrawing(ViewPlan* view, const PlanDrawings::Drawing& drawing, const QString& path) {
    view->setPlanImage(drawing.image, drawing.kind == PlanImage::Kind::Svg ? path : QString());
}

} // namespace

void FrmSite::syncPlanImage(bool tell) {
    // A site just opened is fitted to its drawing once that has been read.
    const bool fit = std::exchange(fitWhenRead_, false);
    const auto& plan = model_->site().floor().plan;
    if (!plan) {
        reading_->cancel();
        drawings_.showNone();
        view_->setPlanImage(QImage());
        updateActions();
        return;
    }
    const QString path = Site::planImagePath(*plan, files_->path());
    const auto found = drawings_.show(path, plan->pdfPage, plan->pdfDpi);
    if (!found.changed) return;
    reading_->cancel();
    if (found.drawing) {
        showDrawing(view_, *found.drawing, path);
        updateActions();
        return;
    }
    // None shown while it is read.
    view_->setPlanImage(QImage());
    updateActions();
    const QString key = PlanDrawings::keyOf(path, plan->pdfPage, plan->pdfDpi);
    reading_->read({.path = path, .pdfPage = plan->pdfPage, .pdfDpi = plan->pdfDpi}, language_,
                   [this, key, path, tell, fit](const PlanImage::Loaded& loaded) {
                       if (!drawings_.isShown(key)) return;
                       // The site opens all the same, on an empty plan that keeps the drawing's name.
                       if (loaded.fault != PlanImage::PlanFault::None) {
                           if (tell) tellPlanFault(PlanImage::faultMessage(loaded, path, language_));
                           return;
                       }
                       const PlanDrawings::Drawing drawing{loaded.image, loaded.kind};
                       drawings_.read(key, drawing);
                       showDrawing(view_, drawing, path);
                       updateActions();
                       if (fit) view_->fitPlan();
                   });
}

void FrmSite::tellPlanFault(const QString& message) {
    QMessageBox box(QMessageBox::Warning, caption(SiteCaption::FrmSite), message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("MsgPlanOpen"));
    box.exec();
}

void FrmSite::importChosenPlan() {
    const QString path =
        files_->choose(false, caption(SiteCaption::DlgImportPlan),
                       PlanCaptionText(PlanCaption::FilterPlan, language_), QStringLiteral("png"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        importPlan(path);
        return;
    }
    reading_->countPdfPages(path, language_, [this, path](const PlanImage::Loaded& counted) {
        if (counted.fault != PlanImage::PlanFault::None) {
            tellPlanFault(PlanImage::faultMessage(counted, path, language_));
            return;
        }
        if (const auto chosen = PlanDialogs::askPdfPage(this, counted.pdfPages, language_))
            importPlan(path, chosen->page, chosen->dpi);
    });
}

bool FrmSite::importPlan(const QString& path, int pdfPage, double pdfDpi) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Known at once for a PNG or JPEG; a drawing the reader reads is taken later.
    auto taken = std::make_shared<std::optional<bool>>();
    reading_->read(
        {.path = absolute, .pdfPage = pdfPage, .pdfDpi = pdfDpi}, language_,
        [this, absolute, taken](const PlanImage::Loaded& loaded) { *taken = takePlan(absolute, loaded); });
    return taken->value_or(true);
}

bool FrmSite::takePlan(const QString& absolute, const PlanImage::Loaded& loaded) {
    const QImage* image = &loaded.image;
    if (loaded.fault != PlanImage::PlanFault::None) {
        tellPlanFault(PlanImage::faultMessage(loaded, absolute, language_));
        return false;
    }
    const int pdfPage = loaded.pdfPage;
    const double pdfDpi = loaded.pdfDpi;
    const auto& before = model_->site().floor().plan;
    Site::Plan plan;
    plan.image = absolute;
    plan.pdfPage = pdfPage;
    plan.pdfDpi = pdfDpi;
    if (before) {
        // A drawing revised keeps its scale and origin; the same PDF at
        // another resolution keeps them on the paper.
        const double ratio =
            Site::planImagePath(*before, files_->path()) == absolute ? before->pdfDpi / pdfDpi : 1.0;
        plan.metresPerPixel = before->metresPerPixel * ratio;
        plan.originXPx = before->originXPx / ratio;
        plan.originYPx = before->originYPx / ratio;
    } else {
        // The drawing's lower left corner stands at the origin.
        plan.originYPx = image->height();
    }
    const PlanDrawings::Drawing drawing{*image, loaded.kind};
    drawings_.shown(PlanDrawings::keyOf(absolute, plan.pdfPage, plan.pdfDpi), drawing, view_->planImage());
    showDrawing(view_, drawing, absolute);
    undo_->push(new SetPlanCommand(*document_, plan,
                                   AccessibleText(PlanCaptionText(PlanCaption::MnuPlanImport, language_))));
    // A new drawing is shown whole, whatever the view looked at before.
    view_->fitPlan();
    return true;
}

void FrmSite::askScale(Site::PointM fromPx, Site::PointM toPx) {
    if (const auto metres = PlanDialogs::askScaleLength(this, fromPx, toPx, language_, metric_))
        setPlanScale(fromPx, toPx, *metres);
}

void FrmSite::setPlanScale(Site::PointM fromPx, Site::PointM toPx, double metres) {
    const auto& before = model_->site().floor().plan;
    const double pixels = std::hypot(toPx.x - fromPx.x, toPx.y - fromPx.y);
    if (!before || !(pixels > 0) || !(metres > 0)) return;
    const double metresPerPixel = metres / pixels;
    if (!(metresPerPixel >= SiteFile::MinMetresPerPixel && metresPerPixel <= SiteFile::MaxMetresPerPixel))
        return;
    Site::Plan plan = *before;
    plan.metresPerPixel = metresPerPixel;
    undo_->push(new SetPlanCommand(*document_, plan,
                                   AccessibleText(PlanCaptionText(PlanCaption::MnuPlanScale, language_))));
}

void FrmSite::planModeChanged() {
    const ViewPlan::Mode mode = view_->mode();
    MnuPlanScale->setChecked(mode == ViewPlan::Mode::SetScale);
    MnuPlanWall->setChecked(mode == ViewPlan::Mode::DrawWall);
    QString hint;
    if (mode == ViewPlan::Mode::SetScale)
        hint = PlanCaptionText(PlanCaption::PromptScale, language_);
    else if (mode == ViewPlan::Mode::DrawWall)
        hint = PlanCaptionText(PlanCaption::PromptWall, language_);
    LblPlanPrompt->setText(hint);
    LblPlanPrompt->setToolTip(hint);
}

void FrmSite::updateLegend() {
    GrpCoverage->showCoverage(model_->site().levelSet, view_->coverage(), language_);
}
