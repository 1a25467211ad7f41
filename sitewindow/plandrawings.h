// The drawings under the plan as read from their files: which one is shown,
// and the last few read, so that undo and redo of an import never read a
// file (or have a PDF page or an SVG rendered) again. Reading itself is
// PlanReading's (sitewindow/planreading.h), which the window never waits on.
#pragma once

#include "plan/planimage.h"

#include <optional>
#include <QImage>
#include <QString>
#include <vector>

class PlanDrawings {
public:
    // The key a drawing is known by: its file, page and resolution.
    static QString keyOf(const QString& path, int page, double dpi);

    struct Drawing {
        QImage image;
        PlanImage::Kind kind = PlanImage::Kind::Raster;
    };
    // What the plan asks for: `changed` unless it is the drawing shown, with
    // the drawing when it was read before; without, it is to be read.
    struct Found {
        bool changed = false;
        std::optional<Drawing> drawing;
    };
    Found show(const QString& path, int page, double dpi);
    // None shown (a site with no drawing).
    void showNone() { shown_.clear(); }
    bool isShown(const QString& key) const { return key == shown_; }
    // A drawing read for the key shown, kept for undo and redo.
    void read(const QString& key, const Drawing& drawing);
    // An import's drawing, shown from now on; kept with the one shown before.
    void shown(const QString& key, const Drawing& drawing, const QImage& before);
    // A new site: nothing read before counts.
    void forget() { cache_.clear(); }

private:
    void keep(const QString& key, const Drawing& drawing);

    QString shown_;
    PlanImage::Kind shownKind_ = PlanImage::Kind::Raster;
    std::vector<std::pair<QString, Drawing>> cache_; // newest first
};
