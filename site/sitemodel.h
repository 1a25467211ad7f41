// The camera schedule as a table model over the site's document: one row per
// camera, its inputs in the first columns (editable, one per row of the
// camera fields' table) and its figures after them (read-only). It keeps no
// site of its own. Every edit the views make is handed to the edit handler,
// so a window can route it through its undo stack.
#pragma once

#include "i18n/languages.h"
#include "site/camerafields.h"
#include "site/sitedocument.h"

#include <functional>
#include <QAbstractTableModel>

class SiteModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        // Inputs, in the order of the camera fields' table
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
        Notes,
        DataSheetHfov,
        Fps,
        Codec,
        SmartCodec,
        Scene,
        HoursPerDay,
        RecordedPercent,
        RetentionDays,
        MeasuredMbps,
        // Figures
        Hfov = Site::InputCount,
        Vfov,
        Sight,
        TiltInUse,
        PxPerMetre,
        Level,
        RequiredMet,
        FocalNeeded,
        BlindZone,
        FarEdge,
        FocalUsed,   // the lens's, or the one its data sheet's angle gives
        Mbps,        // low–high, with the typical figure
        GbPerDay,    // typical
        StorageKept, // low–high, in TB
        // Then one column per level of the site's set: how far it reaches;
        // the stretch of ground where Identify is met; the stock lens.
        FirstReach
    };
    static constexpr int FirstFigure = Hfov;
    // Sorting reads numbers as numbers; a missing figure sorts first.
    static constexpr int SortRole = Qt::UserRole;

    explicit SiteModel(SiteDocument* document, QObject* parent = nullptr);

    SiteDocument* document() const { return document_; }
    const Site::Document& site() const { return document_->site(); }
    const Site::Camera& camera(int row) const { return document_->cameraAt(row); }
    const Site::Figures& figures(int row) const { return document_->figuresAt(row); }
    CameraId idAt(int row) const { return document_->idAt(row); }

    void setLanguage(Language language);
    void setMetric(bool metric);
    Language language() const { return language_; }
    bool metric() const { return metric_; }

    // Receives every edit made through setData, with the camera as it would
    // become; returns whether it was taken. Without one, edits apply at once.
    using EditHandler = std::function<bool(CameraId id, const Site::Camera& after, Site::Field field)>;
    void setEditHandler(EditHandler handler) { editHandler_ = std::move(handler); }

    static Site::Field fieldOf(int column) { return Site::cameraFields()[std::size_t(column)].field; }
    static int columnOf(Site::Field field);

    // The camera with one input set from what an editor holds (lengths in the
    // units shown), or nothing when the value is not one the camera may take.
    std::optional<Site::Camera> withValue(const Site::Camera& camera, int column,
                                          const QVariant& value) const;

    static bool isInput(int column) { return column >= 0 && column < FirstFigure; }
    static bool isFlag(int column) {
        return isInput(column) && Site::cameraFields()[std::size_t(column)].kind == Site::FieldKind::Flag;
    }
    int levelCount() const { return static_cast<int>(site().levelSet.levels.size()); }
    int reachColumn(int level) const { return FirstReach + level; }
    int stretchColumn() const { return FirstReach + levelCount(); }
    int stockColumn() const { return stretchColumn() + 1; }
    int lastColumn() const { return stockColumn(); }

    QString levelText(int level) const;
    // The header's caption without its unit, for undo texts.
    QString columnName(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QString text(int row, int column) const;
    QVariant sortKey(int row, int column) const;
    QVariant editValue(int row, int column) const;
    QString lengthText(double metres, const char* pattern) const;
    void allChanged();

    SiteDocument* document_;
    Language language_ = Language::English;
    bool metric_ = true;
    EditHandler editHandler_;
};

// "2.8–12 mm"
QString RangeText(const Lenses::Range& range);
