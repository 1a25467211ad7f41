/*
 * Reads a site from JSON bytes and writes one back. readSite checks size, parse, format and
 * version, then reads the top-level keys in a fixed order: name, details, north, level set,
 * cameras, plan, walls, view and recorder. Each object goes through a Reader, and all Readers
 * share one Error that keeps only the first fault; the Error's camera, wall and point fields say
 * where that fault lies. siteJson starts every object from the unknown keys kept at read time,
 * writes the known ones over them, and leaves out defaults and values a reader would refuse.
 * loadSite and saveSite add the file handling, errorMessage turns an Error into localized text,
 * and Site::planImagePath resolves a plan's image against the site file's folder.
 */
#include "site/sitefile.h"

#include "i18n/sitemessages.h"
#include "site/camerafields.h"

#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <utility>

namespace SiteFile {

namespace {

using Kind = Error::Kind;

// The keys this version knows; every other key is carried along as it came.
constexpr const char* SiteKeys[] = {"format", "version",  "name",     "client",   "address",
                                    "author", "revision", "northDeg", "levelSet", "cameras",
                                    "plan",   "walls",    "view",     "recorder"};
// The site's details: each text optional, left out of the file when empty.
constexpr std::pair<const char*, QString Site::Details::*> DetailKeys[] = {
    {"client", &Site::Details::client},
    {"address", &Site::Details::address},
    {"author", &Site::Details::author},
    {"revision", &Site::Details::revision}};
// A page and a resolution mean something only for a PDF drawing; with another
// image they are kept as the file had them, like any unknown key.
constexpr const char* PlanKeys[] = {"image", "metresPerPixel", "originPx"};
// readPlan and siteJson choose between this list and PlanKeys by isPdf of the image, so page and
// dpi count as known keys only for a PDF drawing.
constexpr const char* PdfPlanKeys[] = {"image", "metresPerPixel", "originPx", "page", "dpi"};

// Copies the whole object and strips each known key. What remains is stored as `extra` and merged
// back under the known keys on save. An object holding only known keys gives an empty result.
template <std::size_t N> QJsonObject unknownKeys(const QJsonObject& object, const char* const (&known)[N]) {
    QJsonObject extra = object;
    for (const char* key : known)
        extra.remove(QLatin1String(key));
    return extra;
}

// As few digits as read back the same, never with an exponent.
QString shortest(double x) {
    // Magnitudes below 1e15 use fixed notation with the shortest round-tripping digits, so 2500.0
    // gives "2500" and 0.25 gives "0.25". Larger magnitudes fall to 'g'.
    return QString::number(x, std::fabs(x) < 1e15 ? 'f' : 'g', QLocale::FloatingPointShortest);
}

// Reads one object's fields in order, keeping the first fault.
class Reader {
public:
    // `prefix` goes before every key the errors name ("plan.").
    Reader(const QJsonObject& object, Error& error, const char* prefix = "")
        : object_(object), error_(error), prefix_(QLatin1String(prefix)) {}

    // Turns true at the first fail and stays true. From then on every read returns empty and every
    // later fail or outOfRange does nothing, so the shared Error keeps the first fault.
    bool failed() const { return failed_; }

    // Returns empty once failed, so a run of reads stops at the first fault without each caller
    // checking. A missing key fails only when required; otherwise it returns empty with no fault,
    // and the caller keeps its default.
    std::optional<QJsonValue> value(const char* key, bool required = true) {
        if (failed_) return std::nullopt;
        const auto it = object_.constFind(QLatin1String(key));
        if (it == object_.constEnd()) {
            if (required) fail(Kind::MissingField, key);
            return std::nullopt;
        }
        return it.value();
    }

    std::optional<QString> string(const char* key, bool required = true) {
        const auto v = value(key, required);
        if (!v) return std::nullopt;
        // The comma operator records the fault and then yields the empty result.
        if (!v->isString()) return fail(Kind::WrongType, key, QStringLiteral("string")), std::nullopt;
        return v->toString();
    }

    // A required text capped at MaxNameLength.
    std::optional<QString> name(const char* key) { return text(key, MaxNameLength); }

    // A text longer than maxLength fails OutOfRange with the NameLength bound. Its length goes in
    // `value` and the cap in `high`, so a 120-character name with a cap of 100 reports 120 against
    // 100.
    std::optional<QString> text(const char* key, int maxLength, bool required = true) {
        auto text = string(key, required);
        if (text && text->size() > maxLength) {
            fail(Kind::OutOfRange, key, QString::number(text->size()));
            error_.bound = Error::Bound::NameLength;
            error_.value = static_cast<double>(text->size());
            error_.high = maxLength;
            return std::nullopt;
        }
        return text;
    }

    std::optional<bool> boolean(const char* key, bool required = true) {
        const auto v = value(key, required);
        if (!v) return std::nullopt;
        if (!v->isBool()) return fail(Kind::WrongType, key, QStringLiteral("boolean")), std::nullopt;
        return v->toBool();
    }

    // Only a JSON number passes; a number written as a string is WrongType. The range check is
    // left to within.
    std::optional<double> number(const char* key, double low, double high, bool required = true) {
        const auto v = value(key, required);
        if (!v) return std::nullopt;
        if (!v->isDouble()) return fail(Kind::WrongType, key, QStringLiteral("number")), std::nullopt;
        return within(key, v->toDouble(), low, high);
    }

    // Infinite values fail NotFinite before the range test. The negated comparison also rejects
    // NaN. With low 0 and high 10, an x of 12 fails OutOfRange and carries 0 and 10.
    std::optional<double> within(const char* key, double x, double low, double high) {
        if (!std::isfinite(x)) return fail(Kind::NotFinite, key, QString::number(x)), std::nullopt;
        if (!(x >= low && x <= high)) return outOfRange(key, x, low, high), std::nullopt;
        return x;
    }

