#include "sitewindow/planreading.h"

#include "i18n/plancaptions.h"
#include "i18n/sitecaptions.h"
#include "winsys/named.h"

#include <QFileInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

PlanReading::PlanReading(QWidget* window)
    : QObject(window), window_(window), reading_(new PlanImage::Reading(this)) {
    connect(reading_, &PlanImage::Reading::finished, this, &PlanReading::ended);
}

void PlanReading::read(const PlanImage::Request& request, Language language, Done done) {
    cancel();
    done_ = std::move(done);
    reading_->start(request);
    if (reading_->running()) showProgress(request.path, language);
}

void PlanReading::countPdfPages(const QString& path, Language language, Done done) {
    cancel();
    done_ = std::move(done);
    reading_->startPdfPages(path);
    if (reading_->running()) showProgress(path, language);
}

bool PlanReading::busy() const {
    return reading_->running();
}

void PlanReading::cancel() {
    reading_->cancel();
    done_ = nullptr;
    closeProgress();
}

void PlanReading::ended(const PlanImage::Loaded& loaded) {
    closeProgress();
    // Taken first: what `done` does may start another reading.
    const Done done = std::exchange(done_, nullptr);
    if (done) done(loaded);
}

void PlanReading::showProgress(const QString& path, Language language) {
    progress_ = named(new QProgressDialog(window_), "DlgPlanReading");
    // The window stays painted and its event loop runs; only its edits wait,
    // as the drawing read is to go with the site as it stands.
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setWindowTitle(PlanCaptionText(PlanCaption::DlgPlanReading, language));
    progress_->setLabelText(
        PlanCaptionText(PlanCaption::LblPlanReading, language).arg(QFileInfo(path).fileName()));
    progress_->setCancelButton(
        named(new QPushButton(SiteCaptionText(SiteCaption::BtnCancel, language), progress_),
              "BtnPlanReadingCancel"));
    progress_->setRange(0, 0); // no measure of how far the reader has come
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
    progress_->setMinimumDuration(ProgressDelayMs);
    connect(progress_, &QProgressDialog::canceled, this, &PlanReading::cancel);
    QTimer::singleShot(ProgressDelayMs, progress_, &QProgressDialog::show);
}

void PlanReading::closeProgress() {
    if (!progress_) return;
    QProgressDialog* progress = std::exchange(progress_, nullptr);
    progress->disconnect(this);
    progress->hide();
    // Perhaps within its own signal.
    progress->deleteLater();
}
