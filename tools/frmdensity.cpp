#include "tools/frmdensity.h"

#include "core/numberformat.h"
#include "tools/mountingcontrols.h"
#include "tools/toolformat.h"
#include "winsys/inputgate.h"
#include "winsys/picturebox.h"

#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

using namespace Density;
using namespace ToolFormat;

namespace {

// Gap between the main window and this one when it first opens beside it.
constexpr int BesideGap = 8;

enum Column { ColumnLevel, ColumnDensity, ColumnFarthest, ColumnFocal, ColumnCount };

template <typename T> T* named(T* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

QLineEdit* makeResultBox(QWidget* parent, const char* name) {
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

QString resolutionItem(const Resolution& r) {
    QString text = QStringLiteral("%1 × %2").arg(r.width).arg(r.height);
    if (*r.tag) text += QLatin1Char(' ') + QLatin1String(r.tag);
    return text + QStringLiteral("  (%1 MP, %2)")
                      .arg(NumberFormat::format(megapixels(r), "##0.0"), QLatin1String(r.aspectName));
}

QString resolutionKey(const Resolution& r) {
    return QStringLiteral("%1x%2").arg(r.width).arg(r.height);
}

QString formatKey(const SensorFormat& f) {
    QString name = QLatin1String(f.name);
    name.chop(1); // the inch sign
    return name;
}

} // namespace

FrmDensity::FrmDensity(const LensState& lens, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      lens_(lens), owner_(owner) {
    setObjectName(QStringLiteral("FrmDensity"));
    setWindowIcon(QIcon(LoadPicture(QStringLiteral("pellora.png"))));
    metric_ = lens_.MetricUnits;
    language_ = ToolLanguage(lens_.CurrentLanguage);
    createUi();
    createConnections();
    setCaptions();
    // What shuts the main window's input (the About box) shuts this one's too.
    if (owner_) ShareOwnerInputGate(this, owner_);
    loadSettings();
}

void FrmDensity::createUi() {
    // Camera and results on the left, the mounting on the right, the side view across the foot.
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(createCameraGroup(), 0, 0);
    layout->addWidget(createResultsGroup(), 1, 0);
    mounting_ = new MountingControls(this, language_, metric_);
    layout->addWidget(mounting_->group(), 0, 1, 2, 1);
    layout->addWidget(mounting_->sideView(), 2, 0, 1, 2);
}

QGroupBox* FrmDensity::createCameraGroup() {
    FraCamera = named(new QGroupBox(this), "FraCamera");
    auto* grid = new QGridLayout(FraCamera);

    LblResolution = named(new QLabel(FraCamera), "LblResolution");
    CboResolution = named(new QComboBox(FraCamera), "CboResolution");
    for (const auto& r : Resolutions)
        CboResolution->addItem(resolutionItem(r));
    CboResolution->setCurrentIndex(DefaultResolution);

    LblFormat = named(new QLabel(FraCamera), "LblFormat");
    CboFormat = named(new QComboBox(FraCamera), "CboFormat");
    for (const auto& f : Formats)
        CboFormat->addItem(QLatin1String(f.name) + QLatin1Char(' ') +
                           withUnit(trimmed(f.diagonalMm, "##0.00"), Millimetres));
    CboFormat->setCurrentIndex(DefaultFormat);
    LblSensorWidth = named(new QLabel(FraCamera), "LblSensorWidth");

    LblDensityFocal = named(new QLabel(FraCamera), "LblDensityFocal");
    TxtDensityFocal = named(new QLineEdit(FraCamera), "TxtDensityFocal");
    LblDensityDistance = named(new QLabel(FraCamera), "LblDensityDistance");
    TxtDensityDistance = named(new QLineEdit(FraCamera), "TxtDensityDistance");
    for (auto* box : {TxtDensityFocal, TxtDensityDistance}) {
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000.00")) + 12);
    }
    ChkFollow = named(new QCheckBox(FraCamera), "ChkFollow");
    ChkFollow->setChecked(true);

    LblResolution->setBuddy(CboResolution);
    LblFormat->setBuddy(CboFormat);
    LblDensityFocal->setBuddy(TxtDensityFocal);
    LblDensityDistance->setBuddy(TxtDensityDistance);

    grid->addWidget(LblResolution, 0, 0);
    grid->addWidget(CboResolution, 0, 1, 1, 2);
    grid->addWidget(LblFormat, 1, 0);
    grid->addWidget(CboFormat, 1, 1);
    grid->addWidget(LblSensorWidth, 1, 2);
    grid->addWidget(LblDensityFocal, 2, 0);
    grid->addWidget(TxtDensityFocal, 2, 1);
    grid->addWidget(LblDensityDistance, 3, 0);
    grid->addWidget(TxtDensityDistance, 3, 1);
    grid->addWidget(ChkFollow, 4, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return FraCamera;
}

QGroupBox* FrmDensity::createResultsGroup() {
    FraResults = named(new QGroupBox(this), "FraResults");
    auto* grid = new QGridLayout(FraResults);

    LblPixelDensity = named(new QLabel(FraResults), "LblPixelDensity");
    TxtPixelDensity = makeResultBox(FraResults, "TxtPixelDensity");
    LblLevelCaption = named(new QLabel(FraResults), "LblLevelCaption");
    LblLevel = named(new QLabel(FraResults), "LblLevel");
    QFont bold = LblLevel->font();
    bold.setBold(true);
    LblLevel->setFont(bold);
    LblLevel->setTextFormat(Qt::PlainText);
    LblFovWidth = named(new QLabel(FraResults), "LblFovWidth");
    TxtFovWidth = makeResultBox(FraResults, "TxtFovWidth");
    const int boxWidth =
        TxtPixelDensity->fontMetrics().horizontalAdvance(QStringLiteral("00000000 px/ft")) + 12;
    TxtPixelDensity->setMinimumWidth(boxWidth);
    TxtFovWidth->setMinimumWidth(boxWidth);
    LblPixelDensity->setBuddy(TxtPixelDensity);
    LblFovWidth->setBuddy(TxtFovWidth);

    // Room for two lines at all times, so the window keeps its size as messages come and go.
    LblDensityMessage = named(new QLabel(FraResults), "LblDensityMessage");
    LblDensityMessage->setTextFormat(Qt::PlainText);
    LblDensityMessage->setWordWrap(true);
    LblDensityMessage->setMinimumHeight(2 * LblDensityMessage->fontMetrics().lineSpacing());
    LblDensityMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette warn = LblDensityMessage->palette();
    warn.setColor(QPalette::WindowText, QColor(176, 0, 0));
    LblDensityMessage->setPalette(warn);

    TblLevels = named(new QTableWidget(LevelCount, ColumnCount, FraResults), "TblLevels");
    TblLevels->verticalHeader()->hide();
    TblLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TblLevels->setSelectionBehavior(QAbstractItemView::SelectRows);
    TblLevels->setSelectionMode(QAbstractItemView::SingleSelection);
    TblLevels->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TblLevels->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TblLevels->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TblLevels->horizontalHeader()->setHighlightSections(false);
    // Rows as high as a line of text needs, not the style's roomy default.
    TblLevels->verticalHeader()->setMinimumSectionSize(TblLevels->fontMetrics().height() + 2);
    TblLevels->verticalHeader()->setDefaultSectionSize(TblLevels->fontMetrics().height() + 6);
    for (int row = 0; row < LevelCount; ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(column == ColumnLevel ? Qt::AlignLeft | Qt::AlignVCenter
                                                         : Qt::AlignRight | Qt::AlignVCenter);
            TblLevels->setItem(row, column, item);
        }
    }

    grid->addWidget(LblPixelDensity, 0, 0);
    grid->addWidget(TxtPixelDensity, 0, 1);
    grid->addWidget(LblLevelCaption, 0, 2);
    grid->addWidget(LblLevel, 0, 3);
    grid->addWidget(LblFovWidth, 1, 0);
    grid->addWidget(TxtFovWidth, 1, 1);
    grid->addWidget(LblDensityMessage, 2, 0, 1, 4);
    grid->addWidget(TblLevels, 3, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    return FraResults;
}

void FrmDensity::createConnections() {
    auto recalculateOnChange = [this] { recalculate(); };
    connect(CboResolution, &QComboBox::currentIndexChanged, this, recalculateOnChange);
    connect(CboFormat, &QComboBox::currentIndexChanged, this, recalculateOnChange);
    // activated comes from the user only: a choice of format ends the following.
    connect(CboFormat, &QComboBox::activated, this, [this] { stopFollowing(); });
    connect(TxtDensityFocal, &QLineEdit::textEdited, this, [this] {
        focalMm_.reset();
        stopFollowing();
        recalculate();
    });
    connect(TxtDensityDistance, &QLineEdit::textEdited, this, [this] {
        distanceM_.reset();
        stopFollowing();
        recalculate();
    });
    connect(ChkFollow, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        takeFromMain(true);
        recalculate();
    });
}

QString FrmDensity::caption(ToolCaption c) const {
    return ToolCaptionText(c, language_);
}

void FrmDensity::setCaptions() {
    setWindowTitle(caption(ToolCaption::FrmDensity));
    FraCamera->setTitle(caption(ToolCaption::FraCamera));
    LblResolution->setText(caption(ToolCaption::LblResolution));
    LblFormat->setText(caption(ToolCaption::LblFormat));
    LblDensityFocal->setText(caption(ToolCaption::LblDensityFocal));
    LblDensityDistance->setText(
        caption(ToolCaption::LblDensityDistance).arg(QLatin1String(metric_ ? Metres : Feet)));
    ChkFollow->setText(caption(ToolCaption::ChkFollow));
    FraResults->setTitle(caption(ToolCaption::FraResults));
    LblPixelDensity->setText(caption(ToolCaption::LblPixelDensity));
    LblLevelCaption->setText(caption(ToolCaption::LblLevelCaption));
    LblFovWidth->setText(caption(ToolCaption::LblFovWidth));
    TblLevels->setHorizontalHeaderLabels({caption(ToolCaption::ColLevel), caption(ToolCaption::ColDensity),
                                          caption(ToolCaption::ColFarthest),
                                          caption(ToolCaption::ColFocalNeeded)});
    for (int row = 0; row < LevelCount; ++row)
        TblLevels->item(row, ColumnLevel)->setText(LevelName(static_cast<Level>(row), language_));

    // Screen readers name each control by what it holds, in the language in force.
    CboResolution->setAccessibleName(AccessibleText(LblResolution->text()));
    CboFormat->setAccessibleName(AccessibleText(LblFormat->text()));
    LblSensorWidth->setAccessibleName(caption(ToolCaption::AccSensorWidth));
    TxtDensityFocal->setAccessibleName(AccessibleText(LblDensityFocal->text()));
    TxtDensityDistance->setAccessibleName(AccessibleText(LblDensityDistance->text()));
    ChkFollow->setAccessibleName(AccessibleText(ChkFollow->text()));
    TxtPixelDensity->setAccessibleName(AccessibleText(LblPixelDensity->text()));
    LblLevel->setAccessibleName(AccessibleText(LblLevelCaption->text()));
    TxtFovWidth->setAccessibleName(AccessibleText(LblFovWidth->text()));
    TblLevels->setAccessibleName(caption(ToolCaption::AccLevels));

    // Columns wide enough for the longest caption or figure they may hold, so
    // the window keeps its size while the figures change.
    const QFontMetrics fm(TblLevels->font());
    const QFontMetrics headerFm(TblLevels->horizontalHeader()->font());
    const QString widest[ColumnCount] = {QString(), QStringLiteral("304.8 px/ft"),
                                         QStringLiteral("999999.9 ft"), QStringLiteral("9999.9 mm")};
    for (int column = 0; column < ColumnCount; ++column) {
        int width = std::max(fm.horizontalAdvance(widest[column]),
                             headerFm.horizontalAdvance(TblLevels->horizontalHeaderItem(column)->text()));
        if (column == ColumnLevel)
            for (int row = 0; row < LevelCount; ++row)
                width = std::max(width, fm.horizontalAdvance(TblLevels->item(row, column)->text()));
        TblLevels->setColumnWidth(column, width + 16);
    }
    TblLevels->setFixedSize(TblLevels->horizontalHeader()->length() + 2 * TblLevels->frameWidth(),
                            TblLevels->horizontalHeader()->sizeHint().height() +
                                TblLevels->verticalHeader()->length() + 2 * TblLevels->frameWidth());
}

void FrmDensity::applyLanguage() {
    language_ = ToolLanguage(lens_.CurrentLanguage);
    setCaptions();
    mounting_->setLanguage(language_);
    recalculate();
}

void FrmDensity::showWindow() {
    if (!placed_ && owner_) {
        placed_ = true;
        adjustSize();
        const QRect main = owner_->frameGeometry();
        QPoint place(main.right() + 1 + BesideGap, main.top());
        if (const QScreen* screen = owner_->screen()) {
            const QRect room = screen->availableGeometry();
            if (place.x() + width() > room.right())
                place.setX(std::max(room.left(), main.left() - width() - BesideGap));
            place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - height())));
        }
        move(place);
    }
    show();
    raise();
    activateWindow();
}

