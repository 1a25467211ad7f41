// Every observation level set the windows can choose from: the built-in sets
// and the user's own, which live in the settings file (see LevelSetKeys).
// Loaded at the first use; a stored set that is broken is left out, never
// mended, and said so through loadProblems() for a window to show. Stored
// sets the user has not changed in this run are never written back, so a
// hand-edited set stays as it was until the user saves sets of their own.
#pragma once

#include "core/levelset.h"
#include "winsys/settings.h"

#include <optional>
#include <QObject>
#include <QString>
#include <vector>

class LevelSetLibrary : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxCustomSets = LevelSetKeys::MaxCustomSets;

    // The one library, loaded from the settings file when first asked for.
    static LevelSetLibrary& instance();
    // The library if it was ever asked for, else null (nothing to save then).
    static LevelSetLibrary* existingInstance();

    // Built-ins first, then the user's sets in the user's order.
    std::vector<LevelSets::LevelSet> sets() const;
    // The set of that exact name, or null; a pointer into the library that a
    // later setCustom() or load() invalidates.
    const LevelSets::LevelSet* find(const QString& name) const;
    const std::vector<LevelSets::LevelSet>& custom() const { return custom_; }
    // Takes the user's sets as they are (the editor has checked them), at most
    // MaxCustomSets, and marks them for the next save.
    void setCustom(std::vector<LevelSets::LevelSet> sets);

    // A stored set that was left out, and why.
    struct Problem {
        enum class Kind {
            Unreadable,   // a level's text is not "density;#rrggbb;name"
            Fault,        // LevelSets::check() refused it
            BuiltInName,  // named as a built-in set
            DuplicateSet, // named as an earlier stored set
        };
        Kind kind = Kind::Unreadable;
        int slot = 0;            // the n of Set<n>
        LevelSets::LevelSet set; // as far as it was read, levels in the stored order
        LevelSets::Fault fault{LevelSets::Fault::Kind::SetName}; // for Kind::Fault
        // The level at fault, where one is, counting from 0: its place in the
        // set for a fault, its key's number less one when unreadable.
        int level = -1;
    };

    // Reads the user's sets from the settings file again, replacing those held.
    void load();
    const std::vector<Problem>& loadProblems() const { return problems_; }

    // The user's sets as the settings section to store, or none when they were
    // not changed since they were read (what the file holds then stays).
    std::optional<SettingsSection> settingsSection() const;

    // Names are compared as the user sees them: trimmed, whatever the case.
    static bool sameName(const QString& a, const QString& b);
    // Whether a set's texts fit in the settings file's values.
    static bool storable(const LevelSets::LevelSet& set);
    // A stored name and level value, both ways (see LevelSetKeys).
    static QString encodeName(const QString& name);
    static QString decodeName(const QString& stored);
    static QString levelText(const LevelSets::Level& level);
    static std::optional<LevelSets::Level> parseLevel(const QString& text);

signals:
    void changed();

private:
    LevelSetLibrary();

    std::vector<LevelSets::LevelSet> custom_;
    std::vector<Problem> problems_;
    bool modified_ = false;
    // The most set keys, and level keys per set, that the file may hold
    // non-blank: written blank when the user's sets no longer fill them.
    int storedSets_ = 0;
    std::vector<int> storedLevels_;
};
