/*
 * Edits one camera of the site. It builds a form of four blocks (the camera's data, the mounting
 * with the placement, the side view and the recording) over a warning line, and lays them in one
 * to three columns by the width its scroll area offers. showCamera fills the boxes; every edit
 * signal runs take, which reads all boxes into a copy of the shown camera and checks for
 * unreadable values, an empty name and out-of-range fields before it emits edited with the field
 * and the gesture number. gesture_ grows when focus enters the panel or another camera is shown,
 * so typing in one box stays one step.
 */
#include "sitewindow/pnlcamera.h"

#include "core/numberformat.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "site/camerafields.h"
#include "site/sitefigures.h"
#include "site/sitemodel.h"
#include "sitewindow/recordinggroup.h"
#include "tools/camerainputs.h"
#include "tools/mountingcontrols.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"

#include <algorithm>
#include <cmath>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <utility>

// setCaptions must follow createUi, since it fills both combo boxes; showCamera(std::nullopt) then
// leaves the panel greyed and empty until a camera is shown.
PnlCamera::PnlCamera(Language language, bool metric, QWidget* parent)
    : QWidget(parent), language_(language), metric_(metric) {
    setObjectName(QStringLiteral("PnlCamera"));
    createUi();
    createConnections();
    setCaptions();
    showCamera(std::nullopt);
}

void PnlCamera::createUi() {
    FraSiteCamera = named(new QGroupBox(this), "FraSiteCamera");
    auto* cameraForm = new QFormLayout(FraSiteCamera);
    LblCameraName = named(new QLabel(FraSiteCamera), "LblCameraName");
    TxtCameraName = named(new QLineEdit(FraSiteCamera), "TxtCameraName");
    // The limit comes from the site's model, so a typed name can never be longer than the model
    // takes.
    TxtCameraName->setMaxLength(Site::MaxNameChars);
    LblCameraName->setBuddy(TxtCameraName);
    cameraForm->addRow(LblCameraName, TxtCameraName);
    inputs_ = new CameraInputs(FraSiteCamera, cameraForm);
    LblLensRange = named(new QLabel(FraSiteCamera), "LblLensRange");
    CboLensRange = named(new QComboBox(FraSiteCamera), "CboLensRange");
    LblRequiredLevel = named(new QLabel(FraSiteCamera), "LblRequiredLevel");
    CboRequiredLevel = named(new QComboBox(FraSiteCamera), "CboRequiredLevel");
    LblLensRange->setBuddy(CboLensRange);
    LblRequiredLevel->setBuddy(CboRequiredLevel);
    cameraForm->addRow(LblLensRange, CboLensRange);
    cameraForm->addRow(LblRequiredLevel, CboRequiredLevel);
    LblCameraNotes = named(new QLabel(FraSiteCamera), "LblCameraNotes");
    TxtCameraNotes = named(new QLineEdit(FraSiteCamera), "TxtCameraNotes");
    TxtCameraNotes->setMaxLength(Site::MaxNotesChars);
    LblCameraNotes->setBuddy(TxtCameraNotes);
    cameraForm->addRow(LblCameraNotes, TxtCameraNotes);

    mounting_ = new MountingControls(this, language_, metric_);

    FraPlacement = named(new QGroupBox(this), "FraPlacement");
    auto* placeForm = new QFormLayout(FraPlacement);
    auto field = [this](NumberField::Kind kind, const char* pattern, const char* name) {
        auto* f = named(new NumberField(kind, pattern, FraPlacement), name);
        f->setMetric(metric_);
        return f;
    };
    LblTargetGround = named(new QLabel(FraPlacement), "LblTargetGround");
    TxtTargetGround = field(NumberField::Kind::Length, "##0.00", "TxtTargetGround");
    LblPan = named(new QLabel(FraPlacement), "LblPan");
    TxtPan = field(NumberField::Kind::Plain, "##0.0", "TxtPan");
    LblPosX = named(new QLabel(FraPlacement), "LblPosX");
    TxtPosX = field(NumberField::Kind::Length, "##0.00", "TxtPosX");
    LblPosY = named(new QLabel(FraPlacement), "LblPosY");
    TxtPosY = field(NumberField::Kind::Length, "##0.00", "TxtPosY");
    // Each label becomes its box's buddy, so the label's access key moves focus into the box; the
    // rows appear in the order listed.
    for (auto [label, box] : {std::pair{LblTargetGround, TxtTargetGround}, std::pair{LblPan, TxtPan},
                              std::pair{LblPosX, TxtPosX}, std::pair{LblPosY, TxtPosY}}) {
        label->setBuddy(box);
        placeForm->addRow(label, box);
    }

    recording_ = new RecordingGroup(language_, this);

    LblSiteMessage = named(new QLabel(this), "LblSiteMessage");
    LblSiteMessage->setTextFormat(Qt::PlainText);
    LblSiteMessage->setWordWrap(true);
    // Keeps one line's room for the message while it is empty, so the blocks above don't shift
    // when a warning appears or clears.
    LblSiteMessage->setMinimumHeight(LblSiteMessage->fontMetrics().lineSpacing());
    QPalette warn = LblSiteMessage->palette();
    warn.setColor(QPalette::WindowText, QColor(176, 0, 0));
    LblSiteMessage->setPalette(warn);

    // The mounting group and the placement share one box layout, which arrange turns sideways when
    // the panel has a single column.
    middle_ = new QWidget(this);
    middleLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, middle_);
    middleLayout_->setContentsMargins(0, 0, 0, 0);
    middleLayout_->addWidget(mounting_->group());
    middleLayout_->addWidget(FraPlacement);
    middleLayout_->addStretch(1);
    // The four blocks live in this grid; the message sits below it, outside the grid, and the grid
    // takes all the stretch.
    blocks_ = new QGridLayout;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(blocks_, 1);
    layout->addWidget(LblSiteMessage);
    arrange(3);
}

