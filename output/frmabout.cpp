/*
 * Builds the About box by hand at a fixed size, placed in twips: a bold version line, wrapped
 * credits, and two link labels for mail and the web site. showBox loads the box once per opening:
 * Form_Load fills in the version and disables the main window's input, and loaded_ keeps a second
 * show from doing that again. The OK button, Escape and the title bar's close button all re-enable
 * the main window, through OKButton_Click or the done override.
 */
#include "output/frmabout.h"

#include "winsys/application.h"
#include "winsys/captionfit.h"
#include "winsys/inputgate.h"
#include "winsys/maker.h"
#include "winsys/picturebox.h"
#include "winsys/twips.h"
#include "winsys/urllabel.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The client area is given in twips; Twips::toPixels converts it and each geometry below into
// pixels.
constexpr int ClientWidth = 5640;
constexpr int ClientHeight = 1995;
constexpr char Credits[] = "Conceived and programmed by the Corvanta engineering team, 2025-2026";

// Builds the dialog's fonts from one fixed family; only the size, weight and underline vary.
QFont sansSerif(double points, bool bold = false, bool underline = false) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

} // namespace

// QDialog(nullptr) leaves the box without an owner; mainWindow_ is kept only to switch its input
// off and on.
FrmAbout::FrmAbout(QWidget* mainWindow) : QDialog(nullptr), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(QStringLiteral("  About"));
    setWindowIcon(QIcon(LoadPicture(QStringLiteral("info.png"))));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPixels(ClientWidth), Twips::toPixels(ClientHeight));
    setFont(sansSerif(8.25));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(Twips::toPixels(4200, 360, 1215, 375));
    OKButton->setDefault(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips::toPixels(600, 240, 3375, 615));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(sansSerif(12, true));

    Label2 = new QLabel(QLatin1String(Credits), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Twips::toPixels(840, 960, 2895, 495));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setWordWrap(true);

    URLLblFeedback = new UrlLabel(this);
    URLLblFeedback->setObjectName(QStringLiteral("URLLblFeedback"));
    URLLblFeedback->setGeometry(Twips::toPixels(2760, 1440, 1020, 195));
    URLLblFeedback->setText(QStringLiteral("Contact E-mail"));
    URLLblFeedback->setTarget(QUrl(QStringLiteral("mailto:") + QLatin1String(Maker::Email)));
    URLLblFeedback->setToolTip(QLatin1String(Maker::Email));

    URLWebsite = new UrlLabel(this);
    URLWebsite->setObjectName(QStringLiteral("URLWebsite"));
    URLWebsite->setGeometry(Twips::toPixels(600, 1440, 1860, 195));
    URLWebsite->setText(QLatin1String(Maker::WebSiteText));
    URLWebsite->setTarget(QUrl(QLatin1String(Maker::WebSiteUrl)));

    // Both links share an underlined font and fixed blue text, set before FitCaption is called on
    // each.
    for (auto* link : {URLLblFeedback, URLWebsite}) {
        link->setFont(sansSerif(8.25, false, true));
        QPalette p = link->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 238));
        link->setPalette(p);
        FitCaption(link);
    }
    for (auto* label : {Label1, Label2})
        label->setFocusPolicy(Qt::NoFocus);
    // With the labels given no focus, Tab runs from OK to the mail link to the web link.
    setTabOrder(OKButton, URLLblFeedback);
    setTabOrder(URLLblFeedback, URLWebsite);

    connect(OKButton, &QPushButton::clicked, this, &FrmAbout::OKButton_Click);
}

void FrmAbout::showBox() {
    // Form_Load and centring happen only on the first show after each close, because done and
    // unload clear loaded_; show, raise and activateWindow bring an open box forward every time.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
        CentreOnScreen(this);
    }
    show();
    raise();
    activateWindow();
    OKButton->setFocus();
}

void FrmAbout::Form_Load() {
    // The version line is filled at load time from the prefix and the build's number.
    Label1->setText(QLatin1String(AppVersion::Prefix) + QLatin1String(AppVersion::Number));
    if (mainWindow_) SetWindowInputEnabled(mainWindow_, false, this);
}

void FrmAbout::OKButton_Click() {
    if (mainWindow_) SetWindowInputEnabled(mainWindow_, true);
    unload();
}

void FrmAbout::done(int result) {
    // Escape and the title bar's close button end here too.
    if (mainWindow_) SetWindowInputEnabled(mainWindow_, true);
    loaded_ = false;
    QDialog::done(result);
}

// Calls QDialog::done directly, past the override, so the main window's input is left as it is;
// OKButton_Click re-enables it before calling this.
void FrmAbout::unload() {
    loaded_ = false;
    QDialog::done(QDialog::Accepted);
}
