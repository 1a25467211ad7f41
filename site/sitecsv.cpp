#include "site/sitecsv.h"

#include "site/sitefigures.h"

#include <cmath>
#include <QSet>

namespace SiteCsv {

namespace {

// The keys other programs find the columns by; new ones join at the end.
constexpr char Header[] = "name,resolution,format,focal_mm,hfov_deg,vfov_deg,camera_height_m,target_height_m,"
                          "tilt_deg,target_ground_m,sight_m,px_per_m,level,required_level,required_met,"
                          "focal_needed_mm,blind_zone_m,far_edge_m,detect_to_m,observe_to_m,recognise_to_m,"
                          "identify_to_m,identify_from_ground_m,identify_to_ground_m,stock_fixed_mm,"
                          "stock_varifocal_mm,focal_outside_range,notes";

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
    QStringList keys = QString::fromLatin1(Header).split(QLatin1Char(','));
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
    const bool solved = f.problem == Mounting::Problem::None;
    // The fixed columns keep the 2015 ladder whatever the site's set.
    const auto to = [&f](Density::Level level) {
        return length(f.ladderSightToM[static_cast<std::size_t>(level)]);
    };
    QString farEdge;
    if (f.planeInView) farEdge = f.farEdgeM ? length(f.farEdgeM) : QStringLiteral("horizon");
    QString varifocal;
    if (f.stockVarifocalMm)
        varifocal = QString::number(f.stockVarifocalMm->fromMm) + QLatin1Char('-') +
                    QString::number(f.stockVarifocalMm->toMm);
    QStringList row{
        c.name,
        Density::resolutionKey(Density::Resolutions[static_cast<std::size_t>(c.resolution)]),
        Density::formatKey(Density::Formats[static_cast<std::size_t>(c.format)]),
        fixed(c.focalMm, 2),
        fixed(f.hfovDeg, 2),
        fixed(f.vfovDeg, 2),
        fixed(c.cameraHeightM, 2),
        fixed(c.targetHeightM, 2),
        solved ? fixed(f.tiltDeg, 2) : QString(),
        fixed(c.targetGroundM, 2),
        fixed(f.sightM, 2),
        f.pxPerMetre ? fixed(*f.pxPerMetre, 1) : QString(),
        levelKey(set, f.level),
        levelKey(set, c.requiredLevel),
        yesNo(f.requiredMet),
        length(f.focalNeededMm),
        length(f.blindZoneM),
        farEdge,
        to(Density::Level::Detect),
        to(Density::Level::Observe),
        to(Density::Level::Recognise),
        to(Density::Level::Identify),
        f.identify.met ? length(f.identify.from) : QString(),
        f.identify.met ? length(f.identify.to) : QString(),
        length(f.stockFixedMm),
        varifocal,
        c.lensRangeMm && solved ? yesNo(f.focalOutsideRange) : QString(),
        c.notes,
    };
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
