/*
 * Works out, from the inputs in LensState, the focal length, angles of view and field of view the
 * window shows, then places the target picture in the preview. CalculateLens writes each figure
 * into the state before formatting it, so a later step reads the stored, narrowed value rather
 * than the exact one. Every division and narrowing goes through VbMath's helpers, so a fault stops
 * the run part way.
 */
#include "core/lenscalc.h"

#include "core/numberformat.h"
#include "core/vbmath.h"

#include <cmath>

using NumberFormat::format;
using VbMath::checked;
using VbMath::divide;
using VbMath::toInt16;
using VbMath::toSingle;

void CalculateLens(LensState& s, LensView& view) {
    // With TargetUnits 1530 and TargetScreenHeight 900, FovHeight is 1.7.
    s.FovHeight = toSingle(divide(s.TargetUnits, s.TargetScreenHeight, "FovHeight"), "FovHeight");
    // Similar triangles: focal over sensor height equals distance over field height, so 10 m, a
    // 1.7 m field and a 3.6 mm sensor give about 21.2 mm.
    s.FocalLength = toSingle(divide(s.Distance, s.FovHeight, "FocalLength") * s.SensorHeight, "FocalLength");

    // Out of range, no result box is rewritten and they keep the last run's texts; calculated()
    // still fires.
    if (s.FocalLength >= Lens::OutOfRangeFocalLength) {
        view.setOutOfRangeVisible(true);
        view.calculated();
        return;
    }
    view.setOutOfRangeVisible(false);

    // From 10 mm up the stored focal length itself becomes whole via toInt16, so the angles below
    // use that whole value.
    if (s.FocalLength < 10.0f) {
        view.setResultText(ResultBox::TxtFl, format(s.FocalLength, "##0.0") + QStringLiteral("mm"));
    } else {
        s.FocalLength = toInt16(s.FocalLength, "FocalLength");
        view.setResultText(ResultBox::TxtFl, format(s.FocalLength, "##0") + QStringLiteral("mm"));
    }

    // A 3.6 mm height gives floor(48.24) / 10 = 4.8 mm, the 4:3 width cut to a tenth of a
    // millimetre.
    s.SensorWidth = toSingle(
        std::floor(checked(s.SensorHeight * Lens::SensorWidthFactor, "SensorWidth")) / 10.0, "SensorWidth");

    // The angles stay in radians in the state; only the shown degrees use Lens::Pi.
    s.VertAov = toSingle(2.0 * std::atan(divide(s.SensorHeight, 2.0 * s.FocalLength, "VertAov")), "VertAov");
    s.HorizAov =
        toSingle(2.0 * std::atan(divide(s.SensorWidth, 2.0 * s.FocalLength, "HorizAov")), "HorizAov");
    view.setResultText(ResultBox::TxtVav, format(checked(s.VertAov * 180.0 / Lens::Pi, "VertAov"), "##.0"));
    view.setResultText(ResultBox::TxtHav, format(checked(s.HorizAov * 180.0 / Lens::Pi, "HorizAov"), "##.0"));

    // A 4:3 field: 1.7 m high gives about 2.26 m wide.
    s.FovWidth = toSingle(s.FovHeight * Lens::FovWidthFactor, "FovWidth");

    if (s.MetricUnits) {
        view.setResultText(ResultBox::TxtObH, format(s.FovHeight, "##.0") + QStringLiteral("M"));
        view.setResultText(ResultBox::TxtObW, format(s.FovWidth, "##.0") + QStringLiteral("M"));
        // With extended range the metric distance loses its decimal; in feet it is always whole.
        const char* pattern = view.extendedRangeChecked() ? "###" : "###.0";
        view.setResultText(ResultBox::TxtDistance, format(s.Distance, pattern) + QStringLiteral("M"));
    } else {
        const double feet = Lens::FeetPerMetre;
        view.setResultText(ResultBox::TxtObH,
                           format(checked(s.FovHeight * feet, "FovHeight"), "##.0") + "ft");
        view.setResultText(ResultBox::TxtObW, format(checked(s.FovWidth * feet, "FovWidth"), "##.0") + "ft");
        view.setResultText(ResultBox::TxtDistance,
                           format(checked(s.Distance * feet, "Distance"), "##0") + "ft");
    }

    if (view.manSelected()) {
        view.setPercentVisible(true);
        // Centimetres over metres, so a 170 cm reference in a 1.7 m field reads as 100%.
        const float percent = toSingle(divide(s.RefHeightCm, s.FovHeight, "Percent"), "Percent");
        view.setPercentCaption(format(percent, "###") + QStringLiteral("%"));
    } else {
        view.setPercentVisible(false);
    }

    // Reached only on the in-range path, so an out-of-range run leaves the picture where it was.
    PlaceTarget(s, view);
    view.calculated();
}

void PlaceTarget(LensState& s, LensView& view) {
    // A TargetScreenHeight of 900 gives scale 0.9 and a 3600 by 2700 picture.
    s.PreviewScale = toSingle(s.TargetScreenHeight / 1000.0, "PreviewScale");
    s.PreviewWidth = toInt16(s.PreviewScale * 4000.0, "PreviewWidth");
    s.PreviewHeight = toInt16(s.PreviewScale * 3000.0, "PreviewHeight");
    // The left edge is worked out in single precision and the top in double;
    // both are kept as they have always been, so positions match to the twip.
    const float left = static_cast<float>(s.TargetX) - 2.0f * s.TargetScreenHeight;
    const double top = checked(s.TargetY - 1.4 * s.TargetScreenHeight, "PlaceTarget");
    view.placeTargetPicture(checked(left, "PlaceTarget"), top, s.PreviewWidth, s.PreviewHeight);
}
