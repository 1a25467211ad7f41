/*
 * Edits the user's custom level sets beside the read-only built-in ones. The constructor copies
 * the library's custom sets into custom_, and the list shows the built-ins first and then these
 * copies, so list row r maps to custom_[r - builtInCount()]. showSet fills a fixed grid of
 * MaxLevels rows from the chosen set while showing_ is set, and the edit handlers write typing
 * straight back into the working copy through editedSet. Nothing reaches the library until OK:
 * accept runs checkSets over keptSets, stays open on the first fault, and otherwise stores the
 * sorted sets; Cancel drops the copies.
 */
#include "tools/dlglevelsets.h"

#include "core/density.h"
#include "i18n/levelsetcaptions.h"
#include "i18n/toolcaptions.h"
#include "winsys/levelsetlibrary.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"

#include <algorithm>
#include <cmath>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using LevelSets::Level;
using LevelSets::LevelSet;

// The colours new levels take in turn: Okabe and Ito's, told apart by most
// colour-blind readers.
constexpr std::uint32_t FreshColours[] = {0x0072b2, 0xe69f00, 0x009e73, 0xcc79a7,
                                          0x56b4e9, 0xd55e00, 0xf0e442, 0x000000};

// The density of a new set's first level, and of a new level when no positive finite density has
// been given yet.
constexpr double FirstDensity = 100.0;

QString colourText(std::uint32_t rgb) {
    // Gives "#rrggbb", for example 0x0072b2 becomes "#0072b2"; shown on the colour buttons and in
    // their accessible names.
    return QColor::fromRgb(rgb).name();
}

// A field that cannot be changed looks it: the window's colour behind its
// text rather than the base colour of a field that takes typing.
void lock(QLineEdit* field, bool locked, const QPalette& normal) {
    field->setReadOnly(locked);
    QPalette palette = normal;
    // The read-only look swaps only the Base role, taking it from the palette passed in, so
    // unlocking restores that palette in full.
    if (locked) palette.setColor(QPalette::Base, normal.color(QPalette::Window));
    field->setPalette(palette);
}

} // namespace

DlgLevelSets::DlgLevelSets(Language language, QWidget* parent) : QDialog(parent), language_(language) {
    setObjectName(QStringLiteral("DlgLevelSets"));
    for (const LevelSet& set : LevelSetLibrary::instance().custom()) {
        EditSet edit{set.name, {}};
        for (const Level& level : set.levels)
            edit.levels.push_back({level.name, level.pxPerMetre, QString(), level.rgb});
        custom_.push_back(std::move(edit));
    }
    createUi();
    setCaptions();
    // The first custom set is chosen when there is one, else the first built-in; refreshList
    // clamps the row when the list is shorter.
    current_ = custom_.empty() ? 0 : builtInCount();
    refreshList();
}

bool DlgLevelSets::edit(Language language, QWidget* parent) {
    DlgLevelSets dialog(language, parent);
    // True only when OK passed checkSets and the sets were stored.
    return dialog.exec() == QDialog::Accepted;
}

QStringList DlgLevelSets::loadProblemTexts(Language language) {
    using Kind = LevelSetLibrary::Problem::Kind;
    QStringList texts;
    // One line for each problem the library met when loading, each wrapped in the MsgSkipped
    // caption; level numbers are shown counting from one.
    for (const LevelSetLibrary::Problem& problem : LevelSetLibrary::instance().loadProblems()) {
        const auto text = [language](LevelSetCaption c) { return LevelSetCaptionText(c, language); };
        QString message;
        switch (problem.kind) {
        case Kind::Unreadable:
            message = text(LevelSetCaption::MsgUnreadable)
                          .arg(problem.set.name.trimmed(), QString::number(problem.level + 1));
            break;
        case Kind::Fault:
            message = LevelSetFaultText(problem.set, problem.fault, problem.slot, language);
            break;
        case Kind::BuiltInName:
            message = text(LevelSetCaption::MsgSetNameBuiltIn).arg(problem.set.name.trimmed());
            break;
        case Kind::DuplicateSet:
            message = text(LevelSetCaption::MsgSetNameTaken).arg(problem.set.name.trimmed());
            break;
        }
        texts << text(LevelSetCaption::MsgSkipped).arg(message);
    }
    return texts;
}

