// A site: many cameras, each with its lens, mounting and place on the plan.
// Plain data, kept in metres and degrees whatever the units shown; what a
// file held beyond the keys known here is carried along, so that a file
// written by a later version keeps its extra keys when saved again.
#pragma once

#include "core/density.h"
#include "core/lenses.h"
#include "core/levelset.h"
#include "core/mounting.h"
#include "core/recording.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <QJsonObject>
#include <QString>
#include <vector>

namespace Site {

// A camera's inputs. The target stands targetGroundM from the foot of the
// pole along the ground, in the direction panDeg (counter-clockwise from the
// plan's +x axis, y up the plan).
struct Camera {
    QString name;
    int resolution = Density::DefaultResolution; // index into Density::Resolutions
    int format = Density::DefaultFormat;         // index into Density::Formats
    double focalMm = 2.8;
    std::optional<Lenses::Range> lensRangeMm; // the varifocal lens fitted, if any
    double cameraHeightM = Mounting::DefaultCameraHeight;
    double targetHeightM = Mounting::DefaultTargetHeight;
    bool aim = true;
    double tiltDeg = 0; // counts only when not aiming
    double targetGroundM = 10.0;
    double panDeg = 0;
    double xM = 0;
    double yM = 0;
    std::optional<int> requiredLevel; // a level of the site's set, by index
    QString notes;                    // the user's own, free text
    // The horizontal angle of view the maker's data sheet gives, if known:
    // then every figure takes the focal length that angle gives (focalInUseMm).
    std::optional<double> hfovDeg;
    // How it is recorded: a file holds these in an object of their own.
    double fps = Recording::Setup{}.fps;
    int codec = static_cast<int>(Recording::Setup{}.codec); // a Recording::Codec
    bool smartCodec = Recording::Setup{}.smartCodec;
    int scene = static_cast<int>(Recording::Setup{}.scene); // a Recording::Scene
    double hoursPerDay = Recording::Setup{}.hoursPerDay;
    double recordedPercent = Recording::Setup{}.recordedPercent;
    double retentionDays = Recording::Setup{}.retentionDays;
    std::optional<double> measuredMbps;
#ifdef PELLORA_TEST_FIELD
    QString testExtra; // a test build's field, added as any new input would be
#endif
    QJsonObject extra; // keys of the file this version does not know

    bool operator==(const Camera&) const = default;
};

// A point of the plan in metres: x runs right, y runs up the drawing.
struct PointM {
    double x = 0;
    double y = 0;

    bool operator==(const PointM&) const = default;
};

// Where a camera's target lies on the plan.
inline PointM targetOf(const Camera& camera) {
    const double pan = camera.panDeg * std::numbers::pi / 180.0;
    return {camera.xM + camera.targetGroundM * std::cos(pan),
            camera.yM + camera.targetGroundM * std::sin(pan)};
}

// A wall from floor to ceiling, as the line through its corners.
using Wall = std::vector<PointM>;

// The drawing the cameras stand on. Pixel (px, py) of the image is the point
// ((px - originXPx) * metresPerPixel, (originYPx - py) * metresPerPixel),
// so the image's rows run down while y runs up.
struct Plan {
    // The drawing's file: absolute once a site is loaded (SiteFile::loadSite),
    // so saving elsewhere still finds it; Site::planImagePath resolves one
    // still relative to its site file.
    QString image;
    double metresPerPixel = 0.05;
    double originXPx = 0;
    double originYPx = 0;
    // A drawing from a PDF is that file's page (from 1), rendered at `dpi`
    // each time the site opens; the pixels above are those of the rendering.
    int pdfPage = 1;
    double pdfDpi = 150;
    QJsonObject extra; // keys of the file this version does not know

    bool operator==(const Plan&) const = default;
};

inline PointM metresOfPixel(const Plan& plan, double px, double py) {
    return {(px - plan.originXPx) * plan.metresPerPixel, (plan.originYPx - py) * plan.metresPerPixel};
}
// The image pixel under a point, as (px, py).
inline PointM pixelOfMetres(const Plan& plan, PointM m) {
    return {plan.originXPx + m.x / plan.metresPerPixel, plan.originYPx - m.y / plan.metresPerPixel};
}

// Where the site window's plan looked as the site was saved: the point at
// the view's centre, and the zoom in the window's pixels (device-independent)
// per metre, within the zoom the view allows.
struct PlanView {
    static constexpr double MinPxPerM = 0.02;
    static constexpr double MaxPxPerM = 2000;
    double centreXM = 0;
    double centreYM = 0;
    double pxPerM = 20;

