#include "site/sitemodel.h"

#include "core/numberformat.h"
#include "core/units.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"

#include <cmath>

using Site::Camera;

namespace {

QString figure(double value, const char* pattern) {
    return NumberFormat::trimmed(value, pattern);
}

} // namespace

QString RangeText(const Lenses::Range& range) {
    return NumberFormat::trimmed(range.fromMm, "##0.00") + QStringLiteral("–") +
           NumberFormat::trimmed(range.toMm, "##0.00") + QStringLiteral(" mm");
}

SiteModel::SiteModel(QObject* parent) : QAbstractTableModel(parent) {
    setObjectName(QStringLiteral("SiteModel"));
}

const Camera& SiteModel::camera(int row) const {
    return site_.cameras.at(static_cast<std::size_t>(row));
}

const Site::Figures& SiteModel::figures(int row) const {
    return figures_.at(static_cast<std::size_t>(row));
}

void SiteModel::setSite(Site::Document site) {
    beginResetModel();
    site_ = std::move(site);
    refigure();
    endResetModel();
}

void SiteModel::setLevelSet(const LevelSets::LevelSet& set) {
    beginResetModel();
    site_.levelSet = set;
    refigure();
    endResetModel();
}

void SiteModel::setLevelSet(const LevelSets::LevelSet& set, const std::vector<std::optional<int>>& required) {
    beginResetModel();
    site_.levelSet = set;
    for (std::size_t i = 0; i < site_.cameras.size() && i < required.size(); ++i)
        site_.cameras[i].requiredLevel = required[i];
    refigure();
    endResetModel();
}

void SiteModel::refigure() {
    figures_.clear();
    figures_.reserve(site_.cameras.size());
    for (const Camera& c : site_.cameras)
        figures_.push_back(Site::figuresOf(c, site_.levelSet));
}

QString SiteModel::levelText(int level) const {
    return LevelText(site_.levelSet, level, language_);
}

void SiteModel::setSiteName(const QString& name) {
    site_.name = name;
}

void SiteModel::replaceCamera(int row, const Camera& camera) {
    const auto i = static_cast<std::size_t>(row);
    site_.cameras.at(i) = camera;
    figures_.at(i) = Site::figuresOf(camera, site_.levelSet);
    emit dataChanged(index(row, 0), index(row, lastColumn()));
}

void SiteModel::setPlan(const std::optional<Site::Plan>& plan) {
    if (plan == site_.plan) return;
    site_.plan = plan;
    emit planChanged();
}

void SiteModel::setWalls(const std::vector<Site::Wall>& walls) {
    if (walls == site_.walls) return;
    site_.walls = walls;
    emit wallsChanged();
}

void SiteModel::insertCameras(int row, const std::vector<Camera>& cameras) {
    if (cameras.empty()) return;
    beginInsertRows({}, row, row + static_cast<int>(cameras.size()) - 1);
    site_.cameras.insert(site_.cameras.begin() + row, cameras.begin(), cameras.end());
    std::vector<Site::Figures> figures;
    figures.reserve(cameras.size());
    for (const Camera& c : cameras)
        figures.push_back(Site::figuresOf(c, site_.levelSet));
    figures_.insert(figures_.begin() + row, figures.begin(), figures.end());
    endInsertRows();
}

void SiteModel::removeCameras(int row, int count) {
    if (count <= 0) return;
    beginRemoveRows({}, row, row + count - 1);
    site_.cameras.erase(site_.cameras.begin() + row, site_.cameras.begin() + row + count);
    figures_.erase(figures_.begin() + row, figures_.begin() + row + count);
    endRemoveRows();
}

void SiteModel::setLanguage(Language language) {
    if (language == language_) return;
    language_ = language;
    emit headerDataChanged(Qt::Horizontal, 0, lastColumn());
    if (!site_.cameras.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, lastColumn()));
}

void SiteModel::setMetric(bool metric) {
    if (metric == metric_) return;
    metric_ = metric;
    emit headerDataChanged(Qt::Horizontal, 0, lastColumn());
    if (!site_.cameras.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, lastColumn()));
}

int SiteModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(site_.cameras.size());
}

int SiteModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lastColumn() + 1;
}

QString SiteModel::lengthText(double metres, const char* pattern) const {
    return NumberFormat::format(Units::fromMetres(metres, metric_), pattern);
}

