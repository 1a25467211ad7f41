// What a camera sends and what its recordings fill: an estimate from the
// picture's size, the frame rate, the codec and how busy the scene is, given
// as a band (half to twice the typical figure) because real bitrates vary
// that much with the scene, the light and the maker; a bitrate measured on
// the camera replaces the estimate. Decimal units throughout: Mb/s are 10^6
// bits a second, GB and TB 10^9 and 10^12 bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <QString>

namespace Recording {

enum class Codec { H264, H265, Mjpeg };
enum class Scene { Simple, Typical, Complex };
inline constexpr int CodecCount = 3;
inline constexpr int SceneCount = 3;

// The keys files name them by.
QString codecKey(Codec codec);
std::optional<Codec> codecOfKey(const QString& key);
QString sceneKey(Scene scene);
std::optional<Scene> sceneOfKey(const QString& key);

// One camera's recording set-up.
struct Setup {
    double fps = 15;
    Codec codec = Codec::H264;
    bool smartCodec = false; // variable GOP and region-of-interest encoding
    Scene scene = Scene::Typical;
    double hoursPerDay = 24;
    double recordedPercent = 100; // of those hours: 100 is continuous
    double retentionDays = 30;
    std::optional<double> measuredMbps; // from the camera's own page: replaces the estimate

    bool operator==(const Setup&) const = default;
};

struct Bounds {
    double low;
    double high;
};
inline constexpr Bounds FpsBounds{1, 60};
inline constexpr Bounds HoursBounds{0, 24};
inline constexpr Bounds RecordedBounds{1, 100};
inline constexpr Bounds RetentionBounds{1, 3650};
inline constexpr Bounds MeasuredBounds{0.01, 1000};

// Low, typical and high.
struct Band {
    double low = 0;
    double typical = 0;
    double high = 0;

    Band& operator+=(const Band& other) {
        low += other.low;
        typical += other.typical;
        high += other.high;
        return *this;
    }
    bool operator==(const Band&) const = default;
};

struct Estimate {
    Band mbps;
    Band gbPerDay;
    Band storageGb; // kept for the retention
    bool measured = false;

    bool operator==(const Estimate&) const = default;
};

// The model's factors, named once for the documentation and the tests.
inline constexpr double ReferencePixels = 2073600; // 1920 × 1080
inline constexpr double ReferenceFps = 25;
inline constexpr double ReferenceH264Mbps = 3.0;
inline constexpr double PixelExponent = 0.8;
inline constexpr double FpsExponent = 0.63;
inline constexpr double H265Factor = 0.7;
inline constexpr double MjpegBitsPerPixel = 0.8;
inline constexpr double SmartFactor = 0.5;
inline constexpr double LowFactor = 0.5;
inline constexpr double HighFactor = 2.0;
// 1 Mb/s for an hour: 3600 × 10^6 bits / 8 / 10^9 bytes = 0.45 GB.
inline constexpr double GbPerMbpsHour = 0.45;
inline constexpr double TibPerTb = 1.0e12 / 1099511627776.0; // 0.9095
double sceneFactor(Scene scene);

// The typical bitrate the model gives, before any measured figure.
double typicalMbps(double pixels, const Setup& setup);
Estimate estimate(double pixels, const Setup& setup);

enum class Raid { None, Raid1, Raid5, Raid6, Raid10 };
inline constexpr int RaidCount = 5;
QString raidKey(Raid raid);
std::optional<Raid> raidOfKey(const QString& key);

// The recorder's disks.
struct Recorder {
    double diskTb = 8;
    Raid raid = Raid::Raid5;
    double maxFillPercent = 90;

    bool operator==(const Recorder&) const = default;
};
inline constexpr Bounds DiskBounds{0.1, 100};
inline constexpr Bounds FillBounds{50, 100};

// The fewest disks of the array that hold `storageGb` with the disks no
// fuller than the limit: never fewer than the RAID's least. None when the
// count would pass what any recorder holds (the inputs are out of bounds).
std::optional<std::int64_t> disksNeeded(double storageGb, const Recorder& recorder);
int leastDisks(Raid raid);

// A whole site's sums.
struct Totals {
    int cameras = 0;
    int measured = 0; // cameras whose bitrate was measured
    Band mbps;
    Band gbPerDay;
    Band storageGb;
    std::optional<std::int64_t> disksTypical;
    std::optional<std::int64_t> disksHigh;

    void add(const Estimate& e) {
        ++cameras;
        measured += e.measured ? 1 : 0;
        mbps += e.mbps;
        gbPerDay += e.gbPerDay;
        storageGb += e.storageGb;
    }
    // The disk counts, once every camera is added.
    void finish(const Recorder& recorder) {
        disksTypical = disksNeeded(storageGb.typical, recorder);
        disksHigh = disksNeeded(storageGb.high, recorder);
    }
};

} // namespace Recording
