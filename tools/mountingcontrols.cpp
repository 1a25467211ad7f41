#include "tools/mountingcontrols.h"

#include "core/density.h"
#include "core/numberformat.h"
#include "tools/toolformat.h"
#include "tools/viewside.h"

#include <cmath>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

using namespace ToolFormat;

namespace {

enum Column { ColumnLevel, ColumnDensity, ColumnRange, ColumnCount };

constexpr char Degrees[] = "°";

template <typename T> T* named(T* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

QLineEdit* makeInputBox(QWidget* parent, const char* name) {
    auto* box = named(new QLineEdit(parent), name);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 12);
    return box;
}

QLineEdit* makeResultBox(QWidget* parent, const char* name) {
    auto* box = makeInputBox(parent, name);
    box->setReadOnly(true);
    return box;
}

// A stored length in metres, or nothing when it is not a plain number within reach.
std::optional<double> storedHeight(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > Mounting::MaxHeight) return std::nullopt;
    return value;
}

QString storedNumber(double value) {
    return QString::number(value, 'g', 12);
}

} // namespace

MountingControls::MountingControls(QWidget* window, Language language, bool metric)
    : QObject(window), language_(language), metric_(metric) {
    createUi(window);
    createConnections();
    setHeight(TxtCameraHeight, cameraHeightM_, Mounting::DefaultCameraHeight);
    setHeight(TxtTargetHeight, targetHeightM_, Mounting::DefaultTargetHeight);
    setCaptions();
}

