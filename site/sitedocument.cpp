/*
 * Keeps three vectors in step row for row: the site's cameras, their ids and their figures, so
 * every change touches all three at the same index before it signals. setSite and setLevelSet
 * rebuild every figure between aboutToReset and reset. replaceCamera refigures one row, while
 * insertCameras and removeCameras splice the same range of each vector between their paired
 * signals. Ids come from a counter that only rises, and insertCameras lifts it past any id it is
 * handed, so newId never gives out an id already held.
 */
#include "site/sitedocument.h"

#include <algorithm>

SiteDocument::SiteDocument(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("SiteDocument"));
}

// A linear search of ids_; none for an id removed or never given out.
std::optional<int> SiteDocument::rowOf(CameraId id) const {
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    if (it == ids_.end()) return std::nullopt;
    return static_cast<int>(it - ids_.begin());
}

// The id must be in the site: value() throws std::bad_optional_access otherwise.
const Site::Camera& SiteDocument::camera(CameraId id) const {
    return cameraAt(rowOf(id).value());
}

const Site::Figures& SiteDocument::figures(CameraId id) const {
    return figuresAt(rowOf(id).value());
}

// Built in the cameras' order, so figures_[i] always belongs to site_.cameras[i].
void SiteDocument::refigure() {
    figures_.clear();
    figures_.reserve(site_.cameras.size());
    for (const Site::Camera& c : site_.cameras)
        figures_.push_back(Site::figuresOf(c, site_.levelSet));
}

void SiteDocument::setSite(Site::Document site) {
    emit aboutToReset();
    site_ = std::move(site);
    // Document::floor() reads floors.front(), so a site read with no floors gets an empty one.
    if (site_.floors.empty()) site_.floors.emplace_back();
    ids_.clear();
    ids_.reserve(site_.cameras.size());
    // Every camera gets a fresh id, so an id held from before the reset finds nothing rather than
    // another camera.
    for (std::size_t i = 0; i < site_.cameras.size(); ++i)
        ids_.push_back(newId());
    refigure();
    emit reset();
}

void SiteDocument::setName(const QString& name) {
    site_.name = name;
}

void SiteDocument::setDetails(const Site::Details& details) {
    // Equal details emit nothing, so listeners hear only of real changes.
    if (site_.details == details) return;
    site_.details = details;
    emit detailsChanged();
}

void SiteDocument::replaceCamera(CameraId id, const Site::Camera& camera) {
    const auto row = rowOf(id);
    if (!row) return;
    const auto i = static_cast<std::size_t>(*row);
    if (site_.cameras[i] == camera) return;
    site_.cameras[i] = camera;
    // Only this row is refigured: the level set is unchanged, so no other camera's figures move.
    figures_[i] = Site::figuresOf(camera, site_.levelSet);
    emit cameraChanged(id);
}

void SiteDocument::insertCameras(int row, const std::vector<std::pair<CameraId, Site::Camera>>& cameras) {
    if (cameras.empty()) return;
    // A row past the end appends: with 4 cameras, row 9 becomes 4.
    row = std::clamp(row, 0, cameraCount());
    const int count = static_cast<int>(cameras.size());
    emit camerasAboutToBeInserted(row, count);
    std::vector<Site::Camera> added;
    std::vector<CameraId> ids;
    std::vector<Site::Figures> figures;
    for (const auto& [id, camera] : cameras) {
        ids.push_back(id);
        added.push_back(camera);
        figures.push_back(Site::figuresOf(camera, site_.levelSet));
        // Lifts the counter past any id handed back, for example by undo, so newId never repeats
        // it.
        lastId_ = std::max(lastId_, id);
    }
    site_.cameras.insert(site_.cameras.begin() + row, added.begin(), added.end());
    ids_.insert(ids_.begin() + row, ids.begin(), ids.end());
    figures_.insert(figures_.begin() + row, figures.begin(), figures.end());
    emit camerasInserted(row, count);
}

void SiteDocument::removeCameras(const std::vector<CameraId>& ids) {
    std::vector<int> rows;
    for (CameraId id : ids)
        if (const auto row = rowOf(id)) rows.push_back(*row);
    // Unknown ids drop out, and sorting then unique removes duplicates: ids at rows 5, 1, 2, 5
    // give 1, 2, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // From the last run back, so the rows told stay true as each run goes.
    while (!rows.empty()) {
        int first = rows.back();
        rows.pop_back();
        const int last = first;
        // Gathers the run of consecutive rows ending at the last one. With rows 1, 2, 5, the run 5
        // (count 1) goes first, then 1–2 (first 1, count 2).
        while (!rows.empty() && rows.back() == first - 1) {
            first = rows.back();
            rows.pop_back();
        }
        const int count = last - first + 1;
        emit camerasAboutToBeRemoved(first, count);
        site_.cameras.erase(site_.cameras.begin() + first, site_.cameras.begin() + last + 1);
        ids_.erase(ids_.begin() + first, ids_.begin() + last + 1);
        figures_.erase(figures_.begin() + first, figures_.begin() + last + 1);
        emit camerasRemoved(first, count);
    }
}

void SiteDocument::setLevelSet(const LevelSets::LevelSet& set,
                               const std::vector<std::pair<CameraId, std::optional<int>>>& required) {
    emit aboutToReset();
    site_.levelSet = set;
    // Ids no longer in the site are skipped; cameras not listed keep their level index unchanged.
    for (const auto& [id, level] : required)
        if (const auto row = rowOf(id)) site_.cameras[static_cast<std::size_t>(*row)].requiredLevel = level;
    // Every figure depends on the set, so all are worked out again inside the reset signals.
    refigure();
    emit reset();
}

void SiteDocument::setPlan(const std::optional<Site::Plan>& plan, int floor) {
    // A floor index outside the site is ignored.
    if (floor < 0 || floor >= static_cast<int>(site_.floors.size())) return;
    auto& now = site_.floors[static_cast<std::size_t>(floor)].plan;
    if (now == plan) return;
    now = plan;
    emit planChanged(floor);
}

void SiteDocument::setWalls(const std::vector<Site::Wall>& walls, int floor) {
    if (floor < 0 || floor >= static_cast<int>(site_.floors.size())) return;
    auto& now = site_.floors[static_cast<std::size_t>(floor)].walls;
    if (now == walls) return;
    now = walls;
    emit wallsChanged(floor);
}

void SiteDocument::setRecorder(const Recording::Recorder& recorder) {
    if (site_.recorder == recorder) return;
    site_.recorder = recorder;
    emit recorderChanged();
}

// Sums the figures already kept instead of working them out again, which relies on every mutator
// keeping figures_ current.
Recording::Totals SiteDocument::recordingTotals() const {
    Recording::Totals totals;
    for (const Site::Figures& f : figures_)
        totals.add(f.recording);
    totals.finish(site_.recorder);
    return totals;
}