    // `bound` picks which text errorMessage uses; value, low and high fill in its numbers.
    void outOfRange(const char* key, double x, double low, double high,
                    Error::Bound bound = Error::Bound::Value) {
        // Without this return, the assignments below would overwrite an earlier fault's numbers
        // even though fail keeps that fault's kind and field.
        if (failed_) return;
        fail(Kind::OutOfRange, key, shortest(x));
        error_.bound = bound;
        error_.value = x;
        error_.low = low;
        error_.high = high;
    }

    // The field gets the prefix, so key "image" in a Reader made with "plan." is reported as
    // "plan.image". Bound and numbers are left for the caller to set afterwards.
    void fail(Kind kind, const char* key, const QString& detail = {}) {
        if (failed_) return;
        failed_ = true;
        error_.kind = kind;
        error_.field = prefix_ + QLatin1String(key);
        error_.detail = detail;
    }

private:
    // Held by reference: the object must outlive the Reader, and a later assignment to it is what
    // the Reader then reads.
    const QJsonObject& object_;
    // Several Readers may share this Error. Each guards only its own failed_ flag, so callers stop
    // at the first Reader that fails.
    Error& error_;
    QString prefix_;
    bool failed_ = false;
};

// Walks the camera fields in their listed order, reading each with the outer Reader or the
// recording group's. It then asks the mounting check and finally keeps the unknown keys. The
// tilt's requirement reads c.aim, and the sight check reads the fields set so far, so both depend
// on that order.
std::optional<Site::Camera> readCamera(const QJsonObject& object, const LevelSets::LevelSet& set,
                                       Error& error) {
    Reader outer(object, error);
    // The recording set-up is an object of its own, which may be left out;
    // looked at where its first field comes, so a fault names the camera.
    QJsonObject recording;
    // The group object is looked up once, at the first grouped field.
    bool recordingLooked = false;
    // Bound to `recording` while it is still empty; the group object assigned in the loop is what
    // it reads. With the group left out, every grouped field reads as missing: optional ones keep
    // their defaults and required ones fail as "recording.<key>".
    Reader inGroup(recording, error, "recording.");
    Site::Camera c;
    for (const Site::CameraField& f : Site::cameraFields()) {
        if (f.group && !recordingLooked) {
            recordingLooked = true;
            if (const auto group = outer.value(Site::RecordingGroup, false)) {
                if (group->isObject())
                    recording = group->toObject();
                else
                    outer.fail(Kind::WrongType, Site::RecordingGroup, QStringLiteral("object"));
            }
        }
        // Grouped fields are read and reported under the "recording." prefix.
        Reader& in = f.group ? inGroup : outer;
        // Checked after the group lookup, so a recording group that is not an object stops the
        // loop before any grouped field is read.
        if (outer.failed() || inGroup.failed()) break;
        switch (f.kind) {
        case Site::FieldKind::Text:
            // The length cap comes from the field's high bound. A missing optional text leaves the
            // camera's default.
            if (const auto text = in.text(f.key, int(f.bounds.high), !f.optional)) {
                c.*f.text = *text;
                // Only the camera's name gets the blank check below.
                if (f.field != Site::Field::Name) break;
                // The site window finds, lists and names its cameras by name.
                if (text->trimmed().isEmpty()) {
                    // A name of only spaces fails as OutOfRange with the text as its detail. The
                    // bound is set afterwards so the message reads as a blank name.
                    in.fail(Kind::OutOfRange, f.key, *text);
                    error.bound = Error::Bound::BlankName;
                } else {
                    // errorMessage adds this name to the camera's number for any later fault in
                    // this camera.
                    error.cameraName = *text; // from here on, faults name the camera
                }
            }
            break;
        case Site::FieldKind::List:
            // The key must be one of the field's list keys. An unknown format or resolution gets
            // its own kind; any other list fails UnknownChoice.
            if (const auto key = in.string(f.key, !f.optional)) {
                if (const auto index = f.listIndex(*key))
                    c.*f.index = *index;
                else if (f.field == Site::Field::Format)
                    in.fail(Kind::UnknownFormat, f.key, *key);
                else if (f.field == Site::Field::Resolution)
                    in.fail(Kind::UnknownResolution, f.key, *key);
                else {
                    in.fail(Kind::UnknownChoice, f.key, *key);
                    // Every valid key is gathered so the message can list them.
                    for (int i = 0; i < f.listSize(); ++i)
                        error.choices << f.listKey(i);
                }
            }
            break;
        case Site::FieldKind::Flag:
            if (const auto flag = in.boolean(f.key, !f.optional)) c.*f.flag = *flag;
            break;
        case Site::FieldKind::Number:
        case Site::FieldKind::Length: {
            // The tilt counts only when not aiming, so an aimed camera may leave it out.
            const bool required = f.field == Site::Field::Tilt ? !c.aim : !f.optional;
            if (const auto x = in.number(f.key, f.bounds.low, f.bounds.high, required))
                Site::setNumber(c, f, *x);
            // Runs once the target's ground distance has been read or left at its default. The
            // line of sight from the fields read so far must lie within the density window's
            // distances, and is reported under the LineOfSight bound.
            if (f.field == Site::Field::TargetGround && !in.failed()) {
                const double sight = Site::sightDistanceM(c);
                if (!(sight >= Density::MinDistanceM && sight <= Density::MaxDistanceM))
                    in.outOfRange(f.key, sight, Density::MinDistanceM, Density::MaxDistanceM,
                                  Error::Bound::LineOfSight);
            }
            break;
        }
        case Site::FieldKind::Range:
            // Always optional; a lens range left out stays unset.
            if (const auto range = in.value(f.key, false)) {
                // toArray of a non-array gives an empty array, so the size test below also catches
                // wrong types.
                const QJsonArray a = range->toArray();
                if (!range->isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble()) {
                    in.fail(Kind::WrongType, f.key, QStringLiteral("range"));
                } else {
                    // Each end is checked against the field's bounds; the start is checked first,
                    // so a bad start is the fault reported.
                    const auto from = in.within(f.key, a[0].toDouble(), f.bounds.low, f.bounds.high);
                    const auto to = in.within(f.key, a[1].toDouble(), f.bounds.low, f.bounds.high);
                    // The range's start beyond its end: the start is out of its range.
                    if (from && to && *from > *to) in.outOfRange(f.key, *from, f.bounds.low, *to);
                    // Set only when both ends passed and nothing failed.
                    if (from && to && !in.failed()) c.lensRangeMm = Lenses::Range{*from, *to};
                }
            }
            break;
        case Site::FieldKind::Level:
            // Resolved against the site's own set, so readSite must read the level set before the
            // cameras.
            if (const auto key = in.string(f.key, false)) {
                // Named as the site's own set names it.
                if (const auto level = LevelSets::levelIndex(set, *key))
                    c.requiredLevel = *level;
                else
                    in.fail(Kind::UnknownLevel, f.key, *key);
            }
            break;
        }
    }
    if (outer.failed() || inGroup.failed()) return std::nullopt;
    // Mounting faults name the plain camera key, without the recording prefix.
    Reader& in = outer;
    // The ranges above leave the mounting little to refuse; it is asked all
    // the same, so a file never holds what the density window would not take.
    switch (Mounting::check(Site::mountOf(c))) {
    case Mounting::Problem::None:
        break;
    case Mounting::Problem::CameraHeight:
    case Mounting::Problem::HeightTooLarge:
        in.fail(Kind::Mounting, "cameraHeightM");
        break;
    case Mounting::Problem::TargetHeight:
        in.fail(Kind::Mounting, "targetHeightM");
        break;
    case Mounting::Problem::Tilt:
        in.fail(Kind::Mounting, "tiltDeg");
        break;
    case Mounting::Problem::TargetTooClose:
        in.fail(Kind::Mounting, "targetGroundM");
        break;
    }
    if (in.failed()) return std::nullopt;
    // Keys a later version added, the recording's among them, are kept.
    c.extra = object;
    c.extra.remove(QLatin1String(Site::RecordingGroup));
    // Grouped known keys are removed from the copy of the group, all other known keys from the
    // camera's copy.
    for (const Site::CameraField& f : Site::cameraFields()) {
        if (f.group)
            recording.remove(QLatin1String(f.key));
        else
            c.extra.remove(QLatin1String(f.key));
    }
    // With no unknown keys left in the group, the camera's extra has no recording group at all.
    if (!recording.isEmpty()) c.extra.insert(QLatin1String(Site::RecordingGroup), recording);
    return c;
}

// "#rrggbb", as colours are written on the web.
std::optional<std::uint32_t> rgbOf(const QString& text) {
    // Exactly seven characters starting with '#'. The six that follow are parsed as hex, so
    // "#ff8000" gives 0xff8000.
    if (text.size() != 7 || text[0] != QLatin1Char('#')) return std::nullopt;
    bool ok = false;
    const uint rgb = text.mid(1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return rgb;
}

// A built-in set by its name, or a user's written out in full so the file stands alone.
std::optional<LevelSets::LevelSet> readLevelSet(const QJsonValue& value, Error& error) {
    // Every level set fault is filed under "levelSet". For a single level's fault, `value` carries
    // its 1-based number.
    auto fail = [&error](Kind kind, const QString& detail, double level = 0) {
        error.kind = kind;
        error.field = QStringLiteral("levelSet");
        error.detail = detail;
        error.value = level;
        return std::nullopt;
    };
    // A string names a built-in set; any other name fails UnknownLevelSet.
    if (value.isString()) {
        if (const LevelSets::LevelSet* set = LevelSets::findBuiltIn(value.toString())) return *set;
        return fail(Kind::UnknownLevelSet, value.toString());
    }
    if (!value.isObject()) return fail(Kind::WrongType, QStringLiteral("object"));
    const QJsonObject object = value.toObject();
    if (!object.value(QLatin1String("name")).isString() || !object.value(QLatin1String("levels")).isArray())
        return fail(Kind::WrongType, QStringLiteral("object"));
    LevelSets::LevelSet set;
    set.name = object.value(QLatin1String("name")).toString();
    const QJsonArray levels = object.value(QLatin1String("levels")).toArray();
    // The count is checked before any level is read, so an oversized array is not walked.
    if (levels.size() > LevelSets::MaxLevels) return fail(Kind::BadLevelSet, QStringLiteral("count"));
    for (const QJsonValue& entry : levels) {
        // A non-object gives an empty object here and is caught by the isObject test below. A
        // missing colour reads as an empty string, which rgbOf refuses.
        const QJsonObject level = entry.toObject();
        const QJsonValue name = level.value(QLatin1String("name"));
        const QJsonValue density = level.value(QLatin1String("pxPerMetre"));
        const auto colour = rgbOf(level.value(QLatin1String("colour")).toString());
        if (!entry.isObject() || !name.isString() || !density.isDouble() || !colour)
            return fail(Kind::WrongType, QStringLiteral("object"));
        set.levels.push_back({name.toString(), density.toDouble(), *colour});
    }
    // A built-in set written out in full is that set, its levels perhaps under their former names.
    if (const LevelSets::LevelSet* builtIn = LevelSets::builtInWrittenOut(LevelSets::sorted(set)))
        return *builtIn;
    // A user's set may not carry a built-in's name unless it is that set, as tested above.
    if (LevelSets::isBuiltIn(set.name)) return fail(Kind::BadLevelSet, QStringLiteral("name"));
    // The set's own check decides. fault->level counts from zero, hence the +1 for the message.
    if (const auto fault = LevelSets::check(set)) {
        using F = LevelSets::Fault::Kind;
        switch (fault->kind) {
        case F::SetName:
            return fail(Kind::BadLevelSet, QStringLiteral("name"));
        case F::NoLevels:
        case F::TooManyLevels:
            return fail(Kind::BadLevelSet, QStringLiteral("count"));
        case F::LevelName:
        case F::DuplicateName:
            return fail(Kind::BadLevelSet, QStringLiteral("levelName"), fault->level + 1);
        case F::Density:
        case F::DuplicateDensity:
            return fail(Kind::BadLevelSet, QStringLiteral("density"), fault->level + 1);
        }
    }
    // Stored sorted, the same order used in the built-in comparison above.
    return LevelSets::sorted(std::move(set));
}

// A built-in set is written by its name alone. Any other is written in full, its colour masked to
// 24 bits in lower-case hex, so 0xff8000 gives "#ff8000", which rgbOf reads back.
QJsonValue levelSetJson(const LevelSets::LevelSet& set) {
    if (LevelSets::isBuiltIn(set.name)) return set.name;
    QJsonArray levels;
    for (const LevelSets::Level& level : set.levels)
        levels.append(
            QJsonObject{{QStringLiteral("name"), level.name},
                        {QStringLiteral("pxPerMetre"), level.pxPerMetre},
                        {QStringLiteral("colour"), QString::asprintf("#%06x", level.rgb & 0xffffffu)}});
    return QJsonObject{{QStringLiteral("name"), set.name}, {QStringLiteral("levels"), levels}};
}

// Judged by extension alone, case-insensitive, so "Plan.PDF" counts.
bool isPdf(const QString& image) {
    return image.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// Two finite numbers [x, y], each within ±limit; the Reader names the fault.
std::optional<Site::PointM> readPoint(Reader& in, const char* key, const QJsonValue& value, double limit) {
    // toArray of a non-array is empty, so one size test covers both the type and the count.
    const QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble()) {
        in.fail(Kind::WrongType, key, QStringLiteral("point"));
        return std::nullopt;
    }
    // within does not stop after a fault, so y is still checked; fail and outOfRange keep the
    // first fault, the one on x.
    const auto x = in.within(key, a[0].toDouble(), -limit, limit);
    const auto y = in.within(key, a[1].toDouble(), -limit, limit);
    if (!x || !y) return std::nullopt;
    return Site::PointM{*x, *y};
}

// The image must be a non-empty path within MaxImagePathLength. Metres per pixel and the origin
// are required. Page and dpi are read only for a PDF and otherwise keep the Plan's defaults.
std::optional<Site::Plan> readPlan(const QJsonObject& object, Error& error) {
    Reader in(object, error, "plan.");
    Site::Plan plan;
    if (const auto image = in.string("image")) {
        // An empty path fails with the BlankPath bound and no detail.
        if (image->isEmpty()) {
            in.fail(Kind::OutOfRange, "image");
            error.bound = Error::Bound::BlankPath;
        } else if (image->size() > MaxImagePathLength) {
            in.outOfRange("image", double(image->size()), 0, MaxImagePathLength, Error::Bound::NameLength);
        }
        // Assigned even after a fault; the whole plan is dropped if anything failed.
        plan.image = *image;
    }
    if (const auto m = in.number("metresPerPixel", MinMetresPerPixel, MaxMetresPerPixel))
        plan.metresPerPixel = *m;
    if (const auto origin = in.value("originPx")) {
        if (const auto p = readPoint(in, "originPx", *origin, MaxOriginPx)) {
            plan.originXPx = p->x;
            plan.originYPx = p->y;
        }
    }
    // Decided from the image as read. A failed image leaves the path empty, so no PDF keys are
    // read.
    const bool pdf = isPdf(plan.image);
    if (pdf) {
        // Optional, but it must be a whole number from 1 to MaxPdfPage; 2.5 fails as WrongType
        // "integer".
        if (const auto v = in.value("page", false)) {
            const double page = v->toDouble();
            if (!v->isDouble() || page != std::trunc(page))
                in.fail(Kind::WrongType, "page", QStringLiteral("integer"));
            else if (in.within("page", page, 1, MaxPdfPage))
                plan.pdfPage = int(page);
        }
        if (const auto dpi = in.number("dpi", MinPdfDpi, MaxPdfDpi, false)) plan.pdfDpi = *dpi;
    }
    if (in.failed()) return std::nullopt;
    // For an image that is not a PDF, page and dpi stay in extra like any unknown key, and go back
    // out unchanged.
    plan.extra = pdf ? unknownKeys(object, PdfPlanKeys) : unknownKeys(object, PlanKeys);
    return plan;
}

// The recorder's disks; each key may be left out for its default.
std::optional<Recording::Recorder> readRecorder(const QJsonObject& object, Error& error) {
    // Every key is optional and falls back to the Recorder's default.
    Reader in(object, error, "recorder.");
    Recording::Recorder r;
    if (const auto tb = in.number("diskTb", Recording::DiskBounds.low, Recording::DiskBounds.high, false))
        r.diskTb = *tb;
    if (const auto raid = in.string("raid", false)) {
        if (const auto kind = Recording::raidOfKey(*raid))
            r.raid = *kind;
        else {
            // Fails with the key as written and lists every RAID key the message should offer.
            in.fail(Kind::UnknownChoice, "raid", *raid);
            for (int i = 0; i < Recording::RaidCount; ++i)
                error.choices << Recording::raidKey(static_cast<Recording::Raid>(i));
        }
    }
    if (const auto fill =
            in.number("maxFillPercent", Recording::FillBounds.low, Recording::FillBounds.high, false))
        r.maxFillPercent = *fill;
    if (in.failed()) return std::nullopt;
    return r;
}

// Where the window's plan looked: its centre within the plan's bounds, its
// zoom within the view's.
std::optional<Site::PlanView> readView(const QJsonObject& object, Error& error) {
    // All three keys are required; the centre within ±MaxPlanM, the zoom within the view's limits.
    Reader in(object, error, "view.");
    Site::PlanView view;
    if (const auto x = in.number("centreXM", -MaxPlanM, MaxPlanM)) view.centreXM = *x;
    if (const auto y = in.number("centreYM", -MaxPlanM, MaxPlanM)) view.centreYM = *y;
    if (const auto zoom = in.number("pxPerM", Site::PlanView::MinPxPerM, Site::PlanView::MaxPxPerM))
        view.pxPerM = *zoom;
    if (in.failed()) return std::nullopt;
    return view;
}

// The walls, their counts checked before any corner is read.
bool readWalls(const QJsonValue& value, std::vector<Site::Wall>& walls, Error& error) {
    // An empty object: this Reader is used only for fail, so faults are recorded and then only the
    // first is kept.
    const QJsonObject none;
    Reader in(none, error);
    if (!value.isArray()) return in.fail(Kind::WrongType, "walls", QStringLiteral("array")), false;
    const QJsonArray list = value.toArray();
    // Three limits are checked before any corner is read: the wall count, each wall's corner
    // count, and the total over all walls.
    if (list.size() > MaxWalls)
        return in.fail(Kind::TooManyWalls, "walls", QString::number(list.size())), false;
    qsizetype total = 0;
    for (qsizetype w = 0; w < list.size(); ++w) {
        // A wall that is not an array counts as zero corners here and is refused as WrongType in
        // the second pass.
        const qsizetype points = list[w].toArray().size();
        if (points > MaxWallPoints) {
            // Zero-based; errorMessage adds 1 when it names the wall.
            error.wall = int(w);
            return in.fail(Kind::WallTooLong, "walls", QString::number(points)), false;
        }
        total += points;
    }
    if (total > MaxAllWallPoints)
        return in.fail(Kind::TooManyWallPoints, "walls", QString::number(total)), false;
    walls.reserve(std::size_t(list.size()));
    for (qsizetype w = 0; w < list.size(); ++w) {
        // Set for every wall so any fault below names it. It is cleared only after all walls pass,
        // so a failing read leaves wall and point set for the message.
        error.wall = int(w);
        if (!list[w].isArray()) return in.fail(Kind::WrongType, "walls", QStringLiteral("array")), false;
        const QJsonArray corners = list[w].toArray();
        // A wall needs at least two corners.
        if (corners.size() < 2)
            return in.fail(Kind::WallTooShort, "walls", QString::number(corners.size())), false;
        Site::Wall wall;
        wall.reserve(std::size_t(corners.size()));
        for (qsizetype p = 0; p < corners.size(); ++p) {
            error.point = int(p);
            // Each coordinate must lie within ±PositionBounds.high.
            const auto point = readPoint(in, "walls", corners[p], Site::PositionBounds.high);
            if (!point) return false;
            wall.push_back(*point);
        }
        // Cleared so a fault on the next wall's shape does not name a corner.
        error.point.reset();
        walls.push_back(std::move(wall));
    }
    error.wall.reset();
    return true;
}

// The image as the file at `siteFilePath` names it: relative when it lies in
// that file's folder or below, else absolute.
QString imageAsWritten(const QString& image, const QString& siteFilePath) {
    // Returned as it is with no site path or an already relative image. With a site at
    // /a/site.json, "/a/plans/p.pdf" becomes "plans/p.pdf", while "/b/p.pdf" gives "../b/p.pdf"
    // and so stays absolute.
    if (siteFilePath.isEmpty() || QDir::isRelativePath(image)) return image;
    const QString absolute = QDir::cleanPath(image);
    const QString relative = QDir(QFileInfo(siteFilePath).absolutePath()).relativeFilePath(absolute);
    if (relative == QLatin1String("..") || relative.startsWith(QLatin1String("../")) ||
        QDir::isAbsolutePath(relative))
        return absolute;
    return relative;
}

QJsonArray pointJson(double x, double y) {
    return QJsonArray{x, y};
}

// Only kind, file and detail are set; camera, wall, point, field and bounds keep their defaults.
Error fileError(Kind kind, const QString& file, const QString& detail = {}) {
    Error e;
    e.kind = kind;
    e.file = file;
    e.detail = detail;
    return e;
}

} // namespace

ReadResult readSite(const QByteArray& bytes, const QString& file) {
    // Checked before parsing, so oversized input is never parsed.
    if (bytes.size() > MaxFileBytes) return fileError(Kind::TooLarge, file);
    QJsonParseError parse;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        Error e = fileError(Kind::NotJson, file, parse.errorString());
        // The line of the parse fault is one more than the newlines before its offset. A fault on
        // the third line has two newlines before it, giving 3.
        e.value = 1 + static_cast<double>(bytes.left(parse.offset).count('\n'));
        return e;
    }
    if (!json.isObject()) return fileError(Kind::NotSite, file);
    const QJsonObject root = json.object();
    // Any other format value means the JSON is some other kind of file, reported as NotSite rather
    // than as a field fault.
    if (root.value(QLatin1String("format")) != QLatin1String(Format)) return fileError(Kind::NotSite, file);