void MountingControls::createUi(QWidget* window) {
    FraMounting = named(new QGroupBox(window), "FraMounting");
    auto* grid = new QGridLayout(FraMounting);

    LblCameraHeight = named(new QLabel(FraMounting), "LblCameraHeight");
    TxtCameraHeight = makeInputBox(FraMounting, "TxtCameraHeight");
    LblTargetHeight = named(new QLabel(FraMounting), "LblTargetHeight");
    TxtTargetHeight = makeInputBox(FraMounting, "TxtTargetHeight");
    ChkAim = named(new QCheckBox(FraMounting), "ChkAim");
    ChkAim->setChecked(true);
    LblTilt = named(new QLabel(FraMounting), "LblTilt");
    TxtTilt = makeInputBox(FraMounting, "TxtTilt");
    LblCameraHeight->setBuddy(TxtCameraHeight);
    LblTargetHeight->setBuddy(TxtTargetHeight);
    LblTilt->setBuddy(TxtTilt);

    LblVerticalAngle = named(new QLabel(FraMounting), "LblVerticalAngle");
    TxtVerticalAngle = makeResultBox(FraMounting, "TxtVerticalAngle");
    LblGroundDistance = named(new QLabel(FraMounting), "LblGroundDistance");
    TxtGroundDistance = makeResultBox(FraMounting, "TxtGroundDistance");
    LblVerticalAngle->setBuddy(TxtVerticalAngle);
    LblGroundDistance->setBuddy(TxtGroundDistance);
    LblBlindZoneCaption = named(new QLabel(FraMounting), "LblBlindZoneCaption");
    LblBlindZone = named(new QLabel(FraMounting), "LblBlindZone");
    LblFarEdgeCaption = named(new QLabel(FraMounting), "LblFarEdgeCaption");
    LblFarEdge = named(new QLabel(FraMounting), "LblFarEdge");
    LblTargetViewCaption = named(new QLabel(FraMounting), "LblTargetViewCaption");
    LblTargetView = named(new QLabel(FraMounting), "LblTargetView");
    for (auto* label : {LblBlindZone, LblFarEdge, LblTargetView})
        label->setTextFormat(Qt::PlainText);

    // Room for two lines at all times, so the window keeps its size as messages come and go.
    LblMountingMessage = named(new QLabel(FraMounting), "LblMountingMessage");
    LblMountingMessage->setTextFormat(Qt::PlainText);
    LblMountingMessage->setWordWrap(true);
    LblMountingMessage->setMinimumHeight(2 * LblMountingMessage->fontMetrics().lineSpacing());
    LblMountingMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette warn = LblMountingMessage->palette();
    warn.setColor(QPalette::WindowText, QColor(176, 0, 0));
    LblMountingMessage->setPalette(warn);

    TblZones = named(new QTableWidget(Density::LevelCount, ColumnCount, FraMounting), "TblZones");
    TblZones->verticalHeader()->hide();
    TblZones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TblZones->setSelectionBehavior(QAbstractItemView::SelectRows);
    TblZones->setSelectionMode(QAbstractItemView::SingleSelection);
    TblZones->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TblZones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TblZones->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TblZones->horizontalHeader()->setHighlightSections(false);
    // Rows as high as a line of text needs, like the levels table beside it.
    TblZones->verticalHeader()->setMinimumSectionSize(TblZones->fontMetrics().height() + 2);
    TblZones->verticalHeader()->setDefaultSectionSize(TblZones->fontMetrics().height() + 6);
    for (int row = 0; row < Density::LevelCount; ++row)
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(column == ColumnLevel ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
            TblZones->setItem(row, column, item);
        }

    grid->addWidget(LblCameraHeight, 0, 0);
    grid->addWidget(TxtCameraHeight, 0, 1);
    grid->addWidget(LblTargetHeight, 1, 0);
    grid->addWidget(TxtTargetHeight, 1, 1);
    grid->addWidget(ChkAim, 2, 0, 1, 2);
    grid->addWidget(LblTilt, 3, 0);
    grid->addWidget(TxtTilt, 3, 1);
    grid->addWidget(LblVerticalAngle, 0, 2);
    grid->addWidget(TxtVerticalAngle, 0, 3);
    grid->addWidget(LblGroundDistance, 1, 2);
    grid->addWidget(TxtGroundDistance, 1, 3);
    grid->addWidget(LblBlindZoneCaption, 2, 2);
    grid->addWidget(LblBlindZone, 2, 3);
    grid->addWidget(LblFarEdgeCaption, 3, 2);
    grid->addWidget(LblFarEdge, 3, 3);
    grid->addWidget(LblTargetViewCaption, 4, 2);
    grid->addWidget(LblTargetView, 4, 3);
    grid->addWidget(LblMountingMessage, 5, 0, 1, 4);
    grid->addWidget(TblZones, 6, 0, 1, 4);
    grid->setRowStretch(5, 1); // spare height goes to the message, not between the figures
    grid->setColumnStretch(3, 1);

    FraSideView = named(new QGroupBox(window), "FraSideView");
    auto* column = new QVBoxLayout(FraSideView);
    viewSide_ = new ViewSide(FraSideView);
    viewSide_->setMinimumSize(viewSide_->sizeHint());
    column->addWidget(viewSide_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnCopySideView = named(new QPushButton(FraSideView), "BtnCopySideView");
    buttons->addWidget(BtnCopySideView);
    column->addLayout(buttons);
}

void MountingControls::createConnections() {
    connect(TxtCameraHeight, &QLineEdit::textEdited, this, [this] {
        cameraHeightM_.reset();
        recalculate();
    });
    connect(TxtTargetHeight, &QLineEdit::textEdited, this, [this] {
        targetHeightM_.reset();
        recalculate();
    });
    connect(TxtTilt, &QLineEdit::textEdited, this, [this] {
        tiltDeg_.reset();
        // A tilt of one's own is no longer the aimed one.
        const bool outer = std::exchange(updating_, true);
        ChkAim->setChecked(false);
        updating_ = outer;
        recalculate();
    });
    connect(ChkAim, &QCheckBox::toggled, this, [this](bool on) {
        if (updating_) return;
        // Turned off, the camera keeps the tilt it had.
        if (!on && lastAimedTilt_) setTilt(*lastAimedTilt_);
        recalculate();
    });
    connect(BtnCopySideView, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setImage(viewSide_->picture()); });
}

QString MountingControls::caption(ToolCaption c) const {
    return ToolCaptionText(c, language_);
}

QString MountingControls::length(double metres, const char* pattern) const {
    return lengthText(metres, pattern, metric_);
}

