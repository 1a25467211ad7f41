#include "site/sitecsv.h"

#include "site/camerafields.h"
#include "site/sitefigures.h"

#include <algorithm>
#include <vector>

#include <cmath>
#include <QSet>

namespace SiteCsv {

namespace {

// Fixed decimals with a full stop, whatever the locale; a figure that
// rounds to zero is written without a sign.
QString fixed(double x, int decimals) {
    QString text = QString::number(x, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && text.count(QLatin1Char('0')) == text.size() - 2)
        text.remove(0, 1);
    return text;
}

QString length(std::optional<double> x) {
    if (!x) return {};
    if (std::isinf(*x)) return QStringLiteral("any"); // met at any distance
    return fixed(*x, 2);
}

QString yesNo(std::optional<bool> b) {
    if (!b) return {};
    return *b ? QStringLiteral("yes") : QStringLiteral("no");
}

// A level as the site's set names it (a built-in set's English name).
QString levelKey(const LevelSets::LevelSet& set, std::optional<int> level) {
    if (!level || *level < 0 || *level >= static_cast<int>(set.levels.size())) return {};
    return set.levels[static_cast<std::size_t>(*level)].name;
}

// An input as the CSV writes it: numbers to 0.01, a list's entry and a
// level by key, a flag as yes or no.
QString inputText(const Site::CameraField& field, const Site::Camera& c, const LevelSets::LevelSet& set) {
    switch (field.kind) {
    case Site::FieldKind::Text:
        return c.*field.text;
    case Site::FieldKind::List:
        return field.listKey(c.*field.index);
    case Site::FieldKind::Flag:
        return yesNo(c.*field.flag);
    case Site::FieldKind::Number:
    case Site::FieldKind::Length: {
        const auto x = Site::numberOf(c, field);
        return x ? fixed(*x, 2) : QString();
    }
    case Site::FieldKind::Range:
        return c.lensRangeMm
                   ? fixed(c.lensRangeMm->fromMm, 2) + QLatin1Char('-') + fixed(c.lensRangeMm->toMm, 2)
                   : QString();
    case Site::FieldKind::Level:
        return levelKey(set, c.requiredLevel);
    }
    return {};
}

// What a figure column is worked out from.
struct Row {
    const Site::Camera& camera;
    const Site::Figures& figures;
    const LevelSets::LevelSet& set;
    bool solved;
};

// A column: an input, read through the table of camera fields, or a figure.
struct Column {
    const char* key; // a figure's; an input's comes from its field
    std::optional<Site::Field> input;
    QString (*figure)(const Row&) = nullptr;
};

// The fixed 2015 ladder, whatever the site's set.
template <Density::Level L> QString ladderTo(const Row& r) {
    return length(r.figures.ladderSightToM[static_cast<std::size_t>(L)]);
}

Column in(Site::Field field) {
    return {nullptr, field, nullptr};
}

// The documented columns, in the order other programs may count on. Inputs
// with a CSV key that are not among them follow, in the table's order, then
// the figures added since (laterColumns).
const std::vector<Column>& fixedColumns() {
    using F = Site::Field;
    static const std::vector<Column> columns{
        in(F::Name),
        in(F::Resolution),
        in(F::Format),
        in(F::Focal),
        {"hfov_deg", {}, [](const Row& r) { return fixed(r.figures.hfovDeg, 2); }},
        {"vfov_deg", {}, [](const Row& r) { return fixed(r.figures.vfovDeg, 2); }},
        in(F::CameraHeight),
        in(F::TargetHeight),
        // The tilt in use: aimed or typed.
        {"tilt_deg", {}, [](const Row& r) { return r.solved ? fixed(r.figures.tiltDeg, 2) : QString(); }},
        in(F::TargetGround),
        {"sight_m", {}, [](const Row& r) { return fixed(r.figures.sightM, 2); }},
        {"px_per_m",
         {},
         [](const Row& r) { return r.figures.pxPerMetre ? fixed(*r.figures.pxPerMetre, 1) : QString(); }},
        {"level", {}, [](const Row& r) { return levelKey(r.set, r.figures.level); }},
        in(F::RequiredLevel),
        {"required_met", {}, [](const Row& r) { return yesNo(r.figures.requiredMet); }},
        {"focal_needed_mm", {}, [](const Row& r) { return length(r.figures.focalNeededMm); }},
        {"blind_zone_m", {}, [](const Row& r) { return length(r.figures.blindZoneM); }},
        {"far_edge_m",
         {},
         [](const Row& r) {
             if (!r.figures.planeInView) return QString();
             return r.figures.farEdgeM ? length(r.figures.farEdgeM) : QStringLiteral("horizon");
         }},
        {"detect_to_m", {}, ladderTo<Density::Level::Detect>},
        {"observe_to_m", {}, ladderTo<Density::Level::Observe>},
        {"recognise_to_m", {}, ladderTo<Density::Level::Recognise>},
        {"identify_to_m", {}, ladderTo<Density::Level::Identify>},
        {"identify_from_ground_m",
         {},
         [](const Row& r) { return r.figures.identify.met ? length(r.figures.identify.from) : QString(); }},
        {"identify_to_ground_m",
         {},
         [](const Row& r) { return r.figures.identify.met ? length(r.figures.identify.to) : QString(); }},
        {"stock_fixed_mm", {}, [](const Row& r) { return length(r.figures.stockFixedMm); }},
        {"stock_varifocal_mm",
         {},
         [](const Row& r) {
             const auto& v = r.figures.stockVarifocalMm;
             return v ? QString::number(v->fromMm) + QLatin1Char('-') + QString::number(v->toMm) : QString();
         }},
        {"focal_outside_range",
         {},
         [](const Row& r) {
             return r.camera.lensRangeMm && r.solved ? yesNo(r.figures.focalOutsideRange) : QString();
         }},
    };
    return columns;
}

// Figures added since the documented columns: which focal length the
// figures took (the lens's, or the one the data sheet's angle gives), and
// the recording's.
const std::vector<Column>& laterColumns() {
    static const std::vector<Column> columns{
        {"focal_used_mm", {}, [](const Row& r) { return fixed(r.figures.focalUsedMm, 2); }},
        {"hfov_source",
         {},
         [](const Row& r) {
             return r.camera.hfovDeg ? QStringLiteral("data sheet") : QStringLiteral("lens");
         }},
        // How the camera is recorded, then what it sends and what its
        // recordings keep, low to high.
        in(Site::Field::Fps),
        in(Site::Field::Codec),
        in(Site::Field::SmartCodec),
        in(Site::Field::Scene),
        in(Site::Field::HoursPerDay),
        in(Site::Field::RecordedPercent),
        in(Site::Field::RetentionDays),
        in(Site::Field::MeasuredMbps),
        {"mbps_low", {}, [](const Row& r) { return fixed(r.figures.recording.mbps.low, 2); }},
        {"mbps_typical", {}, [](const Row& r) { return fixed(r.figures.recording.mbps.typical, 2); }},
        {"mbps_high", {}, [](const Row& r) { return fixed(r.figures.recording.mbps.high, 2); }},
        {"gb_per_day_typical",
         {},
         [](const Row& r) { return fixed(r.figures.recording.gbPerDay.typical, 1); }},
        {"storage_tb_low",
         {},
         [](const Row& r) { return fixed(r.figures.recording.storageGb.low / 1000, 2); }},
        {"storage_tb_typical",
         {},
         [](const Row& r) { return fixed(r.figures.recording.storageGb.typical / 1000, 2); }},
        {"storage_tb_high",
         {},
         [](const Row& r) { return fixed(r.figures.recording.storageGb.high / 1000, 2); }},
    };
    return columns;
}

const std::vector<Column>& columns() {
    static const std::vector<Column> all = [] {
        std::vector<Column> list = fixedColumns();
        for (const Site::CameraField& field : Site::cameraFields()) {
            if (!field.csvKey) continue;
            const auto named = [&](const Column& c) { return c.input == field.field; };
            if (std::none_of(list.begin(), list.end(), named) &&
                std::none_of(laterColumns().begin(), laterColumns().end(), named))
                list.push_back(in(field.field));
        }
        list.insert(list.end(), laterColumns().begin(), laterColumns().end());
        return list;
    }();
    return all;
}

QString keyOf(const Column& column) {
    return QString::fromLatin1(column.input ? Site::cameraField(*column.input).csvKey : column.key);
}

// "<level>_to_m", in lower case, spaces as underscores.
QString reachKey(const LevelSets::Level& level) {
    return level.name.toLower().simplified().replace(QLatin1Char(' '), QLatin1Char('_')) +
           QStringLiteral("_to_m");
}

// The header's keys. Programs find a column by its key, and many compare keys
// whatever their case, so no two may match that way: a level's key that a
// column before it has taken (a renamed copy of the 2015 ladder repeats the
// fixed columns; "Look" and "LOOK", or "a b" and "a_b", give one key) takes
// the first of "_2", "_3"… that is free.
QStringList headerOf(const LevelSets::LevelSet& set, bool ownReach) {
    QStringList keys;
    for (const Column& column : columns())
        keys << keyOf(column);
    if (!ownReach) return keys;
    QSet<QString> taken;
    for (const QString& key : keys)
        taken.insert(key.toCaseFolded());
    for (const LevelSets::Level& level : set.levels) {
        const QString base = reachKey(level);
        QString key = base;
        for (int n = 2; taken.contains(key.toCaseFolded()); ++n)
            key = base + QLatin1Char('_') + QString::number(n);
        taken.insert(key.toCaseFolded());
        keys << key;
    }
    return keys;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its
// quotes doubled.
QString quoted(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\r')) && !field.contains(QLatin1Char('\n')))
        return field;
    QString text = field;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QStringList rowOf(const Site::Camera& c, const LevelSets::LevelSet& set, bool ownReach) {
    const Site::Figures f = Site::figuresOf(c, set);
    const Row r{c, f, set, f.problem == Mounting::Problem::None};
    QStringList row;
    for (const Column& column : columns())
        row << (column.input ? inputText(Site::cameraField(*column.input), c, set) : column.figure(r));
    if (ownReach)
        for (std::size_t i = 0; i < set.levels.size(); ++i)
            row << (i < f.sightToM.size() ? length(f.sightToM[i]) : QString());
    return row;
}

void appendRow(QByteArray& csv, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) csv += ',';
        csv += quoted(fields[i]).toUtf8();
    }
    csv += "\r\n";
}

} // namespace

QByteArray csvOf(const Site::Document& site) {
    QByteArray csv;
    // A site held to another set says how far each of its levels reaches too.
    const bool ownReach = site.levelSet != LevelSets::en2015();
    appendRow(csv, headerOf(site.levelSet, ownReach));
    for (const Site::Camera& c : site.cameras)
        appendRow(csv, rowOf(c, site.levelSet, ownReach));
    return csv;
}

} // namespace SiteCsv