// Three across when they fit; else the camera beside its mounting with the
// side view and the recording under them; else one under another, the
// mounting beside its placement. The panel then scrolls down rather than
// sideways.
void PnlCamera::arrange(int columns) {
    // Resizes arrive often; nothing is rebuilt unless the column count actually changes.
    if (columns == columns_) return;
    columns_ = columns;
    QWidget* side = mounting_->sideView();
    // removeWidget leaves the blocks parented to the panel, so they can be put back in new cells
    // below.
    for (QWidget* block :
         {static_cast<QWidget*>(FraSiteCamera), middle_, side, static_cast<QWidget*>(recording_)})
        blocks_->removeWidget(block);
    // The arrangements use rows 0 to 3 and columns 0 to 2, so every stretch is cleared first; a
    // leftover one from the previous arrangement would skew the new one.
    for (int i = 0; i < 4; ++i) {
        blocks_->setColumnStretch(i, 0);
        blocks_->setRowStretch(i, 0);
    }
    middleLayout_->setDirection(columns == 1 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    switch (columns) {
    case 3:
        blocks_->addWidget(FraSiteCamera, 0, 0);
        blocks_->addWidget(middle_, 0, 1);
        blocks_->addWidget(side, 0, 2);
        blocks_->addWidget(recording_, 1, 0, 1, 3);
        // The extra width is shared 3:2:4 among the camera, the middle blocks and the side view.
        blocks_->setColumnStretch(0, 3);
        blocks_->setColumnStretch(1, 2);
        blocks_->setColumnStretch(2, 4);
        blocks_->setRowStretch(0, 1);
        break;
    case 2:
        blocks_->addWidget(FraSiteCamera, 0, 0);
        blocks_->addWidget(middle_, 0, 1);
        blocks_->addWidget(side, 1, 0, 1, 2);
        blocks_->addWidget(recording_, 2, 0, 1, 2);
        blocks_->setColumnStretch(0, 3);
        blocks_->setColumnStretch(1, 2);
        blocks_->setRowStretch(1, 1);
        break;
    default:
        blocks_->addWidget(FraSiteCamera, 0, 0);
        blocks_->addWidget(middle_, 1, 0);
        blocks_->addWidget(side, 2, 0);
        blocks_->addWidget(recording_, 3, 0);
        blocks_->setColumnStretch(0, 1);
        blocks_->setRowStretch(2, 1);
        break;
    }
}

// Chooses the widest arrangement that fits. With camera 300, middle 250, side 280 and a gap of 6,
// three columns need 842 and two need 556, so a width of 700 gives two columns and 500 gives one.
void PnlCamera::fitWidth(int width) {
    const int gap = blocks_->horizontalSpacing();
    // The camera as wide as it asks, so the data sheet's caption breaks in two
    // lines at most; the mounting and the placement as they stand one over the other.
    const int camera = FraSiteCamera->sizeHint().width();
    // The middle block is as wide as the wider of its two groups, since they stand one over the
    // other.
    const int middle =
        std::max(mounting_->group()->minimumSizeHint().width(), FraPlacement->minimumSizeHint().width());
    const int side = mounting_->sideView()->minimumSizeHint().width();
    arrange(width >= camera + middle + side + 2 * gap ? 3 : width >= camera + middle + gap ? 2 : 1);
}

bool PnlCamera::event(QEvent* event) {
    // Placed in a scroll area, the panel is laid out for the room the area
    // has, whether or not its own bar shows: the bar comes and goes with the
    // layout, and would otherwise flip it back and forth.
    if (event->type() == QEvent::ParentChange) {
        if (area_) area_->removeEventFilter(this);
        area_ = nullptr;
        for (QWidget* up = parentWidget(); up && !area_; up = up->parentWidget())
            area_ = qobject_cast<QAbstractScrollArea*>(up);
        if (area_) area_->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool PnlCamera::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Resize) {
        // The frame is taken off on both sides, and the vertical bar's width is always taken off,
        // so the width passed on doesn't depend on whether the bar shows.
        const int frame = area_->frameWidth() * 2;
        fitWidth(area_->width() - frame - area_->verticalScrollBar()->sizeHint().width());
    }
    return QWidget::eventFilter(watched, event);
}

void PnlCamera::createConnections() {
    using Site::Field;
    connect(TxtCameraName, &QLineEdit::textEdited, this, [this] { take(Field::Name); });
    connect(TxtCameraNotes, &QLineEdit::textEdited, this, [this] { take(Field::Notes); });
    connect(inputs_->resolutionBox(), &QComboBox::activated, this, [this] { take(Field::Resolution); });
    connect(inputs_, &CameraInputs::formatPicked, this, [this] { take(Field::Format); });
    connect(inputs_, &CameraInputs::focalEdited, this, [this] { take(Field::Focal); });
    connect(inputs_, &CameraInputs::dataSheetHfovEdited, this, [this] { take(Field::DataSheetHfov); });
    connect(CboLensRange, &QComboBox::activated, this, [this] { take(Field::LensRange); });
    connect(CboRequiredLevel, &QComboBox::activated, this, [this] { take(Field::RequiredLevel); });
    // The mounting sends one signal for all its inputs: the field is told by what changed.
    connect(mounting_, &MountingControls::changed, this, [this] { take(std::nullopt); });
    connect(TxtTargetGround, &NumberField::edited, this, [this] { take(Field::TargetGround); });
    connect(TxtPan, &NumberField::edited, this, [this] { take(Field::Pan); });
    connect(TxtPosX, &NumberField::edited, this, [this] { take(Field::X); });
    connect(TxtPosY, &NumberField::edited, this, [this] { take(Field::Y); });
    connect(recording_, &RecordingGroup::edited, this, [this](Site::Field field) { take(field); });
    // Coming into a box starts a new gesture: what is typed there is one step.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Focus moving outside the panel, or to no widget, neither starts a gesture nor scrolls.
        if (!now || !isAncestorOf(now)) return;
        ++gesture_;
        // A box reached out of sight (by its access key, say) comes into view
        // with its group, when the group fits.
        auto* scroll = qobject_cast<QScrollArea*>(area_);
        if (!scroll) return;
        const QRect seen = scroll->viewport()->rect();
        // A widget counts as in view only when its whole rectangle, mapped into the viewport, lies
        // inside it.
        const auto inView = [&](QWidget* w) {
            return seen.contains(QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size()));
        };
        if (inView(now)) return;
        QWidget* shown = now;
        // As the walk goes up, each group box no taller than the viewport replaces the last, so
        // the outermost group that fits is scrolled into view, else the box alone.
        for (QWidget* up = now->parentWidget(); up && up != this; up = up->parentWidget())
            if (qobject_cast<QGroupBox*>(up) && up->height() <= seen.height()) shown = up;
        scroll->ensureWidgetVisible(shown, 0, 0);
    });
}