void MountingControls::setCaptions() {
    const QLatin1String unit(metric_ ? Metres : Feet);
    FraMounting->setTitle(caption(ToolCaption::FraMounting));
    LblCameraHeight->setText(caption(ToolCaption::LblCameraHeight).arg(unit));
    LblTargetHeight->setText(caption(ToolCaption::LblTargetHeight).arg(unit));
    ChkAim->setText(caption(ToolCaption::ChkAim));
    LblTilt->setText(caption(ToolCaption::LblTilt));
    LblVerticalAngle->setText(caption(ToolCaption::LblVerticalAngle));
    LblGroundDistance->setText(caption(ToolCaption::LblGroundDistance));
    LblBlindZoneCaption->setText(caption(ToolCaption::LblBlindZoneCaption));
    LblFarEdgeCaption->setText(caption(ToolCaption::LblFarEdgeCaption));
    LblTargetViewCaption->setText(caption(ToolCaption::LblTargetViewCaption));
    TblZones->setHorizontalHeaderLabels(
        {caption(ToolCaption::ColLevel), caption(ToolCaption::ColDensity), caption(ToolCaption::ColZone)});
    for (int row = 0; row < Density::LevelCount; ++row)
        TblZones->item(row, ColumnLevel)->setText(LevelName(static_cast<Density::Level>(row), language_));
    FraSideView->setTitle(caption(ToolCaption::FraSideView));
    BtnCopySideView->setText(caption(ToolCaption::BtnCopySideView));

    TxtCameraHeight->setAccessibleName(AccessibleText(LblCameraHeight->text()));
    TxtTargetHeight->setAccessibleName(AccessibleText(LblTargetHeight->text()));
    ChkAim->setAccessibleName(AccessibleText(ChkAim->text()));
    TxtTilt->setAccessibleName(AccessibleText(LblTilt->text()));
    TxtVerticalAngle->setAccessibleName(AccessibleText(LblVerticalAngle->text()));
    TxtGroundDistance->setAccessibleName(AccessibleText(LblGroundDistance->text()));
    LblBlindZone->setAccessibleName(AccessibleText(LblBlindZoneCaption->text()));
    LblFarEdge->setAccessibleName(AccessibleText(LblFarEdgeCaption->text()));
    LblTargetView->setAccessibleName(AccessibleText(LblTargetViewCaption->text()));
    TblZones->setAccessibleName(caption(ToolCaption::AccZones));
    viewSide_->setAccessibleName(caption(ToolCaption::AccSideView));
    BtnCopySideView->setAccessibleName(AccessibleText(BtnCopySideView->text()));

    // Columns wide enough for the longest caption or figure they may hold, so
    // the window keeps its size while the figures change.
    const QFontMetrics fm(TblZones->font());
    const QFontMetrics headerFm(TblZones->horizontalHeader()->font());
    const QString widest[ColumnCount] = {
        QString(), QStringLiteral("304.8 px/ft"),
        caption(ToolCaption::ZoneToFarEdge).arg(QStringLiteral("9999.9 – 9999.9 ft"))};
    for (int column = 0; column < ColumnCount; ++column) {
        int width = std::max(fm.horizontalAdvance(widest[column]),
                             headerFm.horizontalAdvance(TblZones->horizontalHeaderItem(column)->text()));
        if (column == ColumnLevel)
            for (int row = 0; row < Density::LevelCount; ++row)
                width = std::max(width, fm.horizontalAdvance(TblZones->item(row, column)->text()));
        if (column == ColumnRange)
            width = std::max(width, fm.horizontalAdvance(caption(ToolCaption::ZoneNever)));
        TblZones->setColumnWidth(column, width + 16);
    }
    TblZones->setFixedSize(TblZones->horizontalHeader()->length() + 2 * TblZones->frameWidth(),
                           TblZones->horizontalHeader()->sizeHint().height() +
                               TblZones->verticalHeader()->length() + 2 * TblZones->frameWidth());
}

void MountingControls::setLanguage(Language language) {
    language_ = language;
    setCaptions();
    recalculate();
}

void MountingControls::setHeight(QLineEdit* box, std::optional<double>& exact, double metres) {
    exact = metres;
    box->setText(trimmed(metric_ ? metres : metres / Density::MetresPerFoot, "##0.00"));
}

void MountingControls::setTilt(double degrees) {
    tiltDeg_ = degrees;
    TxtTilt->setText(NumberFormat::format(degrees, "##0.0"));
}

