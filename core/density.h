// Pixel density at the target: how many horizontal pixels of the camera fall
// on each metre of the scene at a given distance, and which observation level
// of EN 62676-4 that density meets. Plain functions of their arguments; the
// tool window and its tests share them.
#pragma once

#include "core/units.h"

#include <array>
#include <optional>
#include <QString>
#include <vector>

namespace Density {

using Units::MetresPerFoot;

// The nonsense guard on typed inputs: a lens shorter or longer than these, or
// a target farther or nearer than these, is a typing slip rather than a plan.
// The shortest fisheye lenses sold are near 1 mm.
inline constexpr double MinFocalMm = 0.1;
inline constexpr double MaxFocalMm = 3000.0;
inline constexpr double MaxDistanceM = 100000.0;
inline constexpr double MinDistanceM = 0.01;
// A horizontal angle of view a maker's data sheet may give.
inline constexpr double MinDataSheetHfovDeg = 1.0;
inline constexpr double MaxDataSheetHfovDeg = 179.0;

// A camera resolution. The aspect is the shape of the picture as shown, which
// for square pixels is the pixel grid's own; analogue D1 has non-square pixels
// and is shown at 4:3, so its sensor is a 4:3 one whatever its pixel count.
struct Resolution {
    int width;
    int height;
    int aspectWidth;
    int aspectHeight;
    const char* aspectName; // the nominal ratio a data sheet prints
    const char* tag;        // a trade name, or empty
};

inline constexpr std::array<Resolution, 10> Resolutions{{
    {704, 576, 4, 3, "4:3", "D1"},
    {1280, 720, 16, 9, "16:9", ""},
    {1280, 960, 4, 3, "4:3", ""},
    {1920, 1080, 16, 9, "16:9", ""},
    {2048, 1536, 4, 3, "4:3", ""},
    {2560, 1440, 16, 9, "16:9", ""},
    {2688, 1520, 168, 95, "16:9", ""}, // a little narrower than 16:9 on the sensor
    {2592, 1944, 4, 3, "4:3", ""},
    {3840, 2160, 16, 9, "16:9", ""},
    {4000, 3000, 4, 3, "4:3", ""},
}};
inline constexpr int DefaultResolution = 3; // 1920 x 1080

// An optical format: the inch name a lens or camera is sold by and the
// nominal diagonal of its sensor.
struct SensorFormat {
    const char* name;
    double diagonalMm;
};

inline constexpr std::array<SensorFormat, 12> Formats{{
    {"1/4\"", 4.5},
    {"1/3.6\"", 5.0},
    {"1/3.2\"", 5.68},
    {"1/3\"", 6.0},
    {"1/2.9\"", 6.23},
    {"1/2.8\"", 6.46},
    {"1/2.7\"", 6.72},
    {"1/2.5\"", 7.18},
    {"1/2\"", 8.0},
    {"1/1.8\"", 8.93},
    {"2/3\"", 11.0},
    {"1\"", 16.0},
}};
inline constexpr int DefaultFormat = 3; // 1/3", the main window's default too

// The names files and settings know them by: "1920x1080", and the inch name
// without the inch sign ("1/2.8"), so they need no quoting anywhere.
QString resolutionKey(const Resolution& resolution);
QString formatKey(const SensorFormat& format);
std::optional<int> resolutionOfKey(const QString& key);
std::optional<int> formatOfKey(const QString& key);

// Megapixels of a resolution, as a data sheet rounds them.
double megapixels(const Resolution& resolution);

// The sensor's width and height for a format diagonal and a picture aspect:
// the diagonal shared out in the aspect's proportions.
double sensorWidthMm(double diagonalMm, int aspectWidth, int aspectHeight);
double sensorHeightMm(double diagonalMm, int aspectWidth, int aspectHeight);

// The format whose 4:3 sensor has this height, within a hundredth of a
// millimetre (the main window knows its three formats by height).
std::optional<int> formatOfSensorHeight(double heightMm);

// The observation levels, lowest first.
enum class Level { Monitor, Detect, Observe, Recognise, Identify, Inspect };
inline constexpr int LevelCount = 6;

// The ladder as the mounting takes it, lowest first.
std::vector<double> levelDensities();

// The density a level of the 2015 ladder asks for (core/levelset.h holds the figures).
double levelPxPerMetre(Level level);

// The highest level a density meets, or none below Monitor. A density that
// misses a threshold by rounding noise only (a part in a billion) meets it,
// so the farthest distance of a level still shows that level.
std::optional<Level> highestLevel(double pxPerMetre);

// The focal length a pinhole lens needs for a horizontal angle of view on a
// sensor this wide: w / (2 tan(angle / 2)). A wide lens is no pinhole: its
// data sheet gives it a wider angle than its focal length would, and the
// focal length read back from that angle keeps every figure true to the
// width covered (and the density on the safe side).
double focalForAngleMm(double sensorWidthMm, double hfovDeg);
// The focal length every figure uses: the one a data sheet's angle gives
// when there is one, else the lens's own.
double focalInUseMm(double focalMm, double sensorWidthMm, std::optional<double> dataSheetHfovDeg);

// Width of the scene covered at the distance, in metres.
double fieldWidthM(double distanceM, double sensorWidthMm, double focalMm);
// Horizontal pixels per metre at the distance.
double pxPerMetre(int pixels, double sensorWidthMm, double focalMm, double distanceM);
// The farthest distance, in metres, at which the density is still met.
double farthestDistanceM(int pixels, double sensorWidthMm, double focalMm, double pxPerMetre);
// The focal length, in millimetres, that gives the density at the distance.
double focalNeededMm(int pixels, double sensorWidthMm, double distanceM, double pxPerMetre);

// Everything the tool window shows for one set of valid inputs.
struct LevelFigures {
    double farthestM;
    double focalNeededMm;
};
struct Figures {
    double fieldWidthM;
    double pxPerMetre;
    std::optional<Level> level;
    std::array<LevelFigures, LevelCount> levels;
};
Figures calculate(int pixels, double sensorWidthMm, double focalMm, double distanceM);

// Reading a typed number: the user's decimal separator, no grouping, and a
// plain verdict on what is wrong.
enum class Entry { Valid, Missing, NotPositive, TooSmall, TooLarge };
struct Parsed {
    Entry entry;
    double value; // meaningful when entry is Valid
};
std::optional<double> parseNumber(const QString& text);
// A focal length in millimetres, typed or taken over from elsewhere.
Parsed parseFocal(const QString& text);
Parsed checkFocal(double focalMm);
// A distance in metres, typed in metres or in feet, or taken over in metres.
Parsed parseDistance(const QString& text, bool metric);
Parsed checkDistance(double distanceM);

} // namespace Density
