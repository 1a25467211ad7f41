#include "sitewindow/plandrawings.h"

#include <algorithm>
#include <QCursor>
#include <QGuiApplication>

QString PlanDrawings::keyOf(const QString& path, int page, double dpi) {
    return path + QLatin1Char('\n') + QString::number(page) + QLatin1Char('\n') + QString::number(dpi);
}

PlanImage::Loaded PlanDrawings::read(const QString& path, int page, double dpi) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    PlanImage::Loaded loaded = PlanImage::load(path, page, dpi);
    QGuiApplication::restoreOverrideCursor();
    return loaded;
}

PlanDrawings::Found PlanDrawings::show(const QString& path, int page, double dpi) {
    const QString key = keyOf(path, page, dpi);
    if (key == shown_) return {};
    shown_ = key;
    for (const auto& [cached, image] : cache_)
        if (cached == key) return {true, image, std::nullopt};
    PlanImage::Loaded loaded = read(path, page, dpi);
    if (loaded.fault != PlanImage::PlanFault::None) return {true, QImage(), std::move(loaded)};
    keep(key, loaded.image);
    return {true, loaded.image, std::nullopt};
}

void PlanDrawings::shown(const QString& key, const QImage& image, const QImage& before) {
    // Kept for undo and redo: the drawing shown before, and this one.
    if (!shown_.isEmpty() && !before.isNull()) keep(shown_, before);
    shown_ = key;
    keep(key, image);
}

void PlanDrawings::keep(const QString& key, const QImage& image) {
    std::erase_if(cache_, [&key](const auto& entry) { return entry.first == key; });
    cache_.insert(cache_.begin(), {key, image});
    // A few drawings at most: each may be a large picture.
    constexpr std::size_t Kept = 3;
    if (cache_.size() > Kept) cache_.resize(Kept);
}
