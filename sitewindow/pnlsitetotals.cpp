/*
 * Shows the whole site's recording sums, each as low, typical and high figures, beside the
 * recorder boxes for disk size, RAID and maximum fill. The constructor builds the widgets, writes
 * the captions, fills the boxes and the sums from the document, then listens to the document:
 * every camera or recorder change redraws the sums, and a reset or recorder change also refills
 * the boxes. A user edit goes through take, which checks the two numbers, reports a problem in the
 * red message line, and otherwise pushes a SetRecorderCommand carrying the current gesture. The
 * gesture counter rises when focus enters the recorder group and when the recorder changes from
 * elsewhere. As a scroll area with no vertical bar, its height is the strip's own plus the
 * sideways bar, counted only while that bar is needed.
 */
#include "sitewindow/pnlsitetotals.h"

#include "core/numberformat.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "site/sitedocument.h"
#include "siteedit/sitecommands.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

QString figure(double value, const char* pattern) {
    return NumberFormat::trimmed(value, pattern);
}

// The same pattern formats the box and the bounds named in the out-of-range message, so both show
// the same precision.
constexpr const char* DiskPattern = "##0.##";
constexpr const char* FillPattern = "##0.#";
// Suffixes for object names, indexed 0 to 2 in the order of LblBand and of each row's cell array:
// low, typical, high.
constexpr const char* BandNames[3] = {"Low", "Typical", "High"};

} // namespace

PnlSiteTotals::PnlSiteTotals(SiteDocument* document, QUndoStack* undo, Language language, QWidget* parent)
    : QScrollArea(parent), document_(document), undo_(undo), language_(language) {
    setObjectName(QStringLiteral("PnlSiteTotals"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The height comes from sizeHint alone, so the strip is never scrolled up or down.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A fixed height policy makes the layout give exactly sizeHint's height, which grows by the
    // bar's height while the bar shows.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The widgets must exist before setCaptions, showRecorder and showTotals write into them.
    createUi();
    setCaptions();
    showRecorder();
    showTotals();
    // Whatever changes a camera's figures or the recorder changes the sums.
    connect(document_, &SiteDocument::reset, this, [this] {
        showRecorder();
        showTotals();
    });
    // These change only camera figures, not the recorder, so the boxes are left as they are.
    connect(document_, &SiteDocument::cameraChanged, this, &PnlSiteTotals::showTotals);
    connect(document_, &SiteDocument::camerasInserted, this, &PnlSiteTotals::showTotals);
    connect(document_, &SiteDocument::camerasRemoved, this, &PnlSiteTotals::showTotals);
    connect(document_, &SiteDocument::recorderChanged, this, [this] {
        showRecorder();
        showTotals();
    });
    // Coming into a box starts a new gesture: what is typed there is one step.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Any move of focus into the group counts, including from one of its boxes to another, so
        // tabbing from the disk box to the RAID list starts a new gesture.
        if (now && FraRecorder->isAncestorOf(now)) ++gesture_;
    });
}

