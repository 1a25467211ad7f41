// The drawings under the plan as read from their files: which one is shown,
// and the last few read, so that undo and redo of an import never read a
// file (or render a PDF page) again. Reading a PDF's page waits for the
// reader process, and the pointer says so.
#pragma once

#include "plan/planimage.h"
#include "site/sitecamera.h"

#include <optional>
#include <QImage>
#include <QString>
#include <vector>

class PlanDrawings {
public:
    // The key a drawing is known by: its file, page and resolution.
    static QString keyOf(const QString& path, int page, double dpi);

    // The drawing for `key`: the one shown, one read before, or read now.
    // `fault` tells why one could not be read (the image is then null).
    struct Found {
        bool changed = false; // another drawing than the one shown
        QImage image;
        std::optional<PlanImage::Loaded> fault;
    };
    Found show(const QString& path, int page, double dpi);
    // None shown (a site with no drawing).
    void showNone() { shown_.clear(); }
    // Read for an import; shown only once `shown` is called.
    static PlanImage::Loaded read(const QString& path, int page, double dpi);
    void shown(const QString& key, const QImage& image, const QImage& before);
    // A new site: nothing read before counts.
    void forget() { cache_.clear(); }

private:
    void keep(const QString& key, const QImage& image);

    QString shown_;
    std::vector<std::pair<QString, QImage>> cache_; // newest first
};
