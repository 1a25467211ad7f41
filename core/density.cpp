/*
 * Works out how many pixels a camera puts on each metre across its view, from its pixel count,
 * sensor width, focal length and distance, using the similar-triangle relation of a simple lens.
 * Sensor sizes come from a format's diagonal and aspect. The density is then held against the
 * levels of the LevelSets en2015 set. calculate gathers, for one camera and distance, the field
 * width, the density, the highest level met, and for each level the farthest distance and the
 * focal length that would meet it. Resolutions and formats have text keys to find them by, and
 * typed focal lengths and distances are parsed and range-checked here.
 */
#include "core/density.h"

#include "core/levelset.h"

#include <cmath>
#include <numbers>
#include <QLocale>

namespace Density {

namespace {

// Relative slack for rounding noise when a density is held against a level.
constexpr double LevelTolerance = 1e-9;

} // namespace

// 1920 by 1080 gives "1920x1080"; resolutionOfKey looks a key up by this same text.
QString resolutionKey(const Resolution& r) {
    return QStringLiteral("%1x%2").arg(r.width).arg(r.height);
}

// formatOfKey compares against this same shortened name.
QString formatKey(const SensorFormat& f) {
    QString name = QLatin1String(f.name);
    name.chop(1); // the inch sign
    return name;
}

// A linear search giving the index of the first match; an unknown key gives nullopt.
std::optional<int> resolutionOfKey(const QString& key) {
    for (std::size_t i = 0; i < Resolutions.size(); ++i)
        if (key == resolutionKey(Resolutions[i])) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> formatOfKey(const QString& key) {
    for (std::size_t i = 0; i < Formats.size(); ++i)
        if (key == formatKey(Formats[i])) return static_cast<int>(i);
    return std::nullopt;
}

// 1920 by 1080 gives 2.0736.
double megapixels(const Resolution& resolution) {
    return static_cast<double>(resolution.width) * resolution.height / 1e6;
}

// For a 10 mm diagonal at 4:3 the hypotenuse is 5, so the width is 8 mm and the height 6 mm.
double sensorWidthMm(double diagonalMm, int aspectWidth, int aspectHeight) {
    return diagonalMm * aspectWidth / std::hypot(aspectWidth, aspectHeight);
}

double sensorHeightMm(double diagonalMm, int aspectWidth, int aspectHeight) {
    return diagonalMm * aspectHeight / std::hypot(aspectWidth, aspectHeight);
}

// Assumes 4:3 and gives the first format whose height lies within 0.01 mm.
std::optional<int> formatOfSensorHeight(double heightMm) {
    for (std::size_t i = 0; i < Formats.size(); ++i)
        if (std::fabs(sensorHeightMm(Formats[i].diagonalMm, 4, 3) - heightMm) < 0.01)
            return static_cast<int>(i);
    return std::nullopt;
}

// at() throws for a level outside the set.
double levelPxPerMetre(Level level) {
    return LevelSets::en2015().levels.at(static_cast<std::size_t>(level)).pxPerMetre;
}

std::vector<double> levelDensities() {
    return LevelSets::densities(LevelSets::en2015());
}

// Every level is tried, and the last index met is kept; nullopt when the density meets none.
std::optional<Level> highestLevel(double density) {
    std::optional<Level> met;
    for (int i = 0; i < LevelCount; ++i)
        if (density >= levelPxPerMetre(static_cast<Level>(i)) * (1.0 - LevelTolerance))
            met = static_cast<Level>(i);
    return met;
}

// Width over twice the tangent of half the angle; pi/360 both turns degrees to radians and halves:
// an 8 mm width at 90° gives 4 mm.
double focalForAngleMm(double sensorWidth, double hfovDeg) {
    return sensorWidth / (2.0 * std::tan(hfovDeg * std::numbers::pi / 360.0));
}

// A data-sheet angle overrides the nominal focal length.
double focalInUseMm(double focalMm, double sensorWidth, std::optional<double> dataSheetHfovDeg) {
    return dataSheetHfovDeg ? focalForAngleMm(sensorWidth, *dataSheetHfovDeg) : focalMm;
}

// At 10 m, an 8 mm sensor behind a 4 mm lens sees 20 m across.
double fieldWidthM(double distanceM, double sensorWidth, double focalMm) {
    return distanceM * sensorWidth / focalMm;
}

// 1920 pixels over that 20 m give 96 per metre.
double pxPerMetre(int pixels, double sensorWidth, double focalMm, double distanceM) {
    return pixels / fieldWidthM(distanceM, sensorWidth, focalMm);
}

// pxPerMetre solved for the distance; focalNeededMm solves it for the focal length.
double farthestDistanceM(int pixels, double sensorWidth, double focalMm, double density) {
    return focalMm * pixels / (density * sensorWidth);
}

double focalNeededMm(int pixels, double sensorWidth, double distanceM, double density) {
    return distanceM * density * sensorWidth / pixels;
}

Figures calculate(int pixels, double sensorWidth, double focalMm, double distanceM) {
    Figures f{};
    f.fieldWidthM = fieldWidthM(distanceM, sensorWidth, focalMm);
    f.pxPerMetre = pxPerMetre(pixels, sensorWidth, focalMm, distanceM);
    f.level = highestLevel(f.pxPerMetre);
    for (std::size_t i = 0; i < f.levels.size(); ++i) {
        f.levels[i].farthestM =
            farthestDistanceM(pixels, sensorWidth, focalMm, levelPxPerMetre(static_cast<Level>(i)));
        f.levels[i].focalNeededMm =
            focalNeededMm(pixels, sensorWidth, distanceM, levelPxPerMetre(static_cast<Level>(i)));
    }
    return f;
}

std::optional<double> parseNumber(const QString& text) {
    QLocale locale;
    // "1,5" in a locale whose point is "." is a slip, not fifteen.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

Parsed checkFocal(double focalMm) {
    // The negated test also catches NaN, besides zero and negatives.
    if (!(focalMm > 0.0)) return {Entry::NotPositive, 0.0};
    if (focalMm < MinFocalMm) return {Entry::TooSmall, 0.0};
    if (focalMm > MaxFocalMm) return {Entry::TooLarge, 0.0};
    return {Entry::Valid, focalMm};
}

Parsed parseFocal(const QString& text) {
    const auto value = parseNumber(text);
    return value ? checkFocal(*value) : Parsed{Entry::Missing, 0.0};
}

Parsed checkDistance(double distanceM) {
    if (!(distanceM > 0.0)) return {Entry::NotPositive, 0.0};
    if (distanceM < MinDistanceM) return {Entry::TooSmall, 0.0};
    if (distanceM > MaxDistanceM) return {Entry::TooLarge, 0.0};
    return {Entry::Valid, distanceM};
}

Parsed parseDistance(const QString& text, bool metric) {
    const auto value = parseNumber(text);
    if (!value) return {Entry::Missing, 0.0};
    // Feet are turned into metres first, so the same metre limits hold in both units.
    return checkDistance(metric ? *value : *value * MetresPerFoot);
}

} // namespace Density