void PnlSiteTotals::createUi() {
    auto* strip = new QWidget(this);
    // The strip holds both groups and the message line; it becomes the scrolled widget at the end
    // of createUi.
    FraSiteTotals = named(new QGroupBox(strip), "FraSiteTotals");
    auto* sums = new QGridLayout(FraSiteTotals);
    sums->setVerticalSpacing(2);
    auto label = [this](const QString& name) { return named(new QLabel(FraSiteTotals), name); };
    // Row 0 heads the band columns 1 to 3; column 0 there stays empty above the row captions.
    for (int band = 0; band < 3; ++band) {
        LblBand[band] = label(QStringLiteral("LblBand") + QLatin1String(BandNames[band]));
        LblBand[band]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sums->addWidget(LblBand[band], 0, band + 1);
    }
    int row = 1;
    // Each entry gives the caption member, the row's cell array and the name part of the object
    // names, such as LblTotalNetwork and LblNetworkHigh.
    for (auto [caption, cells, name] :
         {std::tuple{&LblTotalNetwork, &LblNetwork, "Network"},
          std::tuple{&LblTotalPerDay, &LblPerDay, "PerDay"}, std::tuple{&LblTotalKept, &LblKept, "Kept"},
          std::tuple{&LblTotalDisks, &LblDisks, "Disks"}}) {
        *caption = label(QStringLiteral("LblTotal") + QLatin1String(name));
        sums->addWidget(*caption, row, 0);
        // The disks the low estimate needs would only understate the order.
        for (int band = caption == &LblTotalDisks ? 1 : 0; band < 3; ++band) {
            QLabel* cell =
                label(QStringLiteral("Lbl") + QLatin1String(name) + QLatin1String(BandNames[band]));
            cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
            (*cells)[band] = cell;
            sums->addWidget(cell, row, band + 1);
        }
        ++row;
    }
    LblMeasuredCount = label(QStringLiteral("LblMeasuredCount"));
    // After the four rows, row is 5; the count spans all four columns beneath them.
    sums->addWidget(LblMeasuredCount, row, 0, 1, 4);
    // Each band column keeps at least this width, whatever figures it holds.
    for (int band = 1; band <= 3; ++band)
        sums->setColumnMinimumWidth(band, fontMetrics().horizontalAdvance(QStringLiteral("00000.0")));

    FraRecorder = named(new QGroupBox(strip), "FraRecorder");
    auto* form = new QFormLayout(FraRecorder);
    auto number = [this](const char* pattern, const char* name) {
        auto* box = named(new NumberField(NumberField::Kind::Plain, pattern, FraRecorder), name);
        // The box is as wide as "0000.00" plus one line height, not the width of the form.
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) +
                             box->fontMetrics().height());
        return box;
    };
    LblDiskTb = named(new QLabel(FraRecorder), "LblDiskTb");
    TxtDiskTb = number(DiskPattern, "TxtDiskTb");
    LblRaid = named(new QLabel(FraRecorder), "LblRaid");
    CboRaid = named(new QComboBox(FraRecorder), "CboRaid");
    LblMaxFill = named(new QLabel(FraRecorder), "LblMaxFill");
    TxtMaxFill = number(FillPattern, "TxtMaxFill");
    for (auto [caption, box] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {LblDiskTb, TxtDiskTb}, {LblRaid, CboRaid}, {LblMaxFill, TxtMaxFill}}) {
        // The buddy lets the caption's shortcut move focus to its box.
        caption->setBuddy(box);
        form->addRow(caption, box);
    }
    // The caption of the changed field is passed so the undo text can name it.
    connect(TxtDiskTb, &NumberField::edited, this, [this] { take(LblDiskTb); });
    connect(TxtMaxFill, &NumberField::edited, this, [this] { take(LblMaxFill); });
    // activated fires only on the user's choice, not on setCurrentIndex, so refilling the list is
    // never taken as an edit.
    connect(CboRaid, &QComboBox::activated, this, [this] { take(LblRaid); });

    LblRecorderMessage = named(new QLabel(strip), "LblRecorderMessage");
    LblRecorderMessage->setTextFormat(Qt::PlainText);
    QPalette warn = LblRecorderMessage->palette();
    warn.setColor(QPalette::WindowText, QColor(176, 0, 0));
    LblRecorderMessage->setPalette(warn);
    // Hidden until tell gives it some text.
    LblRecorderMessage->hide();

    auto* groups = new QHBoxLayout;
    groups->addWidget(FraSiteTotals);
    groups->addWidget(FraRecorder);
    // The stretch keeps both groups at their natural width at the left.
    groups->addStretch(1);
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(groups);
    layout->addWidget(LblRecorderMessage);
    setWidget(strip);
}

bool PnlSiteTotals::needsBar() const {
    // True when the area is narrower than the strip's minimum width, so the strip cannot shrink to
    // fit and must scroll sideways.
    return widget() && width() < widget()->minimumSizeHint().width();
}

QSize PnlSiteTotals::sizeHint() const {
    const QSize strip = widget()->sizeHint();
    // Example: a strip hint 700 by 150 shown in a 500-wide area narrower than its minimum gives
    // 700 by 150 plus the bar's height.
    return {strip.width(), strip.height() + (needsBar() ? horizontalScrollBar()->sizeHint().height() : 0)};
}

