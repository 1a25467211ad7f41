// The open site as a document: the cameras with their figures, the level set,
// and the floors with their drawings and walls. Views and undo commands name
// cameras by id, which stays with a camera whatever is inserted or removed
// before it and is never given to another camera while the program runs, so
// a command or a plan item holding an id never reaches the wrong camera.
// Everything that changes the site goes through here and is signalled.
#pragma once

#include "site/sitecamera.h"
#include "site/sitefigures.h"

#include <optional>
#include <QObject>
#include <vector>

using CameraId = quint64;

class SiteDocument : public QObject {
    Q_OBJECT

public:
    explicit SiteDocument(QObject* parent = nullptr);

    const Site::Document& site() const { return site_; }
    int cameraCount() const { return static_cast<int>(site_.cameras.size()); }
    const std::vector<CameraId>& ids() const { return ids_; }
    CameraId idAt(int row) const { return ids_.at(static_cast<std::size_t>(row)); }
    // The camera's place in the site's order; none once it is removed.
    std::optional<int> rowOf(CameraId id) const;
    bool contains(CameraId id) const { return rowOf(id).has_value(); }
    const Site::Camera& camera(CameraId id) const;
    const Site::Figures& figures(CameraId id) const;
    const Site::Camera& cameraAt(int row) const { return site_.cameras.at(static_cast<std::size_t>(row)); }
    const Site::Figures& figuresAt(int row) const { return figures_.at(static_cast<std::size_t>(row)); }
    // The id the next camera added will carry.
    CameraId newId() { return ++lastId_; }

    // A whole site anew (opened, new, recovered): every camera gets a new id.
    void setSite(Site::Document site);
    void setName(const QString& name);
    void setDetails(const Site::Details& details);
    void replaceCamera(CameraId id, const Site::Camera& camera);
    // Cameras with the ids given (from newId, or those removed before), from `row` on.
    void insertCameras(int row, const std::vector<std::pair<CameraId, Site::Camera>>& cameras);
    void removeCameras(const std::vector<CameraId>& ids);
    // Another level set, with each camera's required level given anew by id.
    void setLevelSet(const LevelSets::LevelSet& set,
                     const std::vector<std::pair<CameraId, std::optional<int>>>& required = {});
    void setPlan(const std::optional<Site::Plan>& plan, int floor = 0);
    void setWalls(const std::vector<Site::Wall>& walls, int floor = 0);
    void setRecorder(const Recording::Recorder& recorder);
    // The site's recording sums, from the figures kept for every camera.
    Recording::Totals recordingTotals() const;

signals:
    // The whole site was replaced, or its level set changed (every figure with it).
    void aboutToReset();
    void reset();
    void cameraChanged(CameraId id);
    // Contiguous runs of rows, told before and after the change.
    void camerasAboutToBeInserted(int row, int count);
    void camerasInserted(int row, int count);
    void camerasAboutToBeRemoved(int row, int count);
    void camerasRemoved(int row, int count);
    void planChanged(int floor);
    void wallsChanged(int floor);
    void detailsChanged();
    void recorderChanged();

private:
    void refigure();

    Site::Document site_;
    std::vector<CameraId> ids_;
    std::vector<Site::Figures> figures_;
    CameraId lastId_ = 0;
};
