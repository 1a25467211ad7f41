// The one calculation record of the program: inputs, results and the few
// choices that outlive a run. Field widths are deliberate: 16-bit integers and
// 32-bit floats decide how results round and where they overflow.
#pragma once

#include <cstdint>
#include <QString>

struct OsVersionInfo {
    std::int32_t size = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = 0;
    std::int32_t platform = 0;
    QString servicePack;
};

struct LensState {
    std::int16_t RefHeightCm = 0;
    std::int16_t ModePersonUnits = 0;
    std::int16_t TargetUnits = 0;
    std::int16_t TargetY = 0;
    std::int16_t TargetX = 0;
    float TargetScreenHeight = 0.0f;
    float Distance = 0.0f;
    float SensorHeight = 0.0f;
    float SensorWidth = 0.0f;
    float FovHeight = 0.0f;
    float FovWidth = 0.0f;
    float HorizAov = 0.0f;
    float VertAov = 0.0f;
    float FocalLength = 0.0f;
    bool MetricUnits = false;
    std::int16_t PreviewWidth = 0;
    std::int16_t PreviewHeight = 0;
    float PreviewScale = 0.0f;
    QString CurrentLanguage;
    std::int16_t HelpLanguage = 0;
    bool PsdbMode = false;
    bool ButtonHeld = false;
    OsVersionInfo OsVersion;
    bool WindowsNtOrLater = false;
};

// Heights in screen units: 900 is the full monitor height, and a target's own
// height is its height in metres times 900.
namespace Units {
inline constexpr std::int16_t FullScreen = 900;
inline constexpr std::int16_t PersonHosdb = 1530;
inline constexpr std::int16_t PersonPsdb = 1440;
inline constexpr std::int16_t Car = 1280;
inline constexpr std::int16_t Building = 7200;
inline constexpr std::int16_t RefHeightHosdbCm = 170;
inline constexpr std::int16_t RefHeightPsdbCm = 160;
} // namespace Units