QString DlgLevelSets::caption(int c) const {
    return LevelSetCaptionText(static_cast<LevelSetCaption>(c), language_);
}

void DlgLevelSets::createUi() {
    LblSets = named(new QLabel(this), QStringLiteral("LblSets"));
    LstSets = named(new QListWidget(this), QStringLiteral("LstSets"));
    LblSets->setBuddy(LstSets);
    BtnNewSet = named(new QPushButton(this), QStringLiteral("BtnNewSet"));
    BtnDuplicateSet = named(new QPushButton(this), QStringLiteral("BtnDuplicateSet"));
    BtnDeleteSet = named(new QPushButton(this), QStringLiteral("BtnDeleteSet"));
    // With autoDefault off, Enter in the fields does not press these buttons.
    for (QPushButton* button : {BtnNewSet, BtnDuplicateSet, BtnDeleteSet})
        button->setAutoDefault(false);

    LblSetName = named(new QLabel(this), QStringLiteral("LblSetName"));
    TxtSetName = named(new QLineEdit(this), QStringLiteral("TxtSetName"));
    TxtSetName->setMaxLength(LevelSets::MaxNameChars);
    LblSetName->setBuddy(TxtSetName);
    LblBuiltInNote = named(new QLabel(this), QStringLiteral("LblBuiltInNote"));
    LblBuiltInNote->setWordWrap(true);

    LblColLevelName = named(new QLabel(this), QStringLiteral("LblColLevelName"));
    LblColLevelDensity = named(new QLabel(this), QStringLiteral("LblColLevelDensity"));
    LblColLevelColour = named(new QLabel(this), QStringLiteral("LblColLevelColour"));
    auto* grid = new QGridLayout;
    grid->addWidget(LblColLevelName, 0, 0);
    grid->addWidget(LblColLevelDensity, 0, 1);
    grid->addWidget(LblColLevelColour, 0, 2);
    // All MaxLevels rows are built once and showSet hides those past the shown set's levels; grid
    // row i + 1 holds level i under the header row.
    for (int i = 0; i < LevelSets::MaxLevels; ++i) {
        const QString n = QString::number(i + 1);
        LevelRow& row = rows_[i];
        row.name = named(new QLineEdit(this), QStringLiteral("TxtLevelName") + n);
        row.name->setMaxLength(LevelSets::MaxNameChars);
        row.density = named(new NumberField(NumberField::Kind::Plain, "#####0.###", this),
                            QStringLiteral("TxtLevelDensity") + n);
        row.colour = named(new QPushButton(this), QStringLiteral("BtnLevelColour") + n);
        row.remove = named(new QPushButton(this), QStringLiteral("BtnRemoveLevel") + n);
        row.colour->setAutoDefault(false);
        row.remove->setAutoDefault(false);
        grid->addWidget(row.name, i + 1, 0);
        grid->addWidget(row.density, i + 1, 1);
        grid->addWidget(row.colour, i + 1, 2);
        grid->addWidget(row.remove, i + 1, 3);
        // textEdited fires only on typing, not on setText, and editedSet gives nothing for
        // built-in sets or while showSet is filling the rows.
        connect(row.name, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (EditSet* set = editedSet()) set->levels[i].name = text;
        });
        // The exact value is dropped so that the typed text rules; keeping the raw text lets a bad
        // entry survive a switch of sets and reach checkSets.
        connect(row.density, &NumberField::edited, this, [this, i] {
            if (EditSet* set = editedSet()) {
                set->levels[i].exact.reset();
                set->levels[i].typed = rows_[i].density->text();
            }
        });
        connect(row.colour, &QPushButton::clicked, this, [this, i] { chooseColour(i); });
        connect(row.remove, &QPushButton::clicked, this, [this, i] { removeLevel(i); });
    }
    grid->setColumnStretch(0, 1);
    BtnAddLevel = named(new QPushButton(this), QStringLiteral("BtnAddLevel"));
    BtnAddLevel->setAutoDefault(false);
    LblLimits = named(new QLabel(this), QStringLiteral("LblLimits"));
    LblLimits->setWordWrap(true);
    LblProblems = named(new QLabel(this), QStringLiteral("LblProblems"));
    LblProblems->setWordWrap(true);
    LblProblems->setTextFormat(Qt::PlainText);
    LblCheck = named(new QLabel(this), QStringLiteral("LblCheck"));
    LblCheck->setWordWrap(true);
    LblCheck->setTextFormat(Qt::PlainText);
    LblCheck->setStyleSheet(QStringLiteral("color: #b3102a; font-weight: bold"));
    LblCheck->hide();

    BoxButtons = named(new QDialogButtonBox(this), QStringLiteral("BoxButtons"));
    BtnOk = named(BoxButtons->addButton(QDialogButtonBox::Ok), QStringLiteral("BtnOk"));
    BtnCancel = named(BoxButtons->addButton(QDialogButtonBox::Cancel), QStringLiteral("BtnCancel"));
    connect(BoxButtons, &QDialogButtonBox::accepted, this, &DlgLevelSets::accept);
    connect(BoxButtons, &QDialogButtonBox::rejected, this, &DlgLevelSets::reject);

    auto* setButtons = new QHBoxLayout;
    setButtons->addWidget(BtnNewSet);
    setButtons->addWidget(BtnDuplicateSet);
    setButtons->addWidget(BtnDeleteSet);
    auto* left = new QVBoxLayout;
    left->addWidget(LblSets);
    left->addWidget(LstSets, 1);
    left->addLayout(setButtons);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(LblSetName);
    nameRow->addWidget(TxtSetName, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(nameRow);
    right->addWidget(LblBuiltInNote);
    right->addLayout(grid);
    right->addWidget(BtnAddLevel, 0, Qt::AlignLeft);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(LblProblems);
    outer->addLayout(columns, 1);
    outer->addWidget(LblLimits);
    outer->addWidget(LblCheck);
    outer->addWidget(BoxButtons);

    // Load problems appear above the columns and the line stays hidden when there are none.
    const QStringList problems = loadProblemTexts(language_);
    LblProblems->setText(problems.join(QLatin1Char('\n')));
    LblProblems->setVisible(!problems.isEmpty());

    // refreshList blocks this signal while it rebuilds the list, then calls showSet itself once.
    connect(LstSets, &QListWidget::currentRowChanged, this, &DlgLevelSets::showSet);
    connect(TxtSetName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (EditSet* set = editedSet()) {
            set->name = text;
            // Keeps the list entry in step with the name as it is typed.
            LstSets->item(current_)->setText(text);
        }
    });
    connect(BtnNewSet, &QPushButton::clicked, this, &DlgLevelSets::newSet);
    connect(BtnDuplicateSet, &QPushButton::clicked, this, &DlgLevelSets::duplicateSet);
    connect(BtnDeleteSet, &QPushButton::clicked, this, &DlgLevelSets::deleteSet);
    connect(BtnAddLevel, &QPushButton::clicked, this, &DlgLevelSets::addLevel);
}