void PnlCamera::setCaptions() {
    auto site = [this](SiteCaption c) { return SiteCaptionText(c, language_); };
    // The unit's name fills the %1 of the length captions.
    const QLatin1String unit(Units::lengthUnit(metric_));
    FraSiteCamera->setTitle(site(SiteCaption::FraSiteCamera));
    LblCameraName->setText(site(SiteCaption::LblCameraName));
    LblLensRange->setText(site(SiteCaption::LblLensRange));
    LblRequiredLevel->setText(site(SiteCaption::LblRequiredLevel));
    LblCameraNotes->setText(site(SiteCaption::LblCameraNotes));
    FraPlacement->setTitle(site(SiteCaption::FraPlacement));
    LblTargetGround->setText(site(SiteCaption::LblTargetGround).arg(unit));
    LblPan->setText(site(SiteCaption::LblPan));
    LblPosX->setText(site(SiteCaption::LblPosX).arg(unit));
    LblPosY->setText(site(SiteCaption::LblPosY).arg(unit));
    inputs_->setLanguage(language_);
    mounting_->setLanguage(language_);
    recording_->setLanguage(language_);

    {
        const QSignalBlocker quiet(CboRequiredLevel);
        // Entry 0 is the no-choice entry with data -1; level i sits at entry i + 1.
        const int current = CboRequiredLevel->currentIndex();
        CboRequiredLevel->clear();
        CboRequiredLevel->addItem(site(SiteCaption::NoChoice), -1);
        for (int i = 0; i < static_cast<int>(levelSet_.levels.size()); ++i)
            CboRequiredLevel->addItem(LevelText(levelSet_, i, language_), i);
        // Nothing selected stays unselected; otherwise the old position is clamped to the last
        // entry, so index 5 after a switch to three levels (four entries) becomes 3.
        CboRequiredLevel->setCurrentIndex(current < 0 ? -1
                                                      : std::min(current, CboRequiredLevel->count() - 1));
    }
    // fillLensRanges always selects an entry, so without a camera the list is cleared to no
    // selection to match the greyed panel.
    fillLensRanges(camera_ ? camera_->lensRangeMm : std::nullopt);
    if (!camera_) {
        const QSignalBlocker quiet(CboLensRange);
        CboLensRange->setCurrentIndex(-1);
    }

    // Accessible names are taken from the labels' new texts, so they are set only after the
    // captions.
    for (auto [label, box] :
         std::initializer_list<std::pair<QLabel*, QWidget*>>{{LblCameraName, TxtCameraName},
                                                             {LblLensRange, CboLensRange},
                                                             {LblRequiredLevel, CboRequiredLevel},
                                                             {LblCameraNotes, TxtCameraNotes},
                                                             {LblTargetGround, TxtTargetGround},
                                                             {LblPan, TxtPan},
                                                             {LblPosX, TxtPosX},
                                                             {LblPosY, TxtPosY}})
        box->setAccessibleName(AccessibleText(label->text()));
    setAccessibleName(site(SiteCaption::AccCameraPanel));
}