QSize PnlSiteTotals::minimumSizeHint() const {
    // Any width down to a scroll bar's is allowed, but never less than the full height, so
    // squeezing sideways brings the bar instead of cutting rows.
    return {horizontalScrollBar()->minimumSizeHint().width(), sizeHint().height()};
}

void PnlSiteTotals::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The bar come or gone: as much taller or shorter, so it never hides a row.
    if (needsBar() != bar_) {
        bar_ = needsBar();
        updateGeometry();
    }
}

void PnlSiteTotals::setLanguage(Language language) {
    if (language == language_) return;
    language_ = language;
    setCaptions();
    // The measured-count line is built from a caption, so it is rewritten in the new language.
    showTotals();
}

void PnlSiteTotals::setCaptions() {
    auto site = [this](SiteCaption c) { return SiteCaptionText(c, language_); };
    FraSiteTotals->setTitle(site(SiteCaption::FraSiteTotals));
    // In the order of LblBand: low, typical, high.
    constexpr SiteCaption Bands[3] = {SiteCaption::BandLow, SiteCaption::BandTypical, SiteCaption::BandHigh};
    for (int band = 0; band < 3; ++band)
        LblBand[band]->setText(site(Bands[band]));
    LblTotalNetwork->setText(site(SiteCaption::LblTotalNetwork));
    LblTotalPerDay->setText(site(SiteCaption::LblTotalPerDay));
    LblTotalKept->setText(site(SiteCaption::LblTotalKept));
    LblTotalDisks->setText(site(SiteCaption::LblTotalDisks));
    // A figure is read with what it is: "Network load (Mb/s), High".
    for (auto [caption, cells] :
         {std::pair{LblTotalNetwork, &LblNetwork}, std::pair{LblTotalPerDay, &LblPerDay},
          std::pair{LblTotalKept, &LblKept}, std::pair{LblTotalDisks, &LblDisks}})
        for (int band = 0; band < 3; ++band)
            if (QLabel* cell = (*cells)[band])
                cell->setAccessibleName(AccessibleText(caption->text()) + QStringLiteral(", ") +
                                        LblBand[band]->text());
    FraRecorder->setTitle(site(SiteCaption::FraRecorder));
    LblDiskTb->setText(site(SiteCaption::LblDiskTb));
    LblRaid->setText(site(SiteCaption::LblRaid));
    LblMaxFill->setText(site(SiteCaption::LblMaxFill));
    for (auto [caption, box] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {LblDiskTb, TxtDiskTb}, {LblRaid, CboRaid}, {LblMaxFill, TxtMaxFill}})
        box->setAccessibleName(AccessibleText(caption->text()));
    // Blocked so refilling the list emits nothing; the index is put back afterwards.
    const QSignalBlocker quiet(CboRaid);
    // Items are added in Raid order with the index as data, so the same index names the same level
    // in any language; on the first call it is -1 and stays empty until showRecorder.
    const int current = CboRaid->currentIndex();
    CboRaid->clear();
    for (int i = 0; i < Recording::RaidCount; ++i) {
        const auto raid = static_cast<Recording::Raid>(i);
        CboRaid->addItem(raid == Recording::Raid::None
                             ? site(SiteCaption::RaidNone)
                             : site(SiteCaption::RaidLevel).arg(Recording::raidKey(raid)),
                         i);
    }
    CboRaid->setCurrentIndex(current);
}