QString SiteModel::text(int row, int column) const {
    const Camera& c = camera(row);
    const Site::Figures& f = figures(row);
    auto tool = [this](ToolCaption caption) { return ToolCaptionText(caption, language_); };
    auto site = [this](SiteCaption caption) { return SiteCaptionText(caption, language_); };
    auto levelTo = [&](int level) -> QString {
        if (level >= static_cast<int>(f.sightToM.size())) return QString();
        const auto& to = f.sightToM[static_cast<std::size_t>(level)];
        if (!to) return tool(ToolCaption::ZoneNever);
        return std::isinf(*to) ? tool(ToolCaption::AnyDistance) : lengthText(*to, "##0.0");
    };
    const bool solved = f.problem == Mounting::Problem::None;
    switch (column) {
    case Name:
        return c.name;
    case Resolution: {
        const auto& r = Density::Resolutions[static_cast<std::size_t>(c.resolution)];
        return QStringLiteral("%1 × %2").arg(r.width).arg(r.height);
    }
    case Format:
        return QString::fromUtf8(Density::Formats[static_cast<std::size_t>(c.format)].name);
    case Focal:
        return figure(c.focalMm, "##0.00");
    case LensRange:
        if (!c.lensRangeMm) return QString();
        return RangeText(*c.lensRangeMm) + (f.focalOutsideRange ? QStringLiteral(" ⚠") : QString());
    case CameraHeight:
        return figure(Units::fromMetres(c.cameraHeightM, metric_), "##0.00");
    case TargetHeight:
        return figure(Units::fromMetres(c.targetHeightM, metric_), "##0.00");
    case Aim:
        return QString();
    case Tilt:
        return c.aim ? QString() : figure(c.tiltDeg, "##0.0");
    case TargetGround:
        return figure(Units::fromMetres(c.targetGroundM, metric_), "##0.00");
    case Pan:
        return figure(c.panDeg, "##0.0");
    case PosX:
        return figure(Units::fromMetres(c.xM, metric_), "##0.00");
    case PosY:
        return figure(Units::fromMetres(c.yM, metric_), "##0.00");
    case RequiredLevel:
        return c.requiredLevel ? levelText(*c.requiredLevel) : QString();
    case Hfov:
        return NumberFormat::format(f.hfovDeg, "##0.0");
    case Vfov:
        return NumberFormat::format(f.vfovDeg, "##0.0");
    case Sight:
        return lengthText(f.sightM, "##0.00");
    default:
        break;
    }
    if (!solved) return QString();
    switch (column) {
    case TiltInUse:
        return NumberFormat::format(f.tiltDeg, "##0.0");
    case PxPerMetre:
        return f.pxPerMetre ? NumberFormat::format(Units::densityShown(*f.pxPerMetre, metric_), "##0")
                            : QString();
    case Level:
        if (!f.pxPerMetre) return QString();
        return f.level ? levelText(*f.level) : tool(ToolCaption::BelowLevel).arg(levelText(0));
    case RequiredMet:
        if (!f.requiredMet) return QString();
        return site(*f.requiredMet ? SiteCaption::Yes : SiteCaption::No);
    case FocalNeeded:
        return f.focalNeededMm ? NumberFormat::format(*f.focalNeededMm, "##0.0") : QString();
    case BlindZone:
        return f.blindZoneM ? lengthText(*f.blindZoneM, "##0.0") : tool(ToolCaption::PlaneOutOfView);
    case FarEdge:
        if (!f.planeInView) return tool(ToolCaption::PlaneOutOfView);
        return f.farEdgeM ? lengthText(*f.farEdgeM, "##0.0") : tool(ToolCaption::HorizonInView);
    default:
        break;
    }
    if (column >= FirstReach && column < stretchColumn()) return levelTo(column - FirstReach);
    if (column == stretchColumn()) {
        if (!f.identify.met) return tool(ToolCaption::ZoneNever);
        return site(SiteCaption::Stretch)
            .arg(lengthText(f.identify.from, "##0.0"), lengthText(f.identify.to, "##0.0"));
    }
    if (column == stockColumn()) {
        if (!f.focalNeededMm) return QString();
        if (!f.stockFixedMm && !f.stockVarifocalMm) return site(SiteCaption::StockNone);
        return site(SiteCaption::StockLens)
            .arg(f.stockFixedMm ? figure(*f.stockFixedMm, "##0.0") : QStringLiteral("–"),
                 f.stockVarifocalMm ? RangeText(*f.stockVarifocalMm) : QStringLiteral("–"));
    }
    return QString();
}