bool FrmDensity::following() const {
    return ChkFollow->isChecked();
}

void FrmDensity::stopFollowing() {
    ChkFollow->setChecked(false);
}

void FrmDensity::followMain() {
    if (lens_.MetricUnits != metric_) setUnits(lens_.MetricUnits);
    if (following()) takeFromMain(true);
    recalculate();
}

void FrmDensity::takeFromMain(bool withFormat) {
    const bool outer = std::exchange(updating_, true);
    // The main window offers 1/4", 1/3" and 1/2" and knows them by sensor height.
    if (const auto format = formatOfSensorHeight(lens_.SensorHeight); format && withFormat)
        CboFormat->setCurrentIndex(*format);
    setDistance(lens_.Distance);
    // The focal length as the main window's angles use it: whole millimetres from 10 up.
    setFocal(lens_.FocalLength);
    updating_ = outer;
}

void FrmDensity::setFocal(double focalMm) {
    focalMm_ = focalMm;
    TxtDensityFocal->setText(trimmed(focalMm, "##0.00"));
}

void FrmDensity::setDistance(double distanceM) {
    distanceM_ = distanceM;
    TxtDensityDistance->setText(trimmed(metric_ ? distanceM : distanceM / MetresPerFoot, "##0.00"));
}

void FrmDensity::setUnits(bool metric) {
    // A distance that reads as one converts with the units; anything else stays as typed.
    const Parsed typed =
        distanceM_ ? checkDistance(*distanceM_) : parseDistance(TxtDensityDistance->text(), metric_);
    metric_ = metric;
    if (distanceM_ || typed.entry == Entry::Valid) setDistance(distanceM_ ? *distanceM_ : typed.value);
    setCaptions();
    mounting_->setUnits(metric);
}

