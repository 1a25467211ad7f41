/*
 * Turns recording estimates into localised text for the report's Recording page and the
 * command-line summary. Every caption comes from the report caption table for the chosen language,
 * and every figure goes through a NumberFormat pattern. A camera's bitrate and its storage both go
 * through one band formatter. totalsLines builds fixed label/value rows from the site's totals and
 * the recorder. assumptions fills the model's constants into sentences. The functions share no
 * state and can be called in any order.
 */
#include "render/recordingsummary.h"

#include "core/numberformat.h"
#include "i18n/reportcaptions.h"

namespace RecordingSummary {

namespace {

QString caption(ReportCaption c, Language language) {
    return ReportCaptionText(c, language);
}

// Bitrates and terabytes to the hundredth, gigabytes to the tenth, as the
// schedule and the CSV give them.
QString hundredths(double value) {
    return NumberFormat::format(value, "##0.00");
}

// A model's factor as its constant holds it: "0.63", "2", "0.9095".
QString factor(double value) {
    return NumberFormat::trimmed(value, "##0.0000");
}

QString bandText(const Recording::Band& band, double scale, bool measured, Language language) {
    // A measured estimate has no spread, so only its typical figure is shown, inside a caption
    // that marks it as measured.
    if (measured) return caption(ReportCaption::RecMeasured, language).arg(hundredths(band.typical * scale));
    return QStringLiteral("%1–%2 (%3)")
        .arg(hundredths(band.low * scale), hundredths(band.high * scale), hundredths(band.typical * scale));
}

QString disksText(const std::optional<std::int64_t>& disks) {
    // A missing disk count shows as a dash, not as zero.
    return disks ? QString::number(*disks) : QStringLiteral("–");
}

} // namespace

QString mbpsText(const Recording::Estimate& e, Language language) {
    return bandText(e.mbps, 1.0, e.measured, language);
}

QString storageText(const Recording::Estimate& e, Language language) {
    // The band is kept in GB and scaled by 1/1000 to read in TB, so a typical 2500 GB reads
    // "2.50".
    return bandText(e.storageGb, 1.0 / 1000, e.measured, language);
}

QString raidText(Recording::Raid raid, Language language) {
    // No RAID has its own caption; any other level fills the RaidLevel caption with its key.
    if (raid == Recording::Raid::None) return caption(ReportCaption::RaidNone, language);
    return caption(ReportCaption::RaidLevel, language).arg(Recording::raidKey(raid));
}

std::vector<Line> totalsLines(const Recording::Totals& t, const Recording::Recorder& recorder,
                              Language language) {
    const auto text = [language](ReportCaption c) { return caption(c, language); };
    const auto mbps = [&](double v) { return text(ReportCaption::UnitMbps).arg(hundredths(v)); };
    // Each storage row gives the figure twice, in TB (gb / 1000) and in TiB (that times TibPerTb),
    // so 4000 GB shows 4.00 TB beside its TiB value.
    const auto tb = [&](double gb) {
        return text(ReportCaption::UnitTbTib)
            .arg(hundredths(gb / 1000), hundredths(gb / 1000 * Recording::TibPerTb));
    };
    // When some cameras carry measured bitrates, the row names both the total and the measured
    // count; otherwise it shows the bare total.
    const QString cameras = t.measured > 0
                                ? text(ReportCaption::RecCamerasMeasured).arg(t.cameras).arg(t.measured)
                                : QString::number(t.cameras);
    // The network load rows take the band's typical and high ends. The daily volume is given to
    // the tenth of a GB, while the other figures use hundredths.
    return {
        {text(ReportCaption::RecCameras), cameras},
        {text(ReportCaption::RecLoadTypical), mbps(t.mbps.typical)},
        {text(ReportCaption::RecLoadPeak), mbps(t.mbps.high)},
        {text(ReportCaption::RecWrittenDay),
         text(ReportCaption::UnitGb).arg(NumberFormat::format(t.gbPerDay.typical, "##0.0"))},
        {text(ReportCaption::RecStorageLow), tb(t.storageGb.low)},
        {text(ReportCaption::RecStorageTypical), tb(t.storageGb.typical)},
        {text(ReportCaption::RecStorageHigh), tb(t.storageGb.high)},
        {text(ReportCaption::RecRecorder),
         text(ReportCaption::RecRecorderValue)
             .arg(NumberFormat::trimmed(recorder.diskTb, "##0.00"), raidText(recorder.raid, language),
                  NumberFormat::trimmed(recorder.maxFillPercent, "##0.0"))},
        {text(ReportCaption::RecDisksTypical), disksText(t.disksTypical)},
        {text(ReportCaption::RecDisksHigh), disksText(t.disksHigh)},
    };
}

QStringList assumptions(Language language) {
    using namespace Recording;
    const auto text = [language](ReportCaption c) { return caption(c, language); };
    // Each sentence takes its figures straight from the model's constants, so changing a constant
    // changes the text. The codec sentence uses ReferenceFps again, and the last two sentences
    // take no figures.
    return {
        text(ReportCaption::AsmBand).arg(factor(LowFactor), factor(HighFactor)),
        text(ReportCaption::AsmScene)
            .arg(factor(sceneFactor(Scene::Simple)), factor(sceneFactor(Scene::Typical)),
                 factor(sceneFactor(Scene::Complex))),
        text(ReportCaption::AsmFps).arg(factor(ReferenceFps), factor(FpsExponent)),
        text(ReportCaption::AsmCodec)
            .arg(factor(ReferenceH264Mbps), factor(ReferenceFps), factor(PixelExponent), factor(H265Factor),
                 factor(MjpegBitsPerPixel), factor(SmartFactor)),
        text(ReportCaption::AsmUnits).arg(factor(TibPerTb), factor(GbPerMbpsHour)),
        text(ReportCaption::AsmMeasured),
        text(ReportCaption::AsmDisks),
    };
}

} // namespace RecordingSummary
