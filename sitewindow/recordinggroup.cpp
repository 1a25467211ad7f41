/*
 * Builds the group of a camera's recording inputs (frame rate, codec, scene, smart codec, hours a
 * day, share recorded, days kept, measured rate) with an estimate line and a note beneath. Each
 * number box is kept in numbers_ with its field and label, and that list drives fill, clear, read,
 * labelText and the accessible names, so a field added through the number lambda joins all of
 * them. A user change emits edited with only the field; the values are taken by read, which writes
 * into a camera the caller gives and reports the first required number left empty. fill and clear
 * set the inputs with the lists and check box blocked, and showEstimate keeps the estimate it
 * shows so a language change can redraw it.
 */
#include "sitewindow/recordinggroup.h"

#include "core/numberformat.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "site/camerafields.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

namespace {

QString figure(double value, const char* pattern) {
    return NumberFormat::trimmed(value, pattern);
}

} // namespace

RecordingGroup::RecordingGroup(Language language, QWidget* parent) : QGroupBox(parent), language_(language) {
    setObjectName(QStringLiteral("FraRecording"));
    // The box's pattern comes from the field's description, so each box takes the precision its
    // field defines.
    auto number = [this](Site::Field field, const char* label, const char* box) {
        auto* l = named(new QLabel(this), label);
        auto* b =
            named(new NumberField(NumberField::Kind::Plain, Site::cameraField(field).pattern, this), box);
        // As wide as the largest figure the field takes, not the group.
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) +
                           b->fontMetrics().height());
        l->setBuddy(b);
        numbers_.push_back({field, l, b});
        // The field is captured by value, so each box reports its own field.
        connect(b, &NumberField::edited, this, [this, field] { emit edited(field); });
        return std::pair{l, b};
    };
    using Site::Field;
    // These calls set the order of numbers_, and with it which empty field read reports first:
    // frame rate before hours a day, and so on.
    std::tie(LblFps, TxtFps) = number(Field::Fps, "LblFps", "TxtFps");
    std::tie(LblHoursPerDay, TxtHoursPerDay) = number(Field::HoursPerDay, "LblHoursPerDay", "TxtHoursPerDay");
    std::tie(LblRecordedPercent, TxtRecordedPercent) =
        number(Field::RecordedPercent, "LblRecordedPercent", "TxtRecordedPercent");
    std::tie(LblRetentionDays, TxtRetentionDays) =
        number(Field::RetentionDays, "LblRetentionDays", "TxtRetentionDays");
    std::tie(LblMeasuredMbps, TxtMeasuredMbps) =
        number(Field::MeasuredMbps, "LblMeasuredMbps", "TxtMeasuredMbps");
    LblCodec = named(new QLabel(this), "LblCodec");
    CboCodec = named(new QComboBox(this), "CboCodec");
    LblCodec->setBuddy(CboCodec);
    LblScene = named(new QLabel(this), "LblScene");
    CboScene = named(new QComboBox(this), "CboScene");
    LblScene->setBuddy(CboScene);
    ChkSmartCodec = named(new QCheckBox(this), "ChkSmartCodec");
    // activated and clicked fire only on the user's action, so fill's changes emit nothing.
    connect(CboCodec, &QComboBox::activated, this, [this] { emit edited(Field::Codec); });
    connect(CboScene, &QComboBox::activated, this, [this] { emit edited(Field::Scene); });
    connect(ChkSmartCodec, &QCheckBox::clicked, this, [this] { emit edited(Field::SmartCodec); });

    LblRecordingEstimate = named(new QLabel(this), "LblRecordingEstimate");
    LblRecordingNote = named(new QLabel(this), "LblRecordingNote");
    for (QLabel* text : {LblRecordingEstimate, LblRecordingNote}) {
        text->setTextFormat(Qt::PlainText);
        // Long texts wrap inside their spanning cell instead of widening the group.
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // The note reads as a footnote to the figures above it.
    QFont small = LblRecordingNote->font();
    // The note's font is 90% of the label size: 10 points become 9.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    LblRecordingNote->setFont(small);
    LblRecordingNote->setForegroundRole(QPalette::PlaceholderText);

    // Two pairs a row, so the group is no wider than the panel's other groups.
    auto* grid = new QGridLayout(this);
    grid->addWidget(LblFps, 0, 0);
    grid->addWidget(TxtFps, 0, 1);
    grid->addWidget(LblCodec, 0, 2);
    grid->addWidget(CboCodec, 0, 3);
    grid->addWidget(LblScene, 1, 0);
    grid->addWidget(CboScene, 1, 1);
    // The check box fills the label and box columns of row 1.
    grid->addWidget(ChkSmartCodec, 1, 2, 1, 2);
    grid->addWidget(LblHoursPerDay, 2, 0);
    grid->addWidget(TxtHoursPerDay, 2, 1);
    grid->addWidget(LblRecordedPercent, 2, 2);
    grid->addWidget(TxtRecordedPercent, 2, 3);
    grid->addWidget(LblRetentionDays, 3, 0);
    grid->addWidget(TxtRetentionDays, 3, 1);
    grid->addWidget(LblMeasuredMbps, 3, 2);
    grid->addWidget(TxtMeasuredMbps, 3, 3);
    // The estimate and the note span all five columns, the stretching one included.
    grid->addWidget(LblRecordingEstimate, 4, 0, 1, 5);
    grid->addWidget(LblRecordingNote, 5, 0, 1, 5);
    // Column 4 takes any spare width, keeping the pairs packed at the left.
    grid->setColumnStretch(4, 1);
    // Writes every caption and fills both lists; shown_ is still empty, so no estimate is drawn
    // yet.
    setLanguage(language);
}