void PnlCamera::setLanguage(Language language) {
    language_ = language;
    setCaptions();
    // The figures are shown again in the new language.
    if (camera_) showFigures(*camera_);
}

void PnlCamera::setLevelSet(const LevelSets::LevelSet& set) {
    levelSet_ = set;
    setCaptions();
    // Shown afresh: the required level's entry may have moved.
    auto camera = std::exchange(camera_, std::nullopt);
    if (camera) showCamera(camera);
}

void PnlCamera::setUnits(bool metric) {
    // Only length boxes change with the unit; pan is in degrees, so TxtPan is left as it is.
    if (metric == metric_) return;
    metric_ = metric;
    mounting_->setUnits(metric);
    for (auto* box : {TxtTargetGround, TxtPosX, TxtPosY})
        box->setMetric(metric);
    setCaptions();
    if (camera_) showFigures(*camera_);
}

void PnlCamera::fillLensRanges(const std::optional<Lenses::Range>& fitted) {
    const QSignalBlocker quiet(CboLensRange);
    CboLensRange->clear();
    // The no-choice entry carries no data, so take reads no range from it.
    CboLensRange->addItem(SiteCaptionText(SiteCaption::NoChoice, language_));
    int current = 0;
    for (const Lenses::Range& r : Lenses::VarifocalMm) {
        // Each range stores its ends as a two-item list, which take turns back into a
        // Lenses::Range.
        CboLensRange->addItem(RangeText(r), QVariantList{r.fromMm, r.toMm});
        if (fitted && *fitted == r) current = CboLensRange->count() - 1;
    }
    // A range of the camera's own, from a file, stays on offer.
    if (fitted && current == 0) {
        CboLensRange->addItem(RangeText(*fitted), QVariantList{fitted->fromMm, fitted->toMm});
        current = CboLensRange->count() - 1;
    }
    CboLensRange->setCurrentIndex(current);
}