QString FrmDensity::lengthText(double metres, const char* pattern) const {
    return ToolFormat::lengthText(metres, pattern, metric_);
}

QString FrmDensity::densityText(double density, const char* pattern) const {
    return ToolFormat::densityText(density, pattern, metric_);
}

QString FrmDensity::levelText(std::optional<Level> level) const {
    return level ? LevelName(*level, language_) : caption(ToolCaption::BelowMonitor);
}

void FrmDensity::recalculate() {
    if (updating_) return;
    const Resolution& resolution = Resolutions[static_cast<std::size_t>(CboResolution->currentIndex())];
    const SensorFormat& format = Formats[static_cast<std::size_t>(CboFormat->currentIndex())];
    const double sensorWidth =
        sensorWidthMm(format.diagonalMm, resolution.aspectWidth, resolution.aspectHeight);
    LblSensorWidth->setText(
        caption(ToolCaption::LblSensorWidth).arg(NumberFormat::format(sensorWidth, "##0.00")));

    const Parsed focal = focalMm_ ? checkFocal(*focalMm_) : parseFocal(TxtDensityFocal->text());
    const Parsed distance =
        distanceM_ ? checkDistance(*distanceM_) : parseDistance(TxtDensityDistance->text(), metric_);
    QStringList messages;
    switch (focal.entry) {
    case Entry::Valid:
        break;
    case Entry::Missing:
        messages << caption(ToolCaption::MsgFocalMissing);
        break;
    case Entry::NotPositive:
    case Entry::TooSmall:
        messages << caption(ToolCaption::MsgFocalNotPositive);
        break;
    case Entry::TooLarge:
        messages
            << caption(ToolCaption::MsgFocalTooLarge).arg(withUnit(trimmed(MaxFocalMm, "##0"), Millimetres));
        break;
    }
    const char* unit = metric_ ? Metres : Feet;
    switch (distance.entry) {
    case Entry::Valid:
        break;
    case Entry::Missing:
        messages << caption(ToolCaption::MsgDistanceMissing).arg(QLatin1String(unit));
        break;
    case Entry::NotPositive:
    case Entry::TooSmall: {
        // The nearest figure that still passes, rounded up to what the box shows.
        const double least = metric_ ? MinDistanceM : std::ceil(MinDistanceM / MetresPerFoot * 100.0) / 100.0;
        messages << caption(ToolCaption::MsgDistanceTooSmall).arg(withUnit(trimmed(least, "##0.00"), unit));
        break;
    }
    case Entry::TooLarge: {
        const QString most = metric_
                                 ? withUnit(trimmed(MaxDistanceM / 1000.0, "##0"), "km")
                                 : withUnit(trimmed(std::floor(MaxDistanceM / MetresPerFoot), "##0"), Feet);
        messages << caption(ToolCaption::MsgDistanceTooLarge).arg(most);
        break;
    }
    }
    if (!messages.isEmpty()) {
        showMessages(messages);
        clearFigures();
        mounting_->setCamera(std::nullopt, 0.0);
        return;
    }
    showMessages({});
    showFigures(calculate(resolution.width, sensorWidth, focal.value, distance.value));
    const double sensorHeight =
        sensorHeightMm(format.diagonalMm, resolution.aspectWidth, resolution.aspectHeight);
    mounting_->setCamera(Mounting::Camera{resolution.width, focal.value, sensorWidth, sensorHeight},
                         distance.value);
}

