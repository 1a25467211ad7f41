#include "core/recording.h"

#include <algorithm>
#include <cmath>

namespace Recording {

namespace {

constexpr std::array<const char*, CodecCount> CodecKeys{"H.264", "H.265", "MJPEG"};
constexpr std::array<const char*, SceneCount> SceneKeys{"simple", "typical", "complex"};
constexpr std::array<const char*, RaidCount> RaidKeys{"none", "1", "5", "6", "10"};

template <typename E, std::size_t N>
std::optional<E> ofKey(const std::array<const char*, N>& keys, const QString& key) {
    for (std::size_t i = 0; i < N; ++i)
        if (key == QLatin1String(keys[i])) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

QString codecKey(Codec codec) {
    return QLatin1String(CodecKeys[static_cast<std::size_t>(codec)]);
}
std::optional<Codec> codecOfKey(const QString& key) {
    return ofKey<Codec>(CodecKeys, key);
}
QString sceneKey(Scene scene) {
    return QLatin1String(SceneKeys[static_cast<std::size_t>(scene)]);
}
std::optional<Scene> sceneOfKey(const QString& key) {
    return ofKey<Scene>(SceneKeys, key);
}
QString raidKey(Raid raid) {
    return QLatin1String(RaidKeys[static_cast<std::size_t>(raid)]);
}
std::optional<Raid> raidOfKey(const QString& key) {
    return ofKey<Raid>(RaidKeys, key);
}

double sceneFactor(Scene scene) {
    switch (scene) {
    case Scene::Simple:
        return 0.5;
    case Scene::Typical:
        return 1.0;
    case Scene::Complex:
        return 2.0;
    }
    return 1.0;
}

double typicalMbps(double pixels, const Setup& s) {
    const double scene = sceneFactor(s.scene);
    // Every frame a picture of its own: no group of pictures for a smart codec to stretch.
    if (s.codec == Codec::Mjpeg) return MjpegBitsPerPixel * pixels * s.fps * scene / 1.0e6;
    const double smart = s.smartCodec ? SmartFactor : 1.0;
    const double h264 = ReferenceH264Mbps * std::pow(pixels / ReferencePixels, PixelExponent) *
                        std::pow(s.fps / ReferenceFps, FpsExponent) * scene * smart;
    return s.codec == Codec::H265 ? H265Factor * h264 : h264;
}

Estimate estimate(double pixels, const Setup& s) {
    Estimate e;
    if (s.measuredMbps) {
        e.measured = true;
        e.mbps = {*s.measuredMbps, *s.measuredMbps, *s.measuredMbps};
    } else {
        const double typical = typicalMbps(pixels, s);
        e.mbps = {typical * LowFactor, typical, typical * HighFactor};
    }
    const double perMbps = GbPerMbpsHour * s.hoursPerDay * s.recordedPercent / 100.0;
    e.gbPerDay = {e.mbps.low * perMbps, e.mbps.typical * perMbps, e.mbps.high * perMbps};
    e.storageGb = {e.gbPerDay.low * s.retentionDays, e.gbPerDay.typical * s.retentionDays,
                   e.gbPerDay.high * s.retentionDays};
    return e;
}

int leastDisks(Raid raid) {
    switch (raid) {
    case Raid::None:
        return 1;
    case Raid::Raid1:
    case Raid::Raid10:
        return 2;
    case Raid::Raid5:
        return 3;
    case Raid::Raid6:
        return 4;
    }
    return 1;
}

std::optional<std::int64_t> disksNeeded(double storageGb, const Recorder& r) {
    // In bytes, the disk's multiplied before it is divided, so that a need
    // that just fits (8 TB at 90 % holds 7.2 TB) is not pushed a disk over
    // by rounding.
    const double needBytes = storageGb * 1.0e9;
    const double holdsBytes = r.diskTb * 1.0e12 * r.maxFillPercent / 100.0;
    if (!std::isfinite(needBytes) || needBytes < 0 || !(holdsBytes > 0)) return std::nullopt;
    const double data = std::ceil(needBytes / holdsBytes); // disks' worth of data
    // Past this no count is worth showing, and it would not fit the integer.
    if (!(data < 1.0e15)) return std::nullopt;
    const auto k = static_cast<std::int64_t>(data);
    std::int64_t n = k;
    switch (r.raid) {
    case Raid::None:
        break;
    case Raid::Raid1:
    case Raid::Raid10:
        n = 2 * k; // mirrored: half the disks hold data
        break;
    case Raid::Raid5:
        n = k + 1; // one disk's worth of parity
        break;
    case Raid::Raid6:
        n = k + 2;
        break;
    }
    return std::max<std::int64_t>(n, leastDisks(r.raid));
}

} // namespace Recording