void PnlCamera::showCamera(const std::optional<Site::Camera>& camera) {
    setEnabled(camera.has_value());
    LblSiteMessage->clear();
    // The edit the user is making came back: the fields already show it.
    if (camera && camera_ && *camera == *camera_) {
        showFigures(*camera);
        return;
    }
    camera_ = camera;
    // Another camera, or this one changed from elsewhere: what is typed next is a new step.
    ++gesture_;
    if (!camera) {
        // Greyed, the panel shows no values: the last camera's would read as the selection's.
        const QSignalBlocker quiet(TxtCameraName);
        const QSignalBlocker quietNotes(TxtCameraNotes);
        TxtCameraName->clear();
        TxtCameraNotes->clear();
        inputs_->clear();
        for (QComboBox* box : {CboLensRange, CboRequiredLevel}) {
            const QSignalBlocker quietBox(box);
            box->setCurrentIndex(-1);
        }
        for (auto* box : {TxtTargetGround, TxtPan, TxtPosX, TxtPosY})
            box->clearValue();
        mounting_->clearMount();
        recording_->clear();
        return;
    }
    // fill sets the boxes and showFigures the derived values, in that order.
    fill(*camera);
    showFigures(*camera);
}

void PnlCamera::fill(const Site::Camera& c) {
    const QSignalBlocker quietName(TxtCameraName);
    const QSignalBlocker quietNotes(TxtCameraNotes);
    // Blocked so that setting values sends no edit signals back into take.
    const QSignalBlocker quietInputs(inputs_);
    TxtCameraName->setText(c.name);
    // One line here; a note of several lines from a file is kept as it is until edited.
    TxtCameraNotes->setText(c.notes);
    inputs_->setResolution(c.resolution);
    inputs_->setFormat(c.format);
    inputs_->focalField()->setValue(c.focalMm);
    inputs_->setDataSheetHfov(c.hfovDeg);
    fillLensRanges(c.lensRangeMm);
    // The required level sits one entry below its index because entry 0 is no choice: level 2
    // selects entry 3.
    CboRequiredLevel->setCurrentIndex(c.requiredLevel ? *c.requiredLevel + 1 : 0);
    mounting_->setMount(Site::mountOf(c));
    TxtTargetGround->setValue(c.targetGroundM);
    TxtPan->setValue(c.panDeg);
    TxtPosX->setValue(c.xM);
    TxtPosY->setValue(c.yM);
    recording_->fill(c);
}