void FrmDensity::showMessages(const QStringList& messages) {
    LblDensityMessage->setText(messages.join(QLatin1Char('\n')));
}

void FrmDensity::showFigures(const Figures& f) {
    TxtPixelDensity->setText(densityText(f.pxPerMetre, "##0"));
    LblLevel->setText(levelText(f.level));
    TxtFovWidth->setText(lengthText(f.fieldWidthM, "##0.00"));
    for (int row = 0; row < LevelCount; ++row) {
        const auto level = static_cast<Level>(row);
        const LevelFigures& figures = f.levels[static_cast<std::size_t>(row)];
        TblLevels->item(row, ColumnDensity)->setText(densityText(levelPxPerMetre(level), "##0.0"));
        TblLevels->item(row, ColumnFarthest)->setText(lengthText(figures.farthestM, "##0.0"));
        TblLevels->item(row, ColumnFocal)
            ->setText(withUnit(NumberFormat::format(figures.focalNeededMm, "##0.0"), Millimetres));
        // The levels this camera meets at the distance stand out.
        const bool met = f.level && row <= static_cast<int>(*f.level);
        for (int column = 0; column < ColumnCount; ++column) {
            QFont font = TblLevels->font();
            font.setBold(met);
            TblLevels->item(row, column)->setFont(font);
        }
    }
}