void MountingControls::setUnits(bool metric) {
    if (metric == metric_) return;
    // A height that reads as one converts with the units; anything else stays as typed.
    const auto convert = [&](QLineEdit* box, std::optional<double>& exact) {
        if (!exact) {
            const auto typed = Density::parseNumber(box->text());
            if (!typed) return;
            exact = metric_ ? *typed : *typed * Density::MetresPerFoot;
        }
        const double metres = *exact;
        metric_ = metric;
        setHeight(box, exact, metres);
        metric_ = !metric;
    };
    convert(TxtCameraHeight, cameraHeightM_);
    convert(TxtTargetHeight, targetHeightM_);
    metric_ = metric;
    setCaptions();
    recalculate();
}

void MountingControls::setCamera(const std::optional<Mounting::Camera>& camera, double distanceM) {
    camera_ = camera;
    distanceM_ = distanceM;
    recalculate();
}

Mounting::Mount MountingControls::mount() const {
    const double nan = std::nan("");
    const auto read = [&](const std::optional<double>& exact, const QLineEdit* box, bool isLength) {
        if (exact) return *exact;
        const auto typed = Density::parseNumber(box->text());
        if (!typed) return nan;
        return isLength && !metric_ ? *typed * Density::MetresPerFoot : *typed;
    };
    Mounting::Mount m;
    m.cameraHeight = read(cameraHeightM_, TxtCameraHeight, true);
    m.targetHeight = read(targetHeightM_, TxtTargetHeight, true);
    m.aim = ChkAim->isChecked();
    m.tilt = read(tiltDeg_, TxtTilt, false);
    m.distance = distanceM_;
    return m;
}

QString MountingControls::heightMessage(ToolCaption c) const {
    const double most =
        metric_ ? Mounting::MaxHeight : std::floor(Mounting::MaxHeight / Density::MetresPerFoot);
    return caption(c).arg(QLatin1String(metric_ ? Metres : Feet),
                          withUnit(trimmed(most, "##0"), metric_ ? Metres : Feet));
}

void MountingControls::recalculate() {
    if (updating_) return;
    const Mounting::Mount m = mount();
    const Mounting::Problem problem = Mounting::check(m);
    QString message;
    switch (problem) {
    case Mounting::Problem::None:
        break;
    case Mounting::Problem::CameraHeight:
        message = heightMessage(ToolCaption::MsgCameraHeight);
        break;
    case Mounting::Problem::TargetHeight:
        message = heightMessage(ToolCaption::MsgTargetHeight);
        break;
    case Mounting::Problem::HeightTooLarge:
        message = heightMessage(m.cameraHeight > Mounting::MaxHeight ? ToolCaption::MsgCameraHeight
                                                                     : ToolCaption::MsgTargetHeight);
        break;
    case Mounting::Problem::Tilt:
        message = caption(ToolCaption::MsgTilt)
                      .arg(NumberFormat::format(-Mounting::MaxTilt, "##0"), NumberFormat::format(Mounting::MaxTilt, "##0"));
        break;
    case Mounting::Problem::TargetTooClose:
        message = caption(ToolCaption::MsgTargetTooClose);
        break;
    }
    // The density window says what is wrong with its own inputs.
    if (!camera_ || !message.isEmpty()) {
        LblMountingMessage->setText(camera_ ? message : QString());
        clearFigures();
        return;
    }
    LblMountingMessage->clear();

    SideScene scene = SideSceneFor(*camera_, m, Density::LevelPxPerMetre);
    const Mounting::Result& r = scene.view;
    if (m.aim) {
        lastAimedTilt_ = r.tilt;
        const bool outer = std::exchange(updating_, true);
        TxtTilt->setText(NumberFormat::format(r.tilt, "##0.0"));
        tiltDeg_.reset();
        updating_ = outer;
    }
    TxtVerticalAngle->setText(NumberFormat::format(r.verticalAngle, "##0.0") + QString::fromUtf8(Degrees));
    TxtGroundDistance->setText(length(r.groundDistance, "##0.0"));
    LblBlindZone->setText(length(r.view.nearEdge, "##0.0"));
    LblFarEdge->setText(r.view.farEdge ? length(*r.view.farEdge, "##0.0") : caption(ToolCaption::HorizonInView));
    LblTargetView->setText(
        caption(r.targetInView ? ToolCaption::TargetInView : ToolCaption::TargetOutOfView));

    for (int row = 0; row < Density::LevelCount; ++row) {
        const auto level = static_cast<Density::Level>(row);
        const Mounting::Zone& z = scene.zones[static_cast<std::size_t>(row)];
        TblZones->item(row, ColumnDensity)
            ->setText(densityText(Density::levelPxPerMetre(level), "##0.0", metric_));
        QString range = caption(ToolCaption::ZoneNever);
        if (z.met) {
            const double from = metric_ ? z.from : z.from / Density::MetresPerFoot;
            range = NumberFormat::format(from, "##0.0") + QStringLiteral(" – ") + length(z.to, "##0.0");
            if (z.cutByFarEdge) range = caption(ToolCaption::ZoneToFarEdge).arg(range);
        }
        TblZones->item(row, ColumnRange)->setText(range);
    }

    for (int i = 0; i < Density::LevelCount; ++i)
        scene.levelNames[static_cast<std::size_t>(i)] = LevelName(static_cast<Density::Level>(i), language_);
    scene.blindZone = AccessibleText(caption(ToolCaption::LblBlindZoneCaption));
    scene.metric = metric_;
    viewSide_->setScene(scene);
}

