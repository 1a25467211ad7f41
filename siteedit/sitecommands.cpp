/*
 * Undo commands that each copy one slice of the site document when built, then set the document to
 * that copy or to the requested new state through the document's setters. Each constructor reads
 * the document, so a command must be built before its change is applied; QUndoStack::push then
 * runs redo once to apply it. Camera edits and removals find their cameras by id, not by row.
 * Commands built with a nonzero gesture fold later commands of the same gesture into one undo
 * step.
 */
#include "siteedit/sitecommands.h"

#include <algorithm>

SetCameraCommand::SetCameraCommand(SiteDocument& document, CameraId id, Site::Camera after, Site::Field field,
                                   const QString& text, int gesture)
    : QUndoCommand(text), document_(document), camera_(id), field_(field), gesture_(gesture),
      before_(document.camera(id)), after_(std::move(after)) {}

void SetCameraCommand::undo() {
    document_.replaceCamera(camera_, before_);
}

void SetCameraCommand::redo() {
    document_.replaceCamera(camera_, after_);
}

// QUndoStack calls mergeWith only between commands whose id() values match (1 here), which is why
// the cast to this type holds. Gesture 0 never merges, and neither do edits of another camera or
// another field.
bool SetCameraCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetCameraCommand*>(other);
    if (gesture_ == 0 || next->gesture_ != gesture_ || next->camera_ != camera_ || next->field_ != field_)
        return false;
    // Only the newest after-state is kept, while before_ stays the state from the gesture's first
    // command. For example, typing "A" then "B" in a name box under gesture 7 leaves one command
    // whose undo goes straight back to the name before "A".
    after_ = next->after_;
    // Typed back to where it started: nothing is left to undo.
    if (after_ == before_) setObsolete(true);
    return true;
}

InsertCamerasCommand::InsertCamerasCommand(SiteDocument& document, int row,
                                           const std::vector<Site::Camera>& cameras, const QString& text)
    : QUndoCommand(text), document_(document), row_(row) {
    // Ids are taken from the document once, here, so a redo after an undo puts back the same ids,
    // and later commands that name these cameras still find them.
    for (const Site::Camera& c : cameras)
        cameras_.emplace_back(document.newId(), c);
}

std::vector<CameraId> InsertCamerasCommand::ids() const {
    std::vector<CameraId> ids;
    for (const auto& [id, camera] : cameras_)
        ids.push_back(id);
    return ids;
}

// Removal goes by id, so undo does not depend on the rows the cameras reached after insertion.
void InsertCamerasCommand::undo() {
    document_.removeCameras(ids());
}

void InsertCamerasCommand::redo() {
    // Insertion always goes at the row fixed at construction, in the order the cameras were given.
    document_.insertCameras(row_, cameras_);
}

namespace {

// level must be a valid index into from (at() throws otherwise). A level of the same name wins;
// otherwise the first level of to, in its own order, whose pxPerMetre is at least the old one;
// otherwise the last level. For example, an old 250 px/m level against levels 62, 125, 250 and
// 1000 gives index 2, and a 2000 px/m level, which none of them meets, gives index 3.
std::optional<int> mappedLevel(const LevelSets::LevelSet& from, int level, const LevelSets::LevelSet& to) {
    const LevelSets::Level& old = from.levels.at(static_cast<std::size_t>(level));
    if (const auto same = LevelSets::levelIndex(to, old.name)) return same;
    for (std::size_t i = 0; i < to.levels.size(); ++i)
        if (to.levels[i].pxPerMetre >= old.pxPerMetre) return static_cast<int>(i);
    return static_cast<int>(to.levels.size()) - 1;
}

} // namespace

SetLevelSetCommand::SetLevelSetCommand(SiteDocument& document, LevelSets::LevelSet after, const QString& text)
    : QUndoCommand(text), document_(document), before_(document.site().levelSet), after_(std::move(after)) {
    // Every camera's required level is stored both before and after, so undo puts back the exact
    // old index even where two old levels were mapped onto one new level.
    for (int row = 0; row < document.cameraCount(); ++row) {
        const Site::Camera& c = document.cameraAt(row);
        const CameraId id = document.idAt(row);
        requiredBefore_.emplace_back(id, c.requiredLevel);
        requiredAfter_.emplace_back(id, c.requiredLevel ? mappedLevel(before_, *c.requiredLevel, after_)
                                                        : std::nullopt);
    }
}

