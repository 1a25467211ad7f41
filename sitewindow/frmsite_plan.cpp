// The site window's plan: the drawing imported, read back for undo and
// redo, and scaled; the plan's tools; the coverage legend.
#include "sitewindow/frmsite.h"

#include "i18n/plancaptions.h"
#include "i18n/toolcaptions.h"
#include "plan/planimage.h"
#include "site/sitefile.h"
#include "site/sitemodel.h"
#include "siteedit/sitecommands.h"
#include "sitewindow/coveragelegend.h"
#include "sitewindow/plandialogs.h"
#include "sitewindow/sitefiles.h"
#include "sitewindow/viewplan.h"

#include <cmath>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QUndoStack>

void FrmSite::syncPlanImage(bool tell) {
    const auto& plan = model_->site().floor().plan;
    if (!plan) {
        drawings_.showNone();
        view_->setPlanImage(QImage());
        updateActions();
        return;
    }
    const QString path = Site::planImagePath(*plan, files_->path());
    const auto found = drawings_.show(path, plan->pdfPage, plan->pdfDpi);
    if (!found.changed) return;
    view_->setPlanImage(found.image);
    updateActions();
    // The site opens all the same, on an empty plan that keeps the drawing's name.
    if (found.fault && tell) {
        QMessageBox box(QMessageBox::Warning, caption(SiteCaption::FrmSite),
                        PlanImage::faultMessage(*found.fault, path, language_), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MsgPlanOpen"));
        box.exec();
    }
}

void FrmSite::importChosenPlan() {
    const QString path =
        files_->choose(false, caption(SiteCaption::DlgImportPlan),
                       PlanCaptionText(PlanCaption::FilterPlan, language_), QStringLiteral("png"));
    if (path.isEmpty()) return;
    int page = 1;
    double dpi = 150;
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QString error;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int pages = PlanImage::pdfPageCount(path, &error, language_);
        QApplication::restoreOverrideCursor();
        if (pages < 1) {
            QMessageBox box(QMessageBox::Warning, caption(SiteCaption::FrmSite), error, QMessageBox::Ok,
                            this);
            box.setObjectName(QStringLiteral("MsgPlanOpen"));
            box.exec();
            return;
        }
        const auto chosen = PlanDialogs::askPdfPage(this, pages, language_);
        if (!chosen) return;
        page = chosen->page;
        dpi = chosen->dpi;
    }
    importPlan(path, page, dpi);
}

bool FrmSite::importPlan(const QString& path, int pdfPage, double pdfDpi) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const PlanImage::Loaded loaded = PlanDrawings::read(absolute, pdfPage, pdfDpi);
    const QImage* image = &loaded.image;
    if (loaded.fault != PlanImage::PlanFault::None) {
        QMessageBox box(QMessageBox::Warning, caption(SiteCaption::FrmSite),
                        PlanImage::faultMessage(loaded, absolute, language_), QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("MsgPlanOpen"));
        box.exec();
        return false;
    }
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
    drawings_.shown(PlanDrawings::keyOf(absolute, plan.pdfPage, plan.pdfDpi), *image, view_->planImage());
    view_->setPlanImage(*image);
    undo_->push(new SetPlanCommand(*document_, plan,
                                   AccessibleText(PlanCaptionText(PlanCaption::MnuPlanImport, language_))));
    if (!before) view_->fitPlan();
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
    if (mode == ViewPlan::Mode::Select) {
        LblPlanPrompt->hide();
        return;
    }
    LblPlanPrompt->setText(PlanCaptionText(
        mode == ViewPlan::Mode::SetScale ? PlanCaption::PromptScale : PlanCaption::PromptWall, language_));
    LblPlanPrompt->show();
}

void FrmSite::updateLegend() {
    GrpCoverage->showCoverage(model_->site().levelSet, view_->coverage(), language_);
}