void MountingControls::clearFigures() {
    if (ChkAim->isChecked()) {
        const bool outer = std::exchange(updating_, true);
        TxtTilt->clear();
        tiltDeg_.reset();
        updating_ = outer;
    }
    for (auto* box : {TxtVerticalAngle, TxtGroundDistance})
        box->clear();
    for (auto* label : {LblBlindZone, LblFarEdge, LblTargetView})
        label->clear();
    for (int row = 0; row < Density::LevelCount; ++row)
        for (int column = ColumnDensity; column < ColumnCount; ++column)
            TblZones->item(row, column)->setText(QString());
    viewSide_->setScene(SideScene{});
}

void MountingControls::loadSettings() {
    auto stored = [](const char* key) {
        return GetSetting(QLatin1String(SettingsKeys::Application), QLatin1String(DensityKeys::Section),
                          QLatin1String(key), QString());
    };
    const auto camera = storedHeight(stored(DensityKeys::CameraHeight));
    const auto target = storedHeight(stored(DensityKeys::TargetHeight));
    // Heights that cannot go together fall back as a pair.
    const bool pair = camera && target && *camera > *target;
    const auto aim = SettingToBool(stored(DensityKeys::Aim));
    bool tiltOk = false;
    const double tilt = stored(DensityKeys::Tilt).trimmed().toDouble(&tiltOk);
    const bool typedTilt = aim == false && tiltOk && tilt >= 0 && tilt <= Mounting::MaxTilt;

    const bool outer = std::exchange(updating_, true);
    setHeight(TxtCameraHeight, cameraHeightM_, pair ? *camera : Mounting::DefaultCameraHeight);
    setHeight(TxtTargetHeight, targetHeightM_, pair ? *target : Mounting::DefaultTargetHeight);
    ChkAim->setChecked(!typedTilt);
    if (typedTilt) setTilt(tilt);
    updating_ = outer;
    recalculate();
}

QList<std::pair<QString, QString>> MountingControls::settingsValues() const {
    const Mounting::Mount m = mount();
    // Only what reads as a valid mounting is kept; the rest is left for the defaults.
    QList<std::pair<QString, QString>> values;
    const bool heightsOk =
        Mounting::check({m.cameraHeight, m.targetHeight, 1e9, false, 0.0}) == Mounting::Problem::None;
    if (heightsOk) {
        values.append({QLatin1String(DensityKeys::CameraHeight), storedNumber(m.cameraHeight)});
        values.append({QLatin1String(DensityKeys::TargetHeight), storedNumber(m.targetHeight)});
    }
    const bool tiltOk = m.tilt >= 0 && m.tilt <= Mounting::MaxTilt;
    values.append({QLatin1String(DensityKeys::Aim), BoolWord(m.aim || !tiltOk)});
    if (!m.aim && tiltOk) values.append({QLatin1String(DensityKeys::Tilt), storedNumber(m.tilt)});
    return values;
}
