/*
 * Builds two groups on the given window: the camera's mounting inputs (camera height, target
 * height, an aim check box and a tilt) and a side view with a copy button. Any user edit emits
 * changed(). The caller then reads mount(distance) and reports back through showTilt/clearTilt and
 * showSceneFor/clearScene. lastAimedTilt_ holds the last tilt written while aiming, so switching
 * aiming off keeps that tilt in the box. setMount, clearMount and loadSettings block ChkAim's
 * signals, so changes made in code reach neither the toggled handler nor changed(). Stored choices
 * come in through loadSettings and go out as key/value pairs from settingsValues.
 */
#include "tools/mountingcontrols.h"

#include "core/density.h"
#include "core/numberformat.h"
#include "tools/toolformat.h"
#include "tools/viewside.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"

#include <cmath>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace ToolFormat;

namespace {

// A stored length in metres, or nothing when it is not a plain number within reach.
std::optional<double> storedHeight(const QString& text) {
    // Beyond a failed parse, isfinite rejects infinities and NaN, which a bare "value < 0" test
    // would let through. For example, "2.5" gives 2.5, while "-1" and "abc" give nothing.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > Mounting::MaxHeight) return std::nullopt;
    return value;
}

std::optional<double> storedTilt(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The range test is written negated so that NaN, which fails every comparison, is rejected
    // along with values outside plus or minus MaxTilt.
    if (!ok || !(value >= -Mounting::MaxTilt && value <= Mounting::MaxTilt)) return std::nullopt;
    return value;
}

QString storedNumber(double value) {
    // Twelve significant digits in 'g' form write short values plainly (2.5 gives "2.5") and keep
    // long ones close to what was held.
    return QString::number(value, 'g', 12);
}

} // namespace

MountingControls::MountingControls(QWidget* window, Language language, bool metric)
    : QObject(window), language_(language), metric_(metric) {
    // Widgets must exist before createConnections can wire them. setCaptions comes last because
    // the height labels carry the unit chosen by metric_.
    createUi(window);
    createConnections();
    TxtCameraHeight->setMetric(metric_);
    TxtTargetHeight->setMetric(metric_);
    TxtCameraHeight->setValue(Mounting::DefaultCameraHeight);
    TxtTargetHeight->setValue(Mounting::DefaultTargetHeight);
    setCaptions();
}

void MountingControls::createUi(QWidget* window) {
    FraMounting = named(new QGroupBox(window), "FraMounting");
    auto* form = new QFormLayout(FraMounting);
    LblCameraHeight = named(new QLabel(FraMounting), "LblCameraHeight");
    TxtCameraHeight =
        named(new NumberField(NumberField::Kind::Length, "##0.00", FraMounting), "TxtCameraHeight");
    LblTargetHeight = named(new QLabel(FraMounting), "LblTargetHeight");
    TxtTargetHeight =
        named(new NumberField(NumberField::Kind::Length, "##0.00", FraMounting), "TxtTargetHeight");
    ChkAim = named(new QCheckBox(FraMounting), "ChkAim");
    // Aiming is on at first, so the tilt box shows a tilt that is worked out rather than typed.
    ChkAim->setChecked(true);
    LblTilt = named(new QLabel(FraMounting), "LblTilt");
    TxtTilt = named(new NumberField(NumberField::Kind::Plain, "##0.0", FraMounting, NumberField::Zeros::Kept),
                    "TxtTilt");
    LblCameraHeight->setBuddy(TxtCameraHeight);
    LblTargetHeight->setBuddy(TxtTargetHeight);
    LblTilt->setBuddy(TxtTilt);
    form->addRow(LblCameraHeight, TxtCameraHeight);
    form->addRow(LblTargetHeight, TxtTargetHeight);
    form->addRow(ChkAim);
    form->addRow(LblTilt, TxtTilt);

    FraSideView = named(new QGroupBox(window), "FraSideView");
    // The button beside the picture, so the picture keeps the height.
    auto* row = new QHBoxLayout(FraSideView);
    viewSide_ = new ViewSide(FraSideView);
    // The minimum size keeps the side view readable when the group is squeezed.
    viewSide_->setMinimumSize(240, 110);
    row->addWidget(viewSide_, 1);
    BtnCopySideView = named(new QPushButton(FraSideView), "BtnCopySideView");
    row->addWidget(BtnCopySideView, 0, Qt::AlignBottom);
}