// Derived figures only; the boxes the user edits are left as they are.
void PnlCamera::showFigures(const Site::Camera& c) {
    const Site::Figures f = Site::figuresOf(c, levelSet_);
    // The focal length in use is shown only when a data-sheet angle is given.
    inputs_->showFocalInUse(c.hfovDeg ? std::optional(f.focalUsedMm) : std::nullopt);
    recording_->showEstimate(f.recording);
    // With a mounting problem the side view is cleared and no tilt is shown.
    if (f.problem != Mounting::Problem::None) {
        mounting_->clearScene();
        return;
    }
    mounting_->showTilt(f.tiltDeg);
    mounting_->showSceneFor(Site::mountingCamera(c), Site::mountOf(c), levelSet_);
}

// Gives the caption a field is called by in messages; length fields get the current unit's name.
QString PnlCamera::labelText(Site::Field field) const {
    using Site::Field;
    const auto tool = [this](ToolCaption caption) { return ToolCaptionText(caption, language_); };
    switch (field) {
    case Field::Focal:
        return tool(ToolCaption::LblDensityFocal);
    case Field::DataSheetHfov:
        return tool(ToolCaption::LblDataSheetHfov);
    case Field::CameraHeight:
        return tool(ToolCaption::LblCameraHeight).arg(QLatin1String(Units::lengthUnit(metric_)));
    case Field::TargetHeight:
        return tool(ToolCaption::LblTargetHeight).arg(QLatin1String(Units::lengthUnit(metric_)));
    case Field::Tilt:
        return tool(ToolCaption::LblTilt);
    case Field::TargetGround:
        return LblTargetGround->text();
    case Field::Pan:
        return LblPan->text();
    case Field::X:
        return LblPosX->text();
    case Field::Y:
        return LblPosY->text();
    case Field::Fps:
    case Field::Codec:
    case Field::SmartCodec:
    case Field::Scene:
    case Field::HoursPerDay:
    case Field::RecordedPercent:
    case Field::RetentionDays:
    case Field::MeasuredMbps:
        return recording_->labelText(field);
    default:
        // A field without a box of its own is named as the schedule names it.
        return SiteCaptionText(Site::cameraField(field).caption, language_);
    }
}

// The bounds and how they are shown come from the field's row, in the units
// the panel shows.
QString PnlCamera::outOfRangeText(Site::Field field) const {
    const Site::CameraField& f = Site::cameraField(field);
    if (f.kind == Site::FieldKind::Text && !f.optional)
        return SiteCaptionText(SiteCaption::MsgNameEmpty, language_);
    if (f.kind != Site::FieldKind::Number && f.kind != Site::FieldKind::Length) return QString();
    const bool length = f.kind == Site::FieldKind::Length;
    const auto shown = [&](double v) {
        return NumberFormat::trimmed(length ? Units::fromMetres(v, metric_) : v, f.pattern);
    };
    return SiteCaptionText(SiteCaption::MsgOutOfRange, language_)
        .arg(AccessibleText(labelText(field)), shown(f.bounds.low), shown(f.bounds.high));
}