void DlgLevelSets::setCaptions() {
    using C = LevelSetCaption;
    // Sets a label's or button's text together with its accessible name.
    const auto set = [this](QWidget* widget, C c) {
        const QString text = caption(int(c));
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
        if (auto* button = qobject_cast<QPushButton*>(widget)) button->setText(text);
        widget->setAccessibleName(AccessibleText(text));
    };
    setWindowTitle(caption(int(C::DlgLevelSets)));
    set(LblSets, C::LblSets);
    LstSets->setAccessibleName(AccessibleText(caption(int(C::LblSets))));
    set(BtnNewSet, C::BtnNewSet);
    set(BtnDuplicateSet, C::BtnDuplicateSet);
    set(BtnDeleteSet, C::BtnDeleteSet);
    set(LblSetName, C::LblSetName);
    TxtSetName->setAccessibleName(AccessibleText(caption(int(C::LblSetName))));
    set(LblBuiltInNote, C::BuiltInNote);
    set(LblColLevelName, C::ColLevelName);
    set(LblColLevelDensity, C::ColLevelDensity);
    set(LblColLevelColour, C::ColLevelColour);
    for (int i = 0; i < LevelSets::MaxLevels; ++i) {
        const QString n = QString::number(i + 1);
        rows_[i].name->setAccessibleName(caption(int(C::AccLevelName)).arg(n));
        rows_[i].density->setAccessibleName(caption(int(C::AccLevelDensity)).arg(n));
        // Until it shows a colour (see updateSwatch).
        rows_[i].colour->setAccessibleName(caption(int(C::ColLevelColour)) + QLatin1Char(' ') + n);
        rows_[i].remove->setText(caption(int(C::BtnRemoveLevel)));
        rows_[i].remove->setAccessibleName(caption(int(C::AccRemoveLevel)).arg(n));
    }
    set(BtnAddLevel, C::BtnAddLevel);
    LblLimits->setText(
        caption(int(C::LimitsNote))
            .arg(QString::number(LevelSetLibrary::MaxCustomSets), QString::number(LevelSets::MaxLevels)));
    LblLimits->setAccessibleName(LblLimits->text());
    // The MsgSkipped caption with an empty argument names the problem area as a whole.
    LblProblems->setAccessibleName(AccessibleText(caption(int(C::MsgSkipped)).arg(QString())));
    LblCheck->setAccessibleName(caption(int(C::AccCheck)));
    BoxButtons->setAccessibleName(caption(int(C::DlgLevelSets)));
    set(BtnOk, C::BtnOk);
    set(BtnCancel, C::BtnCancel);
}

