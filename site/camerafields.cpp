/*
 * Builds, on first use, one table of every camera input and reads and writes a camera's values
 * through it. Each row holds a pointer to the Camera member for its kind, plus function pointers
 * that present Density's resolutions and formats and Recording's codecs and scenes as indexed
 * lists with keys and display text. fieldValue and withFieldValue go through a row to turn a value
 * into a QVariant for an editor and back; withFieldValue edits a copy and rejects the edit when
 * the conversion fails. invalidField walks the rows in table order and returns the first that
 * breaks its bounds, then checks the line of sight and the mounting as a whole.
 */
#include "site/camerafields.h"

#include <array>
#include <cmath>

namespace Site {

namespace {

int resolutionCount() {
    return static_cast<int>(Density::Resolutions.size());
}
// The list adapters index their arrays directly, so i must lie in [0, count), which invalidField
// checks against listSize.
QString resolutionKeyAt(int i) {
    return Density::resolutionKey(Density::Resolutions[static_cast<std::size_t>(i)]);
}
// The language is ignored: the text is the pixel size, formatted as "width × height".
QString resolutionTextAt(int i, Language) {
    const auto& r = Density::Resolutions[static_cast<std::size_t>(i)];
    return QStringLiteral("%1 × %2").arg(r.width).arg(r.height);
}
int formatCount() {
    return static_cast<int>(Density::Formats.size());
}
QString formatKeyAt(int i) {
    return Density::formatKey(Density::Formats[static_cast<std::size_t>(i)]);
}
QString formatTextAt(int i, Language) {
    return QString::fromUtf8(Density::Formats[static_cast<std::size_t>(i)].name);
}

int codecCount() {
    return Recording::CodecCount;
}
// A codec's index is its enum value cast to int, and codecOfKey below maps it back the same way.
QString codecKeyAt(int i) {
    return Recording::codecKey(static_cast<Recording::Codec>(i));
}
std::optional<int> codecOfKey(const QString& key) {
    const auto codec = Recording::codecOfKey(key);
    return codec ? std::optional<int>(static_cast<int>(*codec)) : std::nullopt;
}
// A codec is shown by its key in every language.
QString codecTextAt(int i, Language) {
    return codecKeyAt(i);
}
int sceneCount() {
    return Recording::SceneCount;
}
QString sceneKeyAt(int i) {
    return Recording::sceneKey(static_cast<Recording::Scene>(i));
}
std::optional<int> sceneOfKey(const QString& key) {
    const auto scene = Recording::sceneOfKey(key);
    return scene ? std::optional<int>(static_cast<int>(*scene)) : std::nullopt;
}
QString sceneTextAt(int i, Language language) {
    // Maps a scene index to its caption, in the enum's order; its length is tied to SceneCount,
    // and i must stay below it.
    constexpr SiteCaption Scenes[Recording::SceneCount] = {
        SiteCaption::SceneSimple, SiteCaption::SceneTypical, SiteCaption::SceneComplex};
    return SiteCaptionText(Scenes[i], language);
}

using K = FieldKind;
using C = SiteCaption;

CameraField text(Field f, const char* key, C caption, int maxChars, bool optional, QString Camera::*member,
                 const char* csvKey) {
    // bounds.high carries the length limit, which invalidField compares with the text's size.
    CameraField row{f, key, caption, K::Text, {0, double(maxChars)}, "", optional, csvKey};
    row.text = member;
    return row;
}
// With csvKey left null, the input has no CSV column of its own; tilt relies on this.
CameraField number(Field f, const char* key, C caption, K kind, Bounds bounds, const char* pattern,
                   double Camera::*member, const char* csvKey = nullptr, bool optional = false) {
    CameraField row{f, key, caption, kind, bounds, pattern, optional, csvKey};
    row.number = member;
    return row;
}
CameraField optionalNumber(Field f, const char* key, C caption, Bounds bounds, const char* pattern,
                           std::optional<double> Camera::*member, const char* csvKey) {
    CameraField row{f, key, caption, K::Number, bounds, pattern, true, csvKey};
    row.optionalNumber = member;
    return row;
}
CameraField list(Field f, const char* key, C caption, int Camera::*member, int (*size)(),
                 QString (*keyAt)(int), std::optional<int> (*indexOf)(const QString&),
                 QString (*textAt)(int, Language), const char* csvKey, bool optional = false) {
    // The bounds go unused here; invalidField checks a list's index against listSize instead.
    CameraField row{f, key, caption, K::List, {0, 0}, "", optional, csvKey};
    row.index = member;
    row.listSize = size;
    row.listKey = keyAt;
    row.listIndex = indexOf;
    row.listText = textAt;
    return row;
}

// A field of the recording set-up: optional, its default the camera's own.
CameraField recording(CameraField row) {
    // Every recording input may be left out, and it is read from and written to the "recording"
    // object inside the camera's entry.
    row.optional = true;
    row.group = RecordingGroup;
    return row;
}

// In the order a file is checked and the schedule shows them.
const std::array<CameraField, InputCount>& table() {
    // Built once, the first time it is needed; the row order is the order in which invalidField
    // reports faults.
    static const std::array<CameraField, InputCount> rows = [] {
        // Flags are built by hand because no helper takes a bool member; aim is required and has
        // no CSV key, while the smart-codec flag is optional.
        CameraField aim{Field::Aim, "aim", C::ColAim, K::Flag, {0, 1}, "", false};
        aim.flag = &Camera::aim;
        CameraField smart{Field::SmartCodec, "smartCodec", C::ColSmartCodec, K::Flag, {0, 1}, "", true,
                          "smart_codec"};
        smart.flag = &Camera::smartCodec;
        return std::array<CameraField, InputCount>{
            text(Field::Name, "name", C::ColName, MaxNameChars, false, &Camera::name, "name"),
            list(Field::Resolution, "resolution", C::ColResolution, &Camera::resolution, resolutionCount,
                 resolutionKeyAt, Density::resolutionOfKey, resolutionTextAt, "resolution"),
            list(Field::Format, "format", C::ColFormat, &Camera::format, formatCount, formatKeyAt,
                 Density::formatOfKey, formatTextAt, "format"),
            number(Field::Focal, "focalMm", C::ColFocal, K::Number, FocalBounds, "##0.00", &Camera::focalMm,
                   "focal_mm"),
            CameraField{Field::LensRange, "lensRangeMm", C::ColLensRange, K::Range, FocalBounds, "##0.00",
                        true},
            number(Field::CameraHeight, "cameraHeightM", C::ColCameraHeight, K::Length, HeightBounds,
                   "##0.00", &Camera::cameraHeightM, "camera_height_m"),
            number(Field::TargetHeight, "targetHeightM", C::ColTargetHeight, K::Length, HeightBounds,
                   "##0.00", &Camera::targetHeightM, "target_height_m"),
            aim,
            // Counts only when the camera does not aim, and may then be left out.
            number(Field::Tilt, "tiltDeg", C::ColTilt, K::Number, TiltBounds, "##0.0", &Camera::tiltDeg,
                   nullptr, true),
            number(Field::TargetGround, "targetGroundM", C::ColTargetGround, K::Length, GroundBounds,
                   "##0.00", &Camera::targetGroundM, "target_ground_m"),
            number(Field::Pan, "panDeg", C::ColPan, K::Number, PanBounds, "##0.0", &Camera::panDeg,
                   "pan_deg"),
            number(Field::X, "xM", C::ColX, K::Length, PositionBounds, "##0.00", &Camera::xM, "x_m"),
            number(Field::Y, "yM", C::ColY, K::Length, PositionBounds, "##0.00", &Camera::yM, "y_m"),
            CameraField{Field::RequiredLevel,
                        "requiredLevel",
                        C::ColRequired,
                        K::Level,
                        {0, 0},
                        "",
                        true,
                        "required_level"},
            text(Field::Notes, "notes", C::ColNotes, MaxNotesChars, true, &Camera::notes, "notes"),
            // The maker's angle, for a lens wider than its focal length says; empty: none.
            optionalNumber(Field::DataSheetHfov, "hfovDeg", C::ColDataSheetHfov, HfovBounds, "##0.0",
                           &Camera::hfovDeg, "datasheet_hfov_deg"),
            // How it is recorded, and what the estimates of what it sends and keeps take.
            recording(number(Field::Fps, "fps", C::ColFps, K::Number,
                             {Recording::FpsBounds.low, Recording::FpsBounds.high}, "#0.##", &Camera::fps,
                             "fps")),
            recording(list(Field::Codec, "codec", C::ColCodec, &Camera::codec, codecCount, codecKeyAt,
                           codecOfKey, codecTextAt, "codec")),
            recording(smart),
            recording(list(Field::Scene, "scene", C::ColScene, &Camera::scene, sceneCount, sceneKeyAt,
                           sceneOfKey, sceneTextAt, "scene")),
            recording(number(Field::HoursPerDay, "hoursPerDay", C::ColHoursPerDay, K::Number,
                             {Recording::HoursBounds.low, Recording::HoursBounds.high}, "#0.##",
                             &Camera::hoursPerDay, "hours_per_day")),
            recording(number(Field::RecordedPercent, "recordedPercent", C::ColRecordedPercent, K::Number,
                             {Recording::RecordedBounds.low, Recording::RecordedBounds.high}, "##0.#",
                             &Camera::recordedPercent, "recorded_pct")),
            recording(number(Field::RetentionDays, "retentionDays", C::ColRetentionDays, K::Number,
                             {Recording::RetentionBounds.low, Recording::RetentionBounds.high}, "###0.#",
                             &Camera::retentionDays, "retention_days")),
            recording(optionalNumber(Field::MeasuredMbps, "measuredMbps", C::ColMeasuredMbps,
                                     {Recording::MeasuredBounds.low, Recording::MeasuredBounds.high},
                                     "###0.00", &Camera::measuredMbps, "measured_mbps")),
#ifdef PELLORA_TEST_FIELD
            text(Field::TestExtra, "testExtra", C::ColNotes, 100, true, &Camera::testExtra, "test_extra"),
#endif
        };
    }();
    return rows;
}

} // namespace

std::span<const CameraField> cameraFields() {
    return table();
}

// A field with no row falls back to the first row, the name.
const CameraField& cameraField(Field field) {
    for (const CameraField& f : table())
        if (f.field == field) return f;
    return table().front();
}

const char* fieldKey(Field field) {
    return cameraField(field).key;
}

// The optional member is tried before the plain one; a row of any other kind gives none.
std::optional<double> numberOf(const Camera& c, const CameraField& f) {
    if (f.optionalNumber) return c.*f.optionalNumber;
    if (f.number) return c.*f.number;
    return std::nullopt;
}

// On a plain number, none leaves the stored value as it was; only an optional member can be
// emptied.
void setNumber(Camera& c, const CameraField& f, std::optional<double> value) {
    if (f.optionalNumber)
        c.*f.optionalNumber = value;
    else if (f.number && value)
        c.*f.number = *value;
}

QVariant fieldValue(const Camera& c, Field field) {
    const CameraField& f = cameraField(field);
    switch (f.kind) {
    case FieldKind::Text:
        return c.*f.text;
    case FieldKind::List:
        return c.*f.index;
    case FieldKind::Flag:
        return c.*f.flag;
    case FieldKind::Number:
    case FieldKind::Length: {
        const auto x = numberOf(c, f);
        return x ? QVariant(*x) : QVariant();
    }
    case FieldKind::Range:
        if (!c.lensRangeMm) return QVariant();
        // The range goes out as [fromMm, toMm].
        return QVariantList{c.lensRangeMm->fromMm, c.lensRangeMm->toMm};
    case FieldKind::Level:
        // -1 stands for no level, and withFieldValue reads any negative index back as none.
        return c.requiredLevel ? *c.requiredLevel : -1;
    }
    return {};
}

std::optional<Camera> withFieldValue(const Camera& before, Field field, const QVariant& value) {
    const CameraField& f = cameraField(field);
    Camera c = before;
    bool ok = true;
    switch (f.kind) {
    case FieldKind::Text:
        // A required text is stored trimmed, while an optional one, such as the notes, keeps its
        // spaces.
        c.*f.text = f.optional ? value.toString() : value.toString().trimmed();
        break;
    case FieldKind::List:
        c.*f.index = value.toInt(&ok);
        break;
    case FieldKind::Flag:
        // An int counts as set only when it equals Qt::Checked (2), so an int of 1 reads as
        // unchecked.
        c.*f.flag = value.typeId() == QMetaType::Bool ? value.toBool() : value.toInt() == Qt::Checked;
        break;
    case FieldKind::Number:
    case FieldKind::Length:
        // An optional number emptied is none.
        if (f.optionalNumber && (!value.isValid() || value.toString().trimmed().isEmpty()))
            setNumber(c, f, std::nullopt);
        else
            setNumber(c, f, value.toDouble(&ok));
        break;
    case FieldKind::Range: {
        const QVariantList range = value.toList();
        // Any list that does not hold exactly two entries clears the lens range.
        if (range.size() == 2)
            c.lensRangeMm = Lenses::Range{range[0].toDouble(), range[1].toDouble()};
        else
            c.lensRangeMm.reset();
        break;
    }
    case FieldKind::Level: {
        const int level = value.toInt(&ok);
        // A negative index clears the required level; text that is not a number fails toInt and
        // rejects the edit.
        if (level >= 0)
            c.requiredLevel = level;
        else
            c.requiredLevel.reset();
        break;
    }
    }
    if (!ok) return std::nullopt;
    return c;
}

std::optional<Field> invalidField(const Camera& c, const LevelSets::LevelSet& set) {
    // The bounds are inclusive, and a NaN or infinite value is never within them.
    auto within = [](double value, Bounds b) {
        return std::isfinite(value) && value >= b.low && value <= b.high;
    };
    for (const CameraField& f : table()) {
        switch (f.kind) {
        case FieldKind::Text: {
            const QString& t = c.*f.text;
            // With MaxNotesChars at 2000, notes of 2001 characters fail here; a required name made
            // only of spaces fails as well.
            if (t.size() > f.bounds.high || (!f.optional && t.trimmed().isEmpty())) return f.field;
            break;
        }
        case FieldKind::List:
            // Out of range when the index is negative or at least listSize, e.g. index 3 in a list
            // of 3.
            if (c.*f.index < 0 || c.*f.index >= f.listSize()) return f.field;
            break;
        case FieldKind::Flag:
            break;
        case FieldKind::Number:
        case FieldKind::Length: {
            // An aimed camera's typed tilt does not count.
            if (f.field == Field::Tilt && c.aim) break;
            const auto x = numberOf(c, f);
            // An optional number left empty breaks nothing.
            if (!x && f.optionalNumber) break;
            // A missing value becomes NaN here, which within always rejects.
            if (!within(x.value_or(std::nan("")), f.bounds)) return f.field;
            break;
        }
        case FieldKind::Range:
            // Equal ends pass, so a fixed lens may give the same value for both.
            if (c.lensRangeMm &&
                (!within(c.lensRangeMm->fromMm, f.bounds) || !within(c.lensRangeMm->toMm, f.bounds) ||
                 c.lensRangeMm->fromMm > c.lensRangeMm->toMm))
                return f.field;
            break;
        case FieldKind::Level:
            // The index is checked against the set passed in, so a level that was valid can fail
            // once a set with fewer levels is chosen.
            if (c.requiredLevel &&
                (*c.requiredLevel < 0 || *c.requiredLevel >= static_cast<int>(set.levels.size())))
                return f.field;
            break;
        }
    }
    // The line of sight is what the density window holds to its range.
    const double sight = sightDistanceM(c);
    // A sight line outside the density window's range is blamed on the target's ground distance.
    if (sight < Density::MinDistanceM || sight > Density::MaxDistanceM) return Field::TargetGround;
    // A camera whose mounting check finds a problem is also reported against the target's ground
    // distance.
    if (Mounting::check(mountOf(c)) != Mounting::Problem::None) return Field::TargetGround;
    return std::nullopt;
}

} // namespace Site