void PnlCamera::take(std::optional<Site::Field> field) {
    if (!camera_) return;
    // Every box is read into a copy; camera_ changes only once the whole copy passes the checks.
    Site::Camera c = *camera_;
    auto site = [this](SiteCaption caption) { return SiteCaptionText(caption, language_); };
    QString missing;
    // Only the first unreadable box is named in the message.
    auto read = [&](NumberField* box, QLabel* label, double& into) {
        const auto value = box->value();
        if (value)
            into = *value;
        else if (missing.isEmpty())
            missing = AccessibleText(label->text());
    };
    c.name = TxtCameraName->text().trimmed();
    // Notes are taken only when the notes box itself was edited, so a note of several lines from a
    // file survives edits to other fields.
    if (field == Site::Field::Notes) c.notes = TxtCameraNotes->text();
    c.resolution = inputs_->resolution();
    c.format = inputs_->format();
    if (const auto focal = inputs_->focalField()->value())
        c.focalMm = *focal;
    else
        missing = labelText(Site::Field::Focal);
    // Empty, the lens's own focal length counts; out of range is told below.
    const NumberField* angle = inputs_->dataSheetHfovField();
    if (const auto degrees = angle->value())
        c.hfovDeg = *degrees;
    else if (angle->text().trimmed().isEmpty())
        c.hfovDeg.reset();
    else if (missing.isEmpty())
        missing = labelText(Site::Field::DataSheetHfov);
    // No choice has no data, so the list is empty and the camera keeps no range.
    const QVariantList range = CboLensRange->currentData().toList();
    c.lensRangeMm.reset();
    if (range.size() == 2) c.lensRangeMm = Lenses::Range{range[0].toDouble(), range[1].toDouble()};
    const int level = CboRequiredLevel->currentData().toInt();
    c.requiredLevel.reset();
    if (level >= 0) c.requiredLevel = level;
    read(TxtTargetGround, LblTargetGround, c.targetGroundM);
    read(TxtPan, LblPan, c.panDeg);
    read(TxtPosX, LblPosX, c.xM);
    read(TxtPosY, LblPosY, c.yM);
    if (const auto unread = recording_->read(c); unread && missing.isEmpty()) missing = labelText(*unread);
    const Mounting::Mount m = mounting_->mount(0);
    c.aim = m.aim;
    // Heights the mounting couldn't read come back not finite and are reported as missing.
    for (auto [value, into] :
         {std::pair{m.cameraHeight, &c.cameraHeightM}, std::pair{m.targetHeight, &c.targetHeightM}})
        if (std::isfinite(value))
            *into = value;
        else if (missing.isEmpty())
            missing =
                labelText(into == &c.cameraHeightM ? Site::Field::CameraHeight : Site::Field::TargetHeight);
    // The tilt is read only when the camera has no aim.
    if (!c.aim) {
        if (std::isfinite(m.tilt))
            c.tiltDeg = m.tilt;
        else if (missing.isEmpty())
            missing = labelText(Site::Field::Tilt);
    }
    // The checks run in order (unreadable, empty name, out of range) and the first one found is
    // shown; nothing is emitted, and camera_ keeps the last good camera.
    if (!missing.isEmpty()) {
        LblSiteMessage->setText(site(SiteCaption::MsgMissing).arg(AccessibleText(missing)));
        return;
    }
    if (c.name.isEmpty()) {
        LblSiteMessage->setText(site(SiteCaption::MsgNameEmpty));
        return;
    }
    if (const auto field = Site::invalidField(c, levelSet_)) {
        LblSiteMessage->setText(outOfRangeText(*field));
        return;
    }
    LblSiteMessage->clear();
    // For the mounting's signal the field is the first that differs: camera height, then target
    // height, then aim, else tilt.
    if (!field) {
        const Site::Camera& before = *camera_;
        field = c.cameraHeightM != before.cameraHeightM   ? Site::Field::CameraHeight
                : c.targetHeightM != before.targetHeightM ? Site::Field::TargetHeight
                : c.aim != before.aim                     ? Site::Field::Aim
                                                          : Site::Field::Tilt;
    }
    // Reading every box unchanged makes no undo step.
    if (c == *camera_) return;
    // camera_ is updated before the signal, so the model's echo matches it and showCamera takes
    // its shortcut.
    camera_ = c;
    showFigures(c);
    emit edited(c, *field, gesture_);
}