QVariant SiteModel::sortKey(int row, int column) const {
    const Camera& c = camera(row);
    const Site::Figures& f = figures(row);
    auto number = [](const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(-INFINITY); };
    switch (column) {
    case Name:
        return c.name;
    case Resolution:
        return c.resolution;
    case Format:
        return c.format;
    case Focal:
        return c.focalMm;
    case LensRange:
        return c.lensRangeMm ? c.lensRangeMm->fromMm : -INFINITY;
    case CameraHeight:
        return c.cameraHeightM;
    case TargetHeight:
        return c.targetHeightM;
    case Aim:
        return c.aim;
    case Tilt:
        return c.aim ? -INFINITY : c.tiltDeg;
    case TargetGround:
        return c.targetGroundM;
    case Pan:
        return c.panDeg;
    case PosX:
        return c.xM;
    case PosY:
        return c.yM;
    case RequiredLevel:
        return c.requiredLevel ? *c.requiredLevel : -1;
    case Hfov:
        return f.hfovDeg;
    case Vfov:
        return f.vfovDeg;
    case Sight:
        return f.sightM;
    case TiltInUse:
        return f.tiltDeg;
    case PxPerMetre:
        return number(f.pxPerMetre);
    case Level:
        return f.level ? *f.level : -1;
    case RequiredMet:
        return f.requiredMet ? int(*f.requiredMet) : -1;
    case FocalNeeded:
        return number(f.focalNeededMm);
    case BlindZone:
        return number(f.blindZoneM);
    case FarEdge:
        return f.planeInView ? (f.farEdgeM ? *f.farEdgeM : INFINITY) : -INFINITY;
    default:
        break;
    }
    if (column >= FirstReach && column < stretchColumn())
        return number(f.sightToM.at(static_cast<std::size_t>(column - FirstReach)));
    if (column == stretchColumn()) return f.identify.met ? f.identify.to - f.identify.from : -INFINITY;
    if (column == stockColumn()) return number(f.stockFixedMm);
    return {};
}

QVariant SiteModel::editValue(int row, int column) const {
    const Camera& c = camera(row);
    switch (column) {
    case Name:
        return c.name;
    case Resolution:
        return c.resolution;
    case Format:
        return c.format;
    case Focal:
        return c.focalMm;
    case LensRange:
        if (!c.lensRangeMm) return QVariant();
        return QVariantList{c.lensRangeMm->fromMm, c.lensRangeMm->toMm};
    case CameraHeight:
        return Units::fromMetres(c.cameraHeightM, metric_);
    case TargetHeight:
        return Units::fromMetres(c.targetHeightM, metric_);
    case Aim:
        return c.aim;
    case Tilt:
        return c.tiltDeg;
    case TargetGround:
        return Units::fromMetres(c.targetGroundM, metric_);
    case Pan:
        return c.panDeg;
    case PosX:
        return Units::fromMetres(c.xM, metric_);
    case PosY:
        return Units::fromMetres(c.yM, metric_);
    case RequiredLevel:
        return c.requiredLevel ? *c.requiredLevel : -1;
    default:
        return {};
    }
}

QVariant SiteModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case Qt::EditRole:
        return editValue(row, column);
    case Qt::CheckStateRole:
        if (column == Aim) return camera(row).aim ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (column == Name || column == Resolution || column == Format || column == RequiredLevel ||
            column == Level || column == RequiredMet || column == stretchColumn() ||
            column == stockColumn() || column == LensRange)
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (column == LensRange && figures(row).focalOutsideRange)
            return SiteCaptionText(SiteCaption::OutsideRange, language_)
                .arg(figure(camera(row).focalMm, "##0.00") + QStringLiteral(" mm"),
                     RangeText(*camera(row).lensRangeMm));
        return {};
    case SortRole:
        return sortKey(row, column);
    default:
        return {};
    }
}

QString SiteModel::columnName(int column) const {
    QString text = headerData(column, Qt::Horizontal).toString();
    const qsizetype bracket = text.lastIndexOf(QStringLiteral(" ("));
    if (bracket > 0) text.truncate(bracket);
    return text;
}

