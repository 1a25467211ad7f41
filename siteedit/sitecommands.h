// The site's edits as undo commands (Qt's undo framework), acting on the
// document by camera id: each change from the schedule, the camera panel or
// the plan is one of these, so undo and redo retrace every edit and the
// stack's clean state is the saved file.
#pragma once

#include "site/sitedocument.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <vector>

// One camera's inputs changed. Edits merge only within one gesture: the
// keystrokes in one box, or the moves of one drag, which share a number
// that the next gesture does not. Gesture 0 is an edit of its own.
class SetCameraCommand : public QUndoCommand {
public:
    SetCameraCommand(SiteDocument& document, CameraId id, Site::Camera after, Site::Field field,
                     const QString& text, int gesture = 0);
    void undo() override;
    void redo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    SiteDocument& document_;
    CameraId camera_;
    Site::Field field_;
    int gesture_;
    Site::Camera before_;
    Site::Camera after_;
};

// Cameras added at a row: Add camera, Duplicate, Add to site. Each gets its
// id here, and keeps it through undo and redo.
class InsertCamerasCommand : public QUndoCommand {
public:
    InsertCamerasCommand(SiteDocument& document, int row, const std::vector<Site::Camera>& cameras,
                         const QString& text);
    void undo() override;
    void redo() override;
    std::vector<CameraId> ids() const;

private:
    SiteDocument& document_;
    int row_;
    std::vector<std::pair<CameraId, Site::Camera>> cameras_;
};

// The site held to another level set. Each required level goes to the level
// of the same name, else to the least demanding level that asks at least as
// much, so no requirement is relaxed by the change.
class SetLevelSetCommand : public QUndoCommand {
public:
    SetLevelSetCommand(SiteDocument& document, LevelSets::LevelSet after, const QString& text);
    void undo() override;
    void redo() override;

private:
    SiteDocument& document_;
    LevelSets::LevelSet before_;
    LevelSets::LevelSet after_;
    std::vector<std::pair<CameraId, std::optional<int>>> requiredBefore_;
    std::vector<std::pair<CameraId, std::optional<int>>> requiredAfter_;
};

// Cameras removed, wherever they stood; undo puts each back in its row with its id.
class RemoveCamerasCommand : public QUndoCommand {
public:
    RemoveCamerasCommand(SiteDocument& document, const std::vector<CameraId>& ids, const QString& text);
    void undo() override;
    void redo() override;

private:
    SiteDocument& document_;
    std::vector<std::pair<int, std::pair<CameraId, Site::Camera>>> removed_; // ascending rows
};

// The drawing under a floor: imported, scaled or taken away.
class SetPlanCommand : public QUndoCommand {
public:
    SetPlanCommand(SiteDocument& document, std::optional<Site::Plan> after, const QString& text,
                   int floor = 0);
    void undo() override;
    void redo() override;

private:
    SiteDocument& document_;
    int floor_;
    std::optional<Site::Plan> before_;
    std::optional<Site::Plan> after_;
};

// A floor's walls drawn, moved or deleted; the moves of one drag merge.
class SetWallsCommand : public QUndoCommand {
public:
    SetWallsCommand(SiteDocument& document, std::vector<Site::Wall> after, const QString& text,
                    int gesture = 0, int floor = 0);
    void undo() override;
    void redo() override;
    int id() const override { return 2; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    SiteDocument& document_;
    int floor_;
    int gesture_;
    std::vector<Site::Wall> before_;
    std::vector<Site::Wall> after_;
};

// The site's details (client, address, author, revision, north) as the
// Site details dialog leaves them, all in one step.
class SetDetailsCommand : public QUndoCommand {
public:
    SetDetailsCommand(SiteDocument& document, Site::Details after, const QString& text);
    void undo() override;
    void redo() override;

private:
    SiteDocument& document_;
    Site::Details before_;
    Site::Details after_;
};

// The site's recorder (disk size, RAID, how full its disks may run). The
// keystrokes in one box merge as one step, as a camera's do.
class SetRecorderCommand : public QUndoCommand {
public:
    SetRecorderCommand(SiteDocument& document, Recording::Recorder after, const QString& text,
                       int gesture = 0);
    void undo() override;
    void redo() override;
    int id() const override { return 3; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    SiteDocument& document_;
    int gesture_;
    Recording::Recorder before_;
    Recording::Recorder after_;
};

// Several commands as one undo step, closed when the group goes out of
// scope, however the scope is left.
class UndoGroup {
public:
    UndoGroup(QUndoStack& stack, const QString& text) : stack_(stack) { stack_.beginMacro(text); }
    ~UndoGroup() { stack_.endMacro(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    QUndoStack& stack_;
};
