/*
 * Builds the camera and lens controls into a window's form layout and keeps the sensor size line
 * in step with them. The constructor fills the resolution and format boxes from the Resolutions
 * and Formats tables, so a box's index is an index into its table, then wires changes to the owner
 * through four signals. setLanguage stores the language so that later redraws of the sensor size
 * and the focal length in use keep it. The sensor's sizes come from the format's diagonal shared
 * out by the resolution's aspect, so both boxes need a choice before they are read; clear() leaves
 * both at -1.
 */
#include "tools/camerainputs.h"

#include "core/density.h"
#include "core/numberformat.h"
#include "i18n/toolcaptions.h"
#include "tools/toolformat.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

using namespace Density;

namespace {

QString resolutionItem(const Resolution& r) {
    QString text = QStringLiteral("%1 × %2").arg(r.width).arg(r.height);
    // The tag is a C string and is appended only when it has characters, after one space.
    if (*r.tag) text += QLatin1Char(' ') + QLatin1String(r.tag);
    // Megapixels are shown with one decimal, then the aspect's name, so an item reads as width ×
    // height, then any tag, then the bracketed figures.
    return text + QStringLiteral("  (%1 MP, %2)")
                      .arg(NumberFormat::format(megapixels(r), "##0.0"), QLatin1String(r.aspectName));
}

} // namespace

CameraInputs::CameraInputs(QWidget* parent, QFormLayout* form) : QObject(parent) {
    LblResolution = named(new QLabel(parent), "LblResolution");
    CboResolution = named(new QComboBox(parent), "CboResolution");
    // Added in table order, so the box's index doubles as the index into Resolutions that
    // sensorWidthMm and showSensorSize use.
    for (const auto& r : Resolutions)
        CboResolution->addItem(resolutionItem(r));
    CboResolution->setCurrentIndex(DefaultResolution);

    LblFormat = named(new QLabel(parent), "LblFormat");
    CboFormat = named(new QComboBox(parent), "CboFormat");
    // Formats are listed the same way, in table order, each shown with its diagonal in
    // millimetres.
    for (const auto& f : Formats)
        CboFormat->addItem(
            QLatin1String(f.name) + QLatin1Char(' ') +
            ToolFormat::withUnit(ToolFormat::trimmed(f.diagonalMm, "##0.00"), Units::Millimetres));
    CboFormat->setCurrentIndex(DefaultFormat);
    LblSensorSize = named(new QLabel(parent), "LblSensorSize");
    LblSensorSize->setTextFormat(Qt::PlainText);

    LblDensityFocal = named(new QLabel(parent), "LblDensityFocal");
    TxtDensityFocal = named(new NumberField(NumberField::Kind::Plain, "##0.00", parent), "TxtDensityFocal");

    LblDataSheetHfov = named(new QLabel(parent), "LblDataSheetHfov");
    TxtDataSheetHfov = named(new NumberField(NumberField::Kind::Plain, "##0.0", parent), "TxtDataSheetHfov");
    LblFocalInUse = named(new QLabel(parent), "LblFocalInUse");
    LblFocalInUse->setTextFormat(Qt::PlainText);

    LblResolution->setBuddy(CboResolution);
    LblFormat->setBuddy(CboFormat);
    LblDensityFocal->setBuddy(TxtDensityFocal);
    LblDataSheetHfov->setBuddy(TxtDataSheetHfov);
    form->addRow(LblResolution, CboResolution);
    form->addRow(LblFormat, CboFormat);
    // What the figures take: the sensor, and the focal length a data sheet's angle gives.
    auto* used = new QHBoxLayout;
    used->setSpacing(0);
    used->addWidget(LblSensorSize);
    used->addWidget(LblFocalInUse);
    used->addStretch(1);
    form->addRow(QString(), used);
    // The data sheet's angle shares the lens's row, so the windows keep their least height.
    auto* lens = new QHBoxLayout;
    lens->addWidget(TxtDensityFocal, 1);
    // Its caption may break in two, so the window still fits beside the main one.
    LblDataSheetHfov->setWordWrap(true);
    lens->addWidget(LblDataSheetHfov);
    lens->addWidget(TxtDataSheetHfov);
    // An angle has at most five characters ("179.5"); the lens's box takes the rest.
    TxtDataSheetHfov->setMaximumWidth(
        TxtDataSheetHfov->fontMetrics().horizontalAdvance(QStringLiteral("0000.00")) +
        TxtDataSheetHfov->fontMetrics().height());
    form->addRow(LblDensityFocal, lens);
    // Stays hidden until showFocalInUse receives a value.
    LblFocalInUse->hide();

    // currentIndexChanged also fires on setResolution, setFormat and clear, so the sensor line is
    // redrawn before cameraChanged goes out.
    for (auto* box : {CboResolution, CboFormat})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            showSensorSize();
            emit cameraChanged();
        });
    // activated fires only on a user's pick, unlike currentIndexChanged, so formatPicked never
    // fires for the program's own changes.
    connect(CboFormat, &QComboBox::activated, this, &CameraInputs::formatPicked);
    connect(TxtDensityFocal, &NumberField::edited, this, &CameraInputs::focalEdited);
    connect(TxtDataSheetHfov, &NumberField::edited, this, &CameraInputs::dataSheetHfovEdited);
    // language_ still holds its default here, so this sets the first captions and the first sensor
    // size line.
    setLanguage(language_);
}

