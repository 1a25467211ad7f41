/*
 * The camera schedule as a Qt table model that holds no cameras itself: it relays the document's
 * reset, insert, remove and change signals to the matching begin/end calls, and builds every cell
 * on request from the document's camera and its computed figures. data() picks a helper by role:
 * text, sort key, edit value, check state, alignment or tooltip. Columns run in three bands:
 * inputs described by the camera fields' table, fixed figure columns, then trailing columns whose
 * count follows the site's level set. An edit passes through withValue, which converts units and
 * validates, and then goes to the edit handler or straight to the document.
 */
#include "site/sitemodel.h"

#include "core/numberformat.h"
#include "core/units.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"

#include <cmath>

using Site::Camera;
using Site::CameraField;
using Site::FieldKind;

namespace {

// Shorthand for the trimmed formatting most cells use. Field of view, tilt and density use
// NumberFormat::format instead.
QString figure(double value, const char* pattern) {
    return NumberFormat::trimmed(value, pattern);
}

} // namespace

// Each end of the range is trimmed with the same "##0.00" pattern. The lens range cell, its
// tooltip and the stock varifocal lens all share this text.
QString RangeText(const Lenses::Range& range) {
    return NumberFormat::trimmed(range.fromMm, "##0.00") + QStringLiteral("–") +
           NumberFormat::trimmed(range.toMm, "##0.00") + QStringLiteral(" mm");
}

// Qt requires each begin call before the rows change, so this relies on the document emitting each
// about-to signal before it touches its cameras and the done signal after. A count becomes an
// inclusive last row: inserting 3 cameras at row 5 announces rows 5 to 7.
SiteModel::SiteModel(SiteDocument* document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {
    setObjectName(QStringLiteral("SiteModel"));
    connect(document_, &SiteDocument::aboutToReset, this, &SiteModel::beginResetModel);
    connect(document_, &SiteDocument::reset, this, &SiteModel::endResetModel);
    connect(document_, &SiteDocument::camerasAboutToBeInserted, this,
            [this](int row, int count) { beginInsertRows({}, row, row + count - 1); });
    connect(document_, &SiteDocument::camerasInserted, this, &SiteModel::endInsertRows);
    connect(document_, &SiteDocument::camerasAboutToBeRemoved, this,
            [this](int row, int count) { beginRemoveRows({}, row, row + count - 1); });
    connect(document_, &SiteDocument::camerasRemoved, this, &SiteModel::endRemoveRows);
    // The whole row is repainted because one input can move any figure after it. An id the
    // document no longer has a row for is ignored.
    connect(document_, &SiteDocument::cameraChanged, this, [this](CameraId id) {
        if (const auto row = document_->rowOf(id))
            emit dataChanged(index(*row, 0), index(*row, lastColumn()));
    });
}

// A linear search over the fields' table. The table's index is the column because inputs come
// first. Returns -1 for a field the table lacks.
int SiteModel::columnOf(Site::Field field) {
    const auto fields = Site::cameraFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].field == field) return static_cast<int>(i);
    return -1;
}

// Names a level by its number within the site's current set, so the same number can read
// differently under another set.
QString SiteModel::levelText(int level) const {
    return LevelText(site().levelSet, level, language_);
}

// A change of language or units alters every header and every cell. With no rows, dataChanged is
// skipped because index(-1, …) would be invalid.
void SiteModel::allChanged() {
    emit headerDataChanged(Qt::Horizontal, 0, lastColumn());
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, lastColumn()));
}

// Setting the current value again returns early, so views are not repainted for nothing.
void SiteModel::setLanguage(Language language) {
    if (language == language_) return;
    language_ = language;
    allChanged();
}

void SiteModel::setMetric(bool metric) {
    if (metric == metric_) return;
    metric_ = metric;
    allChanged();
}

// A flat table: any valid parent has no children.
int SiteModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : document_->cameraCount();
}

int SiteModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lastColumn() + 1;
}

// Figures stay in metres; they are converted to the shown unit only here, at formatting time.
QString SiteModel::lengthText(double metres, const char* pattern) const {
    return NumberFormat::format(Units::fromMetres(metres, metric_), pattern);
}