void FrmDensity::clearFigures() {
    TxtPixelDensity->clear();
    LblLevel->clear();
    TxtFovWidth->clear();
    for (int row = 0; row < LevelCount; ++row) {
        for (int column = ColumnDensity; column < ColumnCount; ++column) {
            TblLevels->item(row, column)->setText(QString());
            TblLevels->item(row, column)->setFont(TblLevels->font());
        }
        TblLevels->item(row, ColumnLevel)->setFont(TblLevels->font());
    }
}

void FrmDensity::loadSettings() {
    auto stored = [](const char* key) {
        return GetSetting(QLatin1String(SettingsKeys::Application), QLatin1String(DensityKeys::Section),
                          QLatin1String(key), QString());
    };
    updating_ = true;
    // Anything that names no entry of the lists leaves the default.
    const QString resolution = stored(DensityKeys::Resolution).trimmed();
    for (std::size_t i = 0; i < Resolutions.size(); ++i)
        if (resolution == resolutionKey(Resolutions[i])) CboResolution->setCurrentIndex(static_cast<int>(i));
    const QString format = stored(DensityKeys::Format).trimmed();
    for (std::size_t i = 0; i < Formats.size(); ++i)
        if (format == formatKey(Formats[i])) CboFormat->setCurrentIndex(static_cast<int>(i));
    ChkFollow->setChecked(SettingToBool(stored(DensityKeys::Follow)).value_or(true));
    updating_ = false;
    mounting_->loadSettings();
    // Focal length and distance are not stored: they start from the main
    // window's, and so does the format while following.
    takeFromMain(following());
    recalculate();
}

SettingsSection FrmDensity::settingsSection() const {
    SettingsSection section{
        QLatin1String(DensityKeys::Section),
        {{QLatin1String(DensityKeys::Resolution),
          resolutionKey(Resolutions[static_cast<std::size_t>(CboResolution->currentIndex())])},
         {QLatin1String(DensityKeys::Format),
          formatKey(Formats[static_cast<std::size_t>(CboFormat->currentIndex())])},
         {QLatin1String(DensityKeys::Follow), BoolWord(following())}}};
    section.values += mounting_->settingsValues();
    return section;
}
