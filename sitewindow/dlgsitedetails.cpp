/*
 * Shows a modal form over the given site details and returns the edited copy, or nothing when the
 * user cancels. The text boxes hold at most Site::MaxDetailChars characters, both as typed and as
 * pasted. North comes from a NumberField and is checked against Site::NorthBounds only when OK is
 * pressed: OK is wired to a handler of its own instead of straight to accept, so a missing or
 * out-of-range value keeps the dialog open, shows a message and selects the field.
 */
#include "sitewindow/dlgsitedetails.h"

#include "i18n/reportcaptions.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"

#include <algorithm>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>

namespace DlgSiteDetails {

// Every widget is a child of the dialog, which lives on the stack, so all of them go when ask
// returns.
std::optional<Site::Details> ask(QWidget* parent, const Site::Details& details, Language language) {
    const auto text = [language](ReportCaption c) { return ReportCaptionText(c, language); };
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DlgSiteDetails"));
    dialog.setWindowTitle(text(ReportCaption::DlgSiteDetails));
    auto* form = new QFormLayout(&dialog);
    // setMaxLength both stops typing at the bound and cuts longer text given to the box, including
    // the starting value.
    const auto line = [&](const char* name, const QString& value) {
        auto* box = named(new QLineEdit(value, &dialog), name);
        box->setMaxLength(Site::MaxDetailChars);
        return box;
    };
    auto* client = line("TxtSiteClient", details.client);
    // An address takes several lines; Tab still leaves the box.
    auto* address = named(new QPlainTextEdit(details.address, &dialog), "TxtSiteAddress");
    address->setTabChangesFocus(true);
    // The height fits four lines plus the frame on both sides and 8 px of margin.
    address->setFixedHeight(address->fontMetrics().lineSpacing() * 4 + 2 * address->frameWidth() + 8);
    // Held to the file's bound as typed or pasted, as the line boxes are.
    QObject::connect(address, &QPlainTextEdit::textChanged, address, [address] {
        const QString all = address->toPlainText();
        if (all.size() <= Site::MaxDetailChars) return;
        // The blocker keeps setPlainText from firing textChanged again and calling this handler a
        // second time. The cursor is then moved to the end, since replacing the text puts it back
        // at the start.
        const QSignalBlocker quiet(address);
        address->setPlainText(all.left(Site::MaxDetailChars));
        address->moveCursor(QTextCursor::End);
    });
    auto* author = line("TxtSiteAuthor", details.author);
    auto* revision = line("TxtSiteRevision", details.revision);
    auto* north = named(new NumberField(NumberField::Kind::Plain, "##0.0", &dialog), "TxtSiteNorth");
    north->setValue(details.northDeg);
    // The buddy lets a label's mnemonic move focus to its field. The label is returned so that the
    // north label's text can be used in the range message.
    const auto row = [&](const char* name, ReportCaption caption, QWidget* field) {
        auto* label = named(new QLabel(text(caption), &dialog), name);
        label->setBuddy(field);
        form->addRow(label, field);
        return label;
    };
    row("LblSiteClient", ReportCaption::LblSiteClient, client);
    row("LblSiteAddress", ReportCaption::LblSiteAddress, address);
    row("LblSiteAuthor", ReportCaption::LblSiteAuthor, author);
    row("LblSiteRevision", ReportCaption::LblSiteRevision, revision);
    QLabel* northLabel = row("LblSiteNorth", ReportCaption::LblSiteNorth, north);
    auto* hint = named(new QLabel(text(ReportCaption::LblSiteNorthHint), &dialog), "LblSiteNorthHint");
    hint->setWordWrap(true);
    // The hint sits under the north field with an empty label cell.
    form->addRow(QString(), hint);
    auto* problem = named(new QLabel(&dialog), "LblSiteDetailsProblem");
    problem->setWordWrap(true);
    problem->hide();
    form->addRow(problem);

    auto* buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog),
                          "BtnSiteDetails");
    named(buttons->button(QDialogButtonBox::Ok), "BtnSiteDetailsOk");
    named(buttons->button(QDialogButtonBox::Cancel), "BtnSiteDetailsCancel");
    // result starts as a copy, so any field this dialog does not edit comes back as it was given.
    // The OK handler writes into it while exec runs inside this function.
    Site::Details result = details;
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const auto deg = north->value();
        const Site::Bounds bounds = Site::NorthBounds;
        // A missing value fails, and so does NaN, because both comparisons with NaN are false. The
        // bounds are inclusive.
        if (!deg || !(*deg >= bounds.low && *deg <= bounds.high)) {
            problem->setText(SiteCaptionText(SiteCaption::MsgOutOfRange, language)
                                 .arg(AccessibleText(northLabel->text()), QLocale().toString(bounds.low),
                                      QLocale().toString(bounds.high)));
            problem->show();
            north->setFocus();
            north->selectAll();
            return;
        }
        result.client = client->text();
        result.address = address->toPlainText();
        result.author = author->text();
        result.revision = revision->text();
        result.northDeg = *deg;
        // The fields are copied into result only after north has passed the check, so a rejected
        // OK changes nothing.
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // At least 60 average characters wide, so the address and names are not cramped.
    dialog.resize(std::max(dialog.sizeHint().width(), dialog.fontMetrics().averageCharWidth() * 60),
                  dialog.sizeHint().height());
    // Cancel, Escape or closing the window all end with something other than Accepted, and give
    // nothing.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return result;
}

} // namespace DlgSiteDetails
