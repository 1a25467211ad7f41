// The camera schedule as a table model: one row per camera, its inputs in
// the first columns (editable) and its figures after them (read-only), kept
// up to date as the cameras change. Every edit the views make is handed to
// the edit handler, so a window can route it through its undo stack; the
// direct changes below are what its commands call.
#pragma once

#include "i18n/languages.h"
#include "site/sitecamera.h"
#include "site/sitefigures.h"

#include <functional>
#include <QAbstractTableModel>

class SiteModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        // Inputs
        Name,
        Resolution,
        Format,
        Focal,
        LensRange,
        CameraHeight,
        TargetHeight,
        Aim,
        Tilt,
        TargetGround,
        Pan,
        PosX,
        PosY,
        RequiredLevel,
        // Figures
        Hfov,
        Vfov,
        Sight,
        TiltInUse,
        PxPerMetre,
        Level,
        RequiredMet,
        FocalNeeded,
        BlindZone,
        FarEdge,
        // Then one column per level of the site's set: how far it reaches;
        // the stretch of ground where Identify is met; the stock lens.
        FirstReach
    };
    static constexpr int FirstFigure = Hfov;
    // Sorting reads numbers as numbers; a missing figure sorts first.
    static constexpr int SortRole = Qt::UserRole;

    explicit SiteModel(QObject* parent = nullptr);

    const Site::Document& site() const { return site_; }
    const Site::Camera& camera(int row) const;
    const Site::Figures& figures(int row) const;

    void setSite(Site::Document site);
    void setSiteName(const QString& name);
    void replaceCamera(int row, const Site::Camera& camera);
    void insertCameras(int row, const std::vector<Site::Camera>& cameras);
    void removeCameras(int row, int count);
    // The drawing and the walls, which no column shows: the plan view follows
    // them through the signals below.
    void setPlan(const std::optional<Site::Plan>& plan);
    void setWalls(const std::vector<Site::Wall>& walls);

    void setLanguage(Language language);
    void setMetric(bool metric);
    Language language() const { return language_; }
    bool metric() const { return metric_; }

    // Receives every edit made through setData, with the camera as it would
    // become; returns whether it was taken. Without one, edits apply at once.
    using EditHandler = std::function<bool(int row, const Site::Camera& after, int column)>;
    void setEditHandler(EditHandler handler) { editHandler_ = std::move(handler); }

    // The camera with one input set from what an editor holds (lengths in the
    // units shown), or nothing when the value is not one the camera may take.
    std::optional<Site::Camera> withValue(const Site::Camera& camera, int column,
                                          const QVariant& value) const;

    static bool isInput(int column) { return column < FirstFigure; }
    int levelCount() const { return static_cast<int>(site_.levelSet.levels.size()); }
    int reachColumn(int level) const { return FirstReach + level; }
    int stretchColumn() const { return FirstReach + levelCount(); }
    int stockColumn() const { return stretchColumn() + 1; }
    int lastColumn() const { return stockColumn(); }

    // Another set for the site: its columns change, and required levels keep
    // their index (the caller maps them first).
    void setLevelSet(const LevelSets::LevelSet& set);
    // With each camera's required level given anew (one per camera, in order).
    void setLevelSet(const LevelSets::LevelSet& set, const std::vector<std::optional<int>>& required);
    QString levelText(int level) const;
    // The header's caption without its unit, for undo texts.
    QString columnName(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void planChanged();
    void wallsChanged();

private:
    QString text(int row, int column) const;
    QVariant sortKey(int row, int column) const;
    void refigure();
    QVariant editValue(int row, int column) const;
    QString lengthText(double metres, const char* pattern) const;

    Site::Document site_;
    std::vector<Site::Figures> figures_;
    Language language_ = Language::English;
    bool metric_ = true;
    EditHandler editHandler_;
};

// "2.8–12 mm"
QString RangeText(const Lenses::Range& range);
