/*
 * Caches up to three drawings, newest first, under a key that joins path, page and resolution with
 * newlines, and tracks the key shown. show reports no change for the key already shown; otherwise
 * it makes that key shown and hands back a cached drawing when there is one. read and shown store
 * what was read, and shown also keeps the picture shown before under its old key.
 */
#include "sitewindow/plandrawings.h"

#include <algorithm>

QString PlanDrawings::keyOf(const QString& path, int page, double dpi) {
    return path + QLatin1Char('\n') + QString::number(page) + QLatin1Char('\n') + QString::number(dpi);
}

PlanDrawings::Found PlanDrawings::show(const QString& path, int page, double dpi) {
    const QString key = keyOf(path, page, dpi);
    // The default Found has changed false and no drawing, so the caller does nothing.
    if (key == shown_) return {};
    shown_ = key;
    for (const auto& [cached, drawing] : cache_) {
        if (cached == key) {
            shownKind_ = drawing.kind;
            return {true, drawing};
        }
    }
    return {true, std::nullopt};
}

void PlanDrawings::read(const QString& key, const Drawing& drawing) {
    shownKind_ = drawing.kind;
    keep(key, drawing);
}

void PlanDrawings::shown(const QString& key, const Drawing& drawing, const QImage& before) {
    // Kept for undo and redo: the drawing shown before, and this one.
    if (!shown_.isEmpty() && !before.isNull()) keep(shown_, {before, shownKind_});
    shown_ = key;
    shownKind_ = drawing.kind;
    keep(key, drawing);
}

void PlanDrawings::keep(const QString& key, const Drawing& drawing) {
    // Erasing before inserting keeps each key once and moves a key seen again to the newest place.
    std::erase_if(cache_, [&key](const auto& entry) { return entry.first == key; });
    cache_.insert(cache_.begin(), {key, drawing});
    // A few drawings at most: each may be a large picture.
    constexpr std::size_t Kept = 3;
    if (cache_.size() > Kept) cache_.resize(Kept);
}
