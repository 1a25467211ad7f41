/*
 * Undo commands that each hold the state before and after one edit and hand it to SiteModel, so
 * undo and redo just replay a stored value. Before-states are read from the model in the
 * constructors, so a command must be built before its change is applied; pushing it on a
 * QUndoStack then calls redo() to apply it. SetCameraCommand and SetWallsCommand carry ids, so a
 * merge keeps the oldest before and the newest after.
 */
#include "tools/sitecommands.h"

#include "site/sitemodel.h"

#include <algorithm>

SetCameraCommand::SetCameraCommand(SiteModel& model, int row, Site::Camera after, int column,
                                   const QString& text, int gesture)
    : QUndoCommand(text), model_(model), row_(row), column_(column), gesture_(gesture),
      before_(model.camera(row)), after_(std::move(after)) {}

void SetCameraCommand::undo() {
    model_.replaceCamera(row_, before_);
}

void SetCameraCommand::redo() {
    model_.replaceCamera(row_, after_);
}

// Qt offers a command for merging only when the ids match, so the cast is always to this same
// type. Keystrokes with gesture 0 in the same row and column merge; a different column starts a
// new step.
bool SetCameraCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetCameraCommand*>(other);
    if (next->row_ != row_ || next->column_ != column_ || next->gesture_ != gesture_) return false;
    after_ = next->after_;
    // Typed back to where it started: nothing is left to undo.
    if (after_ == before_) setObsolete(true);
    return true;
}

InsertCamerasCommand::InsertCamerasCommand(SiteModel& model, int row, std::vector<Site::Camera> cameras,
                                           const QString& text)
    : QUndoCommand(text), model_(model), row_(row), cameras_(std::move(cameras)) {}

void InsertCamerasCommand::undo() {
    model_.removeCameras(row_, static_cast<int>(cameras_.size()));
}

void InsertCamerasCommand::redo() {
    model_.insertCameras(row_, cameras_);
}

namespace {

// Picks the new set's level for one required level. A level with the same name wins. Failing that,
// it takes the first level, in the new set's order, whose density is at least the old one's.
// Failing that, it takes the new set's last level.
std::optional<int> mappedLevel(const LevelSets::LevelSet& from, int level, const LevelSets::LevelSet& to) {
    const LevelSets::Level& old = from.levels.at(static_cast<std::size_t>(level));
    if (const auto same = LevelSets::levelIndex(to, old.name)) return same;
    for (std::size_t i = 0; i < to.levels.size(); ++i)
        if (to.levels[i].pxPerMetre >= old.pxPerMetre) return static_cast<int>(i);
    return static_cast<int>(to.levels.size()) - 1;
}

} // namespace

// Both lists are built once, one entry per camera in row order. Undo can then restore each
// camera's exact level even where the mapping sent two old levels to one.
SetLevelSetCommand::SetLevelSetCommand(SiteModel& model, LevelSets::LevelSet after, const QString& text)
    : QUndoCommand(text), model_(model), before_(model.site().levelSet), after_(std::move(after)) {
    for (const Site::Camera& c : model.site().cameras) {
        requiredBefore_.push_back(c.requiredLevel);
        requiredAfter_.push_back(c.requiredLevel ? mappedLevel(before_, *c.requiredLevel, after_)
                                                 : std::nullopt);
    }
}

void SetLevelSetCommand::undo() {
    model_.setLevelSet(before_, requiredBefore_);
}

void SetLevelSetCommand::redo() {
    model_.setLevelSet(after_, requiredAfter_);
}

RemoveCamerasCommand::RemoveCamerasCommand(SiteModel& model, std::vector<int> rows, const QString& text)
    : QUndoCommand(text), model_(model) {
    // Rows are sorted and made unique, so {5, 2, 2} becomes {2, 5}, and each camera is stored with
    // its original row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        removed_.emplace_back(row, model.camera(row));
}

// Inserting in ascending order, row 2 and then row 5, puts each camera back at its own row.
void RemoveCamerasCommand::undo() {
    for (const auto& [row, camera] : removed_)
        model_.insertCameras(row, {camera});
}

// Removing from the highest row down keeps the lower rows where they were recorded: with {2, 5},
// row 5 goes first, then row 2.
void RemoveCamerasCommand::redo() {
    for (auto it = removed_.rbegin(); it != removed_.rend(); ++it)
        model_.removeCameras(it->first, 1);
}

SetPlanCommand::SetPlanCommand(SiteModel& model, std::optional<Site::Plan> after, const QString& text)
    : QUndoCommand(text), model_(model), before_(model.site().plan), after_(std::move(after)) {}

void SetPlanCommand::undo() {
    model_.setPlan(before_);
}

void SetPlanCommand::redo() {
    model_.setPlan(after_);
}

SetWallsCommand::SetWallsCommand(SiteModel& model, std::vector<Site::Wall> after, const QString& text,
                                 int gesture)
    : QUndoCommand(text), model_(model), gesture_(gesture), before_(model.site().walls),
      after_(std::move(after)) {}

void SetWallsCommand::undo() {
    model_.setWalls(before_);
}

void SetWallsCommand::redo() {
    model_.setWalls(after_);
}

bool SetWallsCommand::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const SetWallsCommand*>(other);
    // Unlike a camera edit, a wall edit with gesture 0 never merges; only moves that share a
    // nonzero drag number do.
    if (gesture_ == 0 || next->gesture_ != gesture_) return false;
    after_ = next->after_;
    if (after_ == before_) setObsolete(true);
    return true;
}