int DlgLevelSets::builtInCount() const {
    return int(LevelSets::builtIns().size());
}

// Built-in sets fill the top rows of the list, so any row below builtInCount is built-in.
bool DlgLevelSets::isBuiltInRow(int row) const {
    return row < builtInCount();
}

DlgLevelSets::EditSet* DlgLevelSets::editedSet() {
    // The pointer goes into custom_, so any push_back or erase on custom_ leaves it dangling;
    // fetch it again after either.
    if (showing_ || current_ < 0 || isBuiltInRow(current_)) return nullptr;
    return &custom_[current_ - builtInCount()];
}

DlgLevelSets::EditSet DlgLevelSets::shownSet() const {
    // With no row chosen, an empty set with no name and no levels is shown.
    if (current_ < 0) return {};
    if (!isBuiltInRow(current_)) return custom_[current_ - builtInCount()];
    // A built-in set's levels in the user's language, so that a copy starts from the names shown.
    const LevelSet& set = LevelSets::builtIns()[current_];
    EditSet edit{set.name, {}};
    for (std::size_t i = 0; i < set.levels.size(); ++i)
        edit.levels.push_back(
            {LevelText(set, int(i), language_), set.levels[i].pxPerMetre, QString(), set.levels[i].rgb});
    return edit;
}

void DlgLevelSets::refreshList() {
    // The blocker keeps clear and refill from calling showSet with passing rows.
    QSignalBlocker blocker(LstSets);
    LstSets->clear();
    for (const LevelSet& set : LevelSets::builtIns()) {
        auto* item = new QListWidgetItem(caption(int(LevelSetCaption::BuiltIn)).arg(set.name), LstSets);
        QFont font = item->font();
        font.setItalic(true);
        item->setFont(font);
    }
    for (const EditSet& set : custom_)
        new QListWidgetItem(set.name, LstSets);
    // After a deletion of the last set the choice moves up one; an empty list gives -1.
    if (current_ >= LstSets->count()) current_ = LstSets->count() - 1;
    LstSets->setCurrentRow(current_);
    blocker.unblock();
    showSet(current_);
}

void DlgLevelSets::showSet(int row) {
    current_ = row;
    const EditSet set = shownSet();
    // With no row chosen the controls are locked as for a built-in set.
    const bool builtIn = current_ < 0 || isBuiltInRow(current_);
    // Stops the edit handlers from writing the values being filled back into the set.
    showing_ = true;
    TxtSetName->setText(set.name);
    lock(TxtSetName, builtIn, palette());
    LblBuiltInNote->setVisible(builtIn);
    for (int i = 0; i < LevelSets::MaxLevels; ++i) {
        LevelRow& r = rows_[i];
        const bool shown = i < int(set.levels.size());
        for (QWidget* w : {static_cast<QWidget*>(r.name), static_cast<QWidget*>(r.density),
                           static_cast<QWidget*>(r.colour), static_cast<QWidget*>(r.remove)})
            w->setVisible(shown);
        if (!shown) continue;
        const EditLevel& level = set.levels[i];
        r.name->setText(level.name);
        lock(r.name, builtIn, palette());
        // An exact value is shown formatted; otherwise the raw text is shown as typed, even when
        // it is not a number.
        if (level.exact) {
            r.density->setValue(*level.exact);
        } else {
            r.density->clearValue();
            r.density->setText(level.typed);
        }
        lock(r.density, builtIn, palette());
        r.colour->setEnabled(!builtIn);
        r.remove->setVisible(!builtIn);
        // A set's only level cannot be removed, so no set ever has no levels; removeLevel checks
        // this too.
        r.remove->setEnabled(set.levels.size() > 1);
        updateSwatch(i);
    }
    showing_ = false;
    updateButtons();
}

