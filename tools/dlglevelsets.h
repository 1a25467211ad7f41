// The editor of the user's own observation level sets (Settings > Level
// sets… in the tool windows): a list of every set, the built-in ones to look
// at and copy, the user's own to rename, change and delete, and the levels of
// the set chosen. Nothing reaches the library until OK, and OK is refused,
// with a message naming the set and the level, while any set is not fit to
// keep; each set kept is sorted lowest density first.
#pragma once

#include "core/levelset.h"
#include "i18n/languages.h"

#include <array>
#include <cstdint>
#include <optional>
#include <QDialog>
#include <QStringList>
#include <vector>

class NumberField;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class DlgLevelSets : public QDialog {
    Q_OBJECT

public:
    // Starts from the library's sets, with the first of the user's own chosen
    // (the first built-in when there is none).
    explicit DlgLevelSets(Language language, QWidget* parent = nullptr);

    // Opens the editor as a modal dialog; true when the user's sets were kept.
    static bool edit(Language language, QWidget* parent);

    // The stored sets the library left out, each as a message in the language.
    static QStringList loadProblemTexts(Language language);

    // What stops the sets being kept, first fault first, or nothing; the set
    // and the field at fault are chosen and the message shown.
    QString checkSets();

    void accept() override;

private:
    struct EditLevel {
        QString name;
        std::optional<double> exact; // set by the program
        QString typed;               // else what the user typed
        std::uint32_t rgb = 0;
    };
    struct EditSet {
        QString name;
        std::vector<EditLevel> levels;
    };
    struct LevelRow {
        QLineEdit* name = nullptr;
        NumberField* density = nullptr;
        QPushButton* colour = nullptr;
        QPushButton* remove = nullptr;
    };

    QString caption(int c) const;
    void createUi();
    void setCaptions();
    void showSet(int row);
    void refreshList();
    void updateButtons();
    void updateSwatch(int level);
    int builtInCount() const;
    bool isBuiltInRow(int row) const;
    EditSet* editedSet();
    EditSet shownSet() const;
    QString uniqueName(const QString& base) const;
    std::uint32_t freshColour(const EditSet& set) const;
    std::vector<LevelSets::LevelSet> keptSets() const;
    void chooseColour(int level);
    void addLevel();
    void removeLevel(int level);
    void newSet();
    void duplicateSet();
    void deleteSet();
    void showFault(int set, QWidget* field, const QString& message);

    Language language_;
    std::vector<EditSet> custom_;
    int current_ = -1; // the row of the list shown
    bool showing_ = false;

    QLabel* LblSets = nullptr;
    QListWidget* LstSets = nullptr;
    QPushButton* BtnNewSet = nullptr;
    QPushButton* BtnDuplicateSet = nullptr;
    QPushButton* BtnDeleteSet = nullptr;
    QLabel* LblSetName = nullptr;
    QLineEdit* TxtSetName = nullptr;
    QLabel* LblBuiltInNote = nullptr;
    QLabel* LblColLevelName = nullptr;
    QLabel* LblColLevelDensity = nullptr;
    QLabel* LblColLevelColour = nullptr;
    std::array<LevelRow, LevelSets::MaxLevels> rows_{};
    QPushButton* BtnAddLevel = nullptr;
    QLabel* LblLimits = nullptr;
    QLabel* LblProblems = nullptr;
    QLabel* LblCheck = nullptr;
    QDialogButtonBox* BoxButtons = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
};