QVariant SiteModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    auto site = [this](SiteCaption caption) { return SiteCaptionText(caption, language_); };
    const QLatin1String unit(Units::lengthUnit(metric_));
    auto levelTo = [&](int level) { return site(SiteCaption::ColLevelTo).arg(levelText(level), unit); };
    // The fixed columns' captions, in column order; those with a "%1" take the length unit.
    static constexpr SiteCaption Fixed[FirstReach] = {
        SiteCaption::ColName,
        SiteCaption::ColResolution,
        SiteCaption::ColFormat,
        SiteCaption::ColFocal,
        SiteCaption::ColLensRange,
        SiteCaption::ColCameraHeight,
        SiteCaption::ColTargetHeight,
        SiteCaption::ColAim,
        SiteCaption::ColTilt,
        SiteCaption::ColTargetGround,
        SiteCaption::ColPan,
        SiteCaption::ColX,
        SiteCaption::ColY,
        SiteCaption::ColRequired,
        SiteCaption::ColHfov,
        SiteCaption::ColVfov,
        SiteCaption::ColSight,
        SiteCaption::ColTiltInUse,
        SiteCaption::ColDensity,
        SiteCaption::ColLevel,
        SiteCaption::ColRequiredMet,
        SiteCaption::ColFocalNeeded,
        SiteCaption::ColBlindZone,
        SiteCaption::ColFarEdge,
    };
    if (section == PxPerMetre)
        return site(SiteCaption::ColDensity).arg(QLatin1String(Units::densityUnit(metric_)));
    if (section >= 0 && section < FirstReach) {
        const QString caption = site(Fixed[section]);
        return caption.contains(QLatin1String("%1")) ? caption.arg(unit) : caption;
    }
    if (section >= FirstReach && section < stretchColumn()) return levelTo(section - FirstReach);
    if (section == stretchColumn()) {
        // Always the 2015 ladder's Identify; named with its set where the site keeps another.
        QString identify = LevelName(Density::Level::Identify, language_);
        if (site_.levelSet != LevelSets::en2015())
            identify += QStringLiteral(", ") + QLatin1String(LevelSets::En2015Name);
        return site(SiteCaption::ColIdentifyStretch).arg(identify, unit);
    }
    if (section == stockColumn()) return site(SiteCaption::ColStockLens);
    return {};
}

Qt::ItemFlags SiteModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || !isInput(index.column())) return flags;
    if (index.column() == Aim) return flags | Qt::ItemIsUserCheckable;
    // A typed tilt counts only when the camera does not aim.
    if (index.column() == Tilt && camera(index.row()).aim) return flags;
    return flags | Qt::ItemIsEditable;
}

std::optional<Camera> SiteModel::withValue(const Camera& before, int column, const QVariant& value) const {
    Camera c = before;
    bool ok = true;
    auto number = [&] {
        const double v = value.toDouble(&ok);
        return v;
    };
    auto length = [&] { return Units::toMetres(number(), metric_); };
    switch (column) {
    case Name:
        c.name = value.toString().trimmed();
        break;
    case Resolution:
        c.resolution = value.toInt(&ok);
        break;
    case Format:
        c.format = value.toInt(&ok);
        break;
    case Focal:
        c.focalMm = number();
        break;
    case LensRange: {
        const QVariantList range = value.toList();
        if (range.size() == 2)
            c.lensRangeMm = Lenses::Range{range[0].toDouble(), range[1].toDouble()};
        else
            c.lensRangeMm.reset();
        break;
    }
    case CameraHeight:
        c.cameraHeightM = length();
        break;
    case TargetHeight:
        c.targetHeightM = length();
        break;
    case Aim:
        c.aim = value.toInt() == Qt::Checked || (value.typeId() == QMetaType::Bool && value.toBool());
        break;
    case Tilt:
        c.tiltDeg = number();
        break;
    case TargetGround:
        c.targetGroundM = length();
        break;
    case Pan:
        c.panDeg = number();
        break;
    case PosX:
        c.xM = length();
        break;
    case PosY:
        c.yM = length();
        break;
    case RequiredLevel: {
        const int level = value.toInt(&ok);
        if (level >= 0 && level < levelCount())
            c.requiredLevel = level;
        else
            c.requiredLevel.reset();
        break;
    }
    default:
        return std::nullopt;
    }
    if (!ok || Site::invalidField(c, site_.levelSet)) return std::nullopt;
    return c;
}

bool SiteModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !isInput(index.column())) return false;
    if (role == Qt::CheckStateRole && index.column() != Aim) return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole) return false;
    const auto after = withValue(camera(index.row()), index.column(), value);
    if (!after) return false;
    if (*after == camera(index.row())) return true;
    if (editHandler_) return editHandler_(index.row(), *after, index.column());
    replaceCamera(index.row(), *after);
    return true;
}