void DlgLevelSets::updateButtons() {
    const bool builtIn = current_ < 0 || isBuiltInRow(current_);
    const bool room = int(custom_.size()) < LevelSetLibrary::MaxCustomSets;
    BtnNewSet->setEnabled(room);
    // A built-in set may be duplicated as well; only a chosen row and room in the custom list are
    // needed.
    BtnDuplicateSet->setEnabled(room && current_ >= 0);
    BtnDeleteSet->setEnabled(!builtIn);
    BtnAddLevel->setVisible(!builtIn);
    // New levels stop at MaxLevels.
    BtnAddLevel->setEnabled(!builtIn && int(shownSet().levels.size()) < LevelSets::MaxLevels);
}

void DlgLevelSets::updateSwatch(int level) {
    const EditSet set = shownSet();
    if (level >= int(set.levels.size())) return;
    const std::uint32_t rgb = set.levels[level].rgb;
    QPushButton* button = rows_[level].colour;
    const int h = button->fontMetrics().height();
    // The pixmap is sized in device pixels and tagged with the ratio so that the swatch stays
    // sharp on high-density screens.
    QPixmap swatch(QSize(2 * h, h) * devicePixelRatioF());
    swatch.setDevicePixelRatio(devicePixelRatioF());
    swatch.fill(QColor::fromRgb(rgb));
    {
        QPainter painter(&swatch);
        painter.setPen(palette().color(QPalette::WindowText));
        // The outline in the text colour keeps pale colours visible; drawing to 2h - 1 by h - 1
        // keeps it inside the pixmap.
        painter.drawRect(QRectF(0, 0, 2 * h - 1, h - 1));
    }
    // The true colour even on a built-in set's button, which is disabled.
    QIcon icon;
    icon.addPixmap(swatch, QIcon::Normal);
    icon.addPixmap(swatch, QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(2 * h, h));
    button->setText(colourText(rgb));
    button->setAccessibleName(
        caption(int(LevelSetCaption::AccLevelColour)).arg(QString::number(level + 1), colourText(rgb)));
}

QString DlgLevelSets::uniqueName(const QString& base) const {
    // Names are compared by sameName against the built-in sets and every custom set.
    const auto taken = [this](const QString& name) {
        if (std::any_of(LevelSets::builtIns().begin(), LevelSets::builtIns().end(),
                        [&](const LevelSet& s) { return LevelSetLibrary::sameName(s.name, name); }))
            return true;
        return std::any_of(custom_.begin(), custom_.end(),
                           [&](const EditSet& s) { return LevelSetLibrary::sameName(s.name, name); });
    };
    QString name = base.left(LevelSets::MaxNameChars);
    // Suffixes " 2", " 3" and so on are tried, cutting the base so that name and suffix fit
    // MaxNameChars; a taken "Copy" becomes "Copy 2", then "Copy 3".
    for (int n = 2; taken(name); ++n) {
        const QString suffix = QLatin1Char(' ') + QString::number(n);
        name = base.left(LevelSets::MaxNameChars - suffix.size()) + suffix;
    }
    return name;
}

std::uint32_t DlgLevelSets::freshColour(const EditSet& set) const {
    // The first palette colour no level of the set uses yet.
    for (const std::uint32_t rgb : FreshColours)
        if (std::none_of(set.levels.begin(), set.levels.end(),
                         [rgb](const EditLevel& l) { return l.rgb == rgb; }))
            return rgb;
    // Once every palette colour is in use, the choice cycles by level count: eight levels give 8 %
    // 8 = 0, the first colour.
    return FreshColours[set.levels.size() % std::size(FreshColours)];
}

