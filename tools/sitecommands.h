// The site's edits as undo commands (Qt's undo framework): each change to
// the schedule, from the table or the camera panel, is one of these, so undo
// and redo retrace every edit and the stack's clean state is the saved file.
#pragma once

#include "site/sitecamera.h"

#include <QUndoCommand>
#include <vector>

class SiteModel;

// One camera's inputs changed. Typing in one box of one camera is one step:
// the keystrokes merge; so are the moves of one drag on the plan, which
// share a gesture number that the next drag does not.
class SetCameraCommand : public QUndoCommand {
public:
    SetCameraCommand(SiteModel& model, int row, Site::Camera after, int column, const QString& text,
                     int gesture = 0);
    void undo() override;
    void redo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    SiteModel& model_;
    int row_;
    int column_;
    int gesture_;
    Site::Camera before_;
    Site::Camera after_;
};

// Cameras added at a row: Add camera, Duplicate, Add to site.
class InsertCamerasCommand : public QUndoCommand {
public:
    InsertCamerasCommand(SiteModel& model, int row, std::vector<Site::Camera> cameras, const QString& text);
    void undo() override;
    void redo() override;

private:
    SiteModel& model_;
    int row_;
    std::vector<Site::Camera> cameras_;
};

// The site held to another level set. Each required level goes to the level
// of the same name, else to the least demanding level that asks at least as
// much, so no requirement is relaxed by the change.
class SetLevelSetCommand : public QUndoCommand {
public:
    SetLevelSetCommand(SiteModel& model, LevelSets::LevelSet after, const QString& text);
    void undo() override;
    void redo() override;

private:
    SiteModel& model_;
    LevelSets::LevelSet before_;
    LevelSets::LevelSet after_;
    std::vector<std::optional<int>> requiredBefore_;
    std::vector<std::optional<int>> requiredAfter_;
};

// Cameras removed, wherever they stood; undo puts each back in its row.
class RemoveCamerasCommand : public QUndoCommand {
public:
    RemoveCamerasCommand(SiteModel& model, std::vector<int> rows, const QString& text);
    void undo() override;
    void redo() override;

private:
    SiteModel& model_;
    std::vector<std::pair<int, Site::Camera>> removed_; // ascending rows
};

// The drawing under the site: imported, scaled or taken away.
class SetPlanCommand : public QUndoCommand {
public:
    SetPlanCommand(SiteModel& model, std::optional<Site::Plan> after, const QString& text);
    void undo() override;
    void redo() override;

private:
    SiteModel& model_;
    std::optional<Site::Plan> before_;
    std::optional<Site::Plan> after_;
};

// The walls drawn, moved or deleted; the moves of one drag merge.
class SetWallsCommand : public QUndoCommand {
public:
    SetWallsCommand(SiteModel& model, std::vector<Site::Wall> after, const QString& text, int gesture = 0);
    void undo() override;
    void redo() override;
    int id() const override { return 2; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    SiteModel& model_;
    int gesture_;
    std::vector<Site::Wall> before_;
    std::vector<Site::Wall> after_;
};