    bool operator==(const PlanView&) const = default;
};

// One storey of the site: its drawing and its walls.
struct Floor {
    std::optional<Plan> plan; // none: the cameras stand on a bare grid
    std::vector<Wall> walls;

    bool operator==(const Floor&) const = default;
};

// Who the site is for and by, as the report's title block names them, and
// which way north lies on the plan.
struct Details {
    QString client;
    QString address; // line breaks allowed
    QString author;
    QString revision;
    double northDeg = 90; // counter-clockwise from the plan's +x axis: 90 is up the plan

    bool operator==(const Details&) const = default;
};

struct Document {
    QString name;
    Details details;
    LevelSets::LevelSet levelSet = LevelSets::en2015(); // the levels every camera is held to
    std::vector<Camera> cameras;
    // Never empty; a site has a single floor for now.
    std::vector<Floor> floors{Floor{}};
    // As the file held it; the window keeps its own while the site is open.
    std::optional<PlanView> view;
    Recording::Recorder recorder;
    QJsonObject extra;

    Floor& floor() { return floors.front(); }
    const Floor& floor() const { return floors.front(); }

    bool operator==(const Document&) const = default;
};

// The ranges a camera's inputs are held to: those of the density window, and
// for the plan, bounds wide enough for any site and small enough to stay exact.
struct Bounds {
    double low;
    double high;
};
inline constexpr Bounds FocalBounds{Density::MinFocalMm, Density::MaxFocalMm};
inline constexpr Bounds HeightBounds{0.0, Mounting::MaxHeight};
inline constexpr Bounds TiltBounds{-Mounting::MaxTilt, Mounting::MaxTilt};
inline constexpr Bounds GroundBounds{0.0, Density::MaxDistanceM};
inline constexpr Bounds PanBounds{-360.0, 360.0};
inline constexpr Bounds PositionBounds{-1.0e6, 1.0e6};
inline constexpr Bounds HfovBounds{Density::MinDataSheetHfovDeg, Density::MaxDataSheetHfovDeg};
inline constexpr int MaxNameChars = 200;
inline constexpr int MaxDetailChars = 500;
inline constexpr Bounds NorthBounds{-360.0, 360.0};

// The inputs as the file names them, for messages and edits.
enum class Field {
    Name,
    Resolution,
    Format,
    Focal,
    LensRange,
    CameraHeight,
    TargetHeight,
    Aim,
    Tilt,
    TargetGround,
    Pan,
    X,
    Y,
    RequiredLevel,
    Notes,
    DataSheetHfov,
    Fps,
    Codec,
    SmartCodec,
    Scene,
    HoursPerDay,
    RecordedPercent,
    RetentionDays,
    MeasuredMbps,
#ifdef PELLORA_TEST_FIELD
    TestExtra,
#endif
};
const char* fieldKey(Field field);

// The first input that breaks its bounds (not finite, out of range, an empty
// or overlong name, an index off its table), or whose mounting the density
// window refuses; none for a camera the site may hold.
std::optional<Field> invalidField(const Camera& camera, const LevelSets::LevelSet& set);

// The sensor a camera's resolution and format give, as the density window
// works it out.
double sensorWidthMm(const Camera& camera);
double sensorHeightMm(const Camera& camera);

// The focal length every figure of the camera uses: its data sheet's angle's
// on its sensor when it has one, else its lens's.
double focalInUseMm(const Camera& camera);

// The line of sight from the camera to the target.
double sightDistanceM(const Camera& camera);

// The mounting as the density window takes it.
Mounting::Camera mountingCamera(const Camera& camera);
Mounting::Mount mountOf(const Camera& camera);

// The recording set-up the camera's fields give, and what it sends and keeps.
Recording::Setup recordingOf(const Camera& camera);
double pixelsOf(const Camera& camera);
Recording::Estimate recordingEstimate(const Camera& camera);
// The sums over every camera, with the disks the site's recorder needs.
Recording::Totals recordingTotals(const Document& site);

// The name Duplicate and Add give: `base` when free, else "base 2", "base 3"…
QString uniqueName(const Document& site, const QString& base);

} // namespace Site