void PnlSiteTotals::showTotals() {
    const Recording::Totals t = document_->recordingTotals();
    // Sets each non-null cell from the band's low, typical and high figures in turn, each
    // formatted by text.
    const auto show = [](const std::array<QLabel*, 3>& cells, const Recording::Band& band, auto text) {
        const double values[3] = {band.low, band.typical, band.high};
        for (int i = 0; i < 3; ++i)
            if (cells[i]) cells[i]->setText(text(values[i]));
    };
    show(LblNetwork, t.mbps, [](double mbps) { return figure(mbps, "##0.0"); });
    show(LblPerDay, t.gbPerDay, [](double gb) { return figure(gb, "##0.0"); });
    show(LblKept, t.storageGb, [](double gb) {
        // Kept storage is shown in TB (GB divided by 1000) with the TiB figure after it; 2500 GB
        // gives 2.5 before formatting.
        return figure(gb / 1000, "##0.00") + QStringLiteral(" (") +
               figure(gb / 1000 * Recording::TibPerTb, "##0.00") + QLatin1Char(')');
    });
    // None: more disks than any recorder holds, from inputs out of bounds.
    const auto disks = [](const std::optional<std::int64_t>& n) {
        return n ? QString::number(*n) : QStringLiteral("—");
    };
    // Only typical and high have cells.
    LblDisks[1]->setText(disks(t.disksTypical));
    LblDisks[2]->setText(disks(t.disksHigh));
    LblMeasuredCount->setText(
        SiteCaptionText(SiteCaption::TotalMeasured, language_).arg(t.measured).arg(t.cameras));
}

std::optional<Recording::Recorder> PnlSiteTotals::typedRecorder() const {
    const auto disk = TxtDiskTb->value();
    const auto fill = TxtMaxFill->value();
    // None while either number box holds no value or no RAID level is selected; the level is read
    // from the item's data.
    if (!disk || !fill || CboRaid->currentIndex() < 0) return std::nullopt;
    return Recording::Recorder{*disk, static_cast<Recording::Raid>(CboRaid->currentData().toInt()), *fill};
}

void PnlSiteTotals::showRecorder() {
    const Recording::Recorder& r = document_->site().recorder;
    // The user's own edit come back: the boxes already show it, as typed.
    if (typedRecorder() == r) return;
    // Changed from elsewhere (undo, another site): what is typed next is a new step.
    ++gesture_;
    TxtDiskTb->setValue(r.diskTb);
    TxtMaxFill->setValue(r.maxFillPercent);
    const QSignalBlocker quiet(CboRaid);
    CboRaid->setCurrentIndex(static_cast<int>(r.raid));
    // Clears any message left by a rejected entry, as the boxes now show the site's recorder.
    tell(QString());
}

void PnlSiteTotals::tell(const QString& message) {
    // The same text again changes nothing and costs no relayout.
    if (LblRecorderMessage->text() == message) return;
    LblRecorderMessage->setText(message);
    LblRecorderMessage->setVisible(!message.isEmpty());
    // Showing or hiding the message changes the strip's height, so the scroll area's hint must be
    // asked again.
    updateGeometry();
}

void PnlSiteTotals::take(QLabel* changed) {
    auto site = [this](SiteCaption c) { return SiteCaptionText(c, language_); };
    // Checks run in order and the first failure is the only one told: an empty disk box, an empty
    // fill box, then each value against its bounds.
    for (auto [caption, box] : {std::pair{LblDiskTb, TxtDiskTb}, std::pair{LblMaxFill, TxtMaxFill}})
        if (!box->value()) {
            tell(site(SiteCaption::MsgMissing).arg(AccessibleText(caption->text())));
            return;
        }
    const auto r = typedRecorder();
    // An unselected RAID level stops the edit without a message.
    if (!r) return;
    for (auto [caption, value, bounds, pattern] :
         {std::tuple{LblDiskTb, r->diskTb, Recording::DiskBounds, DiskPattern},
          std::tuple{LblMaxFill, r->maxFillPercent, Recording::FillBounds, FillPattern}})
        if (!(value >= bounds.low && value <= bounds.high)) {
            tell(site(SiteCaption::MsgOutOfRange)
                     .arg(AccessibleText(caption->text()), figure(bounds.low, pattern),
                          figure(bounds.high, pattern)));
            return;
        }
    tell(QString());
    // Retyping the value the site already holds pushes nothing, so no empty undo step appears.
    if (*r == document_->site().recorder) return;
    // The undo text names the changed field, and the gesture ties this step to others typed in the
    // same box.
    undo_->push(new SetRecorderCommand(
        *document_, *r, site(SiteCaption::UndoChange).arg(AccessibleText(changed->text())), gesture_));
}