// Works in stages: input columns by field kind; figure columns that always have a value; figures
// that need a solved mounting; then the per-level reach, Identify stretch and stock lens columns.
QString SiteModel::text(int row, int column) const {
    const Camera& c = camera(row);
    const Site::Figures& f = figures(row);
    auto tool = [this](ToolCaption caption) { return ToolCaptionText(caption, language_); };
    auto site = [this](SiteCaption caption) { return SiteCaptionText(caption, language_); };
    // A level past the end of sightToM gives an empty cell. An empty entry means the level is
    // never reached, and infinity means it holds at any distance.
    auto levelTo = [&](int level) -> QString {
        if (level >= static_cast<int>(f.sightToM.size())) return QString();
        const auto& to = f.sightToM[static_cast<std::size_t>(level)];
        if (!to) return tool(ToolCaption::ZoneNever);
        return std::isinf(*to) ? tool(ToolCaption::AnyDistance) : lengthText(*to, "##0.0");
    };
    // When the mounting has a problem, every figure checked after the first switch is left blank.
    const bool solved = f.problem == Mounting::Problem::None;
    if (isInput(column)) {
        const CameraField& field = Site::cameraFields()[std::size_t(column)];
        switch (field.kind) {
        case FieldKind::Text:
            // One line in a cell, however many the text has.
            return QString(c.*field.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        case FieldKind::List:
            return field.listText(c.*field.index, language_);
        case FieldKind::Flag:
            return QString();
        case FieldKind::Number: {
            // An aimed camera's typed tilt is not used, so its cell is blank; the tilt actually in
            // use shows under TiltInUse.
            if (field.field == Site::Field::Tilt && c.aim) return QString();
            const auto x = Site::numberOf(c, field);
            return x ? figure(*x, field.pattern) : QString();
        }
        case FieldKind::Length:
            return figure(Units::fromMetres(*Site::numberOf(c, field), metric_), field.pattern);
        case FieldKind::Range:
            if (!c.lensRangeMm) return QString();
            // The mark flags a focal length outside the lens's range; the tooltip in data() gives
            // the figures.
            return RangeText(*c.lensRangeMm) + (f.focalOutsideRange ? QStringLiteral(" ⚠") : QString());
        case FieldKind::Level:
            return c.requiredLevel ? levelText(*c.requiredLevel) : QString();
        }
    }
    switch (column) {
    case Hfov:
        return NumberFormat::format(f.hfovDeg, "##0.0");
    case Vfov:
        return NumberFormat::format(f.vfovDeg, "##0.0");
    case Sight:
        return lengthText(f.sightM, "##0.00");
    case FocalUsed:
        return figure(f.focalUsedMm, "##0.00");
    // A measured rate shows its single typical figure. An estimate shows its band with the typical
    // figure in brackets, for example "1.5–4 (2.5)".
    case Mbps: {
        const Recording::Band& b = f.recording.mbps;
        if (f.recording.measured) return figure(b.typical, "##0.00");
        return QStringLiteral("%1–%2 (%3)")
            .arg(figure(b.low, "##0.00"), figure(b.high, "##0.00"), figure(b.typical, "##0.00"));
    }
    case GbPerDay:
        return figure(f.recording.gbPerDay.typical, "##0.0");
    case StorageKept: {
        const Recording::Band& b = f.recording.storageGb;
        // Storage is held in GB and shown in TB: 2500 GB reads as 2.5.
        if (f.recording.measured) return figure(b.typical / 1000, "##0.00");
        return QStringLiteral("%1–%2").arg(figure(b.low / 1000, "##0.00"), figure(b.high / 1000, "##0.00"));
    }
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
        // A density with no level reached means the camera is below the set's lowest level, which
        // this caption names.
        return f.level ? levelText(*f.level) : tool(ToolCaption::BelowLevel).arg(levelText(0));
    case RequiredMet:
        if (!f.requiredMet) return QString();
        return site(*f.requiredMet ? SiteCaption::Yes : SiteCaption::No);
    case FocalNeeded:
        return f.focalNeededMm ? NumberFormat::format(*f.focalNeededMm, "##0.0") : QString();
    case BlindZone:
        return f.blindZoneM ? lengthText(*f.blindZoneM, "##0.0") : tool(ToolCaption::PlaneOutOfView);
    case FarEdge:
        // Out of view comes first. In view with no far edge means the horizon itself is visible.
        if (!f.planeInView) return tool(ToolCaption::PlaneOutOfView);
        return f.farEdgeM ? lengthText(*f.farEdgeM, "##0.0") : tool(ToolCaption::HorizonInView);
    default:
        break;
    }
    // The column offset is the level index: column FirstReach + 2 shows how far level 2 reaches.
    if (column >= FirstReach && column < stretchColumn()) return levelTo(column - FirstReach);
    if (column == stretchColumn()) {
        if (!f.identify.met) return tool(ToolCaption::ZoneNever);
        return site(SiteCaption::Stretch)
            .arg(lengthText(f.identify.from, "##0.0"), lengthText(f.identify.to, "##0.0"));
    }
    if (column == stockColumn()) {
        // Blank when no focal length is needed. A dash stands in for whichever of the fixed or
        // varifocal stock lens is absent.
        if (!f.focalNeededMm) return QString();
        if (!f.stockFixedMm && !f.stockVarifocalMm) return site(SiteCaption::StockNone);
        return site(SiteCaption::StockLens)
            .arg(f.stockFixedMm ? figure(*f.stockFixedMm, "##0.0") : QStringLiteral("–"),
                 f.stockVarifocalMm ? RangeText(*f.stockVarifocalMm) : QStringLiteral("–"));
    }
    return QString();
}

// SortRole returns numbers, so sorting is numeric rather than by the shown text. A missing value
// maps to -INFINITY or -1, so it sorts first in ascending order.
QVariant SiteModel::sortKey(int row, int column) const {
    const Camera& c = camera(row);
    const Site::Figures& f = figures(row);
    auto number = [](const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(-INFINITY); };
    if (isInput(column)) {
        const CameraField& field = Site::cameraFields()[std::size_t(column)];
        switch (field.kind) {
        case FieldKind::Text:
            return c.*field.text;
        case FieldKind::List:
            return c.*field.index;
        case FieldKind::Flag:
            return c.*field.flag;
        case FieldKind::Number:
        case FieldKind::Length:
            // An aimed camera's unused tilt sorts with the missing values.
            if (field.field == Site::Field::Tilt && c.aim) return -INFINITY;
            return number(Site::numberOf(c, field));
        case FieldKind::Range:
            // A lens range sorts by its lower end.
            return c.lensRangeMm ? c.lensRangeMm->fromMm : -INFINITY;
        case FieldKind::Level:
            return c.requiredLevel ? *c.requiredLevel : -1;
        }
    }
    switch (column) {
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
        // Out of view sorts first, a visible horizon last as INFINITY, and real far-edge distances
        // in between.
        return f.planeInView ? (f.farEdgeM ? *f.farEdgeM : INFINITY) : -INFINITY;
    case FocalUsed:
        return f.focalUsedMm;
    case Mbps:
        return f.recording.mbps.typical;
    case GbPerDay:
        return f.recording.gbPerDay.typical;
    case StorageKept:
        return f.recording.storageGb.typical;
    default:
        break;
    }
    if (column >= FirstReach && column < stretchColumn())
        return number(f.sightToM.at(static_cast<std::size_t>(column - FirstReach)));
    // The stretch sorts by its length, to minus from.
    if (column == stretchColumn()) return f.identify.met ? f.identify.to - f.identify.from : -INFINITY;
    // The stock column sorts by the fixed lens only.
    if (column == stockColumn()) return number(f.stockFixedMm);
    return {};
}

// An editor receives lengths in the shown unit; withValue converts them back to metres, so an
// unchanged edit round-trips.
QVariant SiteModel::editValue(int row, int column) const {
    if (!isInput(column)) return {};
    const CameraField& field = Site::cameraFields()[std::size_t(column)];
    const QVariant value = Site::fieldValue(camera(row), field.field);
    if (field.kind == FieldKind::Length) return Units::fromMetres(value.toDouble(), metric_);
    return value;
}

QVariant SiteModel::data(const QModelIndex& index, int role) const {
    // A row at or past the document's count gives an empty value for any role.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case Qt::EditRole:
        return editValue(row, column);
    case Qt::CheckStateRole:
        if (isFlag(column))
            return camera(row).*Site::cameraFields()[std::size_t(column)].flag ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        // Numbers to the right, words to the left.
        bool words =
            column == Level || column == RequiredMet || column == stretchColumn() || column == stockColumn();
        if (isInput(column)) {
            const FieldKind kind = Site::cameraFields()[std::size_t(column)].kind;
            words = kind != FieldKind::Number && kind != FieldKind::Length && kind != FieldKind::Flag;
        }
        return QVariant::fromValue((words ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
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

// Cuts everything from the last " (", so a caption such as "Sight (m)" becomes "Sight". A bracket
// at position 0 leaves the text whole.
QString SiteModel::columnName(int column) const {
    QString text = headerData(column, Qt::Horizontal).toString();
    const qsizetype bracket = text.lastIndexOf(QStringLiteral(" ("));
    if (bracket > 0) text.truncate(bracket);
    return text;
}

QVariant SiteModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Rows are numbered from 1.
    if (orientation == Qt::Vertical) return section + 1;
    auto site = [this](SiteCaption caption) { return SiteCaptionText(caption, language_); };
    const QLatin1String unit(Units::lengthUnit(metric_));
    auto levelTo = [&](int level) { return site(SiteCaption::ColLevelTo).arg(levelText(level), unit); };
    // The figures' captions, in column order; those with a "%1" take the length unit.
    static constexpr SiteCaption Figures[FirstReach - FirstFigure] = {
        SiteCaption::ColHfov,        SiteCaption::ColVfov,        SiteCaption::ColSight,
        SiteCaption::ColTiltInUse,   SiteCaption::ColDensity,     SiteCaption::ColLevel,
        SiteCaption::ColRequiredMet, SiteCaption::ColFocalNeeded, SiteCaption::ColBlindZone,
        SiteCaption::ColFarEdge,     SiteCaption::ColFocalUsed,   SiteCaption::ColMbps,
        SiteCaption::ColGbPerDay,    SiteCaption::ColStorageKept,
    };
    // Density is handled before the general branch because its caption takes the density unit, not
    // the length unit.
    if (section == PxPerMetre)
        return site(SiteCaption::ColDensity).arg(QLatin1String(Units::densityUnit(metric_)));
    if (section >= 0 && section < FirstReach) {
        const QString caption = isInput(section) ? site(Site::cameraFields()[std::size_t(section)].caption)
                                                 : site(Figures[section - FirstFigure]);
        // arg() is applied only where "%1" appears, because QString::arg on text without a
        // placeholder warns.
        return caption.contains(QLatin1String("%1")) ? caption.arg(unit) : caption;
    }
    if (section >= FirstReach && section < stretchColumn()) return levelTo(section - FirstReach);
    if (section == stretchColumn()) {
        // Always the 2015 ladder's Identify; named with its set where the site keeps another.
        QString identify = LevelName(Density::Level::Identify, language_);
        // The site's set is compared against the built-in 2015 set to decide whether to add that
        // set's name.
        if (document_->site().levelSet != LevelSets::en2015())
            identify += QStringLiteral(", ") + QLatin1String(LevelSets::En2015Name);
        return site(SiteCaption::ColIdentifyStretch).arg(identify, unit);
    }
    if (section == stockColumn()) return site(SiteCaption::ColStockLens);
    return {};
}

Qt::ItemFlags SiteModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Figure columns and invalid indexes keep the base flags, which leaves them read-only.
    if (!index.isValid() || !isInput(index.column())) return flags;
    if (isFlag(index.column())) return flags | Qt::ItemIsUserCheckable;
    // A typed tilt counts only when the camera does not aim.
    if (index.column() == Tilt && camera(index.row()).aim) return flags;
    return flags | Qt::ItemIsEditable;
}

// A length that does not parse as a number is refused; otherwise it is converted to metres. The
// result must pass both withFieldValue and invalidField against the site's level set.
std::optional<Camera> SiteModel::withValue(const Camera& before, int column, const QVariant& value) const {
    if (!isInput(column)) return std::nullopt;
    const CameraField& field = Site::cameraFields()[std::size_t(column)];
    QVariant taken = value;
    if (field.kind == FieldKind::Length) {
        bool ok = false;
        const double shown = value.toDouble(&ok);
        if (!ok) return std::nullopt;
        taken = Units::toMetres(shown, metric_);
    }
    // A level the set does not have is no level.
    if (field.kind == FieldKind::Level && value.toInt() >= levelCount()) taken = -1;
    auto c = Site::withFieldValue(before, field.field, taken);
    if (!c || Site::invalidField(*c, site().levelSet)) return std::nullopt;
    return c;
}

bool SiteModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !isInput(index.column())) return false;
    if (role == Qt::CheckStateRole && !isFlag(index.column())) return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole) return false;
    // What a view may not edit, no caller may: an aimed camera's tilt would
    // be taken here and then left out of its file.
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    const auto after = withValue(camera(index.row()), index.column(), value);
    if (!after) return false;
    // An unchanged value reports success without reaching the handler or the document, so no empty
    // edit is recorded.
    if (*after == camera(index.row())) return true;
    const CameraId id = idAt(index.row());
    // The handler's answer is returned as is; the model does not touch the document itself in that
    // case.
    if (editHandler_) return editHandler_(id, *after, fieldOf(index.column()));
    document_->replaceCamera(id, *after);
    return true;
}