void CameraInputs::setLanguage(Language language) {
    language_ = language;
    LblResolution->setText(ToolCaptionText(ToolCaption::LblResolution, language));
    LblFormat->setText(ToolCaptionText(ToolCaption::LblFormat, language));
    LblDensityFocal->setText(ToolCaptionText(ToolCaption::LblDensityFocal, language));
    LblDataSheetHfov->setText(ToolCaptionText(ToolCaption::LblDataSheetHfov, language));
    // Screen readers name each control by what it holds, in the language in force.
    CboResolution->setAccessibleName(AccessibleText(LblResolution->text()));
    CboFormat->setAccessibleName(AccessibleText(LblFormat->text()));
    LblSensorSize->setAccessibleName(ToolCaptionText(ToolCaption::AccSensorSize, language));
    TxtDensityFocal->setAccessibleName(AccessibleText(LblDensityFocal->text()));
    TxtDataSheetHfov->setAccessibleName(AccessibleText(LblDataSheetHfov->text()));
    // Rebuilds the focal length caption in the new language from the stored value; nothing to
    // redraw when none is shown.
    if (focalInUse_) showFocalInUse(focalInUse_);
    showSensorSize();
}

int CameraInputs::resolution() const {
    return CboResolution->currentIndex();
}

int CameraInputs::format() const {
    return CboFormat->currentIndex();
}

void CameraInputs::setResolution(int index) {
    CboResolution->setCurrentIndex(index);
}

void CameraInputs::setFormat(int index) {
    CboFormat->setCurrentIndex(index);
}

void CameraInputs::clear() {
    // Blocks only this object's signals: the boxes still emit, so showSensorSize runs and clears
    // its line, but cameraChanged is not sent.
    const QSignalBlocker quiet(this);
    // Index -1 means no choice, which makes showSensorSize clear the sensor size line.
    CboResolution->setCurrentIndex(-1);
    CboFormat->setCurrentIndex(-1);
    TxtDensityFocal->clearValue();
    TxtDataSheetHfov->clearValue();
    showFocalInUse(std::nullopt);
}

std::optional<double> CameraInputs::dataSheetHfov(bool* valid) const {
    // value() may give nothing for text that is not a number; that case fails the range test
    // below.
    const auto degrees = TxtDataSheetHfov->value();
    const bool empty = TxtDataSheetHfov->text().trimmed().isEmpty();
    // An empty box is valid with no value; otherwise the number must lie within
    // MinDataSheetHfovDeg to MaxDataSheetHfovDeg inclusive.
    const bool ok = empty || (degrees && *degrees >= MinDataSheetHfovDeg && *degrees <= MaxDataSheetHfovDeg);
    if (valid) *valid = ok;
    // A value is returned only when the text is both valid and present.
    return ok && !empty ? degrees : std::nullopt;
}

void CameraInputs::setDataSheetHfov(std::optional<double> degrees) {
    if (degrees)
        TxtDataSheetHfov->setValue(*degrees);
    else
        TxtDataSheetHfov->clearValue();
}

void CameraInputs::showFocalInUse(std::optional<double> focalMm) {
    // Kept so that setLanguage can redraw the caption in another language.
    focalInUse_ = focalMm;
    if (focalMm)
        LblFocalInUse->setText(ToolCaptionText(ToolCaption::LblFocalInUse, language_)
                                   .arg(NumberFormat::format(*focalMm, "##0.00")));
    else
        LblFocalInUse->clear();
    LblFocalInUse->setVisible(focalMm.has_value());
}

double CameraInputs::sensorWidthMm() const {
    // Precondition: both boxes have a choice; an index of -1 cast to size_t would read far past
    // the table.
    const Resolution& r = Resolutions[static_cast<std::size_t>(resolution())];
    return Density::sensorWidthMm(Formats[static_cast<std::size_t>(format())].diagonalMm, r.aspectWidth,
                                  r.aspectHeight);
}

double CameraInputs::sensorHeightMm() const {
    const Resolution& r = Resolutions[static_cast<std::size_t>(resolution())];
    return Density::sensorHeightMm(Formats[static_cast<std::size_t>(format())].diagonalMm, r.aspectWidth,
                                   r.aspectHeight);
}

void CameraInputs::showSensorSize() {
    // No choice in either box gives an empty line rather than a read of either table.
    if (resolution() < 0 || format() < 0) return LblSensorSize->clear();
    // The picture's shape shares out the format's diagonal: say which sensor the figures use.
    const Resolution& r = Resolutions[static_cast<std::size_t>(resolution())];
    LblSensorSize->setText(ToolCaptionText(ToolCaption::LblSensorSize, language_)
                               .arg(NumberFormat::format(sensorWidthMm(), "##0.00"),
                                    NumberFormat::format(sensorHeightMm(), "##0.00"),
                                    QLatin1String(r.aspectName),
                                    QLatin1String(Formats[static_cast<std::size_t>(format())].name)));
}