void DlgLevelSets::chooseColour(int level) {
    EditSet* set = editedSet();
    if (!set) return;
    const QString levelName = set->levels[level].name.trimmed();
    const QColor chosen =
        QColorDialog::getColor(QColor::fromRgb(set->levels[level].rgb), this,
                               caption(int(LevelSetCaption::ColourTitle))
                                   .arg(levelName.isEmpty() ? QString::number(level + 1) : levelName));
    if (!chosen.isValid()) return;
    set = editedSet(); // the dialog ran an event loop of its own
    // The chosen set or level may be gone after that loop, so both are checked again.
    if (!set || level >= int(set->levels.size())) return;
    // The mask drops the alpha byte that QColor::rgb sets, keeping the plain 0xrrggbb form used
    // throughout.
    set->levels[level].rgb = chosen.rgb() & 0xffffff;
    updateSwatch(level);
}

void DlgLevelSets::addLevel() {
    EditSet* set = editedSet();
    if (!set || int(set->levels.size()) >= LevelSets::MaxLevels) return;
    // Above the highest density typed, so that a new level is not at once a duplicate.
    double highest = 0;
    for (const EditLevel& level : set->levels) {
        // Typed text is parsed here; text that is not a number or not finite is ignored.
        const auto density = level.exact ? level.exact : Density::parseNumber(level.typed);
        if (density && std::isfinite(*density)) highest = std::max(highest, *density);
    }
    QString name;
    // Names count up from one past the level count, skipping any already used: with two levels and
    // a third already named for 3, the new one takes 4.
    for (int n = int(set->levels.size()) + 1; name.isEmpty(); ++n) {
        const QString candidate = caption(int(LevelSetCaption::NewLevelName)).arg(QString::number(n));
        if (std::none_of(set->levels.begin(), set->levels.end(),
                         [&](const EditLevel& l) { return l.name.trimmed() == candidate; }))
            name = candidate;
    }
    // Doubles the highest density, capped at MaxPxPerMetre: levels of 100 and 250 give 500.
    const double density = highest > 0 ? std::min(highest * 2, LevelSets::MaxPxPerMetre) : FirstDensity;
    set->levels.push_back({name, density, QString(), freshColour(*set)});
    const int added = int(set->levels.size()) - 1;
    // The grid is redrawn before the new row's name can take focus, since that row was hidden
    // until now.
    showSet(current_);
    rows_[added].name->setFocus();
    rows_[added].name->selectAll();
}

void DlgLevelSets::removeLevel(int level) {
    EditSet* set = editedSet();
    // Refuses to remove the last level or an index beyond the set.
    if (!set || set->levels.size() <= 1 || level >= int(set->levels.size())) return;
    set->levels.erase(set->levels.begin() + level);
    showSet(current_);
    // Focus goes to the row that now holds that index, or to the last row when the removed level
    // was last.
    rows_[std::min(level, int(set->levels.size()) - 1)].name->setFocus();
}

void DlgLevelSets::newSet() {
    if (int(custom_.size()) >= LevelSetLibrary::MaxCustomSets) return;
    // A new set gets a unique name and a single level in the first palette colour.
    EditSet set{uniqueName(caption(int(LevelSetCaption::NewSetName))), {}};
    set.levels.push_back({caption(int(LevelSetCaption::NewLevelName)).arg(QStringLiteral("1")), FirstDensity,
                          QString(), FreshColours[0]});
    custom_.push_back(std::move(set));
    // The list's count before the refresh is the row the new set takes, at the end.
    current_ = LstSets->count();
    refreshList();
    TxtSetName->setFocus();
    TxtSetName->selectAll();
}

void DlgLevelSets::duplicateSet() {
    if (int(custom_.size()) >= LevelSetLibrary::MaxCustomSets || current_ < 0) return;
    // A built-in set's copy starts from its level names in the user's language.
    EditSet copy = shownSet();
    copy.name = uniqueName(caption(int(LevelSetCaption::CopyName)).arg(copy.name.trimmed()));
    custom_.push_back(std::move(copy));
    current_ = LstSets->count();
    refreshList();
    TxtSetName->setFocus();
    TxtSetName->selectAll();
}

void DlgLevelSets::deleteSet() {
    if (!editedSet()) return;
    // current_ is left as it is, so refreshList shows the following set in that row, or clamps to
    // the one above.
    custom_.erase(custom_.begin() + (current_ - builtInCount()));
    // The next set takes its place, or the one before when it was the last.
    refreshList();
    LstSets->setFocus();
}

