// A drawing read for the site window with the window free meanwhile: the
// reader process runs as the event loop does, a progress dialog with Cancel
// shows once it takes a moment, and Cancel stops the reader. A PNG or JPEG
// is read at once, with no dialog.
#pragma once

#include "i18n/languages.h"
#include "plan/planimage.h"

#include <functional>
#include <QObject>

class QProgressDialog;
class QWidget;

class PlanReading : public QObject {
    Q_OBJECT

public:
    // The dialog shows after this long, when the reading has not ended.
    static constexpr int ProgressDelayMs = 300;

    explicit PlanReading(QWidget* window);

    using Done = std::function<void(const PlanImage::Loaded&)>;
    // Starts reading, stopping any reading before; `done` runs once it ends
    // (before this returns, when nothing had to wait), never once cancelled.
    void read(const PlanImage::Request& request, Language language, Done done);
    // A PDF's pages, which `done` finds in pdfPages.
    void countPdfPages(const QString& path, Language language, Done done);
    void cancel();
    bool busy() const;

private:
    void showProgress(const QString& path, Language language);
    void closeProgress();
    void ended(const PlanImage::Loaded& loaded);

    QWidget* window_;
    PlanImage::Reading* reading_;
    QProgressDialog* progress_ = nullptr;
    Done done_;
};