void SetLevelSetCommand::undo() {
    document_.setLevelSet(before_, requiredBefore_);
}

void SetLevelSetCommand::redo() {
    document_.setLevelSet(after_, requiredAfter_);
}

RemoveCamerasCommand::RemoveCamerasCommand(SiteDocument& document, const std::vector<CameraId>& ids,
                                           const QString& text)
    : QUndoCommand(text), document_(document) {
    // Ids not found in the document are skipped. Each kept entry stores its row and a copy of the
    // camera, taken before anything is removed.
    for (CameraId id : ids)
        if (const auto row = document.rowOf(id)) removed_.push_back({*row, {id, document.camera(id)}});
    // Sorting by row, then dropping entries with equal rows, removes ids that were passed twice.
    // Ascending order lets undo rebuild the table: with rows 2 and 5 removed, reinserting at 2
    // first makes row 5 mean the same place again.
    std::sort(removed_.begin(), removed_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    removed_.erase(std::unique(removed_.begin(), removed_.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   removed_.end());
}

void RemoveCamerasCommand::undo() {
    // In ascending rows, each goes back where it stood.
    for (const auto& [row, camera] : removed_)
        document_.insertCameras(row, {camera});
}

// Redo removes by id, so a row that moved since construction still finds its camera.
void RemoveCamerasCommand::redo() {
    std::vector<CameraId> ids;
    for (const auto& [row, camera] : removed_)
        ids.push_back(camera.first);
    document_.removeCameras(ids);
}

// floor must be an index into the site's floors; at() throws otherwise. Either state may be empty:
// an empty before_ means the floor had no plan, and an empty after_ takes the plan away.
SetPlanCommand::SetPlanCommand(SiteDocument& document, std::optional<Site::Plan> after, const QString& text,
                               int floor)
    : QUndoCommand(text), document_(document), floor_(floor),
      before_(document.site().floors.at(static_cast<std::size_t>(floor)).plan), after_(std::move(after)) {}

void SetPlanCommand::undo() {
    document_.setPlan(before_, floor_);
}

void SetPlanCommand::redo() {
    document_.setPlan(after_, floor_);
}

SetWallsCommand::SetWallsCommand(SiteDocument& document, std::vector<Site::Wall> after, const QString& text,
                                 int gesture, int floor)
    : QUndoCommand(text), document_(document), floor_(floor), gesture_(gesture),
      before_(document.site().floors.at(static_cast<std::size_t>(floor)).walls), after_(std::move(after)) {}

void SetWallsCommand::undo() {
    document_.setWalls(before_, floor_);
}

void SetWallsCommand::redo() {
    document_.setWalls(after_, floor_);
}

// Same merging rule as for cameras, matched on floor instead of camera; each state is the floor's
// whole wall list, so the kept after_ is simply the latest list.
bool SetWallsCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetWallsCommand*>(other);
    if (gesture_ == 0 || next->gesture_ != gesture_ || next->floor_ != floor_) return false;
    after_ = next->after_;
    if (after_ == before_) setObsolete(true);
    return true;
}

SetDetailsCommand::SetDetailsCommand(SiteDocument& document, Site::Details after, const QString& text)
    : QUndoCommand(text), document_(document), before_(document.site().details), after_(std::move(after)) {}

void SetDetailsCommand::undo() {
    document_.setDetails(before_);
}

void SetDetailsCommand::redo() {
    document_.setDetails(after_);
}

SetRecorderCommand::SetRecorderCommand(SiteDocument& document, Recording::Recorder after, const QString& text,
                                       int gesture)
    : QUndoCommand(text), document_(document), gesture_(gesture), before_(document.site().recorder),
      after_(after) {}

void SetRecorderCommand::undo() {
    document_.setRecorder(before_);
}

void SetRecorderCommand::redo() {
    document_.setRecorder(after_);
}

// Recorder edits merge on the gesture alone, because there is only one recorder to edit.
bool SetRecorderCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetRecorderCommand*>(other);
    if (gesture_ == 0 || next->gesture_ != gesture_) return false;
    after_ = next->after_;
    if (after_ == before_) setObsolete(true);
    return true;
}