void MountingControls::createConnections() {
    connect(TxtCameraHeight, &NumberField::edited, this, &MountingControls::changed);
    connect(TxtTargetHeight, &NumberField::edited, this, &MountingControls::changed);
    connect(TxtTilt, &NumberField::edited, this, [this] {
        // A tilt of one's own is no longer the aimed one.
        const QSignalBlocker quiet(ChkAim);
        ChkAim->setChecked(false);
        emit changed();
    });
    connect(ChkAim, &QCheckBox::toggled, this, [this](bool on) {
        // Turned off, the camera keeps the tilt it was last aimed at, if the
        // figures still stand for it.
        if (!on && lastAimedTilt_) TxtTilt->setValue(*lastAimedTilt_);
        emit changed();
    });
    connect(BtnCopySideView, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setImage(viewSide_->picture()); });
}

QString MountingControls::caption(ToolCaption c) const {
    return ToolCaptionText(c, language_);
}

void MountingControls::setCaptions() {
    // The unit is built into the height labels, so a change of units has to run setCaptions again.
    const QLatin1String unit(Units::lengthUnit(metric_));
    FraMounting->setTitle(caption(ToolCaption::FraMounting));
    LblCameraHeight->setText(caption(ToolCaption::LblCameraHeight).arg(unit));
    LblTargetHeight->setText(caption(ToolCaption::LblTargetHeight).arg(unit));
    ChkAim->setText(caption(ToolCaption::ChkAim));
    LblTilt->setText(caption(ToolCaption::LblTilt));
    FraSideView->setTitle(caption(ToolCaption::FraSideView));
    BtnCopySideView->setText(caption(ToolCaption::BtnCopySideView));

    // Accessible names are read from the label texts just set, so they must come after the setText
    // calls.
    TxtCameraHeight->setAccessibleName(AccessibleText(LblCameraHeight->text()));
    TxtTargetHeight->setAccessibleName(AccessibleText(LblTargetHeight->text()));
    ChkAim->setAccessibleName(AccessibleText(ChkAim->text()));
    TxtTilt->setAccessibleName(AccessibleText(LblTilt->text()));
    viewSide_->setAccessibleName(caption(ToolCaption::AccSideView));
    BtnCopySideView->setAccessibleName(AccessibleText(BtnCopySideView->text()));
}

void MountingControls::setLanguage(Language language) {
    language_ = language;
    setCaptions();
}

void MountingControls::setUnits(bool metric) {
    // Returns early when the units are unchanged, so the fields and captions are not reset for
    // nothing.
    if (metric == metric_) return;
    metric_ = metric;
    TxtCameraHeight->setMetric(metric);
    TxtTargetHeight->setMetric(metric);
    setCaptions();
}

Mounting::Mount MountingControls::mount(double distanceM) const {
    // An empty field becomes NaN rather than zero, so it cannot pass as a real height or tilt of
    // zero.
    const double nan = std::nan("");
    Mounting::Mount m;
    m.cameraHeight = TxtCameraHeight->value().value_or(nan);
    m.targetHeight = TxtTargetHeight->value().value_or(nan);
    m.aim = ChkAim->isChecked();
    m.tilt = TxtTilt->value().value_or(nan);
    m.distance = distanceM;
    return m;
}

QString MountingControls::heightMessage(ToolCaption c) const {
    // Flooring keeps the stated limit inside the range. For example, a limit of 30 m shown in feet
    // is 98.43, which reads as 98.
    const double most = std::floor(Units::fromMetres(Mounting::MaxHeight, metric_));
    const char* unit = Units::lengthUnit(metric_);
    return caption(c).arg(QLatin1String(unit), withUnit(trimmed(most, "##0"), unit));
}

QString MountingControls::problemText(Mounting::Problem problem, const Mounting::Mount& m) const {
    switch (problem) {
    case Mounting::Problem::None:
        return QString();
    case Mounting::Problem::CameraHeight:
        return heightMessage(ToolCaption::MsgCameraHeight);
    case Mounting::Problem::TargetHeight:
        return heightMessage(ToolCaption::MsgTargetHeight);
    case Mounting::Problem::HeightTooLarge:
        // One value, camera or target height, is too large; the camera's message is chosen only
        // when the camera height is the one above MaxHeight.
        return heightMessage(m.cameraHeight > Mounting::MaxHeight ? ToolCaption::MsgCameraHeight
                                                                  : ToolCaption::MsgTargetHeight);
    case Mounting::Problem::Tilt:
        return caption(ToolCaption::MsgTilt)
            .arg(NumberFormat::format(-Mounting::MaxTilt, "##0"),
                 NumberFormat::format(Mounting::MaxTilt, "##0"));
    case Mounting::Problem::TargetTooClose:
        return caption(ToolCaption::MsgTargetTooClose);
    }
    // Reached only for a value that matches no case of the switch.
    return QString();
}