    // Unreadable serves as the starting kind. readLevelSet writes the kind only when it fails, so
    // a changed kind shows a fault.
    Error error = fileError(Kind::Unreadable, file);
    Reader in(root, error);
    // The version first: a later one may have changed anything else.
    if (const auto v = in.value("version")) {
        const double version = v->toDouble();
        if (!v->isDouble() || version != std::trunc(version))
            in.fail(Kind::WrongType, "version", "integer");
        else if (version > Version)
            in.fail(Kind::NewerVersion, "version", shortest(version));
        else
            in.within("version", version, 1, Version);
    }
    // The level set is read apart from the Reader, so nothing after a bad
    // version may be read: its fault would hide the version's.
    if (in.failed()) return error;
    Site::Document site;
    // The site's name is required; each detail below is optional and capped at MaxDetailLength.
    if (const auto name = in.name("name")) site.name = *name;
    for (const auto& [key, text] : DetailKeys)
        if (const auto value = in.text(key, MaxDetailLength, false)) site.details.*text = *value;
    if (const auto north = in.number("northDeg", Site::NorthBounds.low, Site::NorthBounds.high, false))
        site.details.northDeg = *north;
    // A site without the key keeps the Document's default set. The set is read before the cameras
    // because readCamera names levels from it.
    if (root.contains(QLatin1String("levelSet"))) {
        if (auto set = readLevelSet(root.value(QLatin1String("levelSet")), error))
            site.levelSet = std::move(*set);
        // Any kind other than the starting Unreadable ends the read here: either the set's own
        // fault or one the Reader set for an earlier key.
        if (error.kind != Kind::Unreadable) return error;
    }
    // The cameras are required, so past the check below the value is present and an array.
    const auto cameras = in.value("cameras");
    if (cameras && !cameras->isArray()) in.fail(Kind::WrongType, "cameras", QStringLiteral("array"));
    if (in.failed()) return error;
    const QJsonArray list = cameras->toArray();
    // The cap is checked before any camera is read.
    if (list.size() > MaxCameras) {
        in.fail(Kind::TooManyCameras, "cameras", QString::number(list.size()));
        return error;
    }
    site.cameras.reserve(static_cast<std::size_t>(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Both the index and the name are reset for each camera, so a fault names only the camera
        // it lies in.
        error.camera = static_cast<int>(i);
        error.cameraName.clear();
        // The kind is set directly; the field stays empty, so the place given is the camera number
        // alone.
        if (!list[i].isObject()) {
            error.kind = Kind::WrongType;
            error.detail = QStringLiteral("object");
            return error;
        }
        auto camera = readCamera(list[i].toObject(), site.levelSet, error);
        if (!camera) return error;
        site.cameras.push_back(std::move(*camera));
    }
    // Cleared so a fault in the plan, walls, view or recorder does not name the last camera.
    error.camera.reset();
    // Optional; once present it must be an object, and a failed plan ends the read.
    if (root.contains(QLatin1String("plan"))) {
        const QJsonValue plan = root.value(QLatin1String("plan"));
        if (!plan.isObject()) {
            in.fail(Kind::WrongType, "plan", QStringLiteral("object"));
            return error;
        }
        site.floor().plan = readPlan(plan.toObject(), error);
        if (!site.floor().plan) return error;
    }
    // Optional; readWalls has already set the fault and its place when it returns false.
    if (root.contains(QLatin1String("walls")) &&
        !readWalls(root.value(QLatin1String("walls")), site.floor().walls, error))
        return error;
    if (root.contains(QLatin1String("view"))) {
        const QJsonValue view = root.value(QLatin1String("view"));
        if (!view.isObject()) {
            in.fail(Kind::WrongType, "view", QStringLiteral("object"));
            return error;
        }
        site.view = readView(view.toObject(), error);
        if (!site.view) return error;
    }
    if (root.contains(QLatin1String("recorder"))) {
        const QJsonValue recorder = root.value(QLatin1String("recorder"));
        if (!recorder.isObject()) {
            in.fail(Kind::WrongType, "recorder", QStringLiteral("object"));
            return error;
        }
        const auto read = readRecorder(recorder.toObject(), error);
        if (!read) return error;
        site.recorder = *read;
    }
    // Every key this version does not know is kept for siteJson to write back.
    site.extra = unknownKeys(root, SiteKeys);
    return site;
}

ReadResult loadSite(const QString& path) {
    QFile file(path);
    const QFileInfo info(path);
    // A path that names a folder is refused before opening.
    if (info.exists() && !info.isFile())
        return fileError(Kind::Unreadable, path, QStringLiteral("not a file"));
    // A missing file reports a size of 0 here, so it passes this check and fails at open with the
    // system's message.
    if (info.size() > MaxFileBytes) return fileError(Kind::TooLarge, path);
    if (!file.open(QIODevice::ReadOnly)) return fileError(Kind::Unreadable, path, file.errorString());
    // A file that grows while read is still refused past the limit.
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) return fileError(Kind::Unreadable, path, file.errorString());
    ReadResult read = readSite(bytes, path);
    // Absolute from here on, so that a save elsewhere still finds the drawing.
    if (auto* site = std::get_if<Site::Document>(&read); site && site->floor().plan)
        site->floor().plan->image = Site::planImagePath(*site->floor().plan, path);
    return read;
}

// Each object starts from its kept unknown keys. Every known key is first removed and then written
// or left out, so a known key with no value never keeps a stale copy from extra.
QByteArray siteJson(const Site::Document& site, const QString& siteFilePath) {
    // Known keys win over unknown ones of the same name, which a reader
    // would not have kept anyway.
    QJsonArray cameras;
    // A set-up left at its defaults is left out, so a site that never set
    // one writes the same file as before recording was known.
    const Site::Camera defaults;
    for (const Site::Camera& c : site.cameras) {
        QJsonObject outer = c.extra;
        // The group starts from its kept unknown keys, which survive even when the set-up is at
        // its defaults.
        QJsonObject recording = outer.value(QLatin1String(Site::RecordingGroup)).toObject();
        // The whole set-up is compared at once, so changing any single recording field writes
        // every grouped field.
        const bool recordingSet = Site::recordingOf(c) != Site::recordingOf(defaults);
        for (const Site::CameraField& f : Site::cameraFields()) {
            QJsonObject& o = f.group ? recording : outer;
            const QLatin1String key(f.key);
            o.remove(key);
            // With the set-up at its defaults, grouped known keys are removed and not written;
            // only unknown group keys remain.
            if (f.group && !recordingSet) continue;
            switch (f.kind) {
            case Site::FieldKind::Text:
                // An optional text left empty is left out.
                if (!f.optional || !(c.*f.text).isEmpty()) o.insert(key, c.*f.text);
                break;
            case Site::FieldKind::List:
                o.insert(key, f.listKey(c.*f.index));
                break;
            case Site::FieldKind::Flag:
                o.insert(key, c.*f.flag);
                break;
            case Site::FieldKind::Number:
            case Site::FieldKind::Length:
                // Aimed, the tilt does not count; one a reader would refuse is left out.
                if (f.field == Site::Field::Tilt && c.aim &&
                    !(c.tiltDeg >= f.bounds.low && c.tiltDeg <= f.bounds.high))
                    break;
                // An optional number left empty is left out.
                if (const auto x = Site::numberOf(c, f)) o.insert(key, *x);
                break;
            case Site::FieldKind::Range:
                if (c.lensRangeMm) o.insert(key, QJsonArray{c.lensRangeMm->fromMm, c.lensRangeMm->toMm});
                break;
            case Site::FieldKind::Level:
                // Written by the level's name, which readCamera resolves against this same set. An
                // index past the set's end writes no level.
                if (c.requiredLevel && *c.requiredLevel < static_cast<int>(site.levelSet.levels.size()))
                    o.insert(key, site.levelSet.levels[static_cast<std::size_t>(*c.requiredLevel)].name);
                break;
            }
        }
        // A group left empty is dropped, so a camera at default recording writes no group key.
        if (recording.isEmpty())
            outer.remove(QLatin1String(Site::RecordingGroup));
        else
            outer.insert(QLatin1String(Site::RecordingGroup), recording);
        cameras.append(outer);
    }
    QJsonObject root = site.extra;
    root.insert(QLatin1String("format"), QLatin1String(Format));
    // Always the current version, whatever version the file was read from.
    root.insert(QLatin1String("version"), Version);
    root.insert(QLatin1String("name"), site.name);
    // Details at their defaults are left out, so a site without them writes
    // the same file as before they were known.
    for (const auto& [key, text] : DetailKeys) {
        if ((site.details.*text).isEmpty())
            root.remove(QLatin1String(key));
        else
            root.insert(QLatin1String(key), site.details.*text);
    }
    // One a reader would refuse is left out too: the file still opens, north up.
    const double north = site.details.northDeg;
    // Both the default and an out-of-range north are left out, and readSite then falls back to the
    // default.
    if (north == Site::Details{}.northDeg ||
        !(north >= Site::NorthBounds.low && north <= Site::NorthBounds.high))
        root.remove(QLatin1String("northDeg"));
    else
        root.insert(QLatin1String("northDeg"), north);
    // readRecorder fills every missing key with its default, so a default recorder can be left out
    // and still reads back equal.
    if (site.recorder == Recording::Recorder{})
        root.remove(QLatin1String("recorder"));
    else
        root.insert(QLatin1String("recorder"),
                    QJsonObject{{QStringLiteral("diskTb"), site.recorder.diskTb},
                                {QStringLiteral("raid"), Recording::raidKey(site.recorder.raid)},
                                {QStringLiteral("maxFillPercent"), site.recorder.maxFillPercent}});
    // Written before the cameras in key order is not implied: QJsonObject sorts keys, so only
    // presence matters.
    root.insert(QLatin1String("levelSet"), levelSetJson(site.levelSet));
    root.insert(QLatin1String("cameras"), cameras);
    if (site.floor().plan) {
        const Site::Plan& plan = *site.floor().plan;
        QJsonObject o = plan.extra;
        // The stored absolute path is written relative to the destination when it lies in or below
        // that file's folder.
        o.insert(QLatin1String("image"), imageAsWritten(plan.image, siteFilePath));
        o.insert(QLatin1String("metresPerPixel"), plan.metresPerPixel);
        o.insert(QLatin1String("originPx"), pointJson(plan.originXPx, plan.originYPx));
        // Page and dpi are written only for a PDF, matching the keys readPlan takes.
        if (isPdf(plan.image)) {
            o.insert(QLatin1String("page"), plan.pdfPage);
            o.insert(QLatin1String("dpi"), plan.pdfDpi);
        }
        root.insert(QLatin1String("plan"), o);
    } else {
        root.remove(QLatin1String("plan"));
    }
    // Walls left empty remove the key, so no empty array is written.
    if (!site.floor().walls.empty()) {
        QJsonArray walls;
        for (const Site::Wall& wall : site.floor().walls) {
            QJsonArray corners;
            for (const Site::PointM& p : wall)
                corners.append(pointJson(p.x, p.y));
            walls.append(corners);
        }
        root.insert(QLatin1String("walls"), walls);
    } else {
        root.remove(QLatin1String("walls"));
    }
    // A view a reader would refuse is left out: the file opens, fitted.
    const auto within = [](double x, double low, double high) { return x >= low && x <= high; };
    // The same limits readView checks; a view outside them, or none, removes the key.
    if (const auto& view = site.view;
        view && within(view->centreXM, -MaxPlanM, MaxPlanM) && within(view->centreYM, -MaxPlanM, MaxPlanM) &&
        within(view->pxPerM, Site::PlanView::MinPxPerM, Site::PlanView::MaxPxPerM))
        root.insert(QLatin1String("view"), QJsonObject{{QLatin1String("centreXM"), view->centreXM},
                                                       {QLatin1String("centreYM"), view->centreYM},
                                                       {QLatin1String("pxPerM"), view->pxPerM}});
    else
        root.remove(QLatin1String("view"));
    // Indented output; the bytes are what saveBytes writes.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
// short write leaves any existing file as it was.
std::optional<Error> saveBytes(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fileError(Kind::Unwritable, path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fileError(Kind::Unwritable, path, file.errorString());
    return std::nullopt;
}

std::optional<Error> saveSite(const Site::Document& site, const QString& path) {
    // The path serves twice: as the destination and as the folder the plan image is made relative
    // to.
    return saveBytes(siteJson(site, path), path);
}

// Builds the place first: the file, then the 1-based camera number with its name when known, the
// wall, the corner and the field. The kind then picks the fault's text, and both are joined by the
// At text.
QString errorMessage(const Error& e, Language language) {
    const auto text = [language](SiteMessage m) { return SiteMessageText(m, language); };
    QString place = e.file;
    if (e.camera) {
        const QString number = QString::number(*e.camera + 1);
        place += QStringLiteral(", ") + (e.cameraName.isEmpty()
                                             ? text(SiteMessage::Camera).arg(number)
                                             : text(SiteMessage::CameraNamed).arg(number, e.cameraName));
    }
    if (e.wall) place += QStringLiteral(", ") + text(SiteMessage::Wall).arg(*e.wall + 1);
    if (e.point) place += QStringLiteral(", ") + text(SiteMessage::Point).arg(*e.point + 1);
    if (!e.field.isEmpty()) place += QStringLiteral(", ") + text(SiteMessage::Field).arg(e.field);

    QString fault;
    switch (e.kind) {
    case Kind::Unreadable:
        fault = text(SiteMessage::Unreadable).arg(e.detail);
        break;
    case Kind::TooLarge:
        // The limit is shown in whole mebibytes, rounded down by integer division.
        fault = text(SiteMessage::TooLarge).arg(MaxFileBytes / (1024 * 1024));
        break;
    case Kind::NotJson:
        // The parser's own text and the line number readSite worked out from the offset.
        fault = text(SiteMessage::NotJson).arg(e.detail, shortest(e.value));
        break;
    case Kind::NotSite:
        fault = text(SiteMessage::NotSite);
        break;
    case Kind::NewerVersion:
        fault = text(SiteMessage::NewerVersion).arg(e.detail, QString::number(Version));
        break;
    case Kind::TooManyCameras:
        fault = text(SiteMessage::TooManyCameras).arg(e.detail, QString::number(MaxCameras));
        break;
    case Kind::MissingField:
        fault = text(SiteMessage::MissingField);
        break;
    case Kind::WrongType: {
        // Maps the type words the readers put in detail to localized names; any other detail is
        // shown as written.
        static const std::pair<const char*, SiteMessage> Types[] = {
            {"number", SiteMessage::TypeNumber}, {"integer", SiteMessage::TypeInteger},
            {"string", SiteMessage::TypeString}, {"boolean", SiteMessage::TypeBoolean},
            {"array", SiteMessage::TypeArray},   {"object", SiteMessage::TypeObject},
            {"range", SiteMessage::TypeRange},   {"point", SiteMessage::TypePoint}};
        QString wanted = e.detail;
        for (const auto& [key, message] : Types)
            if (e.detail == QLatin1String(key)) wanted = text(message);
        fault = text(SiteMessage::WrongType).arg(wanted);
        break;
    }
    case Kind::UnknownResolution:
        fault = text(SiteMessage::UnknownResolution).arg(e.detail);
        break;
    case Kind::UnknownFormat:
        fault = text(SiteMessage::UnknownFormat).arg(e.detail);
        break;
    case Kind::UnknownLevel:
        fault = text(SiteMessage::UnknownLevel).arg(e.detail);
        break;
    case Kind::UnknownChoice: {
        QStringList quoted;
        for (const QString& choice : e.choices)
            quoted << QLatin1Char('"') + choice + QLatin1Char('"');
        fault = text(SiteMessage::UnknownChoice).arg(e.detail, quoted.join(QStringLiteral(", ")));
        break;
    }
    case Kind::UnknownLevelSet:
        fault = text(SiteMessage::UnknownLevelSet).arg(e.detail);
        break;
    case Kind::BadLevelSet:
        // The detail word picks the text; for a level's name or density, value carries the 1-based
        // level number.
        if (e.detail == QLatin1String("name"))
            fault = text(SiteMessage::LevelSetName);
        else if (e.detail == QLatin1String("count"))
            fault = text(SiteMessage::LevelSetLevelCount).arg(LevelSets::MaxLevels);
        else
            fault = text(e.detail == QLatin1String("density") ? SiteMessage::LevelSetDensity
                                                              : SiteMessage::LevelSetLevelName)
                        .arg(shortest(e.value));
        break;
    case Kind::NotFinite:
        fault = text(SiteMessage::NotFinite);
        break;
    case Kind::OutOfRange:
        // The bound, set alongside the OutOfRange kind, decides which numbers the message shows.
        switch (e.bound) {
        case Error::Bound::Value:
            fault = text(SiteMessage::OutOfRange).arg(shortest(e.value), shortest(e.low), shortest(e.high));
            break;
        case Error::Bound::LineOfSight:
            fault =
                text(SiteMessage::SightOutOfRange).arg(shortest(e.value), shortest(e.low), shortest(e.high));
            break;
        case Error::Bound::BlankName:
            fault = text(SiteMessage::NameBlank);
            break;
        case Error::Bound::NameLength:
            fault = text(SiteMessage::NameTooLong).arg(shortest(e.value), shortest(e.high));
            break;
        case Error::Bound::BlankPath:
            fault = text(SiteMessage::PathBlank);
            break;
        }
        break;
    case Kind::Mounting:
        fault = text(SiteMessage::Mounting);
        break;
    case Kind::TooManyWalls:
        fault = text(SiteMessage::TooManyWalls).arg(e.detail, QString::number(MaxWalls));
        break;
    case Kind::WallTooLong:
        fault = text(SiteMessage::WallTooLong).arg(e.detail, QString::number(MaxWallPoints));
        break;
    case Kind::TooManyWallPoints:
        fault = text(SiteMessage::TooManyWallPoints).arg(e.detail, QString::number(MaxAllWallPoints));
        break;
    case Kind::WallTooShort:
        fault = text(SiteMessage::WallTooShort).arg(e.detail);
        break;
    case Kind::Unwritable:
        fault = text(SiteMessage::Unwritable).arg(e.detail);
        break;
    }
    return text(SiteMessage::At).arg(place, fault);
}

} // namespace SiteFile

namespace Site {

// An empty image stays empty and an absolute one is only cleaned. A relative one is resolved
// against the site file's folder, or the current folder when the site has no file yet, so
// "plans/p.pdf" beside /a/site.json gives "/a/plans/p.pdf".
QString planImagePath(const Plan& plan, const QString& siteFilePath) {
    if (plan.image.isEmpty()) return {};
    if (QDir::isAbsolutePath(plan.image)) return QDir::cleanPath(plan.image);
    const QString folder =
        siteFilePath.isEmpty() ? QDir::currentPath() : QFileInfo(siteFilePath).absolutePath();
    return QDir::cleanPath(QDir(folder).absoluteFilePath(plan.image));
}

} // namespace Site