void RecordingGroup::setLanguage(Language language) {
    language_ = language;
    auto site = [this](SiteCaption c) { return SiteCaptionText(c, language_); };
    setTitle(site(SiteCaption::FraRecording));
    LblFps->setText(site(SiteCaption::LblFps));
    LblCodec->setText(site(SiteCaption::LblCodec));
    ChkSmartCodec->setText(site(SiteCaption::ChkSmartCodec));
    LblScene->setText(site(SiteCaption::LblScene));
    LblHoursPerDay->setText(site(SiteCaption::LblHoursPerDay));
    LblRecordedPercent->setText(site(SiteCaption::LblRecordedPercent));
    LblRetentionDays->setText(site(SiteCaption::LblRetentionDays));
    LblMeasuredMbps->setText(site(SiteCaption::LblMeasuredMbps));
    LblRecordingNote->setText(site(SiteCaption::RecordingNote));
    for (const NumberBox& n : numbers_)
        n.box->setAccessibleName(AccessibleText(n.label->text()));
    CboCodec->setAccessibleName(AccessibleText(LblCodec->text()));
    CboScene->setAccessibleName(AccessibleText(LblScene->text()));
    ChkSmartCodec->setAccessibleName(AccessibleText(ChkSmartCodec->text()));
    fillLists();
    // Redraws the kept estimate in the new language.
    if (shown_) showEstimate(*shown_);
}

void RecordingGroup::fillLists() {
    for (auto [box, field] :
         {std::pair{CboCodec, Site::Field::Codec}, std::pair{CboScene, Site::Field::Scene}}) {
        const Site::CameraField& f = Site::cameraField(field);
        const QSignalBlocker quiet(box);
        const int current = box->currentIndex();
        box->clear();
        // Items are added by index, so the same index names the same entry after a language
        // change.
        for (int i = 0; i < f.listSize(); ++i)
            box->addItem(f.listText(i, language_));
        // Restores the choice; -1 leaves the list empty.
        box->setCurrentIndex(current);
    }
}

void RecordingGroup::fill(const Site::Camera& c) {
    for (const NumberBox& n : numbers_) {
        const auto value = Site::numberOf(c, Site::cameraField(n.field));
        // A field with no value empties its box rather than showing zero.
        if (value)
            n.box->setValue(*value);
        else
            n.box->clearValue();
    }
    for (auto [box, index] : {std::pair{CboCodec, c.codec}, std::pair{CboScene, c.scene}}) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index);
    }
    // fill leaves shown_ and the estimate text as they are; showEstimate sets them.
    const QSignalBlocker quiet(ChkSmartCodec);
    ChkSmartCodec->setChecked(c.smartCodec);
}

void RecordingGroup::clear() {
    for (const NumberBox& n : numbers_)
        n.box->clearValue();
    for (QComboBox* box : {CboCodec, CboScene}) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(-1);
    }
    const QSignalBlocker quiet(ChkSmartCodec);
    ChkSmartCodec->setChecked(false);
    // Dropping shown_ keeps a later language change from redrawing an estimate for no camera.
    shown_.reset();
    LblRecordingEstimate->clear();
}

std::optional<Site::Field> RecordingGroup::read(Site::Camera& c) const {
    std::optional<Site::Field> missing;
    for (const NumberBox& n : numbers_) {
        const Site::CameraField& f = Site::cameraField(n.field);
        const auto value = n.box->value();
        // Emptied, an optional figure is none.
        if (value || (f.optionalNumber && n.box->text().trimmed().isEmpty()))
            Site::setNumber(c, f, value);
        else if (!missing)
            missing = n.field;
    }
    // An empty list leaves the camera's value as it was.
    if (CboCodec->currentIndex() >= 0) c.codec = CboCodec->currentIndex();
    if (CboScene->currentIndex() >= 0) c.scene = CboScene->currentIndex();
    c.smartCodec = ChkSmartCodec->isChecked();
    return missing;
}

QString RecordingGroup::labelText(Site::Field field) const {
    // Number fields first, then the lists and check box; any other field gives an empty string.
    for (const NumberBox& n : numbers_)
        if (n.field == field) return n.label->text();
    switch (field) {
    case Site::Field::Codec:
        return LblCodec->text();
    case Site::Field::Scene:
        return LblScene->text();
    case Site::Field::SmartCodec:
        return ChkSmartCodec->text();
    default:
        return QString();
    }
}

void RecordingGroup::showEstimate(const Recording::Estimate& e) {
    shown_ = e;
    auto site = [this](SiteCaption c) { return SiteCaptionText(c, language_); };
    // As the schedule shows them, storage in TB.
    if (e.measured)
        LblRecordingEstimate->setText(site(SiteCaption::RecordingMeasured)
                                          .arg(figure(e.mbps.typical, "##0.00"),
                                               figure(e.gbPerDay.typical, "##0.0"),
                                               figure(e.storageGb.typical / 1000, "##0.00")));
    else
        LblRecordingEstimate->setText(
            site(SiteCaption::RecordingEstimate)
                .arg(figure(e.mbps.low, "##0.00"), figure(e.mbps.high, "##0.00"),
                     figure(e.mbps.typical, "##0.00"), figure(e.gbPerDay.typical, "##0.0"),
                     figure(e.storageGb.low / 1000, "##0.00"), figure(e.storageGb.high / 1000, "##0.00")));
}