void MountingControls::showTilt(double degrees) {
    // Does nothing while the user sets the tilt, so a typed tilt is never overwritten and
    // lastAimedTilt_ holds only tilts that were aimed.
    if (!ChkAim->isChecked()) return;
    lastAimedTilt_ = degrees;
    TxtTilt->setValue(degrees);
}

void MountingControls::clearTilt() {
    // The remembered tilt is dropped even when not aiming, so a later uncheck cannot restore a
    // tilt that no longer fits the figures.
    lastAimedTilt_.reset();
    if (ChkAim->isChecked()) TxtTilt->clearValue();
}

void MountingControls::showSceneFor(const Mounting::Camera& camera, const Mounting::Mount& mount,
                                    const LevelSets::LevelSet& set) {
    SideScene scene = SideSceneFor(camera, mount, set);
    // The level names and fixed marks are replaced with text in the current language before the
    // scene is handed to the view.
    for (std::size_t i = 0; i < scene.levelNames.size(); ++i)
        scene.levelNames[i] = LevelText(set, static_cast<int>(i), language_);
    scene.blindZone = caption(ToolCaption::BlindZoneMark);
    scene.horizon = caption(ToolCaption::HorizonInView);
    scene.heightsStretched = caption(ToolCaption::LblHeightsStretched);
    scene.metric = metric_;
    viewSide_->setScene(scene);
}

void MountingControls::clearScene() {
    viewSide_->setScene(SideScene{});
}

void MountingControls::setMount(const Mounting::Mount& mount) {
    // Blocked so that setting the check box does not restore lastAimedTilt_ or emit changed(). The
    // box is checked before showTilt, so an aimed tilt is both shown and remembered.
    const QSignalBlocker quiet(ChkAim);
    TxtCameraHeight->setValue(mount.cameraHeight);
    TxtTargetHeight->setValue(mount.targetHeight);
    ChkAim->setChecked(mount.aim);
    if (mount.aim)
        showTilt(mount.tilt);
    else
        TxtTilt->setValue(mount.tilt);
}

void MountingControls::clearMount() {
    const QSignalBlocker quiet(ChkAim);
    // Aiming is switched off first, so the cleared tilt box is left alone by later showTilt calls
    // until aiming is checked again.
    ChkAim->setChecked(false);
    for (NumberField* box : {TxtCameraHeight, TxtTargetHeight, TxtTilt})
        box->clearValue();
    lastAimedTilt_.reset();
    clearScene();
}

void MountingControls::loadSettings() {
    auto stored = [](const char* key) {
        return GetSetting(QLatin1String(SettingsKeys::Application), QLatin1String(DensityKeys::Section),
                          QLatin1String(key), QString());
    };
    const auto camera = storedHeight(stored(DensityKeys::CameraHeight));
    const auto target = storedHeight(stored(DensityKeys::TargetHeight));
    // Heights are kept as a pair: one without the other falls back with it.
    const bool pair = camera && target;
    const auto aim = SettingToBool(stored(DensityKeys::Aim));
    const auto tilt = storedTilt(stored(DensityKeys::Tilt));

    const QSignalBlocker quiet(ChkAim);
    TxtCameraHeight->setValue(pair ? *camera : Mounting::DefaultCameraHeight);
    TxtTargetHeight->setValue(pair ? *target : Mounting::DefaultTargetHeight);
    // A typed tilt stays typed, even when what was typed did not read as a tilt.
    ChkAim->setChecked(aim != false);
    // Only a stored false brings back a typed tilt. While aiming, the box waits for the next
    // calculation to fill it.
    if (aim == false) {
        if (tilt)
            TxtTilt->setValue(*tilt);
        else
            TxtTilt->clearValue();
    }
}

QList<std::pair<QString, QString>> MountingControls::settingsValues() const {
    // The distance plays no part here; only the field values are read.
    const Mounting::Mount m = mount(0);
    // Only what reads as a valid value is kept; the rest is left for the defaults.
    QList<std::pair<QString, QString>> values;
    const bool heightsOk =
        Mounting::check({m.cameraHeight, m.targetHeight, 1e9, true, 0.0}) == Mounting::Problem::None;
    if (heightsOk) {
        values.append({QLatin1String(DensityKeys::CameraHeight), storedNumber(m.cameraHeight)});
        values.append({QLatin1String(DensityKeys::TargetHeight), storedNumber(m.targetHeight)});
    }
    values.append({QLatin1String(DensityKeys::Aim), BoolWord(m.aim)});
    // Aiming is always written. The tilt is written only when it was typed and lies in range; an
    // empty box gives NaN, which fails both comparisons.
    if (!m.aim && m.tilt >= -Mounting::MaxTilt && m.tilt <= Mounting::MaxTilt)
        values.append({QLatin1String(DensityKeys::Tilt), storedNumber(m.tilt)});
    return values;
}