// Turns the working copies into LevelSets with trimmed names; a density that does not parse
// becomes NaN rather than being dropped, so level i still matches grid row i.
std::vector<LevelSet> DlgLevelSets::keptSets() const {
    std::vector<LevelSet> sets;
    for (const EditSet& edit : custom_) {
        LevelSet set{edit.name.trimmed(), {}};
        for (const EditLevel& level : edit.levels) {
            const auto density = level.exact ? level.exact : Density::parseNumber(level.typed);
            set.levels.push_back({level.name.trimmed(), density.value_or(std::nan("")), level.rgb});
        }
        sets.push_back(std::move(set));
    }
    return sets;
}

void DlgLevelSets::showFault(int set, QWidget* field, const QString& message) {
    // Choosing the row fires showSet, so the faulty set is on screen before its field takes focus.
    LstSets->setCurrentRow(builtInCount() + set);
    LblCheck->setText(message);
    LblCheck->show();
    if (field) {
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    }
}

// Checks the sets in list order and stops at the first fault, showing it and returning its text;
// an empty string means all passed.
QString DlgLevelSets::checkSets() {
    using C = LevelSetCaption;
    using Kind = LevelSets::Fault::Kind;
    const std::vector<LevelSet> sets = keptSets();
    for (int i = 0; i < int(sets.size()); ++i) {
        const LevelSet& set = sets[i];
        const int number = builtInCount() + i + 1; // its place in the list
        QString message;
        QWidget* field = TxtSetName;
        int level = -1;
        const auto fault = LevelSets::check(set);
        const auto same = [&](const LevelSet& other) {
            return LevelSetLibrary::sameName(other.name, set.name);
        };
        if (fault && fault->kind == Kind::SetName) {
            message = LevelSetFaultText(set, *fault, number, language_);
        } else if (std::any_of(LevelSets::builtIns().begin(), LevelSets::builtIns().end(), same)) {
            message = caption(int(C::MsgSetNameBuiltIn)).arg(set.name);
        } else if (std::any_of(sets.begin(), sets.begin() + i, same)) {
            message = caption(int(C::MsgSetNameTaken)).arg(set.name);
        } else if (fault) {
            message = LevelSetFaultText(set, *fault, number, language_);
            level = fault->level;
            // Level faults point focus at the density field for density faults and at the name
            // field otherwise, within the grid's range.
            if (level >= 0 && level < LevelSets::MaxLevels) {
                const bool densityFault =
                    fault->kind == Kind::Density || fault->kind == Kind::DuplicateDensity;
                field = densityFault ? static_cast<QWidget*>(rows_[level].density) : rows_[level].name;
            }
        } else if (!LevelSetLibrary::storable(set)) {
            // Only a name of characters the file must escape can outgrow a stored value.
            const bool setName = LevelSetLibrary::encodeName(set.name).size() > SettingsBounds::MaxValueChars;
            if (setName) {
                message = caption(int(C::MsgSetNameTooLong))
                              .arg(set.name, QString::number(LevelSets::MaxNameChars));
            } else {
                // Finds the first level whose stored text is too long, to name it and focus its
                // name field.
                for (level = 0; level < int(set.levels.size()); ++level)
                    if (LevelSetLibrary::levelText(set.levels[level]).size() > SettingsBounds::MaxValueChars)
                        break;
                message =
                    caption(int(C::MsgLevelNameTooLong))
                        .arg(set.name, QString::number(level + 1), QString::number(LevelSets::MaxNameChars));
                field = rows_[level].name;
            }
        }
        if (!message.isEmpty()) {
            showFault(i, field, message);
            return message;
        }
    }
    LblCheck->clear();
    LblCheck->hide();
    return QString();
}

void DlgLevelSets::accept() {
    // A fault keeps the dialog open with the fault shown.
    if (!checkSets().isEmpty()) return;
    std::vector<LevelSet> sets = keptSets();
    for (LevelSet& set : sets)
        set = LevelSets::sorted(std::move(set));
    LevelSetLibrary::instance().setCustom(std::move(sets));
    // Closes with Accepted only after the library has the new sets.
    QDialog::accept();
}
